/*
 * The preset bar, which shows a left arrow, a right arrow and the preset name between them.
 * resized splits the width into the two arrow areas and the name box. mouseDown maps a click in
 * one of those areas to onStep(-1), onStep(1) or onOpenBrowser, and paint draws the same areas. A
 * one-second timer asks the processor for its loaded preset, or for its missing preset when none
 * is loaded, and repaints only when that file's existence changes; the name is then drawn faded
 * and italic with the deleted suffix. Sizes follow the bar's height through unit(), a 21st of it.
 */
#include "bank/VXBankBar.h"

#include "bank/BankColours.h"
#include "core/PluginProcessor.h"
#include "editor/TextFitting.h"

namespace
{
    // Right and bottom edges count as outside, so areas that touch never both claim a point.
    bool containsPoint (juce::Rectangle<int> r, juce::Point<int> p)
    {
        return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
    }

    constexpr float nameFontScale = 0.68f;        // of the bar's height
    constexpr float minFontHeight = 0.1f, maxFontHeight = 10000.0f;
    constexpr float nameTextInsetScale = 0.76f;   // of the height, each side: room for the dot
    constexpr juce::uint8 deletedTextAlpha = 0xC7;
    constexpr float cornerUnits = 3.0f;
    constexpr float dotUnits = 6.0f;
    constexpr float triangleHalfWidthUnits = 3.0f, triangleHalfHeightUnits = 4.5f;
}

VXBankBar::VXBankBar (PluginProcessor& processorToUse, VXBankBrowser* browserToUse)
    : processor (&processorToUse), browser (browserToUse)
{
    setMouseClickGrabsKeyboardFocus (false);
    startTimer (fileCheckIntervalMs);
    // Run the check once now, so a deleted preset is marked from the first paint rather than a
    // second later.
    timerCallback();
}

VXBankBar::~VXBankBar()
{
    stopTimer();
}

void VXBankBar::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    // A popup-menu click on the name does nothing here; the browser does not open.
    if (e.mods.isPopupMenu() && containsPoint (nameArea, p))
        return;

    if (containsPoint (leftArrowArea, p))
    {
        if (onStep)
            onStep (-1);
    }
    else if (containsPoint (rightArrowArea, p))
    {
        if (onStep)
            onStep (1);
    }
    else if (containsPoint (nameArea, p))
    {
        if (onOpenBrowser)
            onOpenBrowser();
    }
}

void VXBankBar::resized()
{
    const auto h = getHeight();
    const auto w = getWidth();
    // Example: a height of 21 gives a = 20 and g = 2; a height of 42 gives a = 40 and g = 4.
    const auto a = juce::roundToInt ((double) h / unitsPerHeight * arrowWidthUnits);
    const auto g = juce::roundToInt ((double) h / unitsPerHeight * nameMarginUnits);

    // On a narrow bar the left arrow is sized first, the right arrow gets what remains and the
    // name box shrinks to zero. Example: w = 30 and a = 20 give left 20, right 10 and a name width
    // of max(0, 30 - 20 - 10 - 4) = 0.
    const auto leftWidth = juce::jmin (w, a);
    leftArrowArea = { 0, 0, leftWidth, h };
    const auto rightWidth = juce::jmin (w - leftWidth, a);
    rightArrowArea = { w - rightWidth, 0, rightWidth, h };
    nameArea = { leftWidth + g, 0, juce::jmax (0, w - leftWidth - rightWidth - 2 * g), juce::jmax (0, h) };
}

void VXBankBar::timerCallback()
{
    const auto path = processor->getLoadedPresetPath();
    const auto missing = processor->getMissingPresetPath();

    // The loaded path is checked first, and the missing path only when nothing is loaded; with
    // neither, the bar is not marked deleted.
    bool isDeleted = false;
    if (path != juce::File())
        isDeleted = ! path.existsAsFile();
    else if (missing != juce::File())
        isDeleted = ! missing.existsAsFile();

    // Repaint only when the state flips, so the polling does not repaint every second.
    if (isDeleted != deleted)
    {
        deleted = isDeleted;
        repaint();
    }
}

void VXBankBar::paint (juce::Graphics& g)
{
    BankColours::refresh();
    using namespace BankColours;

    const auto u = unit();
    const auto h = (float) getHeight();

    if (! leftArrowArea.isEmpty())
        drawArrow (g, leftArrowArea, true);
    if (! rightArrowArea.isEmpty())
        drawArrow (g, rightArrowArea, false);

    const auto box = nameArea.toFloat();
    g.setColour (get (stripFill));
    g.fillRoundedRectangle (box, cornerUnits * u);
    g.setColour (get (outline));
    g.drawRoundedRectangle (box, cornerUnits * u, u);

    const auto fontHeight = juce::jlimit (minFontHeight, maxFontHeight, nameFontScale * h);
    const auto style = deleted ? (juce::Font::bold | juce::Font::italic) : juce::Font::bold;
    const juce::Font font (fontHeight, style);
    g.setFont (font);
    g.setColour (deleted ? get (nameText).withAlpha (deletedTextAlpha) : get (nameText));

    const auto inset = juce::roundToInt (nameTextInsetScale * h);
    // The inset comes off both sides of the name box. Example: at h = 21 the inset is round(15.96)
    // = 16, so the text area is 32 pixels narrower than the box.
    const auto textArea = nameArea.withTrimmedLeft (inset).withWidth (juce::jmax (0, nameArea.getWidth() - 2 * inset));
    const auto name = TextFitting::cutToBox (presetName, font, textArea.toFloat());
    g.drawText (deleted ? name + deletedSuffix : name, textArea, juce::Justification::centred, true);

    if (modified)
    {
        g.setColour (get (accent));
        // The dot sits dotUnits in from the box's left edge, centred vertically, inside the room
        // the text inset leaves.
        g.fillEllipse ((float) nameArea.getX() + dotUnits * u, box.getCentreY() - 0.5f * dotUnits * u,
                       dotUnits * u, dotUnits * u);
    }
}

void VXBankBar::drawArrow (juce::Graphics& g, juce::Rectangle<int> area, bool pointsLeft) const
{
    using namespace BankColours;
    const auto u = unit();

    auto box = area.toFloat();
    // The reduction is capped at half the width and half the height, so a tiny area cannot come
    // out with a negative size.
    box = box.reduced (juce::jmin (u, box.getWidth() * 0.5f), juce::jmin (u, box.getHeight() * 0.5f));
    g.setColour (get (arrowFill));
    g.fillRoundedRectangle (box, cornerUnits * u);
    g.setColour (get (arrowOutline));
    g.drawRoundedRectangle (box, cornerUnits * u, u);

    // The triangle is centred on the whole area rather than the reduced box; its apex is on the
    // side it points to, dx from the centre.
    const auto c = area.toFloat().getCentre();
    const auto dx = triangleHalfWidthUnits * u;
    const auto dy = triangleHalfHeightUnits * u;
    juce::Path triangle;
    if (pointsLeft)
        triangle.addTriangle (c.x + dx, c.y - dy, c.x + dx, c.y + dy, c.x - dx, c.y);
    else
        triangle.addTriangle (c.x - dx, c.y - dy, c.x - dx, c.y + dy, c.x + dx, c.y);
    g.setColour (get (glyph));
    g.fillPath (triangle);
}
