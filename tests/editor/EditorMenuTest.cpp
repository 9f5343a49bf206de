// The editor menu's pages for every combination of the states they show.
#include "editor/EditorMenu.h"

#include <gtest/gtest.h>

namespace
{
    struct MenuState
    {
        bool labelsOn;
        int tooltipMode;
        int globalTheme;
    };

    // Prints a state so a failing parameter can be read in gtest output.
    std::ostream& operator<< (std::ostream& os, const MenuState& s)
    {
        return os << "labels " << s.labelsOn << " tooltips " << s.tooltipMode << " theme " << s.globalTheme;
    }

    /** "id text [x]" per row; separators "-", headers "#text". */
    juce::StringArray describe (const InlineMenu::Page& page)
    {
        // Each row becomes one string: "-" for a separator, "#text" for a header, otherwise "id
        // text" with " [x]" added when ticked. Whole pages can then be compared as string arrays.
        juce::StringArray rows;
        for (const auto& item : page)
        {
            if (item.isSeparator)
                rows.add ("-");
            else if (item.isHeader)
                rows.add ("#" + item.text);
            else
                rows.add (juce::String (item.id) + " " + item.text + (item.ticked ? " [x]" : ""));
            // Every selectable row must be enabled and have no hint. A failure reports that row's
            // text.
            EXPECT_TRUE (item.isSeparator || item.isHeader || (item.enabled && item.hint.isEmpty())) << item.text;
        }
        return rows;
    }

    std::vector<MenuState> allStates()
    {
        std::vector<MenuState> states;
        // Two label states × two tooltip modes × three themes give 12 states.
        for (bool labels : { true, false })
            for (int tooltips : { 1, 2 })
                for (int theme : { 0, 1, 2 })
                    states.push_back ({ labels, tooltips, theme });
        return states;
    }
}

class EditorMenuPages : public ::testing::TestWithParam<MenuState>
{
};

TEST_P (EditorMenuPages, ShowTheCurrentStateInTextsAndTicks)
{
    const auto s = GetParam();
    // Three pages are expected: the main page, then the Manuals and Theme pages, each starting
    // with the back row.
    const auto pages = EditorMenu::buildPages (s.labelsOn, s.tooltipMode, s.globalTheme);
    ASSERT_EQ (pages.size(), 3u);

    // The back row is id -100, and its text is built from UTF-8 bytes so the non-ASCII character
    // compares correctly.
    const auto back = juce::String::fromUTF8 ("-100 \xe2\x80\xb9  Back");
    // Show Labels is ticked in both states, with only its text changing. Show Tooltips is ON and
    // ticked only for mode 1; mode 2 shows OFF with no tick.
    EXPECT_EQ (describe (pages[0]), (juce::StringArray {
        "1 About", "-101 Manuals",
        juce::String ("27 Show Labels: ") + (s.labelsOn ? "ON" : "OFF") + " [x]",  // ticked either way
        "-102 Theme",
        juce::String ("3 Show Tooltips: ") + (s.tooltipMode == 1 ? "ON [x]" : "OFF"),
        "21 Open Preset Folder", "22 Set Default Size" }));

    EXPECT_EQ (describe (pages[1]), (juce::StringArray {
        back, "#Manuals", "4 Quick Guides", "-",
        "13 EN - Dark", "6 EN - Print", "15 DE - Dark", "8 DE - Print", "17 JA - Dark", "10 JA - Print" }));

    // The tick follows globalTheme: 1 ticks Sand Dune, 0 ticks Black Sand and 2 ticks Preset.
    // Exactly one row is ticked.
    EXPECT_EQ (describe (pages[2]), (juce::StringArray {
        back, "#Theme",
        juce::String ("24 Sand Dune") + (s.globalTheme == 1 ? " [x]" : ""),
        juce::String ("25 Black Sand") + (s.globalTheme == 0 ? " [x]" : ""),
        juce::String ("26 Preset") + (s.globalTheme == 2 ? " [x]" : "") }));
}

INSTANTIATE_TEST_SUITE_P (States, EditorMenuPages, ::testing::ValuesIn (allStates()));
