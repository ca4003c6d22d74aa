// SPDX-License-Identifier: MIT
#include "platform/storage/DataDirectory.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Platform::Storage {
namespace {

std::string& Override() {
    static std::string path;
    return path;
}

std::function<std::string()>& PlatformDirectory() {
    static std::function<std::string()> source;
    return source;
}

std::string FromThePlatform() {
    return PlatformDirectory() ? PlatformDirectory()() : std::string();
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    return {};
}

// A service without HOME still has a password entry.
std::string AccountHome() {
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

void SetDataDirectory(std::string path) {
    Override() = std::move(path);
}

std::string DataDirectory() {
    const std::string& path = Override();
    return path.empty() ? DefaultDataDirectory() : path;
}

void SetPlatformDirectory(std::function<std::string()> source) {
    PlatformDirectory() = std::move(source);
}

std::string DefaultDataDirectory() {
#if defined(__ANDROID__)
    // An app's own folder; there is no XDG desktop.
    if (std::string folder = FromThePlatform(); !folder.empty()) {
        return folder;
    }
#endif
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/twinstack";
    }
    if (const std::string home = HomeDirectory(); !home.empty()) {
        return home + "/.local/share/twinstack";
    }
    if (std::string folder = FromThePlatform(); !folder.empty()) {
        return folder;
    }
    return AccountHome() + "/.local/share/twinstack";
}

bool PrepareDataDirectory(const std::string& path, std::string& problem) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        problem = "the data folder has no name";
        return false;
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        problem = "the data folder " + path + " is not a folder";
        return false;
    }
    if (!fs::exists(status) && !fs::create_directories(path, error) && error) {
        problem = "the data folder " + path + " cannot be made: " + error.message();
        return false;
    }
    // A folder may still refuse files (read-only, or one the kernel makes up, such as /proc's):
    // try one, and take it away again.
    const std::string probe =
        (fs::path(path) / (".twinstack-write-test-" + std::to_string(getpid()))).string();
    const int file =
        open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        problem = "the data folder " + path + " cannot be written in: " + std::strerror(errno);
        return false;
    }
    close(file);
    unlink(probe.c_str());
    return true;
}

}  // namespace Platform::Storage
