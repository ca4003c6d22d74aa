// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs a program of the build as a player's shell would, without a shell in between (so any
// argument, an empty one too, reaches it as it is), and keeps what it printed. The game itself
// is TestSupport::GameBinary() (support/GameRun.hpp).
namespace TestSupport {

struct ProgramRun {
    // The exit status; a signal that ended it as its negative number; -1000 when it could not
    // be started.
    int status = -1000;
    std::string out;
    std::string err;
};

// `environment` entries ("NAME=value") are added to this process's environment, replacing
// those of the same name; "NAME=" alone removes the variable.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {});

}  // namespace TestSupport
