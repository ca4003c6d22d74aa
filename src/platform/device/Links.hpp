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
// An accepted link goes to the launcher as one argument. The default launcher hands it to
// SDL_OpenURL, which on a desktop starts xdg-open with an argument vector (no shell ever sees
// the text, so quotes, spaces, ';', '$(...)' and the like have no effect beyond the link
// itself) and on a phone asks the system to open it. Characters that may never appear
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
bool OpenUrl(std::string_view url);

// Replaces the launcher (tests record instead of launching). An empty function restores the
// default.
void SetLauncher(Launcher launcher);
// The program a desktop's SDL_OpenURL runs, argv[0] of what a launcher is given ("xdg-open").
inline constexpr const char* DefaultOpener = "xdg-open";

// Starts argv[0] (searched in PATH) with these arguments and the current environment, without
// a shell, and reaps it in the background once it exits. False when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace Platform::Device
