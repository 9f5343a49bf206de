/*
 * Paints the open menu: a rounded background and outline, then the current page's rows, stacked
 * with the same heights the layout code uses. Separators are drawn as one-pixel lines, headers as
 * label-coloured text, and normal rows as a highlight, text, a tick and a page chevron. getFont
 * and getShownText are also used by updateBounds, so the measured text matches the drawn text.
 */
#include "editor/InlineMenu.h"

#include "editor/TextFitting.h"
#include "editor/ThemePalette.h"

namespace
{
    constexpr float cornerSize = 6.0f;
    constexpr float outlineInset = 0.7f;
    constexpr float outlineThickness = 1.4f;
    constexpr int separatorInset = 10;
    constexpr int separatorOffset = 3;
    constexpr int highlightInset = 2;
    constexpr float tickThickness = 1.8f;
    constexpr float chevronThickness = 1.5f;
}

juce::Font InlineMenu::getFont (const Item& item)
{
    // Headers use a smaller height than normal rows; updateBounds measures with the same font.
    return juce::Font (item.isHeader ? headerFontHeight : rowFontHeight);
}

juce::String InlineMenu::getShownText (const Item& item, int menuWidth)
{
    // A tag or a preset's name from a file may be far longer than a row could ever show.
    return TextFitting::cutToBox (item.text, getFont (item),
                                  { (float) (menuWidth - widthBesideText), (float) getRowHeight (item) });
}

void InlineMenu::paint (juce::Graphics& g)
{
    if (auto& refresh = paletteRefreshHook())
        refresh();

    const auto* items = getCurrentItems();
    if (items == nullptr)
        return;

    const auto& p = ThemePalette::current();
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (p[PaletteEntry::menuBackground]);
    g.fillRoundedRectangle (bounds, cornerSize);

    g.setColour (p[PaletteEntry::outline]);
    g.drawRoundedRectangle (bounds.reduced (outlineInset), cornerSize, outlineThickness); // reduced() stops at 0

    const auto w = getWidth();
    auto y = verticalPadding;
    for (int i = 0; i < (int) items->size(); ++i)
    {
        const auto& item = (*items)[(size_t) i];
        const auto height = getRowHeight (item);
        const auto fy = (float) y;

        if (item.isSeparator)
        {
            g.setColour (p[PaletteEntry::separator]);
            g.fillRect (separatorInset, y + separatorOffset, w - 2 * separatorInset, 1);
        }
        else if (item.isHeader)
        {
            g.setColour (p[PaletteEntry::labelText]);
            g.setFont (getFont (item));
            // The text starts after the tick room and is widthBesideText narrower than the menu,
            // so it stops 16 pixels short of the right edge, where the chevron goes.
            g.drawText (getShownText (item, w), textIndent, y, w - widthBesideText, headerHeight, juce::Justification::centredLeft, true);
        }
        else
        {
            if (i == highlightedRow)
            {
                g.setColour (p[PaletteEntry::highlightedRow]);
                // Only normal rows can be highlighted, because getRowAt and moveHighlight skip the
                // other kinds.
                g.fillRect (highlightInset, y, w - 2 * highlightInset, rowHeight);
            }
            g.setColour (p[item.enabled ? PaletteEntry::mainText : PaletteEntry::disabledText]);
            g.setFont (getFont (item));
            g.drawText (getShownText (item, w), textIndent, y, w - widthBesideText, rowHeight, juce::Justification::centredLeft, true);

            if (item.ticked)
            {
                juce::Path tick;
                tick.startNewSubPath (7.0f, fy + 11.0f);
                tick.lineTo (10.5f, fy + 14.5f);
                tick.lineTo (16.0f, fy + 7.0f);
                g.setColour (p[PaletteEntry::accent]);
                g.strokePath (tick, juce::PathStrokeType (tickThickness));
            }
            // A chevron is drawn only for rows that lead to a later page. For example, on page 1 a
            // row with id -100 points back to page 0 and gets no chevron.
            if (item.getTargetPage() > currentPage)
            {
                const auto fw = (float) w;
                juce::Path chevron;
                chevron.startNewSubPath (fw - 13.5f, fy + 7.0f);
                chevron.lineTo (fw - 9.0f, fy + 11.0f);
                chevron.lineTo (fw - 13.5f, fy + 15.0f);
                g.setColour (p[PaletteEntry::labelText]);
                g.strokePath (chevron, juce::PathStrokeType (chevronThickness));
            }
        }
        y += height;
    }
}
