#include "support/ProcessStateGuard.h"

#include "bank/BankWrites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "editor/HelpTexts.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace
{
    // Asking for the desktop's look-and-feel or windows creates the desktop, which connects to
    // the X server: only done where something has used X already (libX11 is loaded), so tests
    // without a window never start talking to the display because of the guard.
    bool xInUse()
    {
        if (auto* handle = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        {
            dlclose (handle);
            return true;
        }
        return false;
    }

    bool themeFileDiffers (bool hadFile, const juce::String& text)
    {
        const auto file = storage::getThemeSettingsFile();
        return file.existsAsFile() != hadFile || (hadFile && file.loadFileAsString() != text);
    }
}

ProcessStateGuard::ProcessStateGuard()
    : palette (ThemePalette::current().getEntries()),
      paletteRefresh (paletteRefreshHook()),
      tooltipsEnabled (tooltipsEnabledHook()),
      desktopInUse (xInUse()),
      defaultLookAndFeel (desktopInUse ? &juce::LookAndFeel::getDefaultLookAndFeel() : nullptr),
      tooltipMode (storage::getTooltipMode()),
      hadThemeFile (storage::getThemeSettingsFile().existsAsFile()),
      themeFileText (hadThemeFile ? storage::getThemeSettingsFile().loadFileAsString() : juce::String()),
      beforeRename (BankWrites::beforeRenameHook()),
      desktopWindows (desktopInUse ? juce::Desktop::getInstance().getNumComponents() : 0)
{
}

ProcessStateGuard::~ProcessStateGuard()
{
    ThemePalette::current().copyFrom (palette);
    paletteRefreshHook() = paletteRefresh;
    tooltipsEnabledHook() = tooltipsEnabled;
    // Before the desktop was in use its default was JUCE's own (nullptr picks that), as it is
    // when the saved one has gone.
    if (xInUse() && (! desktopInUse || &juce::LookAndFeel::getDefaultLookAndFeel() != defaultLookAndFeel.get()))
        juce::LookAndFeel::setDefaultLookAndFeel (defaultLookAndFeel.get());
    storage::setTooltipMode (tooltipMode);
    if (themeFileDiffers (hadThemeFile, themeFileText))
    {
        const auto file = storage::getThemeSettingsFile();
        if (hadThemeFile)
            file.replaceWithText (themeFileText);
        else
            file.deleteRecursively();
    }
    // The cached theme is read again from the file as it was.
    storage::resetGlobalThemeCacheForTests();
    // A notice one test left is no other test's to show.
    storage::Notices::resetForTests();
    BankWrites::beforeRenameHook() = beforeRename;
}

juce::StringArray ProcessStateGuard::changes() const
{
    // Hooks compare by being set or not: a test that swaps one set hook for another is not seen.
    juce::StringArray changed;
    if (ThemePalette::current().getEntries() != palette.getEntries())
        changed.add ("palette");
    if ((bool) paletteRefreshHook() != (bool) paletteRefresh)
        changed.add ("paletteRefreshHook");
    if ((bool) tooltipsEnabledHook() != (bool) tooltipsEnabled)
        changed.add ("tooltipsEnabledHook");
    if (desktopInUse && &juce::LookAndFeel::getDefaultLookAndFeel() != defaultLookAndFeel.get())
        changed.add ("defaultLookAndFeel");
    if (storage::getTooltipMode() != tooltipMode)
        changed.add ("tooltipMode");
    if (themeFileDiffers (hadThemeFile, themeFileText))
        changed.add ("themeFile");
    if (desktopInUse && juce::Desktop::getInstance().getNumComponents() != desktopWindows)
        changed.add ("desktopWindows");
    if ((bool) BankWrites::beforeRenameHook() != (bool) beforeRename)
        changed.add ("beforeRenameHook");
    return changed;
}

namespace
{
    class GuardEveryTest : public ::testing::EmptyTestEventListener
    {
        void OnTestStart (const ::testing::TestInfo&) override { guard = std::make_unique<ProcessStateGuard>(); }

        void OnTestEnd (const ::testing::TestInfo& test) override
        {
            // HALVESSA_REPORT_STATE_CHANGES=1 names the tests that leave the shared state changed.
            if (juce::SystemStats::getEnvironmentVariable ("HALVESSA_REPORT_STATE_CHANGES", {}) == "1")
                if (const auto changed = guard->changes(); ! changed.isEmpty())
                    std::printf ("[state] %s.%s left changed: %s\n", test.test_suite_name(), test.name(),
                                 changed.joinIntoString (", ").toRawUTF8());
            guard.reset();
        }

        std::unique_ptr<ProcessStateGuard> guard;
    };
}

void ProcessStateGuard::installForEveryTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new GuardEveryTest());
}
