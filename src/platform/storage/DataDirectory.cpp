// SPDX-License-Identifier: MIT
#include "platform/storage/DataDirectory.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace Platform::Storage {
namespace {

std::string& Override() {
    static std::string path;
    return path;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // A service without HOME still has a password entry.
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

std::string DefaultDataDirectory() {
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/twinstack";
    }
    return HomeDirectory() + "/.local/share/twinstack";
}

}  // namespace Platform::Storage
