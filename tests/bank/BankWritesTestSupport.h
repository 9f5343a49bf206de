#pragma once

#include "BrowserTestSupport.h"
#include "support/TestHelpers.h"
#include "bank/BankWrites.h"
#include "support/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

/** Shared set-up of the tests of the bank's writing operations: an empty bank, no settings file
    and an empty Trash under the test process's temporary HOME, files written and read back as
    the product writes and reads them. */
namespace BankWritesTest
{
    juce::File root();

    /** A preset file below the bank root with Ratio at the given value, folders created. */
    using BrowserTest::writePreset;

    /** A folder below the bank root. */
    juce::File makeFolder (const juce::String& relativePath);

    /** A snapshot as the processor would capture it. */
    PresetSnapshot makeSnapshot (const juce::String& name, float ratio, const juce::String& description = {},
                                 const juce::StringArray& tags = {});

    /** The preset file read back (name, description, tags, values); an empty snapshot when
        it cannot be read. */
    PresetSnapshot read (const juce::File& file);
    float ratioOf (const juce::File& file);

    /** Every file and folder below the root, relative and '/' separated, sorted. */
    juce::StringArray bankContents();

    /** $XDG_DATA_HOME/Trash. */
    juce::File trash();
    /** Names in the Trash's files folder, sorted. */
    juce::StringArray trashedNames();
    /** The Path= line of the restore information of a trashed name. */
    juce::String restorePathOf (const juce::String& trashedName);

    /** Stars the presets (by toggling them on). */
    void star (const juce::StringArray& relativePaths);

    /** A text written in UTF-8 in the test source. */
    using TestHelpers::utf8;

    /** Names the cases of a table after their title. */
    template <typename Case>
    std::string titleOf (const ::testing::TestParamInfo<Case>& info) { return info.param.title; }

    /** Empties the Trash and forgets the rename hook (the bank and the settings are the
        storage fixture's). */
    void clearTrashAndHook();

    class CleanBank : public StorageTest::CleanStorage
    {
    protected:
        void SetUp() override;
        void TearDown() override;
    };
}
