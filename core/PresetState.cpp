/*
 * Keeps the record of the loaded preset (file, its last write time and name) and moves parameter
 * values between the processor and preset snapshots. The preset fields are read and written under
 * stateLock. Snapshots capture each parameter's plain value except the info dump and gain
 * reduction, which are never stored or applied. Applying a preset fills every parameter it leaves
 * out with its default and sets each value that differs inside a begin/end gesture, so the host is
 * notified. The Default preset is applied at most once per instance.
 */
#include "core/PluginProcessor.h"

#include "core/storage/BankFolder.h"
#include "core/storage/ModeTexts.h"
#include "core/ParameterIds.h"
#include "core/storage/PresetFile.h"
#include "core/storage/StorageNotices.h"
#include "platform/FileTimes.h"

#include <cmath>

namespace
{
    juce::String idOf (juce::AudioProcessorParameter* p)
    {
        // Parameters without an ID yield an empty string, which callers skip.
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            return withId->paramID;
        return {};
    }
}

bool PluginProcessor::isSnapshotExcludedParameter (const juce::String& id)
{
    return id == ParameterIds::infoDump || id == ParameterIds::gainReduction;
}

//==============================================================================
void PluginProcessor::setLoadedPreset (const juce::File& path, const juce::String& name)
{
    // The file system is read before the lock: the audio thread takes it for every chunk.
    const auto fileTimeMs = Platform::getLastWriteTimeMs (path);
    const juce::ScopedLock sl (stateLock);
    loadedPresetPath = path;
    loadedPresetFileTime = fileTimeMs;
    loadedPresetName = name;
}

juce::File PluginProcessor::getLoadedPresetPath() const
{
    const juce::ScopedLock sl (stateLock);
    return loadedPresetPath;
}

juce::String PluginProcessor::getLoadedPresetName() const
{
    const juce::ScopedLock sl (stateLock);
    return loadedPresetName;
}

void PluginProcessor::clearLoadedPresetFile()
{
    const juce::ScopedLock sl (stateLock);
    loadedPresetPath = juce::File();
    // Only the file and its time are cleared; the preset name stays.
    loadedPresetFileTime = 0;
}

void PluginProcessor::setMissingPreset (const juce::File& path, const juce::String& name)
{
    const juce::ScopedLock sl (stateLock);
    missingPreset.path = path;
    missingPreset.name = name;
}

juce::File PluginProcessor::getMissingPresetPath() const
{
    const juce::ScopedLock sl (stateLock);
    // The missing path is reported only while the loaded name still matches the one it was
    // recorded with. Loading another preset makes it return an empty File.
    return missingPreset.name == loadedPresetName ? missingPreset.path : juce::File();
}

//==============================================================================
PresetSnapshot PluginProcessor::captureSnapshot (const juce::String& name, const juce::String& description) const
{
    PresetSnapshot snapshot;
    snapshot.name = storage::applyModeSuffix (name, false, 0);
    snapshot.description = storage::applyModeSentence (description, false, 0);

    for (auto* p : getParameters())
    {
        const auto id = idOf (p);
        if (id.isEmpty() || isSnapshotExcludedParameter (id))
            continue;
        // Parameters the state has no raw value for are left out of the snapshot.
        if (auto* raw = parameterState.getRawParameterValue (id))
            snapshot.values[id] = raw->load();
    }
    return snapshot;
}

PresetSnapshot PluginProcessor::captureSlotSnapshot() const
{
    auto snapshot = captureSnapshot ({}, {});
    // A slot snapshot never carries Bypass or extras, so recalling a slot cannot switch Bypass.
    snapshot.values.erase (ParameterIds::bypass);
    snapshot.extras.clear();
    return snapshot;
}

// Uses the same filter as captureSnapshot, but returns only the values, with no name or
// description.
std::map<juce::String, float> PluginProcessor::captureReferenceValues() const
{
    std::map<juce::String, float> values;
    for (auto* p : getParameters())
    {
        const auto id = idOf (p);
        if (id.isEmpty() || isSnapshotExcludedParameter (id))
            continue;
        if (auto* raw = parameterState.getRawParameterValue (id))
            values[id] = raw->load();
    }
    return values;
}

void PluginProcessor::applySnapshotValues (const PresetSnapshot& snapshot)
{
    for (const auto& [id, value] : snapshot.values)
    {
        if (isSnapshotExcludedParameter (id))
            continue;

        auto* param = parameterState.getParameter (id);
        if (param == nullptr)
            continue;

        // Snapshots hold finite values only; a stray NaN must never reach the signal path.
        jassert (std::isfinite (value));
        if (! std::isfinite (value))
            continue;

        const auto currentPlain = param->convertFrom0to1 (param->getValue());
        // A value already in place is skipped, so the host sees no gesture for it. A NaN current
        // value never compares equal, so it is always overwritten.
        if (! std::isnan (currentPlain) && currentPlain == value)
            continue;

        const auto& range = param->getNormalisableRange();
        // The value is clamped and snapped to the range before it is normalised. With a 0 to 10
        // range in steps of 1, 3.4 becomes 3 and then 0.3.
        const auto normalised = range.convertTo0to1 (range.snapToLegalValue (value));
        // Each change is wrapped in its own gesture, so hosts record it as a complete edit.
        param->beginChangeGesture();
        param->setValueNotifyingHost (normalised);
        param->endChangeGesture();
    }
}

void PluginProcessor::applyPreset (const PresetSnapshot& snapshot, const juce::String& name)
{
    // Works on a copy, so the caller's snapshot is not changed.
    auto complete = snapshot;
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;
        const auto& id = ranged->paramID;
        // Bypass is never filled with a default, so a preset without Bypass leaves it as it is.
        if (id.isEmpty() || isSnapshotExcludedParameter (id) || id == ParameterIds::bypass
            || parameterState.getParameter (id) == nullptr || complete.values.count (id) != 0)
            continue;

        const auto& range = ranged->getNormalisableRange();
        // The default is clamped to 0..1, then converted to a plain value and snapped like any
        // stored value.
        const auto defaultNormalised = juce::jlimit (0.0f, 1.0f, ranged->getDefaultValue());
        complete.values[id] = range.snapToLegalValue (range.convertFrom0to1 (defaultNormalised));
    }

    applySnapshotValues (complete);
    announceParameterValuesToHost(); // the values the preset did not change, too
    slotBank.seedSlots (name);
}

void PluginProcessor::applyDefaultPresetOnce()
{
    {
        const juce::ScopedLock sl (stateLock);
        // The flag is set before the file is read, so a failed or empty Default is not tried
        // again.
        if (defaultApplied)
            return;
        defaultApplied = true;
    }

    const auto file = storage::getDefaultPresetFile();
    PresetSnapshot snapshot;
    juce::String problem;
    if (! storage::readPresetFile (file, snapshot, problem))
    {
        // A missing Default was told of when it could not be written. A damaged one is left
        // as it is for the user to look at; every instance starts from the initial values,
        // and the first editor that can show it says so once.
        if (file.existsAsFile())
            storage::Notices::post ("unreadable Default " + file.getFullPathName(),
                                    "Could not read the Default preset " + StatusMessage::ofQuotedName (file.getFullPathName()) + ": "
                                        + problem + ".");
        return;
    }
    if (snapshot.values.empty())
        return;

    // Loading the Default never switches Bypass.
    if (auto* bypassParam = parameterState.getParameter (ParameterIds::bypass))
        snapshot.values[ParameterIds::bypass] = bypassParam->convertFrom0to1 (bypassParam->getValue());
    else
        snapshot.values.erase (ParameterIds::bypass);

    applyPreset (snapshot, defaultPresetName);

    const juce::ScopedLock sl (stateLock);
    // The name is set only after a Default with values has been applied.
    loadedPresetName = defaultPresetName;
}
