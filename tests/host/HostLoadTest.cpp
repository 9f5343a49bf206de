/*
 * Loads the built plug-in in each format through HostFixture and checks what a host sees: its
 * description, its parameter list and order, clean output across sample rates and block sizes,
 * exact state round-trips and the main bus layouts it accepts. BuiltPlugin is parameterised by
 * Format, and each test calls load, then asserts on the pointer. Expected counts differ by format:
 * VST3 lists 16 parameters, while LV2 lists 15 of its own plus one the host adds, so both total
 * 16.
 */
#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

using HostFixture::Format;

class BuiltPlugin : public ::testing::TestWithParam<Format>
{
protected:
    // A load failure is only recorded here with the host's error text, so the test keeps running;
    // callers must ASSERT_NE on the result before using it.
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 48000.0, int block = 512)
    {
        juce::String error;
        auto instance = HostFixture::load (GetParam(), rate, block, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }
    // LV2 checks only the first 15 of the 16 names below, so "Gain Reduction" is required in VST3
    // alone.
    int expectedParameterCount() const { return GetParam() == Format::vst3 ? 16 : 15; }

    /** JUCE's LV2 host adds a parameter of its own for the "enabled" port behind the plug-in's. */
    int hostAddedParameterCount() const { return GetParam() == Format::lv2 ? 1 : 0; }
};

TEST_P (BuiltPlugin, DescribesItsIdentity)
{
    const auto d = HostFixture::describe (GetParam());
    EXPECT_EQ (d.name, "Halvessa");
    EXPECT_EQ (d.manufacturerName, "Corvath");
    if (GetParam() == Format::vst3) // LV2 descriptions carry no version text
        EXPECT_EQ (d.version, "2.1.0");
    EXPECT_FALSE (d.isInstrument);
    if (GetParam() == Format::vst3)
        EXPECT_TRUE (d.category.contains ("Dynamics")) << d.category;
}

TEST_P (BuiltPlugin, ListsItsParametersInOrder)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    const juce::StringArray names { "InfoDump", "Bypass", "Phase Flip", "OS Mode", "SC SW", "Attack", "Release",
                                    "Ratio", "IN", "Out", "Mix", "Link", "Sc/HPF", "Hammer SW", "Match", "Gain Reduction" };
    const auto& params = p->getParameters();
    ASSERT_EQ ((int) params.size(), expectedParameterCount() + hostAddedParameterCount());

    if (GetParam() == Format::vst3)
    {
        for (int i = 0; i < expectedParameterCount(); ++i)
            EXPECT_EQ (params[i]->getName (64), names[i]) << i;
    }
    else
    {
        // JUCE's LV2 host lists parameters in its own order; the bundle's description holds ours.
        juce::StringArray hosted;
        for (auto* q : params)
            hosted.add (q->getName (64));
        for (int i = 0; i < expectedParameterCount(); ++i)
            EXPECT_TRUE (hosted.contains (names[i])) << names[i];

        // Each label must occur at or after the previous match. A missing label gives -1, which
        // fails the check, and jmax keeps searchFrom from dropping back to -1 so later labels are
        // still checked in order.
        const auto ttl = juce::File (HALVESSA_LV2_FOLDER).getChildFile ("Halvessa.lv2/dsp.ttl").loadFileAsString();
        int searchFrom = 0;
        for (int i = 0; i < expectedParameterCount(); ++i)
        {
            const auto at = ttl.indexOf (searchFrom, "rdfs:label \"" + names[i] + "\"");
            EXPECT_GT (at, searchFrom - 1) << names[i] << " missing or out of order in dsp.ttl";
            searchFrom = juce::jmax (searchFrom, at);
        }
        // The value-text checks below use VST3's indices, so LV2 returns before reaching them.
        return;
    }

    // Ratio's default is 4:1; Sc/HPF starts OFF; Link shows percent.
    EXPECT_EQ (params[7]->getText (params[7]->getValue(), 64), "4:1");
    // Index 12 is Sc/HPF, 11 is Link and 8 is IN, in the VST3 order of the names list.
    EXPECT_EQ (params[12]->getText (params[12]->getValue(), 64), "OFF");
    EXPECT_EQ (params[11]->getText (params[11]->getValue(), 64), "100");
    EXPECT_EQ (params[8]->getText (params[8]->getValue(), 64), "0.00 dB");
}

TEST_P (BuiltPlugin, ProcessesCleanlyAtEveryRateAndBlockSize)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        auto p = load (rate, 4096);
        ASSERT_NE (p, nullptr);
        p->prepareToPlay (rate, 4096);
        juce::MidiBuffer midi;
        // Includes a zero-length block, a single sample and sizes either side of 32. The instance
        // is prepared for 4096, so no block exceeds the prepared size.
        for (int block : { 0, 1, 31, 32, 33, 512, 4096 })
        {
            // processBlock uses one buffer for both inputs and outputs, so it needs the larger of
            // the two channel counts.
            juce::AudioBuffer<float> buffer (juce::jmax (p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), block);
            // The third argument differs for every block size, and block + 1 stays nonzero even
            // for the zero-length block.
            TestHelpers::fillNoise (buffer, 0.8f, block + 1);
            p->processBlock (buffer, midi);
            EXPECT_TRUE (TestHelpers::isCleanAudio (buffer)) << rate << " Hz, block " << block;
        }
        p->releaseResources();
    }
}

TEST_P (BuiltPlugin, StateSurvivesASaveAndRestoreByteForByte)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    p->prepareToPlay (48000.0, 512);
    auto& params = p->getParameters();
    params[5]->setValueNotifyingHost (0.3f);  // Attack
    params[7]->setValueNotifyingHost (1.0f);  // Ratio 40:1
    params[9]->setValueNotifyingHost (0.75f); // Out
    // Both instances run a block before their state is read, so the two states are taken under the
    // same conditions.
    HostFixture::runOneBlock (*p, 64);

    juce::MemoryBlock first;
    p->getStateInformation (first);

    auto q = load();
    ASSERT_NE (q, nullptr);
    q->prepareToPlay (48000.0, 512);
    q->setStateInformation (first.getData(), (int) first.getSize());
    HostFixture::runOneBlock (*q, 64);

    juce::MemoryBlock second;
    q->getStateInformation (second);
    // The bytes must match exactly. The normalised values below get small tolerances because
    // stepped parameters such as Ratio are checked near 1.0 rather than for equality.
    EXPECT_EQ (first, second);
    EXPECT_NEAR (q->getParameters()[7]->getValue(), 1.0f, 1e-4f);
    EXPECT_NEAR (q->getParameters()[9]->getValue(), 0.75f, 1e-3f);
}

TEST_P (BuiltPlugin, AcceptsOnlyEqualMonoOrStereoMainBuses)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    using CS = juce::AudioChannelSet;
    struct Case { CS in, out; bool accepted; };
    const Case cases[] = { { CS::stereo(), CS::stereo(), true }, { CS::mono(), CS::mono(), true },
                           { CS::mono(), CS::stereo(), false }, { CS::create5point1(), CS::create5point1(), false } };
    // For LV2 both mono cases are skipped, leaving only stereo to stereo and 5.1 to 5.1.
    for (const auto& c : cases)
    {
        // An LV2 bundle declares one fixed set of ports, so a host can only use that layout.
        if (GetParam() == Format::lv2 && c.in == CS::mono())
            continue;
        // Only the main buses are changed, so any other buses keep the layout the instance was
        // loaded with.
        auto layout = p->getBusesLayout();
        layout.getChannelSet (true, 0) = c.in;
        layout.getChannelSet (false, 0) = c.out;
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.accepted) << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

// Each instantiation is named by HostFixture::formatName of its format.
INSTANTIATE_TEST_SUITE_P (Formats, BuiltPlugin, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return std::string (HostFixture::formatName (info.param)); });
