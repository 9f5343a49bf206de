#include "platform/Folders.h"

#include "platform/DiskNames.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
    /** The folder these bytes name; empty unless they are an absolute path, which alone never
        depends on the host's working folder. */
    juce::File folderFromBytes (const std::string& bytes)
    {
        if (bytes.empty() || bytes[0] != '/' || bytes.find ('\0') != std::string::npos)
            return {};
        return juce::File (nameFromDisk (bytes.c_str()));
    }

    std::string getHomeBytes()
    {
        if (const char* home = std::getenv ("HOME"))
            return home;
        if (const auto* user = ::getpwuid (::getuid()); user != nullptr && user->pw_dir != nullptr)
            return user->pw_dir;
        return {};
    }

    bool isFolder (const std::string& bytes)
    {
        struct stat info {};
        return ::stat (bytes.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
    }

    std::string trimmed (const std::string& text)
    {
        constexpr const char* blanks = " \t\r\n\f\v";
        const auto first = text.find_first_not_of (blanks);
        if (first == std::string::npos)
            return {};
        return text.substr (first, text.find_last_not_of (blanks) - first + 1);
    }

    /** Without a quote (single or double) at its start and, when it has that, at its end. */
    std::string unquoted (const std::string& text)
    {
        const auto isQuote = [] (char c) { return c == '"' || c == '\''; };
        if (text.empty() || ! isQuote (text.front()))
            return text;
        return text.substr (1, text.size() - (text.size() > 1 && isQuote (text.back()) ? 2 : 1));
    }

    std::string replacedAll (std::string text, const std::string& from, const std::string& to)
    {
        for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
            text.replace (at, from.size(), to);
        return text;
    }

    /** The value of the first line for the key that names an existing folder, read as JUCE
        reads user-dirs.dirs (juce_linux_Files.cpp): the line's start trimmed, "$HOME" put for
        the home folder, and what follows the first '=' trimmed and unquoted. Empty when none
        does. */
    std::string findUserDirectory (const std::string& home, const std::string& key)
    {
        std::ifstream in (home + "/.config/user-dirs.dirs", std::ios::binary);
        for (std::string line; std::getline (in, line);)
        {
            const auto start = line.find_first_not_of (" \t");
            if (start == std::string::npos || line.compare (start, key.size(), key) != 0)
                continue;
            const auto expanded = replacedAll (line.substr (start), "$HOME", home);
            const auto equals = expanded.find ('=');
            if (equals == std::string::npos)
                continue;
            const auto folder = unquoted (trimmed (expanded.substr (equals + 1)));
            if (! folder.empty() && folder[0] == '/' && isFolder (folder))
                return folder;
        }
        return {};
    }
}

juce::File getHomeFolder()
{
    return folderFromBytes (getHomeBytes());
}

juce::File getDocumentsFolder()
{
    const auto home = getHomeBytes();
    if (folderFromBytes (home) == juce::File())
        return {};

    auto documents = findUserDirectory (home, "XDG_DOCUMENTS_DIR");
    if (documents.empty())
        documents = home + "/Documents";
    const auto folder = folderFromBytes (documents);
    return folder != juce::File ("/") ? folder : juce::File();
}

juce::File getUserConfigFolder()
{
    // The XDG base-directory rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return folderFromBytes (xdg);

    const auto home = getHomeFolder();
    return home != juce::File() ? home.getChildFile (".config") : juce::File();
}
}
