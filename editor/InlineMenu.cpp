/*
 * Runs the editor's own popup menu. show stores the pages, the result function, the anchor and the
 * area, attaches the menu and its backdrop to the parent, and opens page 0; dismiss hides both and
 * forgets that state. getRowTop, getRowAt and updateBounds all walk the current page with the same
 * per-kind row heights that paint uses, so hit tests line up with what is drawn. Every highlight
 * change goes through setHighlightedRow, which reports the hint. A chosen row either switches the
 * page or closes the menu and then calls the result function.
 */
#include "editor/InlineMenu.h"

#include "editor/TextFitting.h"

InlineMenu::Item::Item (int idToUse, const juce::String& textToUse, bool isEnabled, bool isTicked, const juce::String& hintToUse)
    : id (idToUse), text (textToUse), enabled (isEnabled), ticked (isTicked), hint (hintToUse)
{
}

InlineMenu::Item InlineMenu::Item::separator()
{
    Item item (0, {}, false);
    item.isSeparator = true;
    return item;
}

InlineMenu::Item InlineMenu::Item::header (const juce::String& text)
{
    Item item (0, text, false);
    item.isHeader = true;
    return item;
}

void InlineMenu::Backdrop::mouseDown (const juce::MouseEvent&)
{
    // The constructor points onClick at dismiss, so a press anywhere outside the menu closes it
    // without a result.
    if (onClick)
        onClick();
}

//==============================================================================
InlineMenu::InlineMenu()
{
    // Both start hidden and stay hidden until show is called.
    backdrop.onClick = [this] { dismiss(); };
    backdrop.setVisible (false);
    setWantsKeyboardFocus (true);
    setVisible (false);
}

InlineMenu::~InlineMenu() = default;

void InlineMenu::show (juce::Component& parent, juce::Point<int> anchorToUse, juce::Rectangle<int> areaToUse,
                       std::vector<Page> newPages, std::function<void (int)> newOnResult)
{
    // Returns before touching any state, so a menu that is already open keeps its pages and its
    // result function.
    if (newPages.empty())
        return;

    pages = std::move (newPages);
    onResult = std::move (newOnResult);
    anchor = anchorToUse;
    area = areaToUse;

    if (backdrop.getParentComponent() != &parent)
        parent.addChildComponent (backdrop);
    if (getParentComponent() != &parent)
        parent.addChildComponent (this);

    // The backdrop spans the whole area, so any press outside the menu's own bounds lands on it.
    backdrop.setBounds (area);
    backdrop.setVisible (true);
    // The backdrop is raised first and the menu second, so the menu ends up above it and also
    // takes the focus.
    backdrop.toFront (false);
    toFront (true);

    currentPage = 0;
    // The highlight is cleared before sendHoverHint, so the listener gets an empty hint for the
    // new page.
    highlightedRow = -1;
    sendHoverHint();
    updateBounds();
    repaint();

    // The menu is made visible before grabKeyboardFocus, so the focus request goes to a component
    // that is showing.
    setVisible (true);
    grabKeyboardFocus();
}

void InlineMenu::dismiss()
{
    setVisible (false);
    backdrop.setVisible (false);
    pages.clear();
    onResult = nullptr;
    highlightedRow = -1;
    currentPage = 0;
}

void InlineMenu::setScaleTransform (const juce::AffineTransform& transform)
{
    // Both take the same transform, so the backdrop covers the same scaled area the menu is laid
    // out in.
    setTransform (transform);
    backdrop.setTransform (transform);
}

const InlineMenu::Page* InlineMenu::getCurrentItems() const noexcept
{
    // Gives null when there are no pages, which is the case after dismiss and before any show.
    return juce::isPositiveAndBelow (currentPage, (int) pages.size()) ? &pages[(size_t) currentPage] : nullptr;
}

int InlineMenu::getRowHeight (const Item& item) noexcept
{
    return item.isSeparator ? separatorHeight : (item.isHeader ? headerHeight : rowHeight);
}

int InlineMenu::getRowTop (int row) const noexcept
{
    // Adds up the heights of the rows above the given row. For example, on a page that starts with
    // a separator and then a normal row, row 2 starts at 4 + 7 + 22 = 33.
    auto y = verticalPadding;
    if (const auto* items = getCurrentItems())
        for (int i = 0; i < row && i < (int) items->size(); ++i)
            y += getRowHeight ((*items)[(size_t) i]);
    return y;
}

void InlineMenu::updateBounds()
{
    const auto* items = getCurrentItems();
    if (items == nullptr)
        return;

    // The width is the widest row text, measured as cut to maximumWidth, plus widthBesideText. The
    // result is capped at maximumWidth and at the area's width less both margins, and never goes
    // below 0. For example, 200 px of text gives 238.
    auto h = 2 * verticalPadding;
    auto widest = minimumWidth;
    for (const auto& item : *items)
    {
        h += getRowHeight (item);
        if (! item.isSeparator)
            widest = juce::jmax (widest, (int) std::ceil (getFont (item).getStringWidthFloat (getShownText (item, maximumWidth)))
                                             + widthBesideText);
    }
    const auto w = juce::jmax (0, juce::jmin (area.getWidth() - 2 * areaMargin, juce::jmin (widest, maximumWidth)));

    const auto right = area.getRight() - areaMargin;
    const auto bottom = area.getBottom() - areaMargin;
    auto x = anchor.x;
    // Slides the menu left so it ends at the margin. For example, if the area's right edge is at
    // 600, the menu is 200 wide and the anchor is at x = 500, then right is 596 and x becomes 396.
    if (anchor.x + w > right)
        x = right - w;

    auto y = anchor.y;
    if (anchor.y + h > bottom)
    {
        // Tries opening upward, so the bottom of the menu sits at the anchor.
        y = anchor.y - h;
        if (y < area.getY() + areaMargin)
        {
            // No room above or below: bottom-aligned, beside the anchor so it stays visible.
            y = bottom - h;
            if (anchor.x + areaMargin + w <= right)
                x = anchor.x + areaMargin;
            else if (anchor.x - w - areaMargin >= area.getX() + areaMargin)
                x = anchor.x - w - areaMargin;
        }
    }

    // When the menu is larger than the area, these clamps pin it to the area's top-left margin.
    setBounds (juce::jmax (x, area.getX() + areaMargin), juce::jmax (y, area.getY() + areaMargin), w, h);
}

int InlineMenu::getRowAt (juce::Point<int> position) const
{
    const auto* items = getCurrentItems();
    if (items == nullptr || position.x < 0 || position.y < 0 || position.x >= getWidth() || position.y >= getHeight())
        return -1;

    auto y = verticalPadding;
    for (int i = 0; i < (int) items->size(); ++i)
    {
        const auto& item = (*items)[(size_t) i];
        const auto next = y + getRowHeight (item);
        // A separator, a header or a disabled row under the point gives -1, so hovering over it
        // clears the highlight.
        if (position.y >= y && position.y < next)
            return item.isSelectable() ? i : -1;
        y = next;
    }
    return -1;
}

void InlineMenu::setHighlightedRow (int row)
{
    highlightedRow = row;
    sendHoverHint();
    repaint();
}

void InlineMenu::moveHighlight (int step)
{
    const auto* items = getCurrentItems();
    if (items == nullptr || step == 0)
        return;

    // The search starts one step past the current row; from -1 with a step of 1 it starts at row
    // 0. If no selectable row is found before the end, the highlight stays where it was.
    for (auto a = highlightedRow + step; a >= 0 && a < (int) items->size(); a += step)
        if ((*items)[(size_t) a].isSelectable())
        {
            setHighlightedRow (a);
            return;
        }
}

void InlineMenu::showPage (int index)
{
    // An out-of-range index leaves the page, the highlight and the bounds unchanged.
    if (! juce::isPositiveAndBelow (index, (int) pages.size()))
        return;
    currentPage = index;
    highlightedRow = -1;
    sendHoverHint();
    // The new page can have a different row count and text, so the bounds are worked out again.
    updateBounds();
    repaint();
}

void InlineMenu::sendHoverHint()
{
    if (! onHoverHint)
        return;
    const auto* items = getCurrentItems();
    const bool valid = items != nullptr && juce::isPositiveAndBelow (highlightedRow, (int) items->size());
    // An empty string is sent when no row is highlighted or the index no longer fits the page.
    onHoverHint (valid ? (*items)[(size_t) highlightedRow].hint : juce::String());
}

void InlineMenu::triggerItem (int id)
{
    // Copied first: dismiss() forgets it, and the call may open this menu again.
    auto callback = onResult;
    dismiss();
    if (callback)
        callback (id);
}

void InlineMenu::triggerRow (int row, juce::Point<int> menuPoint)
{
    const auto& item = pages[(size_t) currentPage][(size_t) row];
    // For example, id -101 gives 101 - 100 = 1. A row like this only switches the page; the menu
    // stays open and no result is delivered.
    if (const auto page = item.getTargetPage(); page >= 0)
    {
        showPage (page);
        return;
    }
    // The point is stored in the parent's coordinates before triggerItem, so the result function
    // can already read it through getLastTriggerPoint.
    if (auto* parent = getParentComponent())
        lastTriggerPoint = parent->getLocalPoint (this, menuPoint);
    triggerItem (item.id);
}
