// halvessa_wavdiff: how far apart two renders are, sample by sample. Used to check that a change
// meant to leave the sound alone (a faster path, say) moves it by rounding only.
//
//   halvessa_wavdiff a.wav b.wav
//
// Prints the largest difference (linear and in dB below full scale) and where it is. Exits 1
// when the files differ in channels or length, 2 when one cannot be read.
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
    std::unique_ptr<juce::AudioBuffer<float>> readAll (juce::AudioFormatManager& formats, const char* path)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (juce::String (path))));
        if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
            return nullptr;
        auto buffer = std::make_unique<juce::AudioBuffer<float>> ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (buffer.get(), 0, buffer->getNumSamples(), 0, true, true);
        return buffer;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s a.wav b.wav\n", argv[0]);
        return 2;
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto a = readAll (formats, argv[1]);
    const auto b = readAll (formats, argv[2]);
    if (a == nullptr || b == nullptr)
    {
        std::fprintf (stderr, "cannot read %s\n", a == nullptr ? argv[1] : argv[2]);
        return 2;
    }
    if (a->getNumChannels() != b->getNumChannels() || a->getNumSamples() != b->getNumSamples())
    {
        std::printf ("shapes differ: %d x %d against %d x %d\n", a->getNumChannels(), a->getNumSamples(),
                     b->getNumChannels(), b->getNumSamples());
        return 1;
    }

    double largest = 0.0;
    int where = 0, whichChannel = 0;
    juce::int64 differing = 0;
    for (int ch = 0; ch < a->getNumChannels(); ++ch)
        for (int i = 0; i < a->getNumSamples(); ++i)
        {
            const auto d = std::abs ((double) a->getSample (ch, i) - (double) b->getSample (ch, i));
            differing += d > 0.0 ? 1 : 0;
            if (d > largest)
            {
                largest = d;
                where = i;
                whichChannel = ch;
            }
        }

    std::printf ("largest difference %.3g (%.1f dBFS) at channel %d sample %d; %lld of %lld samples differ\n", largest,
                 largest > 0.0 ? 20.0 * std::log10 (largest) : -1000.0, whichChannel, where, (long long) differing,
                 (long long) a->getNumChannels() * a->getNumSamples());
    return 0;
}
