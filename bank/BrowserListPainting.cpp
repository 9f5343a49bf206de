/*
 * Paints the rows of the browser's two lists. Preset rows get a star toggle and the preset name,
 * plus a right-hand folder column in search results. Folder rows show Favorites, Search and each
 * bank folder, indented by depth. All sizes come from the row height through the scale constants.
 * Both painters refresh the bank colours first and draw nothing for rows outside their list.
 * getStarBox is also used by isOnStar, so the painted star and its click area always match.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankColours.h"
#include "core/storage/BankFolder.h"
#include "editor/TextFitting.h"
#include "platform/DiskNames.h"

// Row lengths are fractions of the row height, so the lists scale with the browser.

namespace
{
    const juce::String starGlyph { juce::CharPointer_UTF8 ("\xe2\x98\x85") };       // ★
    const juce::String hollowStarGlyph { juce::CharPointer_UTF8 ("\xe2\x98\x86") }; // ☆
    const juce::String searchGlyph { juce::CharPointer_UTF8 ("\xe2\x8c\x95") };       // ⌕, drawn as a path
    const juce::String folderSeparator { juce::CharPointer_UTF8 (" \xc2\xb7 ") };   // " · "

    constexpr float starFontScale = 0.95f;   // of the star square
    constexpr float nameFontScale = 0.6f;    // of the row height
    constexpr float folderFontScale = 0.5f;
    constexpr float textLeftScale = 0.3f;
    constexpr float rightPadScale = 0.2f;
    constexpr float folderColumnPadScale = 0.4f;

    constexpr float folderRowFontScale = 0.6f;
    constexpr float folderPadLeftScale = 0.4f;
    constexpr float folderIndentScale = 0.55f;
    constexpr float folderPadRightScale = 0.2f;
    // However deep a folder lies, its name keeps this much of the row (some ten characters):
    // deeper folders stop stepping in there rather than indent their names out of sight.
    constexpr float folderNameMinWidthScale = 4.0f;
    constexpr float dragOutlineScale = 0.1f;

    int nearest (float x) { return juce::roundToInt (x); }

    /** The search row's glyph as a magnifier: the typeface has no ⌕. */
    void drawSearchGlyph (juce::Graphics& g, juce::Rectangle<float> square)
    {
        const auto side = square.getWidth();
        // The lens is a little over half the square, shifted up and left to leave room for the
        // handle. The handle starts at 0.354 of the lens width from its centre, which is the rim
        // at 45 degrees, and runs diagonally down and right.
        const auto lens = square.withSizeKeepingCentre (side * 0.55f, side * 0.55f).translated (-side * 0.08f, -side * 0.08f);
        // The stroke is at least one pixel, so the glyph still shows in very short rows.
        const auto stroke = juce::jmax (1.0f, side * 0.1f);
        g.drawEllipse (lens, stroke);
        const auto from = lens.getCentre() + juce::Point<float> (lens.getWidth() * 0.354f, lens.getHeight() * 0.354f);
        const auto to = from + juce::Point<float> (side * 0.22f, side * 0.22f);
        g.drawLine ({ from, to }, stroke);
    }
}

juce::Rectangle<int> VXBankBrowser::getStarBox (int rowHeight)
{
    constexpr int minPad = 3, fallbackPad = 2, minSide = 13, fallbackSide = 12;
    // Padding is an eighth of the row height once that reaches 3, otherwise 2. The square takes
    // the rest of the height, but never less than 12. Example: height 32 gives pad 4 and side 24;
    // height 16 gives pad 2, and 16 - 4 = 12 is under 13, so side 12.
    const auto pad = rowHeight / 8 >= minPad ? rowHeight / 8 : fallbackPad;
    const auto side = rowHeight - 2 * pad < minSide ? fallbackSide : rowHeight - 2 * pad;
    return { pad, pad, side, side };
}

void VXBankBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    BankColours::refresh();
    using namespace BankColours;

    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
        return;

    const auto& file = presetPaths.getReference (row);
    const auto h = (float) height;

    if (selected)
        g.fillAll (get (selection));

    const auto star = getStarBox (height);
    const bool starred = isStarredAtRow (row);
    g.setColour (get (starred ? accent : labelText));
    g.setFont (juce::Font (starFontScale * (float) star.getWidth()));
    g.drawFittedText (starred ? starGlyph : hollowStarGlyph, star, juce::Justification::centred, 1);

    // Text begins after the star box plus a gap of 0.3 row heights. Example: height 32 gives 4 +
    // 24 + 10 = 38.
    const auto textX = nearest (textLeftScale * h) + star.getWidth() + star.getX();
    const auto rightPad = nearest (rightPadScale * h);
    auto available = juce::jmax (0, width - rightPad - textX);

    // Search results come from many folders, so each row also names its folder. A file directly in
    // the root shows "root"; any other file shows its path from the root, with each separator
    // replaced by the dot separator.
    if (view == searchView)
    {
        const auto parent = file.getParentDirectory();
        const auto root = folderPaths.isEmpty() ? juce::File() : folderPaths.getReference (0);
        const auto folderPath = parent.getFullPathName() == root.getFullPathName()
                                    ? juce::String ("root")
                                    : Platform::toShownText (parent.getRelativePathFrom (root))
                                          .replace (juce::File::getSeparatorString(), folderSeparator);

        const juce::Font font (folderFontScale * h);
        // The folder column may take at most half the room left after the star, so the preset name
        // always keeps the other half.
        const auto maxColumnWidth = available / 2;
        // A folder nested deep is measured only as far as its column could ever show it.
        const auto folderText = TextFitting::cutToBox (folderPath, font, { (float) maxColumnWidth, h });

        // The column is the measured folder text plus padding, capped at that half; its width is
        // then taken from the name's room.
        const auto columnWidth = juce::jmin ((int) std::ceil (font.getStringWidthFloat (folderText)) + nearest (folderColumnPadScale * h),
                                             maxColumnWidth);
        g.setFont (font);
        g.setColour (get (labelText));
        g.drawText (folderText, width - rightPad - columnWidth, 0, columnWidth, height, juce::Justification::centredRight, true);
        available -= columnWidth;
    }

    const juce::Font nameFont (nameFontScale * h);
    g.setFont (nameFont);
    g.setColour (get (mainText));
    // The name is cut to whatever width remains after the star and any folder column.
    g.drawText (TextFitting::cutToBox (storage::getShownPresetName (file), nameFont, { (float) available, h }),
                textX, 0, available, height, juce::Justification::centredLeft, true);
}

juce::String VXBankBrowser::getFolderRowText (int row) const
{
    if (row == favouritesRow)
        return starGlyph + "  Favorites (" + juce::String (starredPaths.size()) + ")";

    if (row == searchRow)
        return searchGlyph + (view == searchView ? "  Search (" + juce::String (searchMatchCount) + ")"
                                                 : juce::String ("  Search (type above)"));

    // Folder row r maps to folder index r - firstFolderRow. Index 0, and any index out of range,
    // shows the root label.
    const auto folderIndex = row - firstFolderRow;
    if (folderIndex <= 0 || folderIndex >= folderPaths.size())
        return getFolderLabel (0);
    return storage::getShownFolderName (folderPaths.getReference (folderIndex));
}

void VXBankBrowser::paintFolderRow (int row, juce::Graphics& g, int width, int height, bool selected)
{
    BankColours::refresh();
    using namespace BankColours;

    if (row < 0 || row >= getNumFolderRows())
        return;

    const auto h = (float) height;
    const auto padL = nearest (folderPadLeftScale * h);
    const auto indent = nearest (folderIndentScale * h);
    const auto padR = nearest (folderPadRightScale * h);
    const auto outlineWidth = juce::jmax (1, nearest (dragOutlineScale * h));

    g.setFont (juce::Font (folderRowFontScale * h, selected ? juce::Font::bold : juce::Font::plain));

    if (selected)
        g.fillAll (get (selection));

    // The drag-hover fill comes after the selection fill, so a hovered drop target always shows as
    // hovered, even when it is selected.
    if (row == dragHoverRow)
    {
        g.fillAll (get (dragHover));
        g.setColour (get (accent));
        g.drawRect (0, 0, width, height, outlineWidth);
    }

    // The text is cut to the full row width before the row type picks its padding.
    const auto text = TextFitting::cutToBox (getFolderRowText (row), g.getCurrentFont(), { (float) width, h });

    if (row == favouritesRow)
    {
        g.setColour (get (accent));
        g.drawText (text, padL, 0, width - padL - padR, height, juce::Justification::centredLeft, true);
        return;
    }

    if (row == searchRow)
    {
        g.setColour (get (view == searchView ? accent : labelText));
        const auto glyphSide = g.getCurrentFont().getHeight();
        drawSearchGlyph (g, { (float) padL, (h - glyphSide) * 0.5f, glyphSide, glyphSide });
        const auto textLeft = padL + nearest (glyphSide);
        // substring (1) drops the leading glyph character from the row text, because the glyph is
        // drawn as a path just before.
        g.drawText (text.substring (1), textLeft, 0, width - textLeft - padR, height, juce::Justification::centredLeft, true);
        return;
    }

    // The indent is clamped so the name keeps at least four row heights of width, and never starts
    // left of padL. Example: height 20 and width 200 give padL 8, indent 11, padR 4 and deepestX
    // 116; a folder at depth 12 would start at 140 and is held at 116.
    const auto deepestX = juce::jmax (padL, width - padR - nearest (folderNameMinWidthScale * h));
    const auto x = juce::jmin (padL + getFolderDepth (row - firstFolderRow) * indent, deepestX);
    g.setColour (get (selected ? mainText : labelText));
    g.drawText (text, x, 0, width - x - padR, height, juce::Justification::centredLeft, true);
}
