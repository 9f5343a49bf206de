#include "dsp/SubProcessor.h"

#include "core/Clock.h"
#include "dsp/SignalPathTables.h"

namespace
{
    constexpr int lastRatioIndex = (int) SignalPathTables::coreRatios.size() - 1;
    constexpr int lastCornerIndex = (int) SignalPathTables::sidechainHighPassCorners.size() - 1;
    constexpr float driftRowKey = 0.25f;
    constexpr double shelfHammerOffsetDb = 0.35;

    // The detectors' time scale grows with the ratio setting, so higher ratios run slower.
    float timeScaleFor (float x) noexcept
    {
        constexpr float perStep = 0.17f * 90.0f;
        constexpr float base = 100.0f;
        return juce::jlimit (10.0f, 1000.0f, x * perStep + base);
    }

    // Softest knee at the lowest ratio, hard knee at the highest.
    double kneeFor (float ratioIndexValue) noexcept
    {
        const auto first = (double) SignalPathTables::kneeTable.front();
        const auto last = (double) SignalPathTables::kneeTable.back();
        return last - ((last - first) * (double) ratioIndexValue / (double) lastRatioIndex + first);
    }

    int indexOf (float value, int last) noexcept
    {
        return std::isfinite (value) ? juce::jlimit (0, last, (int) value) : 0;
    }
}

SubProcessor::SubProcessor (juce::String nameToUse) : name (std::move (nameToUse)), core (name)
{
    // Until the processor replays its parameters: the parameter set's defaults.
    constexpr float centreTimeValue = 1.025f;
    constexpr float defaultRatioIndex = 2.0f;
    mirrors[ratioTableSelect] = 1.0f;
    mirrors[cornerTableSelect] = 1.0f;
    mirrors[ratioIndex] = defaultRatioIndex;
    mirrors[kneeRatioIndex] = defaultRatioIndex;
    mirrors[timeScaleValue] = defaultRatioIndex * 10.0f / 6.0f;
    mirrors[attackValue] = centreTimeValue;
    mirrors[releaseValue] = centreTimeValue;
    mirrors[link] = 1.0f;
}

void SubProcessor::setParameter (int id, float value) noexcept
{
    if (! juce::isPositiveAndBelow (id, numMirrors))
        return;

    mirrors[(size_t) id].store (value, std::memory_order_relaxed);

    if (id == oversamplingMode)
        applyOversamplingMode (value > 0.5f ? 1 : 0);
    else
        settingsChanged.store (true, std::memory_order_release);
}

void SubProcessor::setResidueHighPassHz (double hz) noexcept
{
    shelf.setResidueHighPassHz (hz);
    shelf.updateHighPass();
}

void SubProcessor::prepare (double sampleRate, int blockSize, int channels)
{
    jassert (sampleRate > 0.0 && blockSize > 0 && channels > 0);
    const auto rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    channelCount = juce::jlimit (1, 2, channels);
    spec = { rate, (juce::uint32) juce::jmax (1, blockSize), (juce::uint32) channelCount };

    prepareCompressorPart (spec);

    const auto& row = SignalPathTables::findDriftRow (driftRowKey);
    driftHighPass.prepare (spec);
    driftHighPass.setFrequencyHz (row.highPassHz);
    driftHighPass.setQ (row.highPassQ);
    driftHighPass.updateCoefficients();
    driftHighPass.setDriftPercent (row.highPassDriftPercent);
    driftHighPass.restartDrawing ((int) row.highPassTimerMs);

    oversampling.prepare (spec);
    oversampling.setEnabled (true);
    oversampling.setMode (osMode);

    shelf.prepare (rate, (int) spec.maximumBlockSize, channelCount);

    for (int ch = 0; ch < 2; ++ch)
    {
        auto& ballistics = core.getDetector (ch).getBallistics();
        ballistics.setAutoAttack (true);
        ballistics.setAutoRelease (true);
    }
    core.setThresholdDb (thresholdDb);

    const auto factor = oversampling.getOversamplingFactor();
    prepareCompressorPart ({ rate * factor, spec.maximumBlockSize * (juce::uint32) factor, spec.numChannels });

    latency.store (oversampling.getLatency());
    ratioDrift.arm();
    appliedRatioIndex = appliedKneeIndex = -1;
    processedSincePrepare = false;
    settingsChanged.store (true);
    applySettings();
}

void SubProcessor::prepareCompressorPart (const juce::dsp::ProcessSpec& partSpec, bool withMeters)
{
    core.prepare (partSpec);
    if (withMeters)
        meters.prepare (partSpec.sampleRate);

    // The copies must hold the longest oversampled chunk any mode can produce at this rate.
    const auto largestFactor = 1 << OversamplingManager::chooseFactor (spec.sampleRate, OversamplingManager::hdMode);
    keyConditioner.prepare (partSpec, (int) spec.maximumBlockSize * largestFactor);
}

void SubProcessor::applyOversamplingMode (int mode)
{
    osMode = mode;
    oversampling.setMode (mode);

    const auto factor = oversampling.getOversamplingFactor();
    // While audio runs the meters carry their values through a switch. Before that (a session
    // restored after preparing) they are at rest still and take the new rate's ramps, as
    // preparing in the new mode gives them.
    prepareCompressorPart ({ spec.sampleRate * factor, spec.maximumBlockSize * (juce::uint32) factor, spec.numChannels },
                           ! processedSincePrepare);

    latency.store (oversampling.getLatency());
    settingsChanged.store (true);
    applySettings();
}

void SubProcessor::applySettings() noexcept
{
    if (! settingsChanged.exchange (false, std::memory_order_acq_rel))
        return;

    const auto timeScale = timeScaleFor (mirror (timeScaleValue));
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& ballistics = core.getDetector (ch).getBallistics();
        ballistics.setAutoAttackScale (autoTimeScale * mirror (attackValue));
        ballistics.setAutoReleaseScale (autoTimeScale * mirror (releaseValue));
        ballistics.setTimeScale (timeScale);
    }
    // A Ratio step moves the knee over a few milliseconds while audio runs; before that (a
    // session or preset restored after preparing) it is set at once, so the first block already
    // has the curve a render with the settings made before preparing has.
    const auto kneeIndex = indexOf (mirror (kneeRatioIndex), lastRatioIndex);
    if (processedSincePrepare && appliedKneeIndex >= 0 && kneeIndex != appliedKneeIndex)
        core.glideKneeDb (kneeFor ((float) kneeIndex));
    else
        core.setKneeDb (kneeFor ((float) kneeIndex));
    appliedKneeIndex = kneeIndex;
    core.setLinkTarget ((double) mirror (link));

    const auto corner = SignalPathTables::sidechainHighPassCorners[(size_t) indexOf (mirror (sidechainHighPass), lastCornerIndex)];
    keyConditioner.setSidechainHighPassHz (corner);
    keyConditioner.setHammer (mirror (hammerSwitch) != 0.0f);
}

void SubProcessor::applyRatioDrift() noexcept
{
    const auto index = indexOf (mirror (ratioIndex), lastRatioIndex);
    const auto tableRatio = mirror (ratioTableSelect) != 0.0f ? SignalPathTables::coreRatios[(size_t) index]
                                                               : SignalPathTables::dynamicEqRatios[(size_t) index];
    // A new Ratio step takes effect now rather than at the next drift, and while audio runs the
    // curve glides to it; the drift's own small moves stay as they are.
    const auto stepped = processedSincePrepare && appliedRatioIndex >= 0 && index != appliedRatioIndex;
    if (index != appliedRatioIndex)
        ratioDrift.arm();
    appliedRatioIndex = index;

    double drifted = 0.0;
    if (ratioDrift.update (Clock::getMillisecondCounter(), (double) tableRatio, drifted))
    {
        if (stepped)
            core.glideRatio (drifted);
        else
            core.setRatio (drifted);
    }
}

void SubProcessor::process (juce::AudioBuffer<double>& P, juce::AudioBuffer<double>& S) noexcept
{
    const auto n = juce::jmin (P.getNumSamples(), S.getNumSamples());
    if (n <= 0)
        return;

    applySettings();

    driftHighPass.applyNewDraw();
    driftHighPass.processChannels (P.getArrayOfWritePointers(), P.getNumChannels(), n);
    driftHighPass.flushTinyStates();

    applyRatioDrift();

    oversampling.process (P, S, [this] (juce::dsp::AudioBlock<double>& up, juce::dsp::AudioBlock<double>& keyUp)
    {
        processOversampled (up, keyUp);
    });
    processedSincePrepare = true;
}

void SubProcessor::reset() noexcept
{
    processedSincePrepare = false;
    oversampling.reset();
    driftHighPass.reset();
    keyConditioner.reset();
    core.reset();
    meters.reset();
    shelf.reset();
}

void SubProcessor::processOversampled (juce::dsp::AudioBlock<double>& P, juce::dsp::AudioBlock<double>& S) noexcept
{
    const auto hammerOn = mirror (hammerSwitch) > 0.5f;
    keyConditioner.process (S, mirror (sidechainHighPass) >= 1.0f && sidechainSectionOn.load() != 0);

    // The timing follows the audio, not the key: the release opens up on dense material.
    const auto n = (int) P.getNumSamples();
    if (channelCount > 1 && P.getNumChannels() > 1)
        DetectorBallistics::updateProgramDependentTimes (core.getDetector (0).getBallistics(), P.getChannelPointer (0),
                                                         core.getDetector (1).getBallistics(), P.getChannelPointer (1), n);
    else
        core.getDetector (0).updateProgramDependentTimes (P.getChannelPointer (0), n);

    const auto reductions = core.processLinked (P, S);
    meters.update (reductions.first, channelCount > 1 ? reductions.second : reductions.first, n);

    const auto level = (float) ((meters.getChannelDb (0) + meters.getChannelDb (1)) / 2.0);
    shelf.setLevelDb ((double) juce::jmax (0.0f, level));
    shelf.setOffsetDb (hammerOn ? shelfHammerOffsetDb : 0.0);

    const juce::ScopedNoDenormals noDenormals;
    shelf.setSampleRate (spec.sampleRate * oversampling.getOversamplingFactor());
    if (shelf.takeRedesignRequest())
        shelf.updateHighPass();
    shelf.process (P);
}
