#pragma once

#include "bank/VXBankBrowser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/PluginProcessor.h"

/** Shared set-up of the browser tests: an empty bank (the processor then writes its Default),
    no settings file, a processor, and a browser whose index passes are caught instead of run,
    so a test decides when a pass happens and what it delivers. */
namespace BrowserTest
{
    /** The bank root, computed once per process. */
    juce::File bankRoot();

    /** A real preset file below the bank root with Ratio at the given value. */
    juce::File writePreset (const juce::String& relativePath, float ratio = 4.0f,
                            const juce::String& description = {}, const juce::StringArray& tags = {});

    /** Any file below the bank root. */
    juce::File writeFile (const juce::String& relativePath, const juce::String& text = "x");

    /** Bank-relative paths of the files, '/' separated. */
    juce::StringArray relativePaths (const juce::Array<juce::File>& files);

    /** A mouse event on a component at a point; the right button makes it a popup-menu click. */
    juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<int> position, bool rightButton = false,
                                     juce::Time pressTime = juce::Time::getCurrentTime());

    class Fixture : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /** A new browser (replacing any earlier one) with caught index passes. */
        VXBankBrowser& makeBrowser();

        /** A new browser at its design size, shown, its timer stopped (tests tick it), and its
            first index installed. */
        VXBankBrowser& makeShownBrowser();

        /** Runs the caught passes on this thread, then delivers what they posted. */
        void runCaughtPasses();

        float ratio() const;

        std::unique_ptr<PluginProcessor> processor;
        std::unique_ptr<VXBankBrowser> browser;
        std::vector<std::function<void()>> caughtPasses;
        int passesStarted = 0;
    };
}
