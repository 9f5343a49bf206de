#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

/** Starts a program with the arguments and environment given ("NAME=value" each; nothing of this
    process's own that is not among them), what it prints on standard output and error both
    going to a file made afresh. A name without '/' is looked up on PATH. Returns the program's
    process id, or -1 when it could not be started. Header only: the host window tests and the
    support library's own sources use it. */
namespace SpawnPrinting
{
    inline pid_t start (std::vector<std::string> arguments, std::vector<std::string> environment, const std::string& outputPath)
    {
        const auto pointersInto = [] (std::vector<std::string>& texts)
        {
            std::vector<char*> pointers;
            for (auto& text : texts)
                pointers.push_back (text.data());
            pointers.push_back (nullptr);
            return pointers;
        };
        auto argv = pointersInto (arguments);
        auto envp = pointersInto (environment);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        pid_t pid = -1;
        const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        return result == 0 ? pid : -1;
    }
}
