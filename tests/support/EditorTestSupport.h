#pragma once

#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "support/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/** Shared set-up of the editor tests: a processor, editors opened on a display of a chosen size
    (or none), stand-ins for the preset bank's browser and bar, and an opener that records what
    would have been opened. Every test starts with no settings file, no theme file, an empty bank
    and help switched on. */
namespace EditorTest
{
    /** Records what the editor asks of the browser. */
    struct FakeBrowser : BankBrowserBase
    {
        void setShown (bool shouldShow) override
        {
            setVisible (shouldShow);
            shownCalls.push_back (shouldShow);
        }
        void stepPreset (int delta) override { steps.push_back (delta); }
        void closeSavePanel() override { ++savePanelCloses; }

        std::vector<bool> shownCalls;
        std::vector<int> steps;
        int savePanelCloses = 0;
    };

    struct FakeBar : BankBarBase
    {
    };

    /** Files and web pages the editor would have opened, as the URIs handed to the desktop. */
    struct FakeOpener
    {
        FakeOpener();
        ~FakeOpener();
        juce::StringArray launched;
    };

    class EditorFixture : public StorageTest::CleanStorage
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /** An editor for the processor, on the fixture's display, with or without the bank's
            stand-ins. */
        std::unique_ptr<PluginEditor> openEditor (bool withBank = false);
        /** An editor with the product's own preset browser and bar. */
        std::unique_ptr<PluginEditor> openEditorWithBank();

        /** The width kept in the session, as text ("" when none). */
        juce::String storedWidth();
        void setStoredWidth (const juce::String& width);

        /** The display and the dialog the fixture stands in with. */
        EditorServices makeServices();

        /** Runs one tick of an editor timer. */
        static void tick (PluginEditor& editor, int timerId) { editor.timerCallback (timerId); }

        std::unique_ptr<PluginProcessor> processor;
        /** The desktop's own displays and the real warning dialog, for editors shown in a window. */
        bool useDesktop = false;
        EditorSizing::DisplayArea display = juce::Rectangle<int> (0, 0, 2560, 1440);
        int missingFileWarnings = 0;
        FakeBrowser* browser = nullptr;
        FakeBar* bar = nullptr;
    };

    /** The fixture for editors shown on the display in a window of their own: skipped without
        a display, sized against the desktop's own displays. */
    class DesktopEditorFixture : public EditorFixture
    {
    protected:
        void SetUp() override;
    };

    /** A left press at a position of the component, as the editor's mouse listener hears it. */
    juce::MouseEvent makePress (juce::Component& component, juce::Point<int> position);
}
