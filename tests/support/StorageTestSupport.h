#pragma once

#include "core/storage/PresetSnapshot.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

/** Shared set-up of the tests that touch the preset storage: raw preset containers, and a
    fixture that starts every test with an empty bank and no settings or theme file. The test
    main points HOME at a temporary folder, so the bank lives there. */
namespace StorageTest
{
    using ::ScratchFolder;
    using TestHelpers::readBytes;
    using TestHelpers::writeBytes;

    /** The container of a preset file around the given XML text: magic, length, text, zero. */
    std::string makeContainer (const std::string& xmlText);

    /** A container whose text is written as it stands: magic, length, text, zero. */
    void writePresetText (const juce::File& file, const std::string& xmlText);

    /** A real preset file of the snapshot, written the way the product writes one (its folders
        created); a failure to write fails the test. The one writer behind the bank and browser
        tests' writePreset helpers. */
    juce::File writePreset (const juce::File& file, const PresetSnapshot& snapshot);

    /** The copies the product keeps of a damaged file, beside it: "<its name>.damaged-<when>". */
    juce::Array<juce::File> keptCopiesOf (const juce::File& file);

    /** What a kept copy's name adds to the damaged file's: ".damaged-" and when (a failure
        when the copy is not named after the file). */
    juce::String endingOf (const juce::File& copy, const juce::File& damaged);

    /** What lies under the test process's HOME outside the places the bank's operations may
        write (the bank, the global settings' folder, the Trash) and the desktop libraries' cache
        folder, as describeTreeBytes gives it.
        Two equal results: nothing out there was created, removed or changed. */
    std::string describeHomeOutsideTheBank();

    /** Makes a fresh scratch folder (under the temporary HOME) the process's working folder
        while it lives, so that a path read relative to the working folder lands where
        describeHomeOutsideTheBank sees it. */
    class ScratchWorkingFolder
    {
    public:
        ScratchWorkingFolder();
        ~ScratchWorkingFolder();

    private:
        ScratchFolder folder;
        juce::File previous;
        JUCE_DECLARE_NON_COPYABLE (ScratchWorkingFolder)
    };

    /** Every test starts and ends with an empty bank, no global settings file (nor a kept copy
        of a damaged one), no cached theme and no storage notice. */
    class CleanStorage : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;
    };
}
