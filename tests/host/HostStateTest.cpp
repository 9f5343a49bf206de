/*
 * Checks the state a host stores for the built plug-in, once per format. The first test checks
 * that a new instance picks up the Default preset but not its bypass. The second checks that
 * refused plug-in blobs change neither the parameters nor the audio. HostStateText finds the
 * plug-in's base-64 blob inside the host's state and can put a different blob in its place.
 * DefaultWithHighestRatio writes a Default preset file for the instance to read when it loads, and
 * deletes the file when it is destroyed.
 */
#include <gtest/gtest.h>

#include "core/storage/BankFolder.h"
#include "core/ParameterIds.h"
#include "core/storage/PresetFile.h"
#include "host/HostFixture.h"
#include "support/TestHelpers.h"

using HostFixture::Format;

namespace
{
    /** The plug-in's own state blob inside the host's state: VST3 keeps it as the IComponent
        entry of JUCE's host XML, LV2 as the state string of the saved preset; both in JUCE's
        base-64 form. */
    struct HostStateText
    {
        Format format;
        juce::String text; // the whole host state, as text for LV2
        // These are character indexes into text that mark the start and end of the base-64 blob.
        int start = 0, end = 0;

        HostStateText (Format f, const juce::MemoryBlock& hostState) : format (f)
        {
            if (format == Format::vst3)
            {
                if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                    text = xml->toString();
                // Adding 12 skips the "<IComponent>" tag itself. When the tag is missing, indexOf
                // gives -1, so start becomes 11.
                start = text.indexOf ("<IComponent>") + 12;
                end = text.indexOf ("</IComponent>");
            }
            else
            {
                text = hostState.toString();
                // Adding 14 skips the marker together with its opening quote. When the marker is
                // missing, start becomes 13.
                start = text.indexOf ("StateString> \"") + 14;
                // end is the first quote after the blob begins.
                end = text.indexOf (start, "\"");
            }
        }

        // Both not-found results, 11 and 13, fail start > 14.
        bool found() const { return start > 14 && end > start; }

        juce::MemoryBlock pluginBlob() const
        {
            juce::MemoryBlock blob;
            blob.fromBase64Encoding (text.substring (start, end));
            return blob;
        }

        // Only the blob's span is replaced, and the rest of the host state is kept. VST3 rewraps
        // the edited XML in JUCE's binary form and returns an empty block if the XML does not
        // parse.
        juce::MemoryBlock withPluginBlob (const juce::MemoryBlock& blob) const
        {
            const auto replaced = text.replaceSection (start, end - start, blob.toBase64Encoding());
            if (format == Format::lv2)
                return juce::MemoryBlock (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());

            juce::MemoryBlock result;
            if (auto xml = juce::parseXML (replaced))
                juce::AudioProcessor::copyXmlToBinary (*xml, result);
            return result;
        }
    };

    /** A Default in the test's own bank holding Ratio at its highest step. */
    struct DefaultWithHighestRatio
    {
        // Any earlier Default is deleted first so that only this snapshot is read. Bypass is
        // stored as 1 so the test can show that it does not carry over.
        DefaultWithHighestRatio()
        {
            PresetSnapshot snapshot;
            snapshot.name = "Default";
            snapshot.values[ParameterIds::ratio] = 6.0f;
            snapshot.values[ParameterIds::bypass] = 1.0f;
            storage::getDefaultPresetFile().deleteRecursively();
            written = storage::writePresetFile (storage::getDefaultPresetFile(), snapshot, nullptr);
        }
        // The file is removed again so that later tests do not load this Default.
        ~DefaultWithHighestRatio() { storage::getDefaultPresetFile().deleteFile(); }
        bool written = false;
    };
}

class BuiltPluginState : public ::testing::TestWithParam<Format>
{
protected:
    // After preparing, the instance processes one 64-sample block before any state is read.
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        juce::String error;
        auto instance = HostFixture::load (GetParam(), 48000.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        if (instance != nullptr)
        {
            instance->prepareToPlay (48000.0, 512);
            HostFixture::runOneBlock (*instance, 64);
        }
        return instance;
    }

    // This returns the host's whole state, not the plug-in's own blob.
    juce::MemoryBlock hostState (juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }
};

TEST_P (BuiltPluginState, NewInstanceCarriesTheDefaultPresetButNotItsBypass)
{
    DefaultWithHighestRatio preset;
    ASSERT_TRUE (preset.written);
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);

    // JUCE's LV2 host learns parameter values only from later changes, so the stored state
    // below is what tells for both formats.
    if (GetParam() == Format::vst3)
    {
        // A normalised 1.0 is Ratio's highest step, and a Bypass of 0 shows that the preset's
        // bypass was not applied.
        EXPECT_FLOAT_EQ (HostFixture::findParameter (*p, "Ratio")->getValue(), 1.0f);
        EXPECT_FLOAT_EQ (HostFixture::findParameter (*p, "Bypass")->getValue(), 0.0f);
    }

    const HostStateText state (GetParam(), hostState (*p));
    ASSERT_TRUE (state.found());
    const auto blob = state.pluginBlob();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HLVS");
    EXPECT_EQ (xml->getStringAttribute ("vx_halvesa_loadedname"), "Default");
    EXPECT_EQ (xml->getStringAttribute ("vx_halvesa_sessionfmt"), "1");
    const auto storedValue = [&] (const juce::String& id)
    {
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == id)
                return child->getStringAttribute ("value");
        return juce::String ("absent");
    };
    // The plain value 6 is stored, not the normalised one.
    EXPECT_EQ (storedValue (ParameterIds::ratio).getFloatValue(), 6.0f);
    EXPECT_EQ (storedValue (ParameterIds::bypass).getFloatValue(), 0.0f);
}

TEST_P (BuiltPluginState, RefusedBlobsLeaveTheParametersAndTheAudioIntact)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    auto* ratio = HostFixture::findParameter (*p, "Ratio");
    // A block runs after the change, so the saved state and the value expected to survive are both
    // 0.5.
    ratio->setValueNotifyingHost (0.5f);
    HostFixture::runOneBlock (*p, 64);
    const HostStateText state (GetParam(), hostState (*p));
    ASSERT_TRUE (state.found());

    // Two blobs are tried: 3000 random bytes from seed 11, and 65537 zeroed bytes.
    juce::MemoryBlock garbage (3000);
    juce::Random (11).fillBitsRandomly (garbage.getData(), garbage.getSize());
    juce::MemoryBlock oversized (65537, true);

    for (const auto* bad : { &garbage, &oversized })
    {
        const auto restored = state.withPluginBlob (*bad);
        p->setStateInformation (restored.getData(), (int) restored.getSize());
        // The block is run because LV2 applies a restored state only in its next run.
        HostFixture::runOneBlock (*p, 64);
        EXPECT_FLOAT_EQ (ratio->getValue(), 0.5f);

        // The buffer is sized to the larger of the input and output channel counts, so every bus
        // has room. It is then filled with loud noise.
        juce::AudioBuffer<float> buffer (juce::jmax (p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), 512);
        TestHelpers::fillNoise (buffer, 0.9f);
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);
        EXPECT_TRUE (TestHelpers::isCleanAudio (buffer));
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, BuiltPluginState, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& format) { return std::string (HostFixture::formatName (format.param)); });
