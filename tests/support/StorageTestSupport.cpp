#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace StorageTest
{
namespace
{
    // Locked files and folders without write bits would survive deleteRecursively.
    void makeWritableRecursively (const juce::File& folder)
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        const fs::path root (folder.getFullPathName().toStdString());
        if (! fs::exists (root, ignored))
            return;
        fs::permissions (root, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator (root, ignored); it != fs::recursive_directory_iterator(); it.increment (ignored))
            if (! it->is_symlink (ignored))
                fs::permissions (it->path(), fs::perms::owner_read | fs::perms::owner_write
                                                 | (it->is_directory (ignored) ? fs::perms::owner_exec : fs::perms::none),
                                 fs::perm_options::add, ignored);
    }
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp, not a "nonexistent" name: test processes run in parallel and would pick the
    // same name between checking and creating it.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("halvessa-scratch-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();
    folder = juce::File (juce::String (pattern));
}

ScratchFolder::~ScratchFolder()
{
    makeWritableRecursively (folder);
    folder.deleteRecursively();
}

void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
}

std::string makeContainer (const std::string& xmlText)
{
    std::string bytes = "VC2!";
    const auto n = (juce::uint32) xmlText.size();
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((char) ((n >> (8 * i)) & 0xff));
    bytes += xmlText;
    bytes.push_back ('\0');
    return bytes;
}

void writePresetText (const juce::File& file, const std::string& xmlText)
{
    writeBytes (file, makeContainer (xmlText));
}

std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

namespace
{
    void clearStorage()
    {
        const auto root = storage::getBankRoot();
        makeWritableRecursively (root);
        for (const auto& entry : root.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            entry.isDirectory() ? (void) entry.deleteRecursively() : (void) entry.deleteFile();

        const auto settings = storage::getGlobalSettingsFile();
        makeWritableRecursively (settings.getParentDirectory());
        settings.deleteFile();
        storage::getThemeSettingsFile().deleteRecursively();
        storage::resetGlobalThemeCacheForTests();
    }
}

void CleanStorage::SetUp()    { clearStorage(); }
void CleanStorage::TearDown() { clearStorage(); }
}
