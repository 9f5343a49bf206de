/*
 * Tests moveToTrash into the home Trash below the test's XDG_DATA_HOME. A file leaves its place
 * and lands under files with its content, and a .trashinfo under info gives its old path on a Path
 * line. A folder moves whole. A missing entry fails with an error text, and an empty File fails
 * too.
 */
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "platform/Trash.h"

namespace
{
using namespace TestHelpers;

juce::File getHomeTrash()
{
    // The test main points XDG_DATA_HOME at the temporary home's .local/share.
    return juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash");
}

TEST (Trash, AFileGoesToTheTrashWithItsRestoreInformation)
{
    ScratchFolder folder;
    const auto file = writeBytes (folder / "Bass.HalvessaPreset", "x");

    juce::String error;
    ASSERT_TRUE (Platform::moveToTrash (file, &error)) << error;
    EXPECT_FALSE (file.exists());

    // Matching Bass*.HalvessaPreset rather than the exact name lets the trashed entry carry extra
    // characters after Bass.
    const auto trashed = getHomeTrash().getChildFile ("files").findChildFiles (juce::File::findFiles, false, "Bass*.HalvessaPreset");
    ASSERT_EQ (trashed.size(), 1);
    EXPECT_EQ (trashed[0].loadFileAsString(), "x");

    // The info file is named after the entry in files plus .trashinfo, so it is found from the
    // trashed name rather than the original one.
    const auto info = getHomeTrash().getChildFile ("info").getChildFile (trashed[0].getFileName() + ".trashinfo");
    ASSERT_TRUE (info.existsAsFile());
    EXPECT_TRUE (info.loadFileAsString().contains ("Path=" + file.getFullPathName()));
}

TEST (Trash, FoldersGoWhole)
{
    ScratchFolder folder;
    writeBytes (folder / "Drums/a.HalvessaPreset", "a");
    ASSERT_TRUE (Platform::moveToTrash (folder / "Drums"));
    EXPECT_FALSE ((folder / "Drums").exists());
    // At least one, since other tests sharing this Trash may also have left a Drums folder there.
    EXPECT_TRUE (getHomeTrash().getChildFile ("files").findChildFiles (juce::File::findDirectories, false, "Drums*").size() >= 1);
}

TEST (Trash, MissingEntriesAreReported)
{
    ScratchFolder folder;
    juce::String error;
    EXPECT_FALSE (Platform::moveToTrash (folder / "missing", &error));
    EXPECT_FALSE (error.isEmpty());
    EXPECT_FALSE (Platform::moveToTrash ({}));
}
}
