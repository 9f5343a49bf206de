// Where a save to a file kept as a link must go so the link stays a link: the file at the end of
// its links, named through its real folder; nowhere when the links loop or lead into a folder
// that does not exist.
#include <gtest/gtest.h>

#include "platform/FileLinks.h"
#include "support/ScratchFolder.h"

#include <functional>
#include <optional>
#include <unistd.h>

namespace
{
// Creates a symbolic link at "at" holding the target string exactly as given, so a relative target
// is resolved from the link's own folder.
bool link (const juce::File& at, const std::string& target)
{
    return ::symlink (target.c_str(), at.getFullPathName().toRawUTF8()) == 0;
}

struct LinkCase
{
    const char* title;
    /** Makes the entries in the scratch folder; the path saved to is "config/app.settings". */
    std::function<bool (const ScratchFolder&)> make;
    /** Where the save goes, relative to the scratch folder; nullopt for nowhere. */
    std::optional<const char*> savedAt;
};

// Makes gtest print the case's title instead of the struct's raw bytes when a case fails.
void PrintTo (const LinkCase& c, std::ostream* os) { *os << c.title; }

class FileBehindLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P (FileBehindLinks, IsTheFileAtTheEndOfTheLinksInItsRealFolder)
{
    // Each case starts from empty "config" and "dotfiles" folders, and its make function adds the
    // links and files.
    const ScratchFolder scratch;
    ASSERT_TRUE ((scratch / "config").createDirectory());
    ASSERT_TRUE ((scratch / "dotfiles").createDirectory());
    ASSERT_TRUE (GetParam().make (scratch));

    const auto found = Platform::findFileBehindLinks (scratch / "config/app.settings");
    if (! GetParam().savedAt.has_value())
    {
        // value_or keeps the failure message printable when a path was found where none was
        // expected.
        EXPECT_FALSE (found.has_value()) << found.value_or (juce::File()).getFullPathName();
        return;
    }
    ASSERT_TRUE (found.has_value());
    EXPECT_EQ (found->getFullPathName(), (scratch / *GetParam().savedAt).getFullPathName());
}

INSTANTIATE_TEST_SUITE_P (Links, FileBehindLinks, ::testing::Values (
    LinkCase { "NoFileYet", [] (const ScratchFolder&) { return true; }, "config/app.settings" },
    LinkCase { "APlainFile", [] (const ScratchFolder& s) { return (s / "config/app.settings").replaceWithText ("x"); },
               "config/app.settings" },
    LinkCase { "AnAbsoluteLink", [] (const ScratchFolder& s) {
                   // An absolute link points straight at the file in "dotfiles".
                   return (s / "dotfiles/app.settings").replaceWithText ("x")
                       && link (s / "config/app.settings", (s / "dotfiles/app.settings").getFullPathName().toStdString()); },
               "dotfiles/app.settings" },
    LinkCase { "ARelativeLink", [] (const ScratchFolder& s) {
                   return (s / "dotfiles/app.settings").replaceWithText ("x") && link (s / "config/app.settings", "../dotfiles/app.settings"); },
               "dotfiles/app.settings" },
    LinkCase { "AChainOfLinks", [] (const ScratchFolder& s) {
                   // Two hops end at real.settings, so the result is the last file in the chain,
                   // not the first link it reaches.
                   return (s / "dotfiles/real.settings").replaceWithText ("x") && link (s / "dotfiles/app.settings", "real.settings")
                       && link (s / "config/app.settings", "../dotfiles/app.settings"); },
               "dotfiles/real.settings" },
    LinkCase { "ALinkThroughALinkedFolder", [] (const ScratchFolder& s) {
                   // The path reached goes through config/repo, but the result is named through
                   // the real folder "dotfiles".
                   return (s / "dotfiles/app.settings").replaceWithText ("x") && link (s / "config/repo", "../dotfiles")
                       && link (s / "config/app.settings", "repo/app.settings"); },
               "dotfiles/app.settings" },
    LinkCase { "ALinkToAFileNotWrittenYet", [] (const ScratchFolder& s) {
                   // The target file does not exist yet, but its folder does, so the save still
                   // goes to the target.
                   return link (s / "config/app.settings", "../dotfiles/app.settings"); },
               "dotfiles/app.settings" },
    LinkCase { "ALinkIntoAMissingFolder", [] (const ScratchFolder& s) {
                   return link (s / "config/app.settings", "../nowhere/app.settings"); },
               std::nullopt },
    LinkCase { "ALoop", [] (const ScratchFolder& s) {
                   return link (s / "config/app.settings", "other.settings") && link (s / "config/other.settings", "app.settings"); },
               std::nullopt },
    LinkCase { "ALinkToAFolder", [] (const ScratchFolder& s) { return link (s / "config/app.settings", "../dotfiles"); },
               std::nullopt },
    LinkCase { "ALinkToAFolderThroughALink", [] (const ScratchFolder& s) {
                   // "dotfiles/current" leads back to "config", so the chain ends at a folder and
                   // there is nowhere to save.
                   return link (s / "dotfiles/current", "../config") && link (s / "config/app.settings", "../dotfiles/current"); },
               std::nullopt },
    LinkCase { "ALinkToAFoldersPathEndingInASeparator", [] (const ScratchFolder& s) {
                   // A target ending in a separator can only name a folder, so no file is found.
                   return link (s / "config/app.settings", "../dotfiles/"); },
               std::nullopt }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });
}
