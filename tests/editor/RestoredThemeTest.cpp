// The theme after the host restores a session: an editor that is open during the restore shows
// what an editor opened afterwards on that state shows, whatever the theme entry holds.
#include "support/EditorTestSupport.h"

#include "PaletteGuard.h"
#include "core/ParameterIds.h"
#include "core/storage/GlobalSettings.h"
#include "support/ComponentSearch.h"
#include "support/TestHelpers.h"

#include <optional>
#include <ostream>

namespace
{
    // The global theme option.
    constexpr int globalDark = 0, globalLight = 1, followPreset = 2;
    constexpr int mainTextEntry = 21; // differs between the two palettes

    struct RestoredThemeCase
    {
        const char* name;
        int globalOption;
        std::optional<juce::String> storedEntry; // the restored state's theme entry; none when absent
        bool light;
    };

    std::ostream& operator<< (std::ostream& os, const RestoredThemeCase& c) { return os << c.name; }

    /** What the user sees of an editor's theme, and the entry it leaves in the state. */
    struct ShownTheme
    {
        bool themeButtonOn;
        int currentTheme;
        juce::uint32 mainTextArgb;
        juce::String storedEntry;

        bool operator== (const ShownTheme& o) const
        {
            return themeButtonOn == o.themeButtonOn && currentTheme == o.currentTheme && mainTextArgb == o.mainTextArgb
                && storedEntry == o.storedEntry;
        }
    };

    std::ostream& operator<< (std::ostream& os, const ShownTheme& s)
    {
        return os << "button " << (s.themeButtonOn ? "on" : "off") << ", theme " << s.currentTheme << ", text colour "
                  << juce::String::toHexString (s.mainTextArgb) << ", entry \"" << s.storedEntry << "\"";
    }

    class RestoredTheme : public EditorTest::EditorFixture,
                          public ::testing::WithParamInterface<RestoredThemeCase>
    {
    protected:
        /** The session a host would hand back, saved by an instance whose state holds the entry. */
        static juce::MemoryBlock sessionWithThemeEntry (const std::optional<juce::String>& entry)
        {
            auto saved = TestHelpers::makeProcessor();
            if (entry)
                saved->setStateValue (*entry, StateKeys::theme, StateKeys::extraChild);
            juce::MemoryBlock session;
            saved->getStateInformation (session);
            return session;
        }

        void restore (const juce::MemoryBlock& session)
        {
            processor->setStateInformation (session.getData(), (int) session.getSize());
        }

        ShownTheme shownTheme (PluginEditor& editor)
        {
            auto* button = dynamic_cast<juce::Button*> (ComponentSearch::findChild (editor.panel, "chrome.theme"));
            EXPECT_NE (button, nullptr);
            return { button != nullptr && button->getToggleState(), processor->currentTheme,
                     ThemePalette::current()[mainTextEntry].getARGB(),
                     processor->getStateValue (StateKeys::theme, StateKeys::extraChild) };
        }

        PaletteGuard palette;
    };
}

TEST_P (RestoredTheme, AnOpenEditorShowsWhatANewlyOpenedEditorShows)
{
    const auto& c = GetParam();
    storage::setGlobalTheme (c.globalOption);
    const auto session = sessionWithThemeEntry (c.storedEntry);

    // The open editor starts in the other theme, so a restore that left it alone would show.
    processor->setStateValue (c.light ? "1" : "2", StateKeys::theme, StateKeys::extraChild);
    auto open = openEditor (true);
    if (c.globalOption == followPreset)
    {
        ASSERT_NE (shownTheme (*open).themeButtonOn, c.light);
    }
    restore (session);
    tick (*open, PluginEditor::stateTimerId);
    const auto afterRestore = shownTheme (*open);
    open.reset();

    processor = TestHelpers::makeProcessor();
    restore (session);
    auto opened = openEditor (true);
    const auto newlyOpened = shownTheme (*opened);

    EXPECT_EQ (afterRestore, newlyOpened);
    EXPECT_EQ (newlyOpened.themeButtonOn, c.light);
    EXPECT_EQ (newlyOpened.currentTheme, c.light ? 1 : 0);
    EXPECT_EQ (newlyOpened.mainTextArgb, ThemePalette::forTheme (c.light ? 1 : 0)[mainTextEntry].getARGB());
}

INSTANTIATE_TEST_SUITE_P (StoredEntries, RestoredTheme, ::testing::Values (
    // Following the preset: only 1 is dark.
    RestoredThemeCase { "Dark", followPreset, juce::String ("1"), false },
    RestoredThemeCase { "Light", followPreset, juce::String ("2"), true },
    RestoredThemeCase { "Zero", followPreset, juce::String ("0"), true },
    RestoredThemeCase { "NoEntry", followPreset, std::nullopt, true },
    RestoredThemeCase { "NotANumber", followPreset, juce::String ("sand"), true },
    RestoredThemeCase { "LowestInteger", followPreset, juce::String ("-2147483648"), true },
    // A fixed global theme wins, and both editors leave the entry rewritten to follow it.
    RestoredThemeCase { "GlobalLightOverDark", globalLight, juce::String ("1"), true },
    RestoredThemeCase { "GlobalDarkWithoutEntry", globalDark, std::nullopt, false }),
    [] (const ::testing::TestParamInfo<RestoredThemeCase>& restored) { return std::string (restored.param.name); });
