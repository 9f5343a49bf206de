#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "dsp/DspTestSupport.h"
#include "support/TestHelpers.h"

#include <memory>
#include <tuple>

// A host opening a project prepares the instance and then hands it the saved session (or the
// user loads a preset before pressing play). Until the first block, such settings are to apply
// at once: the first blocks of a bounce must be the ones a render with the settings made before
// preparing gives. Glides and fades are for changes while audio runs.

// Named, not anonymous: the suite's sources are compiled in batches, and these names stay here.
namespace SettingsBeforeAudio
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    struct LateSetting
    {
        const char* name;
        const juce::String* id;
        float plain;
    };

    enum class Way { sessionRestore, presetLoad };

    void PrintTo (const LateSetting& s, std::ostream* os) { *os << s.name; }

    /** A prepared instance that has played, as one does before the host prepares it again (a new
        block size) and opens a project: its last block is not yet 150 ms old. */
    std::unique_ptr<PluginProcessor> playedInstance()
    {
        auto p = TestHelpers::makeProcessor();
        p->prepareToPlay (sampleRate, blockSize);
        juce::AudioBuffer<float> block (4, blockSize);
        TestHelpers::fillNoise (block, 0.5f, 99);
        juce::MidiBuffer midi;
        p->processBlock (block, midi);
        return p;
    }

    juce::AudioBuffer<float> render (PluginProcessor& p, int blocks)
    {
        juce::AudioBuffer<float> audio (4, blocks * blockSize);
        TestHelpers::fillNoise (audio, 0.7f, 5);
        TestHelpers::processInBlocks (p, audio, { blockSize });
        return audio;
    }

    /** The first sample where the two renders differ, or -1. */
    int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                if (a.getSample (ch, i) != b.getSample (ch, i))
                    return i;
        return -1;
    }

    class SettingsBeforeTheFirstBlock : public ::testing::TestWithParam<std::tuple<LateSetting, Way>>
    {
    protected:
        TestHelpers::FakeClock clock;             // no time passes: the drifts and the idle test repeat
        DspTestSupport::FrozenRandom random { 0.5 };
    };

    TEST_P (SettingsBeforeTheFirstBlock, SoundAsIfMadeBeforePreparing)
    {
        const auto& [setting, way] = GetParam();
        constexpr int blocks = 24; // a quarter of a second: past every glide and fade

        auto before = playedInstance();
        TestHelpers::setPlain (*before, *setting.id, setting.plain);
        before->prepareToPlay (sampleRate, blockSize);

        auto saved = TestHelpers::makeProcessor();
        TestHelpers::setPlain (*saved, *setting.id, setting.plain);
        auto late = playedInstance();
        late->prepareToPlay (sampleRate, blockSize);
        if (way == Way::sessionRestore)
        {
            juce::MemoryBlock session;
            saved->getStateInformation (session);
            late->setStateInformation (session.getData(), (int) session.getSize());
        }
        else
        {
            late->applyPreset (saved->captureSnapshot ("Late", {}), "Late");
        }
        ASSERT_EQ (TestHelpers::plain (*late, *setting.id), setting.plain);

        EXPECT_EQ (firstDifference (render (*before, blocks), render (*late, blocks)), -1);
    }

    INSTANTIATE_TEST_SUITE_P (Settings, SettingsBeforeTheFirstBlock,
                              ::testing::Combine (::testing::Values (LateSetting { "Ratio", &ParameterIds::ratio, 6.0f },
                                                                     LateSetting { "Mix", &ParameterIds::mix, 40.0f },
                                                                     LateSetting { "PhaseFlip", &ParameterIds::phaseFlip, 1.0f },
                                                                     LateSetting { "OsMode", &ParameterIds::osMode, 1.0f }),
                                                  ::testing::Values (Way::sessionRestore, Way::presetLoad)),
                              [] (const auto& test)
                              {
                                  return std::string (std::get<0> (test.param).name)
                                       + (std::get<1> (test.param) == Way::sessionRestore ? "Restored" : "PresetLoaded");
                              });

    // Once audio runs, a restored Ratio step glides as a turned control does.
    TEST (SettingsWhileAudioRuns, ARestoredRatioStillGlides)
    {
        TestHelpers::FakeClock clock;
        auto saved = TestHelpers::makeProcessor();
        TestHelpers::setPlain (*saved, ParameterIds::ratio, 6.0f);
        juce::MemoryBlock session;
        saved->getStateInformation (session);

        for (const bool audioRuns : { false, true })
        {
            auto p = TestHelpers::makeProcessor();
            p->prepareToPlay (sampleRate, blockSize);
            if (audioRuns)
                render (*p, 1);
            p->setStateInformation (session.getData(), (int) session.getSize());

            juce::AudioBuffer<float> chunk (4, PluginProcessor::chunkSize);
            TestHelpers::fillNoise (chunk, 0.7f);
            juce::MidiBuffer midi;
            p->processBlock (chunk, midi);
            EXPECT_EQ (p->subProcessor.getCore().isGliding(), audioRuns) << (audioRuns ? "restored while playing" : "restored before the first block");
        }
    }
}
