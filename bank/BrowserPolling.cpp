#include "bank/VXBankBrowser.h"

#include "bank/VXBankBar.h"
#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/storage/StorageNotices.h"

namespace
{
    bool hasPassed (juce::uint32 now, juce::uint32 deadline) noexcept
    {
        return (int) (now - deadline) > 0;
    }

    void checkEveryBar (juce::Component& component)
    {
        if (auto* bar = dynamic_cast<VXBankBar*> (&component))
            bar->timerCallback();
        for (auto* child : component.getChildren())
            checkEveryBar (*child);
    }
}

void VXBankBrowser::startIndexPass()
{
    if (! indexThread.isRunning() && indexThread.start (index, ownChanges.getGeneration()))
        rescansAtPassStart = rescanCount;
}

void VXBankBrowser::timerCallback()
{
    if (savePanel.isVisible())
    {
        updateSavePanelHint();
    }
    else
    {
        updateHoverHint();
        if (savePanel.hint.isNotEmpty())
        {
            savePanel.hint.clear();
            savePanel.repaint();
        }
    }

    if (statusDeadline != 0 && hasPassed (Clock::getMillisecondCounter(), statusDeadline))
        endStatus();

    // A problem met reading the settings or theme file, once the strip is free for it.
    if (statusDeadline == 0 && ! savePanel.isVisible() && storage::Notices::isPending())
        if (const auto notice = storage::Notices::take(); notice.isNotEmpty())
            setStatus (notice);

    if (++tickCount % ticksPerIndexPass != 0)
        return;

    if (savePanel.isVisible())
        return;

    followStoredStars();
    startIndexPass();
}

void VXBankBrowser::installIndex (juce::int64 fingerprint, std::shared_ptr<const BankIndex> newIndex, int postedGeneration)
{
    // The lists were re-read after this pass started (every change the browser makes itself is
    // followed by a re-read): they are newer than the pass's fingerprint, which may even have
    // caught the browser's own change half-way, so it cannot tell of a change made outside.
    const bool passIsNewerThanLists = rescansAtPassStart == rescanCount;

    if (newIndex != nullptr)
    {
        index = std::move (newIndex);
        ownChanges.indexInstalled (postedGeneration);

        if (isVisible())
        {
            if (view == searchView && ! savePanel.isVisible())
            {
                const auto selected = getSelectedPresetPath();
                runSearch();
                presetList.updateContent();
                reselectPresetPath (selected);
            }
            repaint();
        }
    }

    if (isVisible() && passIsNewerThanLists && fingerprint != lastFingerprint && ! savePanel.isVisible())
    {
        lastFingerprint = fingerprint;
        rescan();
        setStatus (bankChangedText);
    }
}

void VXBankBrowser::showPanelProblem (const StatusMessage& text)
{
    // The open panel and its backdrop cover the strip: what its action answers is shown in
    // the panel, in the warning colour, and the panel stays open with everything typed in it.
    if (savePanel.isVisible())
        savePanel.showProblem (text);
    else
        setStatus (text);
}

void VXBankBrowser::setStatus (const StatusMessage& text)
{
    // Anything else (a preset bar arrow pressed while the panel is open) is no answer of the
    // panel's: it goes to the help line, which the panel's backdrop does not cover.
    if (! isVisible() || savePanel.isVisible())
    {
        if (onMessage)
            onMessage (text);
        return;
    }

    statusText = text;
    statusDeadline = Clock::getMillisecondCounter() + statusHoldMs;
    if (statusDeadline == 0)
        statusDeadline = 1; // 0 means "no status"
    repaint();
}

void VXBankBrowser::endStatus()
{
    if (statusDeadline == 0 && statusText.isEmpty())
        return;
    statusDeadline = 0;
    statusText.clear();
    repaint();
}

void VXBankBrowser::refreshAllBankBars (const juce::File& path, const juce::String& name)
{
    processor->clearLoadedPresetFile();
    processor->setMissingPreset (path, name);

    if (auto* top = getTopLevelComponent())
        checkEveryBar (*top);
}
