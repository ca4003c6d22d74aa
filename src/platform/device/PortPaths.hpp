// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Where the platform layer reaches the system through SDL rather than through the desktop's own
// conventions, so that a phone build runs the same code: content read through SDL_RWops (the
// app's packaged assets on Android), the data folder from SDL_GetPrefPath where no XDG desktop
// names one, and the system's preferred languages from SDL_GetPreferredLocales. The program
// connects them at start-up (Platform::Device::ConnectSdlPaths) and takes them away when it
// stops.
namespace Platform::Device {

// Content files read through SDL_RWops, the data folder's fallback from SDL_GetPrefPath and the
// system languages from SDL_GetPreferredLocales; Disconnect goes back to the plain ways.
void ConnectSdlPaths();
void DisconnectSdlPaths();

// The languages the user prefers, most wanted first, as locale names ("de_DE", "fr"): the
// entries of LANGUAGE (a colon-separated list, as gettext reads it), then LC_ALL, LC_MESSAGES
// or LANG, then what SDL_GetPreferredLocales answers (on a phone, the system's list). A locale
// of "C" or "POSIX" names no language; the same language is listed once.
std::vector<std::string> PreferredLocales();

// The data folder SDL gives this app where no XDG desktop names one (SDL_GetPrefPath), without
// its trailing slash; empty when SDL has none.
std::string SdlDataFolder();

}  // namespace Platform::Device
