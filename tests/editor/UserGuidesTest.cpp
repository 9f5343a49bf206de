// Which file each guide item of the menu opens.
#include "editor/UserGuides.h"

#include <gtest/gtest.h>

// Menu ids 5 to 11 map to the seven language files, and ids 12 to 18 map to the same languages
// with "_D". Each index must name a file in Documents/Corvath/Halvessa/User Guides, and the listed
// ids outside that range give −1.
TEST (UserGuides, EachMenuIdOpensItsLanguageAndVersion)
{
    const auto documents = juce::File ("/home/someone/Documents");
    const auto paths = UserGuides::buildPaths (documents);
    const auto folder = documents.getChildFile ("Corvath/Halvessa/User Guides").getFullPathName() + "/";

    const std::vector<std::pair<int, const char*>> files {
        { 5, "ZH.pdf" }, { 6, "EN.pdf" }, { 7, "FR.pdf" }, { 8, "DE.pdf" }, { 9, "IT.pdf" }, { 10, "JA.pdf" },
        { 11, "ES.pdf" }, { 12, "ZH_D.pdf" }, { 13, "EN_D.pdf" }, { 14, "FR_D.pdf" }, { 15, "DE_D.pdf" },
        { 16, "IT_D.pdf" }, { 17, "JA_D.pdf" }, { 18, "ES_D.pdf" },
    };
    for (const auto& [id, suffix] : files)
    {
        const auto index = UserGuides::pathIndexForMenuId (id);
        // Stops the test before a negative index could be used to read paths.
        ASSERT_GE (index, 0) << id;
        EXPECT_EQ (paths[(size_t) index], folder + "Halvessa User Guide-" + suffix) << id;
    }

    for (int id : { -1, 0, 1, 4, 19, 21, 27 })
        EXPECT_EQ (UserGuides::pathIndexForMenuId (id), -1) << id;
}

TEST (UserGuides, WithoutADocumentsFolderEveryPathIsEmpty)
{
    // An empty File for the Documents folder leaves every built path empty, whatever its index.
    for (const auto& path : UserGuides::buildPaths ({}))
        EXPECT_TRUE (path.isEmpty()) << path;
}
