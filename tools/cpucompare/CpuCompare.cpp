/*
 * Measures how much CPU time an LV2 plug-in spends processing audio. load finds and instantiates
 * the plug-in through JUCE's LV2 hosting, prepares it at the shared sampleRate and blockSize, and
 * runs the contender's configure hook. renderCpuSeconds then times only the processBlock calls on
 * the calling thread. Callers must load first and may render any number of times. The parameter
 * helpers are for use from configure hooks, and loadOrMakeInput supplies the stereo input, either
 * read from a file or synthesized.
 */
#include "CpuCompare.h"

#include <ctime>

namespace CpuCompare
{
namespace
{
    // Reads the calling thread's CPU clock, so time spent by other threads is not counted; tv_sec
    // 2 and tv_nsec 500000000 give 2.5.
    double threadCpuSeconds()
    {
        timespec ts {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
    }

    constexpr int materialSeconds = 60;
    constexpr double burstsPerSecond = 4.0;   // a busy drum-like pattern
    constexpr double burstDecayPerSecond = 18.0;
    constexpr double toneHz = 110.0;

    juce::AudioBuffer<float> makeMaterial()
    {
        // 48000 * 60 = 2,880,000 samples per channel, which divides into exactly 5625 blocks of
        // 512.
        const int total = (int) sampleRate * materialSeconds;
        juce::AudioBuffer<float> buffer (2, total);
        // A fixed seed makes every generated buffer identical from run to run.
        juce::Random random (60);
        for (int i = 0; i < total; ++i)
        {
            const auto t = (double) i / sampleRate;
            // The envelope restarts every 0.25 s; at t = 0.3 s the phase is 0.05 and the envelope
            // is exp(-0.9), about 0.41.
            const auto envelope = std::exp (-burstDecayPerSecond * std::fmod (t, 1.0 / burstsPerSecond));
            const auto tone = 0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * toneHz * t);
            // Each channel draws its own noise but shares the tone, so peaks can reach 0.9 + 0.25
            // = 1.15.
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, (float) (0.9 * envelope * (random.nextDouble() * 2.0 - 1.0) + tone));
        }
        return buffer;
    }
}

std::unique_ptr<juce::AudioPluginInstance> load (const Contender& c, juce::String& error)
{
    juce::LV2PluginFormat format;
    // Searches the folder recursively and returns identifiers; only those containing uriContains
    // are expanded into descriptions.
    for (const auto& id : format.searchPathsForPlugins (juce::FileSearchPath (c.lv2Folder), true, false))
    {
        if (! id.contains (c.uriContains))
            continue;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, id);
        for (auto* d : found)
            if (d->fileOrIdentifier.contains (c.uriContains))
            {
                // The first matching description is returned even if creation failed, so later
                // matches are never tried; error then holds the format's message.
                auto instance = format.createInstanceFromDescription (*d, sampleRate, blockSize, error);
                if (instance != nullptr)
                {
                    // Buses are enabled before preparing so sidechain inputs count in the channel
                    // total that renderCpuSeconds uses.
                    instance->enableAllBuses();
                    instance->prepareToPlay (sampleRate, blockSize);
                    if (c.configure)
                        c.configure (*instance);
                }
                return instance;
            }
    }
    error = "no plug-in matching " + c.uriContains + " in " + c.lv2Folder;
    return nullptr;
}

double renderCpuSeconds (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
{
    // With 2 main and 2 sidechain inputs this is 4 channels; ch % 2 then feeds channels 2 and 3
    // the left and right input.
    const auto channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    double spent = 0.0;
    // Only whole blocks are rendered; a trailing partial block is dropped.
    for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
    {
        for (int ch = 0; ch < channels; ++ch)
            block.copyFrom (ch, 0, input, ch % 2, start, blockSize);
        midi.clear();
        // Only processBlock is timed, not the copy into the block.
        const auto before = threadCpuSeconds();
        instance.processBlock (block, midi);
        spent += threadCpuSeconds() - before;
    }
    return spent;
}

bool setParameterValue (juce::AudioPluginInstance& instance, const juce::String& name, float normalised)
{
    // The first parameter whose name, up to 128 characters, matches exactly is used.
    for (auto* p : instance.getParameters())
        if (p->getName (128) == name)
        {
            p->setValueNotifyingHost (normalised);
            return true;
        }
    return false;
}

bool setParameterText (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
{
    for (auto* p : instance.getParameters())
        if (p->getName (128) == name)
        {
            p->setValueNotifyingHost (p->getValueForText (text));
            // Success means the text read back equals the requested text, which catches text that
            // the parameter mapped to some other value.
            return p->getText (p->getValue(), 128) == text;
        }
    return false;
}

juce::AudioBuffer<float> loadOrMakeInput (const juce::File& file, bool makeIfMissing)
{
    if (file.existsAsFile())
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        if (std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor (file) })
        {
            // Always two channels; a mono file is read into the left and copied to the right.
            juce::AudioBuffer<float> buffer (2, (int) reader->lengthInSamples);
            reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, reader->numChannels > 1);
            if (reader->numChannels == 1)
                buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
            return buffer;
        }
        // An unreadable file yields an empty buffer, which callers detect by its sample count.
        return {};
    }
    auto buffer = makeMaterial();
    if (makeIfMissing)
    {
        juce::WavAudioFormat wav;
        // JUCE file streams append to an existing file, so it is deleted first.
        file.deleteFile();
        if (auto stream = file.createOutputStream())
            if (std::unique_ptr<juce::AudioFormatWriter> writer { wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0) })
            {
                // The writer now owns the stream; if writer creation failed, the stream's
                // unique_ptr deletes it instead.
                stream.release();
                writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            }
    }
    return buffer;
}
}
