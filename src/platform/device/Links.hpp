// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Opening links in the system browser or mail program.
//
// Only three kinds of link are opened: "http://HOST...", "https://HOST..." (a host is
// required) and "mailto:ADDRESS..." (an address or query is required); the scheme is matched
// without regard to case. Anything else — file:, javascript:, data:, a bare path, a link with a
// control character (newline, tab, NUL...) — is refused with a warning in the log.
//
// An accepted link goes to the launcher as one argument. On a Linux desktop the default
// launcher starts xdg-open with posix_spawnp and an argument vector (no shell ever sees the
// text, so quotes, spaces, ';', '$(...)' and the like have no effect beyond the link itself)
// and reads its exit status; elsewhere (a phone) it hands the link to SDL_OpenURL, which asks
// the system to open it. Characters that may never appear
// in a link (space, '"', '<', '>', '\', '^', '`', '{', '|', '}' and non-ASCII bytes) are
// percent-encoded first, exactly as a browser does with a pasted address.
// Main thread only.
namespace Platform::Device {

// Runs an argument vector (argv[0] is the program); true when it was started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// The link as it will be handed to the launcher, or none when it is refused; reason (when
// given) says why.
std::optional<std::string> ValidateUrl(std::string_view url, std::string* reason = nullptr);

// Validates and opens the link; false when refused or when the launcher could not start.
// A link that is not opened is said on screen (Notice(), Share.hpp): at once when it is
// refused or nothing could be started, and, with the default launcher, when the opener ends
// without having opened it (no browser or mail program), on the main thread.
bool OpenUrl(std::string_view url);

// The texts of that notice for web links and for mail links (the app may pass terms).
void SetLinkFailedNotices(std::string web, std::string mail);
inline constexpr const char* DefaultLinkFailedNotice = "No browser could open the page";
inline constexpr const char* DefaultMailFailedNotice = "No mail program could open the message";

// Replaces the launcher (tests record instead of launching). An empty function restores the
// default.
void SetLauncher(Launcher launcher);
// The program a desktop's SDL_OpenURL runs, argv[0] of what a launcher is given ("xdg-open").
inline constexpr const char* DefaultOpener = "xdg-open";

// Starts argv[0] (searched in PATH) with these arguments and the current environment, without
// a shell, and reaps it in the background once it exits. False when it cannot be started.
// `exited`, when given, runs on the main thread (through its work queue) once the program has
// ended, with true when it exited with status 0.
bool SpawnDetached(const std::vector<std::string>& argv,
                   std::function<void(bool succeeded)> exited = {});

}  // namespace Platform::Device
