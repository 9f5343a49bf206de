// The built VST3's window in a host that behaves as Ardour 7 does on Linux (tests/hostwindow/
// Vst3Host.h): one run loop lent to every editor, windows the host destroys when it likes, and
// an X error handler that ends the process, as GTK's does. Each scene runs in a process of its
// own (the host's handler ends it at the first X error that reaches it), which reports what it
// met; clicks are real X events (xdotool).
#include <gtest/gtest.h>

#include "hostwindow/Vst3Host.h"
#include "support/ChildTestRun.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/ScratchFolder.h"

#include <set>

namespace
{
    // XEmbed's messages (the protocol's numbers).
    constexpr long xembedEmbeddedNotify = 0, xembedFocusIn = 4, xembedFocusOut = 5;

    constexpr int ratioSteps = 6; // Ratio's labels 0 to 6: 1.5:1 to 40:1

    /** A scene takes some seconds per window on a loaded machine; the child gets that many. */
    constexpr int sceneTimeoutMs = 4 * WaitDeadline::defaultMs;

    const juce::File bundle { HALVESSA_VST3_BUNDLE };

    /** The host window shows the plug-in's panel, not the host's empty background: its artwork
        has far more colours than an unpainted window. */
    bool showsThePanel (const juce::Image& image)
    {
        if (! image.isValid())
            return false;
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7)
                colours.insert (image.getPixelAt (x, y).getARGB());
        constexpr size_t panelColours = 50;
        return colours.size() > panelColours;
    }

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return -1;
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;
        return count;
    }

    /** The scene's host, with the host's error handler installed before any plug-in window
        exists, and an editor of the product's laid out as the plug-in's, for where to click. */
    class Vst3Scene : public EditorTest::EditorFixture
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (ChildTestRun::isChild()) << "it ends its process on an X error: run it through ChildTestRun";
            EditorFixture::SetUp();
            reference = openEditorWithBank();
            Vst3Host::installHostErrorHandler();
            host = std::make_unique<Vst3Host> (bundle);
            ASSERT_EQ (host->getError(), "");
        }

        void TearDown() override
        {
            host.reset();
            reference.reset();
            EditorFixture::TearDown();
        }

        Vst3Host::Instance* openInstance()
        {
            auto* instance = host->addInstance();
            if (instance == nullptr || ! host->openEditor (*instance))
                return nullptr;
            return host->pumpUntil ([&] { return showsThePanel (host->capture (*instance)); }, WaitDeadline::defaultMs) ? instance : nullptr;
        }

        /** Clicks Ratio's step label in the instance's window and waits for the host to hear the
            value and see the window change. */
        ::testing::AssertionResult clickRatioStep (Vst3Host::Instance& instance, int step)
        {
            auto* label = ComponentSearch::findChild (*reference, "ratio" + juce::String (step) + "btn");
            if (label == nullptr)
                return ::testing::AssertionFailure() << "no step label " << step;
            const auto before = host->capture (instance);
            const auto scale = (double) before.getWidth() / reference->getWidth();
            const auto at = reference->getLocalArea (label, label->getLocalBounds()).getCentre().toDouble() * scale;
            const auto ratio = host->findParameter (instance, "Ratio");
            const auto edits = host->getEdits (instance).size();

            GuiHarness::XInput input;
            if (! input.run ({ "mousemove", "--window", juce::String ((juce::int64) host->getEmbeddingWindow (instance)),
                               juce::String (juce::roundToInt (at.x)), juce::String (juce::roundToInt (at.y)), "click", "1" }))
                return ::testing::AssertionFailure() << "xdotool failed";

            const auto heard = [&]
            {
                const auto& all = host->getEdits (instance);
                for (auto i = edits; i < all.size(); ++i)
                    if ((long) all[i].parameter == ratio && std::abs (all[i].normalised - (double) step / ratioSteps) < 1.0e-6)
                        return true;
                return false;
            };
            if (! host->pumpUntil (heard, WaitDeadline::defaultMs))
                return ::testing::AssertionFailure() << "the click on Ratio's step " << step << " never reached the host";
            if (! host->pumpUntil ([&] { return differingPixels (before, host->capture (instance)) > 0; }, WaitDeadline::defaultMs))
                return ::testing::AssertionFailure() << "the window did not repaint after the click";
            return ::testing::AssertionSuccess();
        }

        std::unique_ptr<PluginEditor> reference;
        std::unique_ptr<Vst3Host> host;
    };

    /** Runs the scene in a process of its own, on a home of its own. */
    ChildTestRun::Outcome runScene (const std::string& scene)
    {
        const ScratchFolder home;
        return ChildTestRun::run (scene, home.get().getFullPathName().toStdString(), sceneTimeoutMs);
    }

    ::testing::AssertionResult sceneRan (const ChildTestRun::Outcome& outcome)
    {
        if (outcome.output.find (Vst3Host::hostErrorMessage) != std::string::npos)
            return ::testing::AssertionFailure() << "the plug-in's X requests ended the host:\n" << outcome.output;
        if (! outcome.passed)
            return ::testing::AssertionFailure() << outcome.output;
        return ::testing::AssertionSuccess();
    }
}

// The host closes the window the editor lives in while XEmbed messages for it are still on their
// way (Ardour's window closed by its title bar), then removes the view; every few rounds the
// instance goes too. An instance whose window stays open meanwhile answers a click at the end.
TEST_F (Vst3Scene, DISABLED_WindowsGoWhileXEmbedMessagesWait)
{
    auto* stays = openInstance();
    ASSERT_NE (stays, nullptr) << host->getError();

    constexpr int instances = 3, windowsPerInstance = 3;
    for (int i = 0; i < instances; ++i)
    {
        auto* instance = host->addInstance();
        ASSERT_NE (instance, nullptr) << host->getError();
        for (int w = 0; w < windowsPerInstance; ++w)
        {
            ASSERT_TRUE (host->openEditor (*instance)) << host->getError();
            ASSERT_TRUE (host->pumpUntil ([&] { return showsThePanel (host->capture (*instance)); }, WaitDeadline::defaultMs));
            host->sendXEmbed (*instance, xembedFocusIn);
            host->sendXEmbed (*instance, xembedFocusOut);
            host->sendXEmbed (*instance, xembedEmbeddedNotify, 0, (long) host->getEmbeddingWindow (*instance));
            host->destroyHostWindow (*instance);
            host->pump (100); // the plug-in reads its messages about windows that are gone
            host->closeEditor (*instance);
            host->pump (100);
        }
        host->removeInstance (instance);
        host->pump (100);
    }
    EXPECT_TRUE (clickRatioStep (*stays, 5));
    ChildTestRun::report ("windows closed", juce::String (instances * windowsPerInstance));
}

TEST (Vst3InAnArdourLikeHost, WindowsTheHostDestroysWithXEmbedMessagesPendingLeaveTheHostAlive)
{
    if (! GuiHarness::isAvailable())
        GTEST_SKIP() << "no display, xdotool or xprop: run under tools/with-display.sh";
    const auto outcome = runScene ("Vst3Scene.DISABLED_WindowsGoWhileXEmbedMessagesWait");
    ASSERT_TRUE (sceneRan (outcome));
    EXPECT_EQ (outcome.reports.at ("windows closed"), "9");
}

// Four instances with their windows open; three are deleted one after another, as a user
// deletes processors in Ardour's mixer. After each, every instance left answers a click in its
// window (the host hears the value, the window repaints); then a new instance's window draws
// and answers too.
TEST_F (Vst3Scene, DISABLED_InstancesGoWhileOthersShowTheirWindows)
{
    std::vector<Vst3Host::Instance*> open;
    for (int i = 0; i < 4; ++i)
    {
        open.push_back (openInstance());
        ASSERT_NE (open.back(), nullptr) << host->getError();
    }

    // No two clicks on one window in a row land on the same step (the value would not change).
    const int steps[] = { 5, 0, 6, 1, 4, 3 };
    int clicks = 0;
    while (open.size() > 1)
    {
        host->removeInstance (open.front());
        open.erase (open.begin());
        for (auto* instance : open)
        {
            ASSERT_TRUE (clickRatioStep (*instance, steps[clicks % 6])) << "after " << (4 - open.size()) << " of 4 removed";
            ++clicks;
        }
    }

    auto* added = openInstance();
    ASSERT_NE (added, nullptr) << "a new instance's window never showed its panel";
    ASSERT_TRUE (clickRatioStep (*added, 5));
    ChildTestRun::report ("clicks answered", juce::String (clicks + 1));
}

TEST (Vst3InAnArdourLikeHost, RemovingInstancesLeavesTheOtherWindowsDrawingAndTakingClicks)
{
    if (! GuiHarness::isAvailable())
        GTEST_SKIP() << "no display, xdotool or xprop: run under tools/with-display.sh";
    const auto outcome = runScene ("Vst3Scene.DISABLED_InstancesGoWhileOthersShowTheirWindows");
    ASSERT_TRUE (sceneRan (outcome));
    EXPECT_EQ (outcome.reports.at ("clicks answered"), "7");
}

