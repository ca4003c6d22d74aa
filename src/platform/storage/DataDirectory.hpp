// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

// Where the save files and the preference store live. The default follows the XDG base
// directories: $XDG_DATA_HOME/twinstack, else $HOME/.local/share/twinstack; where there is
// no XDG desktop (no HOME, a phone), the platform's folder for the app (SetPlatformDirectory:
// SDL_GetPrefPath), else the home folder of the user's account. The directory is created on
// the first write, not here.
namespace Platform::Storage {

// The platform's data folder for the app, asked where the XDG rules find none (on Android
// before them); an empty answer counts as none. Empty function: none.
void SetPlatformDirectory(std::function<std::string()> source);

// Use this directory instead of the default (the --data-dir option, tests). An empty path
// goes back to the default. Files opened before the change keep their own directory.
void SetDataDirectory(std::string path);

// The directory files are opened in now.
std::string DataDirectory();

// The default directory, ignoring any override.
std::string DefaultDataDirectory();

// Makes sure the game can keep its files in `path`: the folder is made when it is missing, and
// it must be a folder the game can write in. False, with the reason for the player, when it
// cannot be (a file, a device such as /dev/null, a read-only place such as /proc/self, a path
// under a file, an empty name).
[[nodiscard]] bool PrepareDataDirectory(const std::string& path, std::string& problem);

// Ownership of a data directory by one process, for as long as the lock lives: a lock file in
// it ("twinstack.lock", holding the owner's process id) locked with flock. Two processes that
// both wrote the same progress file would each overwrite the other's wins. The lock goes with
// the process however it ends; the file itself stays.
class DirectoryLock {
public:
    enum class State {
        // This process owns the directory.
        Held,
        // Another process does; `Problem()` names it.
        Busy,
        // No lock could be made (a directory that cannot be created or written); `Problem()`
        // says why. Nothing is owned.
        Unavailable,
    };

    static constexpr const char* FileName = "twinstack.lock";

    // Creates the directory when it does not exist. Never waits for the owner.
    static DirectoryLock Acquire(const std::string& directory);

    DirectoryLock() = default;
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    State GetState() const { return _state; }
    const std::string& Problem() const { return _problem; }
    // Gives the directory up.
    void Release();

private:
    State _state = State::Unavailable;
    std::string _problem;
    int _fd = -1;
};

}  // namespace Platform::Storage
