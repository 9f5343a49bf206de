/*
 * Makes a uniquely named scratch folder under the home folder and deletes it, with everything in
 * it, when the object goes. Deletion first gives the owner write access throughout the tree, then
 * removes each child through std::filesystem on the disk form of the path, so names that are not
 * UTF-8 are handled too. The TestHelpers functions build paths and entries from raw bytes with
 * plain system calls and return the juce::File that Platform::nameFromDisk gives.
 * describeTreeBytes renders a tree as sorted text, so a snapshot taken before an operation can be
 * compared with one taken after.
 */
#include "support/ScratchFolder.h"

#include "platform/DiskNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

ScratchFolder::ScratchFolder()
{
    // mkdtemp, not a "nonexistent" name: test processes run in parallel and would pick the
    // same name between checking and creating it.
    auto pattern = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                       .getChildFile ("scratch-XXXXXX").getFullPathName().toStdString();
    // mkdtemp overwrites the six X's in the buffer itself, so the name it chose is in pattern
    // afterwards; without a folder there is nothing for a test to work in.
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();
    folder = juce::File (juce::String (pattern));
}

ScratchFolder::~ScratchFolder()
{
    // std::filesystem::remove deletes only an empty folder, so the contents go first; errors are
    // swallowed so the destructor never throws.
    emptyFolder (folder);
    std::error_code ignored;
    std::filesystem::remove (Platform::pathForDisk (folder), ignored);
}

juce::File ScratchFolder::operator/ (const juce::String& relative) const
{
    // Using below rather than getChildFile means a relative path starting with '~' names an entry
    // inside the folder, not a home folder.
    return TestHelpers::below (folder, relative);
}

void ScratchFolder::emptyFolder (const juce::File& folder)
{
    namespace fs = std::filesystem;
    // A folder without write and execute bits keeps its entries, so permissions are opened before
    // anything is removed.
    makeWritableRecursively (folder);
    std::error_code ignored;
    const fs::path root (Platform::pathForDisk (folder));
    // A directory_iterator that fails to open compares equal to the end iterator, so a missing
    // folder removes nothing; remove_all deletes a link itself, not its target.
    for (auto it = fs::directory_iterator (root, ignored); it != fs::directory_iterator(); it.increment (ignored))
        fs::remove_all (it->path(), ignored);
}

void ScratchFolder::makeWritableRecursively (const juce::File& folder)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path root (Platform::pathForDisk (folder));
    if (! fs::exists (root, ignored))
        return;
    // The root needs read and execute before the iterator can list it.
    fs::permissions (root, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each entry's bits are added before increment() descends into it, so a locked subfolder is
    // already readable and enterable when it is walked; links are skipped because permissions()
    // would change the target they point to.
    for (auto it = fs::recursive_directory_iterator (root, ignored); it != fs::recursive_directory_iterator(); it.increment (ignored))
        if (! it->is_symlink (ignored))
            fs::permissions (it->path(), fs::perms::owner_read | fs::perms::owner_write
                                             | (it->is_directory (ignored) ? fs::perms::owner_exec : fs::perms::none),
                             fs::perm_options::add, ignored);
}

namespace TestHelpers
{
juce::File below (const juce::File& folder, const juce::String& relativePath)
{
    // For example, "/h/scratch-ab12cd" and "~a/b" give "/h/scratch-ab12cd/~a/b".
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + relativePath);
}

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
    // Built with an explicit size, so zero bytes inside the file are kept.
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

juce::File makeFolderNamedInBytes (const juce::File& parent, const std::string& nameBytes)
{
    // Joined as bytes and passed straight to mkdir, so the name never goes through juce::String.
    const auto path = Platform::pathForDisk (parent) + "/" + nameBytes;
    if (::mkdir (path.c_str(), 0755) != 0)
        ADD_FAILURE() << "could not make a folder named in bytes";
    return parent.getChildFile (Platform::nameFromDisk (nameBytes.c_str()));
}

juce::File moveToNameInBytes (const juce::File& file, const juce::File& folder, const std::string& nameBytes)
{
    const auto path = Platform::pathForDisk (folder) + "/" + nameBytes;
    if (::rename (Platform::pathForDisk (file).c_str(), path.c_str()) != 0)
        ADD_FAILURE() << "could not rename " << file.getFullPathName() << " to a name in bytes";
    return folder.getChildFile (Platform::nameFromDisk (nameBytes.c_str()));
}

std::string describeTreeBytes (const juce::File& folder, const juce::Array<juce::File>& leftOut)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path root (Platform::pathForDisk (folder));
    std::set<fs::path> skipped;
    for (const auto& f : leftOut)
        skipped.insert (fs::path (Platform::pathForDisk (f)));

    // The set sorts the lines, so the result does not depend on directory order.
    std::set<std::string> lines;
    for (auto it = fs::recursive_directory_iterator (root, ignored); it != fs::recursive_directory_iterator(); it.increment (ignored))
    {
        if (skipped.count (it->path()) > 0)
        {
            // The left-out entry is skipped, and so is everything below it.
            it.disable_recursion_pending();
            continue;
        }
        auto line = fs::relative (it->path(), root, ignored).string();
        // Links are tested first because is_directory follows a link and would call a link to a
        // folder a folder.
        if (it->is_symlink (ignored))
            line += " link " + fs::read_symlink (it->path(), ignored).string();
        else if (it->is_directory (ignored))
            line += " folder";
        else
        {
            std::ifstream in (it->path(), std::ios::binary);
            line += " file " + std::string (std::istreambuf_iterator<char> (in), {});
        }
        lines.insert (line);
    }

    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}
}
