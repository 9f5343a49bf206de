/*
 * Tests how the processor records, captures and applies presets and how each new instance deals
 * with the Default preset file in the bank. Recorder counts parameter notifications and gestures
 * while a snapshot is applied; DefaultSwap stores whatever Default is on disk, puts the test's own
 * version in its place and restores the original afterwards. Because a processor reads the Default
 * while it is being built, each test creates its DefaultSwap or refusal helper before the
 * processor under test. Parameterised suites put the bank behind a lock, a full or read-only disk,
 * or an unreadable file, and check the message, the notice and that the instance still starts from
 * its defaults.
 */
#include <gtest/gtest.h>

#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/ParameterRangeLookup.h"
#include "core/storage/PresetFile.h"
#include "core/storage/StorageNotices.h"
#include "platform/FileIdentity.h"
#include "support/BlockedBank.h"
#include "support/FileOpenCounter.h"
#include "support/LockHeldElsewhere.h"
#include "support/SmallDisk.h"
#include "support/StorageTestSupport.h"
#include "support/TestHelpers.h"

using WrapperType = juce::AudioProcessor::WrapperType;

namespace
{
    using TestHelpers::setPlain;
    using TestHelpers::plain;
    using TestHelpers::defaultOf;

    /** Counts value notifications and gestures of every parameter. */
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        // Listens to every parameter from construction on, so it must be destroyed before the
        // processor it watches.
        explicit Recorder (PluginProcessor& p) : processor (p)
        {
            for (auto* param : processor.getParameters())
                param->addListener (this);
        }
        ~Recorder() override
        {
            for (auto* param : processor.getParameters())
                param->removeListener (this);
        }
        void parameterValueChanged (int, float) override { ++values; }
        // Counts the start and the end of each gesture separately, so a matched pair adds one to
        // both begins and ends.
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

        PluginProcessor& processor;
        int values = 0, begins = 0, ends = 0;
    };

    /** Puts a Default of our choosing in place for one test and the original back after it. */
    struct DefaultSwap
    {
        // Keeps the existing Default's bytes, deletes the file, then lets install write the test's
        // version; an install that does nothing leaves no Default at all.
        explicit DefaultSwap (const std::function<void (const juce::File&)>& install)
        {
            file = storage::getDefaultPresetFile();
            if (file.existsAsFile())
                original = file.loadFileAsData (keptBytes) ? 1 : 0;
            file.deleteRecursively();
            install (file);
        }
        // Deletes whatever the test left, folder or file, and writes the kept bytes back only if
        // they were read.
        ~DefaultSwap()
        {
            file.deleteRecursively();
            if (original != 0)
                file.replaceWithData (keptBytes.getData(), keptBytes.getSize());
        }
        juce::File file;
        juce::MemoryBlock keptBytes;
        // 1 when a Default existed and its bytes were read, so the destructor knows whether to
        // restore one.
        int original = 0;
    };
}

//==============================================================================
TEST (PresetRecord, MissingPathBelongsOnlyToTheLoadedName)
{
    auto p = TestHelpers::makeProcessor();
    const auto gone = storage::getBankRoot().getChildFile ("Gone.HalvessaPreset");
    // The missing path is stored against the name "Gone"; loading a preset with another name drops
    // it.
    p->setLoadedPreset ({}, "Gone");
    p->setMissingPreset (gone, "Gone");
    EXPECT_EQ (p->getMissingPresetPath(), gone);
    p->setLoadedPreset ({}, "Other");
    EXPECT_EQ (p->getMissingPresetPath(), juce::File());
}

TEST (PresetRecord, LoadedPresetTakesTheFilesTimeAndClearingKeepsTheName)
{
    auto p = TestHelpers::makeProcessor();
    const auto file = storage::getBankRoot().getChildFile ("Timed.HalvessaPreset");
    // The file must exist so setLoadedPreset can read its modification time.
    ASSERT_TRUE (file.replaceWithText ("x"));
    p->setLoadedPreset (file, "Timed");
    EXPECT_EQ (p->getLoadedPresetPath(), file);
    // Compared within a second of the file's own time rather than exactly.
    EXPECT_NEAR ((double) p->loadedPresetFileTime, (double) file.getLastModificationTime().toMilliseconds(), 1000.0);

    // Clearing forgets the file and its time but keeps the name for display.
    p->clearLoadedPresetFile();
    EXPECT_EQ (p->getLoadedPresetPath(), juce::File());
    EXPECT_EQ (p->loadedPresetFileTime, 0);
    EXPECT_EQ (p->getLoadedPresetName(), "Timed");

    p->setLoadedPreset (storage::getBankRoot().getChildFile ("NotThere.HalvessaPreset"), "NotThere");
    EXPECT_EQ (p->loadedPresetFileTime, 0) << "an unreadable time is stored as unknown";
    file.deleteFile();
}

//==============================================================================
TEST (PresetCapture, StripsModeTextsAndLeavesOutExcludedParameters)
{
    auto p = TestHelpers::makeProcessor();
    // The mode suffix is stripped from the name and the "Saved in MID mode." lead from the
    // description, leaving "My Tone" and "Warm" with no mode to apply.
    const auto s = p->captureSnapshot (juce::CharPointer_UTF8 ("My Tone \xe2\x80\x94 MID"), "Saved in MID mode. Warm");
    EXPECT_EQ (s.name, "My Tone");
    EXPECT_EQ (s.description, "Warm");
    EXPECT_FALSE (s.applyMode);
    EXPECT_EQ (s.mode, 0);
    EXPECT_EQ (s.values.count (ParameterIds::infoDump), 0u);
    EXPECT_EQ (s.values.count (ParameterIds::gainReduction), 0u);
    EXPECT_EQ (s.values.count (ParameterIds::bypass), 1u);
    // Every parameter is captured except info dump and gain reduction.
    EXPECT_EQ (s.values.size(), (size_t) p->parameterIds.size() - 2);

    // Slot snapshots also leave out bypass.
    EXPECT_EQ (p->captureSlotSnapshot().values.count (ParameterIds::bypass), 0u);
}

TEST (PresetApply, EqualValuesNotifyNothingAndChangesComeInsideGestures)
{
    auto p = TestHelpers::makeProcessor();
    // Captures the current state, so applying it back changes no value.
    const auto same = p->captureSnapshot ({}, {});
    {
        // Scoped so this recorder stops listening before the second one is counted.
        Recorder recorder (*p);
        p->applySnapshotValues (same);
        EXPECT_EQ (recorder.values, 0);
        EXPECT_EQ (recorder.begins, 0);
    }

    auto changed = same;
    changed.values[ParameterIds::ratio] = 5.0f;
    changed.values[ParameterIds::attack] = 12.3f;
    changed.values[ParameterIds::infoDump] = 1.0f;
    // Info dump is not applied and an unknown id is ignored, so only ratio and attack change: two
    // notifications, each inside its own begin and end gesture.
    changed.values["vx_halvesa_unknown_sldr"] = 1.0f;
    Recorder recorder (*p);
    p->applySnapshotValues (changed);
    EXPECT_EQ (recorder.values, 2);
    EXPECT_EQ (recorder.begins, 2);
    EXPECT_EQ (recorder.ends, 2);
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 5.0f);
    // The ratio mirror only changes if the parameter's change reaction ran.
    EXPECT_EQ (p->mirrors.ratio.load(), 5.0f) << "the parameter reaction ran";
    EXPECT_EQ (plain (*p, ParameterIds::infoDump), 0.0f);
}

TEST (PresetApply, SnapsValuesToTheParameterRange)
{
    auto p = TestHelpers::makeProcessor();
    PresetSnapshot s;
    s.values[ParameterIds::ratio] = 99.0f;
    s.values[ParameterIds::in] = 3.14159f;
    p->applySnapshotValues (s);
    // 99 is held to ratio's top step 6, and 3.14159 is snapped to the input's step, giving 3.14.
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 6.0f);
    EXPECT_NEAR (plain (*p, ParameterIds::in), 3.14f, 1e-4f);
}

TEST (PresetApply, MissingParametersReturnToDefaultsExceptBypass)
{
    auto p = TestHelpers::makeProcessor();
    setPlain (*p, ParameterIds::attack, 50.0f);
    setPlain (*p, ParameterIds::mix, 40.0f);
    setPlain (*p, ParameterIds::bypass, 1.0f);

    PresetSnapshot s;
    s.values[ParameterIds::ratio] = 1.0f;
    // The snapshot holds only ratio, so applyPreset must reset everything else except bypass,
    // which stays as the user left it.
    p->applyPreset (s, "Lean");

    EXPECT_EQ (plain (*p, ParameterIds::ratio), 1.0f);
    EXPECT_EQ (plain (*p, ParameterIds::attack), defaultOf (*p, ParameterIds::attack));
    EXPECT_EQ (plain (*p, ParameterIds::mix), defaultOf (*p, ParameterIds::mix));
    EXPECT_EQ (plain (*p, ParameterIds::bypass), 1.0f);
    // Applying a preset by name labels both of the first two slots with it.
    EXPECT_EQ (p->slotBank.names[0], "Lean");
    EXPECT_EQ (p->slotBank.names[1], "Lean");
}

//==============================================================================
TEST (DefaultPreset, IsWrittenWhenMissingAndAppliedOutsideAax)
{
    // An install that does nothing leaves no Default, so the VST3 instance has to write one and
    // then load it.
    DefaultSwap swap ([] (const juce::File&) {});
    auto vst3 = TestHelpers::makeProcessor (WrapperType::wrapperType_VST3);
    EXPECT_TRUE (storage::getDefaultPresetFile().existsAsFile());
    EXPECT_EQ (vst3->getLoadedPresetName(), "Default");
    EXPECT_EQ (vst3->slotBank.names[0], "Default");
    EXPECT_TRUE (vst3->pendingMessage.isEmpty());

    PresetSnapshot written;
    ASSERT_TRUE (storage::readPresetFile (storage::getDefaultPresetFile(), written));
    // The written Default leaves out gain reduction and stores the parameters' defaults.
    EXPECT_EQ (written.values.count (ParameterIds::gainReduction), 0u);
    EXPECT_EQ (written.values[ParameterIds::ratio], defaultOf (*vst3, ParameterIds::ratio));

    // AAX instances do not apply the Default while being built; applyDefaultPresetOnce does it
    // later.
    auto aax = TestHelpers::makeProcessor (WrapperType::wrapperType_AAX);
    EXPECT_EQ (aax->getLoadedPresetName(), "");
    EXPECT_FALSE (aax->slotBank.filled[0]);
    aax->applyDefaultPresetOnce();
    EXPECT_EQ (aax->getLoadedPresetName(), "Default");
}

TEST (DefaultPreset, StoredValuesReachANewInstanceButNeverBypass)
{
    // The source is AAX so building it does not touch the Default before the swap installs the
    // test's file.
    auto source = TestHelpers::makeProcessor (WrapperType::wrapperType_AAX);
    setPlain (*source, ParameterIds::ratio, 6.0f);
    setPlain (*source, ParameterIds::bypass, 1.0f);
    // The range lookup lets writePresetFile store values against the source processor's parameter
    // ranges.
    DefaultSwap swap ([&] (const juce::File& f) { const ProcessorRangeLookup ranges (*source); storage::writePresetFile (f, source->captureSnapshot ("Default", {}), &ranges); });

    // The LV2 instance loads the stored ratio 6 while its bypass stays off.
    auto p = TestHelpers::makeProcessor (WrapperType::wrapperType_LV2);
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 6.0f);
    EXPECT_EQ (plain (*p, ParameterIds::bypass), 0.0f);

    setPlain (*p, ParameterIds::ratio, 2.0f);
    // The Default was already applied during construction, so this second call leaves ratio at 2.
    p->applyDefaultPresetOnce();
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 2.0f) << "once per instance";
}

TEST (DefaultPreset, WithoutValuesItIsIgnored)
{
    // A snapshot with no values and no range lookup writes a Default that instances ignore.
    DefaultSwap swap ([] (const juce::File& f) { storage::writePresetFile (f, PresetSnapshot(), nullptr); });
    auto p = TestHelpers::makeProcessor();
    EXPECT_NE (p->getLoadedPresetName(), "Default");
    EXPECT_FALSE (p->slotBank.filled[0]);
}

TEST (DefaultPreset, AFolderInItsPlaceLeavesAMessage)
{
    DefaultSwap swap ([] (const juce::File& f) { f.createDirectory(); });
    auto p = TestHelpers::makeProcessor();
    EXPECT_EQ (p->pendingMessage, "The Default is a folder. Remove it.");
    EXPECT_NE (p->getLoadedPresetName(), "Default");
}

TEST (DefaultPreset, ABankThatCannotBeCreatedLeavesTheMessageAndAWorkingInstance)
{
    // Holds the bank's location blocked for the whole test, so the Default cannot be created.
    const BlockedBank blocked;
    auto p = TestHelpers::makeProcessor (WrapperType::wrapperType_LV2);
    EXPECT_EQ (p->pendingMessage, BlockedBank::expectedProblem()) << "where the bank belongs and what is in the way";
    EXPECT_FALSE (storage::getDefaultPresetFile().exists());
    EXPECT_TRUE (blocked.getBlocker().existsAsFile()) << "nothing was written in its place";
    EXPECT_EQ (plain (*p, ParameterIds::ratio), defaultOf (*p, ParameterIds::ratio)) << "the instance starts from its defaults";
}

// One way to stop the Default being written, named by title, with the reason the message should
// give.
struct DefaultRefusalCase
{
    const char* title;
    /** Makes the bank refuse the Default; what it returns keeps the refusal up, nullptr when
        this machine cannot make it (mounting a disk needs root). */
    std::function<std::shared_ptr<void>()> refuse;
    const char* reason;
};

// Mounts a small disk over the bank root; read-only mode requires makeReadOnly to succeed, while
// full mode fills the disk and the comma yields false, so only a failed mount returns nullptr
// there.
std::shared_ptr<void> bankOnASmallDisk (bool readOnly)
{
    auto disk = std::make_shared<SmallDisk> (storage::getBankRoot());
    if (! disk->isMounted() || (readOnly ? ! disk->makeReadOnly() : (disk->fill(), false)))
        return nullptr;
    return disk;
}

class DefaultNotWritten : public ::testing::TestWithParam<DefaultRefusalCase> {};

TEST_P (DefaultNotWritten, TheFirstMessageSaysWhereAndWhyAndTheInstanceWorks)
{
    DefaultSwap swap ([] (const juce::File&) {});
    // Kept alive until the end of the test so the refusal holds while the processor is built.
    const auto refusal = GetParam().refuse();
    if (refusal == nullptr)
        GTEST_SKIP() << "this machine cannot make that refusal";

    auto p = TestHelpers::makeProcessor (WrapperType::wrapperType_LV2);
    const auto file = storage::getDefaultPresetFile();
    // The message names the Default's full path and the reason; its name property also holds the
    // path.
    EXPECT_EQ (p->pendingMessage, "Could not write the Default preset \"" + file.getFullPathName() + "\": " + GetParam().reason
                                      + ".");
    EXPECT_EQ (p->pendingMessage.getName(), file.getFullPathName());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (plain (*p, ParameterIds::ratio), defaultOf (*p, ParameterIds::ratio));
}

INSTANTIATE_TEST_SUITE_P (DefaultPreset, DefaultNotWritten, ::testing::Values (
    DefaultRefusalCase { "BankHeldByAnotherInstance",
                         [] { auto held = std::make_shared<LockHeldElsewhere> (storage::getBankRoot());
                              // Returns nothing unless the lock really is held, which makes the
                              // test skip.
                              return held->isHeld() ? std::shared_ptr<void> (held) : nullptr; },
                         "another Halvessa held the bank" },
    DefaultRefusalCase { "BankOnAFullDisk", [] { return bankOnASmallDisk (false); }, "the disk is full" },
    DefaultRefusalCase { "BankOnAReadOnlyDisk", [] { return bankOnASmallDisk (true); }, "the disk is read-only" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.title); });

// One way to leave an unreadable Default on disk, with the reason the notice should give.
struct UnreadableDefaultCase
{
    const char* title;
    std::function<void (const juce::File&)> install;
    const char* reason;
};

class UnreadableDefault : public ::testing::TestWithParam<UnreadableDefaultCase> {};

TEST_P (UnreadableDefault, LeavesTheInitialSettingsAndOneNoticeNamingItAndWhy)
{
    DefaultSwap swap (GetParam().install);
    const auto file = storage::getDefaultPresetFile();
    // Kept so the file can be compared after the instances have read it.
    const auto bytes = TestHelpers::readBytes (file);
    FileOpenCounter opens (file);
    ASSERT_TRUE (opens.isWatching());

    auto p = TestHelpers::makeProcessor (WrapperType::wrapperType_LV2);
    // At most one open shows the reason comes from the same read that failed.
    EXPECT_LE (opens.takeCount(), 1) << "read once: the reason comes from that read";
    EXPECT_EQ (plain (*p, ParameterIds::ratio), defaultOf (*p, ParameterIds::ratio));
    EXPECT_NE (p->getLoadedPresetName(), "Default");
    const auto notice = storage::Notices::take();
    EXPECT_EQ (notice, "Could not read the Default preset \"" + file.getFullPathName() + "\": " + GetParam().reason
                           + ".");
    EXPECT_EQ (notice.getName(), file.getFullPathName());

    auto second = TestHelpers::makeProcessor (WrapperType::wrapperType_LV2);
    // Notices::take emptied the queue and the second instance added nothing, so each unreadable
    // Default is reported once.
    EXPECT_FALSE (storage::Notices::isPending()) << "told once, however many instances meet it";
    // Lifts the read protection so the file's bytes can be read back for the comparison.
    Platform::setReadProtected (file, false);
    EXPECT_EQ (TestHelpers::readBytes (file), bytes) << "left as it is for the user to look at";
}

INSTANTIATE_TEST_SUITE_P (DefaultPreset, UnreadableDefault, ::testing::Values (
    UnreadableDefaultCase { "Damaged", [] (const juce::File& f) { TestHelpers::writeBytes (f, StorageTest::makeContainer ("<HLVS fmt=\"1\"><PARAM")); },
                            "it is damaged or not a preset" },
    UnreadableDefaultCase { "Empty", [] (const juce::File& f) { f.create(); }, "it is empty" },
    UnreadableDefaultCase { "AnotherProgramsDocument",
                            [] (const juce::File& f) { TestHelpers::writeBytes (f, StorageTest::makeContainer ("<OTHER fmt=\"1\"/>")); },
                            "it is not a Halvessa preset" },
    UnreadableDefaultCase { "ReadProtected",
                            [] (const juce::File& f) { TestHelpers::writeBytes (f, "x"); Platform::setReadProtected (f, true); },
                            "no permission to read it" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.title); });

//==============================================================================
TEST (ProcessorConstruction, OnlyTheFirstInstanceOfAProcessReadsTheTooltipMode)
{
    auto first = TestHelpers::makeProcessor();
    storage::setTooltipMode (1); // as an editor would
    {
        auto settings = storage::openGlobalSettings();
        settings->setValue (storage::GlobalSettingsKeys::tooltipOn, 2);
        // Saved to disk so a second instance that did read the settings would see 2.
        settings->saveIfNeeded();
    }
    auto second = TestHelpers::makeProcessor();
    EXPECT_EQ (storage::getTooltipMode(), 1);
}
