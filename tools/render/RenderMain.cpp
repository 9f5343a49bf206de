// halvessa_render: renders a WAV file through the processor, for tests, benchmarks and listening.
//
//   halvessa_render in.wav out.wav [name=text ...] [--block N] [--align] [--float] [--repeatable] [--restore]
//
// Parameters are named by their display name ("Mix", "OS Mode") or ID and take the same texts
// the host and editor accept ("50", "HD", "+3 dB"). --align drops the reported latency from
// the start and lets the tail run out, so the output lines up with the input. --repeatable draws
// the slow drifts from a fixed seed and runs the clock with the rendered audio instead of the
// wall clock, so two renders of one build are identical and two builds can be compared.
// --restore hands the settings over as a host loading a project does: as a session state
// restored after preparing, rather than set on the parameters before it.
#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/RandomSource.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "RenderOptions.h"

#include <iostream>

namespace
{
    juce::AudioProcessorParameter* findParameter (PluginProcessor& p, const juce::String& name)
    {
        for (auto* parameter : p.getParameters())
        {
            if (parameter->getName (256).equalsIgnoreCase (name))
                return parameter;
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                if (withId->paramID.equalsIgnoreCase (name))
                    return parameter;
        }
        return nullptr;
    }

    bool applyParameters (PluginProcessor& p, const juce::StringArray& assignments)
    {
        for (const auto& assignment : assignments)
        {
            const auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto text = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
            auto* parameter = findParameter (p, name);
            if (parameter == nullptr)
            {
                std::cerr << "unknown parameter: " << name << "\n";
                return false;
            }
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
            std::cout << parameter->getName (256) << " = " << parameter->getCurrentValueAsText() << "\n";
        }
        return true;
    }

    std::atomic<juce::uint32> renderedMs { 0 };
    juce::Random seededRandom { 20261214 };

    juce::uint32 renderClock() { return renderedMs.load(); }
    int seededDraw (int range) { return seededRandom.nextInt (range); }

    template <typename T>
    void renderBlocks (PluginProcessor& p, juce::AudioBuffer<T>& audio, int blockSize, double rate)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            renderedMs = (juce::uint32) ((double) start * 1000.0 / rate);
            const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
            juce::AudioBuffer<T> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
            p.processBlock (block, midi);
        }
    }
}

int main (int argc, char** argv)
{
    const auto options = RenderOptions::parse (argc, argv);
    if (! options.error.isEmpty())
    {
        std::cerr << options.error << "\n" << RenderOptions::usage << "\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    if (options.repeatable)
    {
        Clock::setSource (renderClock);
        RandomSource::setSource (seededDraw);
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));
    if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > 2)
    {
        std::cerr << "cannot read a mono or stereo audio file from " << options.input.getFullPathName() << "\n";
        return 1;
    }

    const auto channels = (int) reader->numChannels;
    const auto length = (int) reader->lengthInSamples;
    const auto rate = reader->sampleRate;

    PluginProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    layout.inputBuses.add (set);
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (set);
    if (! processor.setBusesLayout (layout))
        return 1;

    juce::MemoryBlock session;
    if (options.restoreAfterPrepare)
    {
        PluginProcessor saved; // the instance the project was saved from
        if (! applyParameters (saved, options.assignments))
            return 1;
        saved.getStateInformation (session);
    }
    else if (! applyParameters (processor, options.assignments))
    {
        return 1;
    }

    processor.setRateAndBufferSizeDetails (rate, options.blockSize);
    processor.prepareToPlay (rate, options.blockSize);
    if (options.restoreAfterPrepare)
        processor.setStateInformation (session.getData(), (int) session.getSize());
    const auto latency = options.align ? processor.getLatencySamples() : 0;
    std::cout << "latency " << processor.getLatencySamples() << " samples at " << rate << " Hz\n";

    juce::AudioBuffer<float> result (channels, length);
    if (options.floatPath)
    {
        juce::AudioBuffer<float> audio (channels, length + latency);
        audio.clear();
        reader->read (&audio, 0, length, 0, true, channels > 1);
        renderBlocks (processor, audio, options.blockSize, rate);
        for (int ch = 0; ch < channels; ++ch)
            result.copyFrom (ch, 0, audio, ch, latency, length);
    }
    else
    {
        juce::AudioBuffer<float> in (channels, length);
        reader->read (&in, 0, length, 0, true, channels > 1);
        juce::AudioBuffer<double> audio (channels, length + latency);
        audio.clear();
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                audio.setSample (ch, i, (double) in.getSample (ch, i));
        renderBlocks (processor, audio, options.blockSize, rate);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                result.setSample (ch, i, (float) audio.getSample (ch, i + latency));
    }

    options.output.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (options.output.createOutputStream().release());
    juce::WavAudioFormat wav;
    constexpr int floatBits = 32;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream != nullptr ? wav.createWriterFor (stream.get(), rate, (unsigned int) channels, floatBits, {}, 0) : nullptr);
    if (writer == nullptr)
    {
        std::cerr << "cannot write " << options.output.getFullPathName() << "\n";
        return 1;
    }
    stream.release(); // the writer owns it now
    if (! writer->writeFromAudioSampleBuffer (result, 0, length))
    {
        std::cerr << "writing " << options.output.getFullPathName() << " failed\n";
        return 1;
    }
    return 0;
}
