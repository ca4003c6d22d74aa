/*
 * Runs the built game through the system shell and hands back its exit status and printed text.
 * Output goes to two temporary files, which are read and deleted once the shell has ended.
 */
#include "support/GameRun.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace TestSupport {
namespace {

namespace fs = std::filesystem;

std::string ReadAndRemove(const fs::path& path) {
    std::ostringstream text;
    {
        std::ifstream in(path, std::ios::binary);
        text << in.rdbuf();
    }
    std::error_code ignored;
    fs::remove(path, ignored);
    return text.str();
}

}  // namespace

fs::path GameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Going up twice turns <build>/tests/<test> into <build>; an unreadable link gives an empty
    // path.
    return error ? fs::path() : self.parent_path().parent_path() / "src" / "app" / "twinstack";
}

GameRun RunGame(const std::string& arguments, const std::string& shellPrefix) {
    // The process id separates test programs running at once, and the atomic counter separates
    // runs within one of them.
    static std::atomic<int> runs{0};
    const std::string stem =
        (fs::temp_directory_path() /
         ("twinstack-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++)))
            .string();
    // The prefix runs in the same shell, which exec then replaces, so limits it sets carry over to
    // timeout and the game.
    const std::string command = shellPrefix + (shellPrefix.empty() ? "" : "; ") +
                                "exec timeout 120 " + GameBinary().string() + " " + arguments +
                                " >" + stem + ".out 2>" + stem + ".err";
    GameRun run;
    const int status = std::system(command.c_str());
    // Anything but a normal exit of the shell's process becomes -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAndRemove(stem + ".out");
    run.err = ReadAndRemove(stem + ".err");
    return run;
}

}  // namespace TestSupport
