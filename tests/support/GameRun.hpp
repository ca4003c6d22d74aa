#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// The game program of this build: <build>/src/app/twinstack beside <build>/tests/<test>.
std::filesystem::path GameBinary();

struct GameRun {
    int status = -1;  // the exit status; 124 when it was stopped after two minutes
    std::string out;
    std::string err;
};

// Runs the game with these arguments (shell words) as a person would from a shell, after
// `shellPrefix` (commands of the same shell that set up the run, such as a ulimit), and waits
// for it to end.
GameRun RunGame(const std::string& arguments, const std::string& shellPrefix = {});

}  // namespace TestSupport
