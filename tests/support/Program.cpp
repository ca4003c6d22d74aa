// SPDX-License-Identifier: MIT
#include "support/Program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace TestSupport {

namespace fs = std::filesystem;

// Builds the argument and environment arrays, spawns the child with its output on two pipes,
// drains both until they close, and only then collects the exit status. Standard input is
// /dev/null, so a child that reads it gets end of file at once.
ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
    ProgramRun run;
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const std::string& given : environment) {
            replaced = replaced || given.substr(0, given.find('=')) == name;
        }
        if (!replaced) {
            variables.push_back(variable);
        }
    }
    for (const std::string& given : environment) {
        // "NAME=" has nothing after the sign and is not added; the loop above has already dropped
        // the inherited value, so the variable is gone.
        if (given.find('=') + 1 < given.size()) {
            variables.push_back(given);
        }
    }
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must be complete before they are taken
    // and must outlive the spawn. The same holds for variables.
    std::vector<char*> argPointers;
    for (std::string& arg : argv) {
        argPointers.push_back(arg.data());
    }
    argPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (std::string& variable : variables) {
        envPointers.push_back(variable.data());
    }
    envPointers.push_back(nullptr);

    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    // posix_spawn returns the error number itself instead of setting errno, and takes the path as
    // given without searching PATH.
    const int failed = posix_spawn(&child, argPointers.front(), &actions, nullptr,
                                   argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the pipes would never report end of file and the
    // loop below would not finish.
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(out[0]);
        close(err[0]);
        run.err = std::strerror(failed);
        return run;
    }
    // Both pipes are watched together: reading one to its end first could hang, with the child
    // blocked on the other once that is full.
    std::array<pollfd, 2> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
    std::array<std::string*, 2> into{&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // Poll skips negative descriptors, so a finished pipe stays in the array. Testing for
            // any event, not just POLLIN, lets a bare hang-up reach read, which then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
            if (got > 0) {
                into[i]->append(buffer.data(), static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A normal exit with 3 gives 3; an end by signal 11 gives -11.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

}  // namespace TestSupport
