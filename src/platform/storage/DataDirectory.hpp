// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Where the save files and the preference store live. The default follows the XDG base
// directories: $XDG_DATA_HOME/twinstack, else $HOME/.local/share/twinstack. The directory is
// created on the first write, not here.
namespace Platform::Storage {

// Use this directory instead of the default (the --data-dir option, tests). An empty path
// goes back to the default. Files opened before the change keep their own directory.
void SetDataDirectory(std::string path);

// The directory files are opened in now.
std::string DataDirectory();

// The default directory, ignoring any override.
std::string DefaultDataDirectory();

}  // namespace Platform::Storage
