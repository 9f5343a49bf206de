#include "core/PluginProcessor.h"

#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/ParameterRangeLookup.h"
#include "core/storage/StoreLock.h"

namespace
{
    const char* const defaultPresetNote =
        "Loaded on every new instance of Halvessa. Save over it to make your own starting point.";
}

void PluginProcessor::writeDefaultPresetIfMissing()
{
    // Nearly always there: a new instance does not wait for the bank's turn to learn that.
    const auto file = storage::getDefaultPresetFile();
    if (file.existsAsFile())
        return;

    // Checked again and written in the bank's turn: a Default the user saves from another
    // instance at this moment is never replaced by the initial values.
    const storage::StoreLock turn (storage::StoreLock::Store::bank);
    if (file.existsAsFile())
        return;

    auto snapshot = captureSnapshot (defaultPresetName, defaultPresetNote);
    for (auto& [id, value] : snapshot.values)
        if (auto* param = parameterState.getParameter (id))
        {
            const auto& range = param->getNormalisableRange();
            value = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, param->getValue())));
        }

    // A bank that cannot be created says where it belongs and what stands in the way.
    auto problem = storage::describeBankRootProblem();
    if (problem.isEmpty() && turn.isBusy())
        problem = storage::describeDefaultWriteProblem (file, storage::describeStoreBusy (storage::StoreLock::Store::bank));

    if (problem.isEmpty())
    {
        const ProcessorRangeLookup ranges (*this);
        const auto written = storage::writePresetFile (file, snapshot, &ranges);
        if (written.wasOk())
            return;
        problem = storage::describeDefaultWriteProblem (file, written.getErrorMessage());
    }

    const juce::ScopedLock sl (stateLock);
    pendingMessage = problem;
}
