#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The editor's own popup menu: drawn inside the editor window in the current palette, so it
    scales with the editor (give it and its backdrop the editor's scale with setScaleTransform;
    it works in unscaled design pixels). It holds pages of rows; a row whose id is below -99
    opens page -id - 100. A transparent backdrop behind it closes it on a click outside.

    The chosen row's id reaches the result function only after the menu has closed, so that
    function may open another menu. Closing without a choice (Escape, the backdrop, dismiss)
    never calls it. Message thread only. */
class InlineMenu : public juce::Component
{
public:
    struct Item
    {
        /** A normal row. */
        Item (int idToUse, const juce::String& textToUse, bool isEnabled = true, bool isTicked = false,
              const juce::String& hintToUse = {});

        static Item separator();
        static Item header (const juce::String& text);

        /** Enabled, and neither a separator nor a header. */
        bool isSelectable() const noexcept { return enabled && ! isSeparator && ! isHeader; }
        /** The page this row opens, or -1 for a row that delivers its id. */
        int getTargetPage() const noexcept { return id < pageIdLimit ? -id - pageIdOffset : -1; }

        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        bool isSeparator = false;
        bool isHeader = false;
        juce::String hint;
    };

    using Page = std::vector<Item>;

    /** Ids below this open a page: id -100 opens page 0, -101 page 1 and so on. */
    static constexpr int pageIdLimit = -99;
    static constexpr int pageIdOffset = 100;

    /** Sits behind the open menu over the whole area and closes it on a press. Paints nothing. */
    class Backdrop : public juce::Component
    {
    public:
        std::function<void()> onClick;
        void mouseDown (const juce::MouseEvent&) override;
    };

    InlineMenu();
    ~InlineMenu() override;

    /** Opens page 0 at anchor (parent's unscaled coordinates), kept inside area. Adds the
        backdrop and the menu to parent when needed, brings both to the front and takes the
        keyboard focus. Opening while open drops the previous result function uncalled; with no
        pages nothing opens and onResult is dropped uncalled. */
    void show (juce::Component& parent, juce::Point<int> anchor, juce::Rectangle<int> area,
               std::vector<Page> pages, std::function<void (int)> onResult);

    /** Hides menu and backdrop and forgets pages and result function without calling it. */
    void dismiss();

    /** Both the menu and its backdrop take this transform (the editor's scale). */
    void setScaleTransform (const juce::AffineTransform& transform);

    void showPage (int index);
    /** Closes the menu, then calls the result function with id. */
    void triggerItem (int id);
    /** Highlights the next selectable row in that direction; no wrap-around. */
    void moveHighlight (int step);
    /** The selectable row under a point in menu coordinates, else -1. */
    int getRowAt (juce::Point<int> position) const;
    static int getRowHeight (const Item& item) noexcept;
    /** The default sans-serif face (Inter while an editor is open) at the row's height. */
    static juce::Font getFont (const Item& item);
    /** The row's text as far as a menu of that width could show it. */
    static juce::String getShownText (const Item& item, int menuWidth);
    void updateBounds();
    void sendHoverHint();

    bool isOpen() const noexcept { return ! pages.empty(); }
    int getCurrentPage() const noexcept { return currentPage; }
    int getHighlightedRow() const noexcept { return highlightedRow; }
    /** Where the last row was chosen, in the parent's coordinates. */
    juce::Point<int> getLastTriggerPoint() const noexcept { return lastTriggerPoint; }
    Backdrop& getBackdrop() noexcept { return backdrop; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    static constexpr int separatorHeight = 7;
    static constexpr int headerHeight = 18;
    static constexpr int rowHeight = 22;
    static constexpr int verticalPadding = 4;   // above the first row and below the last
    static constexpr int areaMargin = 4;        // kept free at the area's edges and beside the anchor
    static constexpr int minimumWidth = 150;
    static constexpr int maximumWidth = 380;
    static constexpr int textIndent = 22;       // left of the text: room for the tick
    static constexpr int widthBesideText = 38;  // tick room plus room for the page chevron
    static constexpr float rowFontHeight = 14.4f;
    static constexpr float headerFontHeight = 12.0f;

    /** Called with the highlighted row's hint, or an empty text when none is highlighted. */
    std::function<void (const juce::String&)> onHoverHint;

private:
    const Page* getCurrentItems() const noexcept;
    /** The top of a row in menu coordinates. */
    int getRowTop (int row) const noexcept;
    void setHighlightedRow (int row);
    void triggerRow (int row, juce::Point<int> menuPoint);

    Backdrop backdrop;
    std::vector<Page> pages;
    int currentPage = 0;
    int highlightedRow = -1;
    juce::Point<int> anchor;
    juce::Rectangle<int> area;
    juce::Point<int> lastTriggerPoint;
    std::function<void (int)> onResult;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineMenu)
};
