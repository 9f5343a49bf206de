#include "bank/VXBankBrowser.h"

#include "bank/BankColours.h"
#include "editor/TextFitting.h"

// Lengths are designed at a browser width of 720 pixels and scale with the width.

namespace
{

    constexpr int margin = 10;
    constexpr int headerHeight = 22;
    constexpr int rowGap = 6;
    constexpr int headerGap = 8;
    constexpr int countLabelWidth = 90;
    constexpr int tagsButtonWidth = 90;
    constexpr int footerHeight = 24;
    constexpr int stripHeight = 38;
    constexpr int stripTextInsetY = 4;
    constexpr int folderListWidth = 190;
    constexpr int listGap = 8;
    constexpr int rowHeight = 24;
    constexpr int numFooterButtons = 6;

    constexpr float cornerRadius = 8.0f;
    constexpr float outlineWidth = 1.4f;
    constexpr float stripCornerRadius = 4.0f;
    constexpr float stripFontHeight = 15.0f;
    // 9 pixels in the smallest window the browser opens in (577 pixels high), where the browser
    // is 706 of its 720 design units wide; it scales with the window like everything else.
    constexpr float smallestStripFontHeight = 9.2f;
    constexpr float searchFontHeight = 15.0f;
    constexpr float countFontHeight = 10.0f;
    constexpr int searchTopIndent = 4;

    struct Scale
    {
        float s;
        int operator() (int designLength) const { return juce::roundToInt ((float) designLength * s); }
    };

    Scale scaleFor (int width) { return { (float) width / VXBankBrowser::designWidth }; }

    /** The strip sits above the footer row and its gap, inside the margin. */
    juce::Rectangle<int> stripArea (juce::Rectangle<int> bounds, Scale px)
    {
        const auto m = px (margin);
        const auto innerHeight = juce::jmax (0, bounds.getHeight() - 2 * m);
        const auto footerBand = juce::jmin (px (footerHeight + rowGap), innerHeight);
        const auto above = innerHeight - footerBand;
        const auto height = juce::jmin (px (stripHeight), above);
        return { bounds.getX() + m, bounds.getY() + m + above - height,
                 juce::jmax (0, bounds.getWidth() - 2 * m), height };
    }

    /** Top indent that keeps a line of text inside the search box however short it gets. */
    int searchBoxTopIndent (const juce::TextEditor& box, float fontHeight)
    {
        const auto border = box.getBorder();
        const auto h = box.getHeight();
        if (border.getTop() + searchTopIndent + (int) std::ceil (fontHeight) <= h - border.getBottom())
            return searchTopIndent;
        return juce::jmax (0, (int) (((float) (h - border.getTop() - border.getBottom()) - fontHeight) / 2.0f));
    }

    /** The selected row of a list that is in view, or that the list had no room to show yet:
        a new size (the rows scale with the width) must keep it in view. -1 when none. */
    int selectedRowToKeepInView (juce::ListBox& list)
    {
        const auto row = list.getSelectedRow();
        auto* viewport = list.getViewport();
        if (row < 0 || viewport == nullptr)
            return -1;

        const auto viewTop = viewport->getViewPositionY();
        const auto viewHeight = viewport->getViewHeight();
        const auto rowTop = row * list.getRowHeight();
        const bool inView = rowTop < viewTop + viewHeight && rowTop + list.getRowHeight() > viewTop;
        return inView || viewHeight <= 0 ? row : -1;
    }
}

juce::Rectangle<int> VXBankBrowser::getStripArea (juce::Rectangle<int> bounds, float scale) const
{
    return stripArea (bounds, Scale { scale });
}

StatusMessage VXBankBrowser::getStripText() const
{
    if (statusDeadline != 0 && statusText.isNotEmpty())
        return statusText;
    // The reason the list is empty stands until another folder is picked: the pointer is on
    // the folder list right after the click, and its hint would hide the reason at once.
    if (view == folderView && selectedFolderUnreadable)
        return unreadableFolderText;
    if (hoverHint.isNotEmpty())
        return hoverHint;
    if (detailsText.isNotEmpty())
        return detailsText;
    return getSearchStatusText();
}

void VXBankBrowser::paint (juce::Graphics& g)
{
    BankColours::refresh();
    using namespace BankColours;

    const auto px = scaleFor (getWidth());
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (get (panelFill));
    g.fillRoundedRectangle (bounds, cornerRadius * px.s);
    g.setColour (get (outline));
    g.drawRoundedRectangle (bounds, cornerRadius * px.s, outlineWidth * px.s);

    const auto strip = stripArea (getLocalBounds(), px);
    g.setColour (get (stripFill));
    g.fillRoundedRectangle (strip.toFloat(), stripCornerRadius * px.s);

    const auto textArea = getStripTextArea (getLocalBounds(), px.s).toFloat();
    const auto& layout = stripLayout.get (getStripText(), textArea, px.s, get (nameText));
    const auto top = textArea.getY() + (textArea.getHeight() - layout.getHeight()) * 0.5f;
    layout.draw (g, { textArea.getX(), top, layout.getWidth(), layout.getHeight() });
}

juce::Rectangle<int> VXBankBrowser::getStripTextArea (juce::Rectangle<int> bounds, float scale) const
{
    const Scale px { scale };
    const auto strip = stripArea (bounds, px);
    const auto m = px (margin);
    const auto insetY = px (stripTextInsetY);
    return { strip.getX() + m, strip.getY() + insetY, juce::jmax (0, strip.getWidth() - 2 * m),
             juce::jmax (0, strip.getHeight() - 2 * insetY) };
}

TextFitting::FittedText VXBankBrowser::fitStripText (const StatusMessage& text, juce::Rectangle<float> textArea, float scale)
{
    // Two lines at the strip's own size; a longer message is set smaller rather than cut, so
    // it reads whole, down to the smallest size that still reads. A name too long even for
    // that (one without blanks cannot wrap) is shortened in the middle instead.
    return TextFitting::fitWrappedMessage (text, juce::Font (stripFontHeight * scale), textArea, smallestStripFontHeight * scale);
}

juce::TextLayout VXBankBrowser::layoutStripText (const StatusMessage& text, juce::Rectangle<float> textArea, float scale,
                                                 juce::Colour colour)
{
    const auto fitted = fitStripText (text, textArea, scale);
    return TextFitting::layoutWrappedText (fitted.text, juce::Font (fitted.fontHeight), textArea.getWidth(), colour,
                                           juce::Justification::topLeft);
}

void VXBankBrowser::resized()
{
    const auto px = scaleFor (getWidth());
    auto inner = getLocalBounds().reduced (px (margin));

    auto header = inner.removeFromTop (px (headerHeight));
    inner.removeFromTop (px (rowGap));

    searchCountLabel.setBounds (header.removeFromRight (px (countLabelWidth)));
    header.removeFromRight (px (headerGap));
    starButton.setBounds (header.removeFromRight (header.getHeight()));
    header.removeFromRight (px (headerGap));
    tagsButton.setBounds (header.removeFromRight (px (tagsButtonWidth)));
    header.removeFromRight (px (headerGap));
    searchBox.setBounds (header);

    const auto searchFont = searchFontHeight * px.s;
    searchBox.setFont (juce::Font (searchFont));
    searchBox.applyFontToAllText (juce::Font (searchFont));
    const auto indent = searchBoxTopIndent (searchBox, searchFont);
    if (indent != searchBox.getTopIndent())
    {
        searchBox.setIndents (searchBox.getLeftIndent(), indent);
        searchBox.repaint();
    }

    searchCountLabel.setFont (juce::Font (countFontHeight * px.s));

    auto footer = inner.removeFromBottom (px (footerHeight));
    inner.removeFromBottom (px (rowGap));
    inner.removeFromBottom (px (stripHeight));
    inner.removeFromBottom (px (rowGap));

    const auto folderRowInView = selectedRowToKeepInView (folderList);
    const auto presetRowInView = selectedRowToKeepInView (presetList);

    folderList.setBounds (inner.removeFromLeft (px (folderListWidth)));
    inner.removeFromLeft (px (listGap));
    presetList.setBounds (inner);
    for (auto* list : { static_cast<juce::ListBox*> (&folderList), static_cast<juce::ListBox*> (&presetList) })
    {
        list->setRowHeight (juce::jmax (1, px (rowHeight)));
        list->updateContent();
    }

    // The lists scroll by pixels and their rows grow with the width: the browser is shown in
    // the narrow window and widened just after, which would leave the loaded preset far off.
    if (folderRowInView >= 0)
        folderList.scrollToEnsureRowIsOnscreen (folderRowInView);
    if (presetRowInView >= 0)
        presetList.scrollToEnsureRowIsOnscreen (presetRowInView);

    const auto gap = px (rowGap);
    const auto buttonWidth = (footer.getWidth() - (numFooterButtons - 1) * gap) / numFooterButtons;
    for (auto* button : getFooterButtons())
    {
        button->setBounds (footer.removeFromLeft (juce::jmax (0, buttonWidth)));
        footer.removeFromLeft (gap);
    }

    const auto w = getWidth(), h = getHeight();
    savePanel.setBounds (w / 6, h / 8, w - 2 * (w / 6), h - 2 * (h / 8));

    constexpr float warningLeft = 0.1f, warningTop = 0.3f, warningWidth = 0.8f, warningHeight = 0.4f;
    warningPanel.setBounds (juce::roundToInt (warningLeft * (float) w), juce::roundToInt (warningTop * (float) h),
                            juce::roundToInt (warningWidth * (float) w), juce::roundToInt (warningHeight * (float) h));

    if (scrim.isVisible())
        renderBackdrop (true);
}
