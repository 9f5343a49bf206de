#include "host/HostedPluginTest.h"

#include <atomic>
#include <thread>

namespace
{
    bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
            && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** Moves every parameter to a random value every 10 ms on the message thread, as a host's
        automation lanes do while the editor is open. */
    struct Randomiser : juce::Timer
    {
        explicit Randomiser (juce::AudioPluginInstance& instance) : p (instance) { startTimer (intervalMs); }
        void timerCallback() override { HostFixture::randomiseParameters (p, random); ++rounds; }

        static constexpr int intervalMs = 10;
        juce::AudioPluginInstance& p;
        juce::Random random { 10 };
        int rounds = 0;
    };

    constexpr int editorOpenMs = 1500;
    constexpr int minimumRounds = 10;
    // The editor's first paint decodes the panel's artwork, and every round repaints the whole
    // panel: a loaded machine may need longer than editorOpenMs for the rounds.
    constexpr int roundsTimeoutMs = 15000;
}

/** A prepared instance whose host offers an editor, on a display; the test is skipped where
    either is missing. */
class HostEditor : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no display: run under tools/with-display.sh";

        p = loadPrepared();
        ASSERT_NE (p, nullptr);
        if (! p->hasEditor())
            GTEST_SKIP() << HostFixture::formatName (format()) << " host offers no editor for this bundle";
    }

    std::unique_ptr<juce::AudioPluginInstance> p;
};

TEST_P (HostEditor, OpensWhileAudioRunsAndEveryParameterMovesEvery10Ms)
{
    std::atomic<bool> running { true }, clean { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (*p), defaultBlock);
        juce::MidiBuffer midi;
        for (int b = 0; running; ++b)
        {
            TestHelpers::fillNoise (buffer, 0.9f, b + 1);
            p->processBlock (buffer, midi);
            if (! TestHelpers::isCleanAudio (buffer))
                clean = false;
            juce::Thread::sleep (5); // roughly real time at 48 kHz
        }
    });

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (50, 50);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        Randomiser randomiser (*p);
        TestHelpers::pumpMessages (editorOpenMs);
        const auto start = juce::Time::getMillisecondCounter();
        while (randomiser.rounds < minimumRounds && juce::Time::getMillisecondCounter() - start < (juce::uint32) roundsTimeoutMs)
            TestHelpers::pumpMessages (Randomiser::intervalMs);
        EXPECT_GE (randomiser.rounds, minimumRounds); // a busy machine fires fewer, never none
        randomiser.stopTimer();

        editor.reset();
    }
    TestHelpers::pumpMessages (50);

    running = false;
    audio.join();
    EXPECT_TRUE (clean.load());
}

TEST_P (HostEditor, OpensTheProductsEditorInItsDesignShape)
{
    // A new instance remembers no width: the panel opens at its design size, 285 x 577.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 285);
    EXPECT_EQ (editor->getHeight(), 577);
    editor.reset();
    TestHelpers::pumpMessages (50);
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostEditor);
