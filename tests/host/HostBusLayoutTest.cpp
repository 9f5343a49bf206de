/*
 * Checks the hosted plug-in's bus layouts: the starting layout is stereo main with a stereo
 * sidechain, layouts with unequal or surround buses are refused, and every accepted main and
 * sidechain pairing processes noise cleanly and can be switched back to the original. Layout
 * changes follow release, set, prepare.
 */
#include "host/HostedPluginTest.h"

namespace
{
    using CS = juce::AudioChannelSet;

    struct LayoutCase
    {
        const char* label;
        CS main, sidechain;
    };

    const LayoutCase acceptedLayouts[] = {
        { "stereo, stereo sidechain", CS::stereo(), CS::stereo() },
        { "stereo, mono sidechain",   CS::stereo(), CS::mono() },
        { "stereo, no sidechain",     CS::stereo(), CS::disabled() },
        { "mono, stereo sidechain",   CS::mono(),   CS::stereo() },
        { "mono, mono sidechain",     CS::mono(),   CS::mono() },
        { "mono, no sidechain",       CS::mono(),   CS::disabled() },
    };

    // The main channel set is used for both the main input and the only output, so any layout
    // built here has equal main input and output; the sidechain is the second input bus.
    juce::AudioProcessor::BusesLayout makeLayout (const CS& main, const CS& sidechain)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (main);
        layout.inputBuses.add (sidechain);
        layout.outputBuses.add (main);
        return layout;
    }

    /** Noise on every input channel, with the external key switched on and off. */
    bool processCleanly (juce::AudioPluginInstance& p)
    {
        // Without an "SC SW" parameter the blocks still run, just without switching the key.
        auto* scSwitch = HostFixture::findParameter (p, "SC SW");
        juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (p), 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < 16; ++b)
        {
            if (scSwitch != nullptr)
                scSwitch->setValueNotifyingHost (b < 8 ? 1.0f : 0.0f);
            TestHelpers::fillNoise (buffer, 0.9f, b + 1);
            p.processBlock (buffer, midi);
            if (! TestHelpers::isCleanAudio (buffer))
                return false;
        }
        return true;
    }

    /** Applies a layout the way a host does: released, changed, prepared again. */
    bool applyLayout (juce::AudioPluginInstance& p, const juce::AudioProcessor::BusesLayout& layout)
    {
        // The instance is prepared again at 48 kHz and 512 samples even when setBusesLayout
        // refuses the layout; only the return value shows the refusal.
        p.releaseResources();
        const auto applied = p.setBusesLayout (layout);
        p.prepareToPlay (48000.0, 512);
        return applied;
    }
}

using HostBusLayout = HostedPluginTest;

TEST_P (HostBusLayout, StartsWithStereoMainAndStereoSidechain)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    ASSERT_EQ (p->getBusCount (true), 2);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getChannelLayoutOfBus (true, 0), CS::stereo());
    EXPECT_EQ (p->getChannelLayoutOfBus (true, 1), CS::stereo());
    EXPECT_EQ (p->getChannelLayoutOfBus (false, 0), CS::stereo());
    EXPECT_TRUE (processCleanly (*p));
}

TEST_P (HostBusLayout, RefusesUnequalOrSurroundMainBuses)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    p->releaseResources();
    // Built as mono in and mono out, then the output is overwritten with stereo so the main buses
    // differ.
    auto monoToStereo = makeLayout (CS::mono(), CS::stereo());
    monoToStereo.outputBuses.getReference (0) = CS::stereo();
    EXPECT_FALSE (p->checkBusesLayoutSupported (monoToStereo));
    // Surround on the main buses, and then on the sidechain alone, must each be refused.
    EXPECT_FALSE (p->checkBusesLayoutSupported (makeLayout (CS::create5point1(), CS::stereo())));
    EXPECT_FALSE (p->checkBusesLayoutSupported (makeLayout (CS::stereo(), CS::create5point1())));
}

TEST_P (HostBusLayout, ProcessesInEveryLayoutItAcceptsAndReturnsToTheFirst)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    const auto original = p->getBusesLayout();

    int applied = 0;
    for (const auto& c : acceptedLayouts)
    {
        const auto layout = makeLayout (c.main, c.sidechain);
        // The instance is released before the check, so a refused layout must prepare it again
        // before the next case.
        p->releaseResources();
        if (! p->checkBusesLayoutSupported (layout))
        {
            // An LV2 bundle declares one fixed set of ports: a host can use only that layout.
            EXPECT_FALSE (isVst3()) << c.label << " refused";
            p->prepareToPlay (48000.0, 512);
            continue;
        }
        // ASSERT stops the test here, since later cases depend on a layout change having
        // succeeded.
        ASSERT_TRUE (applyLayout (*p, layout)) << c.label;
        EXPECT_EQ (p->getBusesLayout(), layout) << c.label;
        EXPECT_TRUE (processCleanly (*p)) << c.label;
        ++applied;

        // Going back to the original after each case tests the change in both directions.
        ASSERT_TRUE (applyLayout (*p, original)) << "back from " << c.label;
        EXPECT_EQ (p->getBusesLayout(), original);
        EXPECT_TRUE (processCleanly (*p)) << "back from " << c.label;
    }
    // VST3 must apply all six layouts; LV2 needs at least one.
    EXPECT_GE (applied, isVst3() ? (int) std::size (acceptedLayouts) : 1);
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostBusLayout);
