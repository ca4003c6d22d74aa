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

}  // namespace Platform::Storage
