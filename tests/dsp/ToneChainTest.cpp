/*
 * Runs the whole processor at 48 kHz in 512-sample blocks and checks levels end to end. A
 * fixed-seed pink-noise source and per-test sine and noise fillers feed runBlocks, which compares
 * output power with input power over a run of blocks. The tests check three things: Match restores
 * the input level after heavy drive, folding Match into out causes no level step, and the VST3
 * gain-reduction parameter follows the sub-processor's reduction and falls back in silence.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int hostBlock = 512;

    /** Stereo pink noise (economy three-pole filter on white noise). */
    class PinkNoise
    {
    public:
        void fill (juce::AudioBuffer<double>& buffer, double gain)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto white = random.nextDouble() * 2.0 - 1.0;
                s[0] = 0.99765 * s[0] + white * 0.0990460;
                s[1] = 0.96300 * s[1] + white * 0.2965164;
                s[2] = 0.57000 * s[2] + white * 1.0526913;
                // Every channel gets the same sample, so measuring channel 0 in runBlocks stands
                // for the whole buffer.
                const auto pink = gain * 0.25 * (s[0] + s[1] + s[2] + white * 0.1848);
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, pink);
            }
        }

    private:
        juce::Random random { 11 };
        // Filter state carries over between fill calls, so consecutive blocks form one continuous
        // signal rather than restarting each pole.
        double s[3] {};
    };

    /** Runs blocks through the processor; returns output/input power in dB over them. */
    template <typename Fill>
    double runBlocks (PluginProcessor& p, int blocks, Fill&& fill)
    {
        juce::AudioBuffer<double> buffer (p.getTotalNumInputChannels(), hostBlock);
        juce::MidiBuffer midi;
        // Block powers are summed as squared RMS of channel 0. All blocks are equally long, so the
        // ratio of sums equals the ratio of mean powers.
        double inPower = 0, outPower = 0;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            fill (buffer);
            inPower += juce::square (buffer.getRMSLevel (0, 0, hostBlock));
            p.processBlock (buffer, midi);
            outPower += juce::square (buffer.getRMSLevel (0, 0, hostBlock));
        }
        // For example, output power at half the input power gives about -3 dB.
        return 10.0 * std::log10 (outPower / inPower);
    }

    // Integer division drops the partial block: 1 s is 48000 samples, 93.75 blocks, so 93.
    int blocksFor (double seconds) { return (int) (seconds * rate) / hostBlock; }
}

TEST (MatchInTheChain, BringsCompressedPinkNoiseBackToTheInputLevelWithinFiveSeconds)
{
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (rate, hostBlock);
    TestHelpers::setPlain (*p, ParameterIds::in, 12.0f);   // drive the compressor well into reduction
    TestHelpers::setPlain (*p, ParameterIds::match, 1.0f);

    PinkNoise noise;
    const auto fill = [&noise] (juce::AudioBuffer<double>& b) { noise.fill (b, 0.5); };
    // The first 4 s let Match settle and are not measured; only the following second is compared.
    runBlocks (*p, blocksFor (4.0), fill);
    EXPECT_NEAR (runBlocks (*p, blocksFor (1.0), fill), 0.0, 1.0);
}

TEST (MatchInTheChain, FoldsIntoOutWithoutALevelStep)
{
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (rate, hostBlock);
    TestHelpers::setPlain (*p, ParameterIds::in, 12.0f);
    TestHelpers::setPlain (*p, ParameterIds::match, 1.0f);

    double phase = 0.0;
    const auto sine = [&phase] (juce::AudioBuffer<double>& b)
    {
        // phase is captured by reference, so the sine continues across blocks without a jump at
        // each block boundary.
        for (int i = 0; i < b.getNumSamples(); ++i, phase += juce::MathConstants<double>::twoPi * 1000.0 / rate)
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                b.setSample (ch, i, 0.25 * std::sin (phase));
    };
    runBlocks (*p, blocksFor (6.0), sine);
    const auto settledDb = runBlocks (*p, 4, sine);
    ASSERT_GT (std::abs (juce::Decibels::gainToDecibels (p->matchStage.getRampValue (0))), 1.0)
        << "Match must be applying a gain for the fold to mean anything";

    // What the editor does when the user switches Match off.
    p->matchFoldRequest = true;
    TestHelpers::setPlain (*p, ParameterIds::match, 0.0f);
    const auto foldBlockDb = runBlocks (*p, 1, sine);
    // The fold must have replaced the -1000 held in foldedOutDecibels before that value is copied
    // into out.
    ASSERT_NE (p->foldedOutDecibels.load(), -1000.0f);
    TestHelpers::setPlain (*p, ParameterIds::out, p->foldedOutDecibels.load());

    // The level must stay within 0.1 dB of the settled level in the fold block, the next four
    // blocks, and a second later.
    EXPECT_NEAR (foldBlockDb, settledDb, 0.1);
    EXPECT_NEAR (runBlocks (*p, 4, sine), settledDb, 0.1);
    EXPECT_NEAR (runBlocks (*p, blocksFor (1.0), sine), settledDb, 0.1) << "after the ramps have returned to unity";
}

TEST (GainReductionInTheChain, TheVst3MeterParameterFollowsTheRealReduction)
{
    auto p = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    p->prepareToPlay (rate, hostBlock);
    auto* meter = p->parameterState.getParameter (ParameterIds::gainReduction);
    ASSERT_NE (meter, nullptr);

    juce::Random random (3);
    const auto noise = [&random] (juce::AudioBuffer<double>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, random.nextDouble() * 2.0 - 1.0);
    };
    runBlocks (*p, blocksFor (1.0), noise);

    // The published value is 1 − 10^(−b/20) of the sub-processor's reduction b.
    const auto reductionDb = juce::jlimit (0.0f, 35.0f, p->subProcessor.getAverageGainReductionDb());
    ASSERT_GT (reductionDb, 1.0f);
    const auto loud = meter->getValue();
    EXPECT_NEAR (loud, 1.0f - std::pow (10.0f, -reductionDb / 20.0f), 0.05f);

    // The empty filler leaves the cleared buffer, so this is 2 s of silence, after which the meter
    // must fall below half its loud value.
    runBlocks (*p, blocksFor (2.0), [] (juce::AudioBuffer<double>&) {});
    EXPECT_LT (meter->getValue(), 0.5f * loud);
}
