#include "dsp/SubProcessor.h"
#include "DspTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int chunk = 32;
    constexpr int windowSamples = 24;     // 0.5 ms: half a cycle of the 1 kHz test tone
    constexpr int settleWindows = 4;      // the oversampling filters' tails right after a step

    enum class Edge { attack, release };

    /** Seconds from a level step until the reduction has covered 1 - 1/e of its change, with
        the Attack or Release setting at the given time value (0.05 fastest .. 2.0 slowest). */
    double measuredTimeSeconds (Edge edge, float timeValue)
    {
        DspTestSupport::FrozenRandom frozen;
        SubProcessor engine;
        engine.prepare (rate, 512, 2);
        engine.setParameter (SubProcessor::oversamplingMode, 0.0f); // ECO: quicker, same timing
        engine.setParameter (edge == Edge::attack ? SubProcessor::attackValue : SubProcessor::releaseValue, timeValue);

        // Both levels compress: the key conditioning lifts a 1 kHz key by about 14 dB, so the
        // effective threshold lies near -28 dB. A 12 dB step keeps the crest factor moderate,
        // so the settings, not the transient, decide the times.
        const auto quiet = std::pow (10.0, -12.0 / 20.0), loud = 1.0;
        const auto stepAt = (int) (rate * 3.0);
        const auto total = stepAt + (int) (rate * 5.0);
        const auto before = edge == Edge::attack ? quiet : loud;
        const auto after = edge == Edge::attack ? loud : quiet;

        juce::AudioBuffer<double> P (2, chunk), S (2, chunk);
        std::vector<double> gainDb;
        double sumIn = 0.0, sumOut = 0.0;
        const auto latency = (int) engine.getLatencyInSamples();
        std::vector<double> input ((size_t) total);
        for (int i = 0; i < total; ++i)
            input[(size_t) i] = (i < stepAt ? before : after) * std::sin (2.0 * M_PI * 1000.0 * i / rate);

        for (int start = 0; start + chunk <= total; start += chunk)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                P.copyFrom (ch, 0, input.data() + start, chunk);
                S.copyFrom (ch, 0, input.data() + start, chunk);
            }
            engine.process (P, S);
            for (int i = 0; i < chunk; ++i)
            {
                const auto t = start + i - latency; // the output sample that matches input[t]
                if (t < 0)
                    continue;
                sumIn += input[(size_t) t] * input[(size_t) t];
                sumOut += P.getSample (0, i) * P.getSample (0, i);
                if ((t + 1) % windowSamples == 0)
                {
                    gainDb.push_back (10.0 * std::log10 (sumOut / sumIn));
                    sumIn = sumOut = 0.0;
                }
            }
        }

        const auto stepWindow = (size_t) (stepAt / windowSamples);
        const auto startDb = gainDb[stepWindow - 1];
        const auto endDb = gainDb.back();
        const auto targetDb = endDb + (startDb - endDb) / M_E;
        for (size_t w = stepWindow + settleWindows; w < gainDb.size(); ++w)
            if ((endDb < startDb && gainDb[w] <= targetDb) || (endDb > startDb && gainDb[w] >= targetDb))
                return (double) (w - stepWindow + 1) * windowSamples / rate;
        return 1e9;
    }

    class TimeSetting : public ::testing::TestWithParam<Edge> {};
}

TEST_P (TimeSetting, LargerSettingsGiveLongerMeasuredTimes)
{
    const auto fast = measuredTimeSeconds (GetParam(), 0.05f);
    const auto centre = measuredTimeSeconds (GetParam(), 1.025f);
    const auto slow = measuredTimeSeconds (GetParam(), 2.0f);
    RecordProperty ("fastMs", (int) (fast * 1000.0));
    RecordProperty ("centreMs", (int) (centre * 1000.0));
    RecordProperty ("slowMs", (int) (slow * 1000.0));

    EXPECT_LT (fast, centre);
    EXPECT_LT (centre, slow);
    EXPECT_LT (slow, 4.0);
}

INSTANTIATE_TEST_SUITE_P (Edges, TimeSetting, ::testing::Values (Edge::attack, Edge::release),
                          [] (const auto& caseInfo) { return caseInfo.param == Edge::attack ? std::string ("attack") : std::string ("release"); });
