#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

/** Measures a processor's static input/output curve with a steady 1 kHz tone, the way a
    listener would see it on a level meter. Works on the product's processor and on a hosted
    instance of the built plug-in alike. */
namespace CompressionProbe
{
    /** Sets a parameter found by its name to a normalised value. False when none has the name. */
    inline bool setByName (juce::AudioProcessor& p, const juce::String& name, float normalised)
    {
        for (auto* param : p.getParameters())
            if (param->getName (64) == name)
            {
                param->setValueNotifyingHost (normalised);
                return true;
            }
        return false;
    }

    /** Output level (dB RMS, relative to a full-scale sine) for a sine at inputDb (dB relative to
        full scale), after the given time in blocks of blockSize; measured over the last third.
        The processor must be prepared for the rate and block size. */
    inline double outputLevelDb (juce::AudioProcessor& p, double rate, int blockSize, double inputDb, double seconds = 1.5)
    {
        const auto channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
        const auto mainChannels = juce::jmax (1, p.getMainBusNumInputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        const auto amplitude = std::pow (10.0, inputDb / 20.0);
        const auto totalBlocks = (int) (seconds * rate / blockSize);
        double sumSquares = 0.0;
        long counted = 0;
        long t = 0;

        for (int b = 0; b < totalBlocks; ++b)
        {
            buffer.clear();
            for (int i = 0; i < blockSize; ++i, ++t)
            {
                const auto s = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) t / rate));
                for (int ch = 0; ch < mainChannels; ++ch)
                    buffer.setSample (ch, i, s);
            }
            p.processBlock (buffer, midi);
            if (b >= totalBlocks * 2 / 3)
                for (int i = 0; i < blockSize; ++i, ++counted)
                    sumSquares += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
        const auto rms = std::sqrt (sumSquares / (double) juce::jmax (1L, counted));
        return 20.0 * std::log10 (juce::jmax (rms, 1.0e-12) * std::sqrt (2.0));
    }

    struct Point { double inputDb, outputDb; };

    /** One point per input level, each from a fresh start of the tone (the processor keeps
        running, so detector state carries over between points, as in a level sweep). */
    inline std::vector<Point> curve (juce::AudioProcessor& p, double rate, int blockSize, const std::vector<double>& inputsDb)
    {
        std::vector<Point> points;
        for (auto in : inputsDb)
            points.push_back ({ in, outputLevelDb (p, rate, blockSize, in) });
        return points;
    }
}
