#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

ScratchFolder::ScratchFolder()
{
    // mkdtemp, not a "nonexistent" name: test processes run in parallel and would pick the
    // same name between checking and creating it.
    auto pattern = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                       .getChildFile ("scratch-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();
    folder = juce::File (juce::String (pattern));
}

ScratchFolder::~ScratchFolder()
{
    makeWritableRecursively (folder);
    folder.deleteRecursively();
}

void ScratchFolder::makeWritableRecursively (const juce::File& folder)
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

namespace TestHelpers
{
juce::File writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
}
