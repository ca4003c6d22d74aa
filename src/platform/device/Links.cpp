// SPDX-License-Identifier: MIT
#include "platform/device/Links.hpp"

#include <SDL_error.h>
#include <SDL_misc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/device/Share.hpp"
#include "platform/device/detail/DeviceDetail.hpp"
#include "platform/tasks/MainThreadQueue.hpp"

extern char** environ;

namespace Platform::Device {
namespace {

// Counts input bytes before escaping. A control byte grows to four characters, so 200 of them make
// 800 in the log, plus the dots.
constexpr size_t MaximumLoggedLength = 200;

// An empty function means that OpenUrl uses SpawnDetached.
Launcher& CurrentLauncher() {
    static Launcher launcher;
    return launcher;
}

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) {
        return letter;
    }
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Characters RFC 3986 never allows in a URI, which browsers percent-encode when pasted.
bool NeedsEncoding(unsigned char c) {
    switch (c) {
        case ' ':
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            // Encodes each byte of a UTF-8 sequence by itself: the bytes C3 A9 become %C3%A9. A
            // percent sign is not listed above, so escapes already in the link are not encoded
            // twice.
            return c >= 0x80;
    }
}

// The text for a log line: control characters escaped, long links shortened.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, MaximumLoggedLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char Hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > MaximumLoggedLength) {
        out += "...";
    }
    return out;
}

// On a Linux desktop xdg-open is started here, so that its exit status can tell the player that
// nothing opened the link (SDL_OpenURL starts it too, but in a child it does not wait for, and
// so cannot tell). Elsewhere (a phone) the link goes to SDL_OpenURL, the system's own opener.
#if defined(__linux__) && !defined(__ANDROID__)
constexpr bool DesktopOpener = true;
#else
constexpr bool DesktopOpener = false;
#endif

// SDL_OpenURL: the system's own opener (on Android an intent to view the link).
[[maybe_unused]] bool OpenWithTheSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Write(Log::Severity::Warning, std::string("OpenUrl: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> Refuse(std::string* reason, const char* why) {
    if (reason != nullptr) {
        *reason = why;
    }
    return std::nullopt;
}

struct FailedNotices {
    std::string web = DefaultLinkFailedNotice;
    std::string mail = DefaultMailFailedNotice;
};

FailedNotices& Notices() {
    static FailedNotices notices;
    return notices;
}

// Set when the process ends: a reaper thread whose opener exits then posts nothing more into
// the main thread's queue, which is going away too.
std::atomic<bool>& Exiting() {
    static std::atomic<bool> exiting{false};
    return exiting;
}

bool IsMailLink(std::string_view url) {
    static constexpr std::string_view Mail = "mailto:";
    if (url.size() < Mail.size()) {
        return false;
    }
    for (size_t i = 0; i < Mail.size(); ++i) {
        if (Lower(url[i]) != Mail[i]) {
            return false;
        }
    }
    return true;
}

// Says on screen that the link was not opened.
void TellNotOpened(std::string_view url) {
    // A copy: a handler may change the texts.
    const std::string text = IsMailLink(url) ? Notices().mail : Notices().web;
    Notice().Raise(text);
}

}  // namespace

std::optional<std::string> ValidateUrl(std::string_view url, std::string* reason) {
    // Runs before any parsing, so a control character is refused wherever it stands, and the
    // encoding step below never meets one.
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return Refuse(reason, "the link holds a control character");
        }
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return Refuse(reason, "the link has no scheme");
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        if (!IsSchemeCharacter(url[i], i == 0)) {
            return Refuse(reason, "the link has no valid scheme");
        }
        // The lower-case copy serves only the comparison; the accepted link keeps the scheme as it
        // was written.
        scheme += Lower(url[i]);
    }
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//") {
            return Refuse(reason, "a web link needs \"//\" after its scheme");
        }
        // For //user@host:80/a the slash is at 14, so 12 characters are taken: user@host:80. With
        // no delimiter, npos minus 2 is still past the end and substr takes the rest.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        // What precedes the last @ is user information, so user@host:80 leaves host:80. A
        // remainder that is empty or starts with a colon, such as :80, names no host.
        const size_t at = authority.rfind('@');
        const std::string_view hostPort =
            at == std::string_view::npos ? authority : authority.substr(at + 1);
        if (hostPort.empty() || hostPort.front() == ':') {
            return Refuse(reason, "a web link needs a host");
        }
    } else if (scheme == "mailto") {
        if (rest.empty()) {
            return Refuse(reason, "a mail link needs an address");
        }
    } else {
        return Refuse(reason, "only http, https and mailto links are opened");
    }
    std::string accepted;
    accepted.reserve(url.size());
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEncoding(byte)) {
            static constexpr char Hex[] = "0123456789ABCDEF";
            accepted += '%';
            accepted += Hex[byte >> 4];
            accepted += Hex[byte & 0xf];
        } else {
            accepted += c;
        }
    }
    return accepted;
}

bool OpenUrl(std::string_view url) {
    std::string reason;
    const std::optional<std::string> accepted = ValidateUrl(url, &reason);
    if (!accepted) {
        Log::Write(Log::Severity::Warning, "OpenUrl refused \"" + Printable(url) + "\": " + reason);
        TellNotOpened(url);
        return false;
    }
    const std::vector<std::string> argv{DefaultOpener, *accepted};
    const Launcher& launcher = CurrentLauncher();
    bool started = false;
    if (launcher) {
        started = launcher(argv);
    } else if constexpr (DesktopOpener) {
        // The opener hands the link on and exits; a status other than 0 means that nothing
        // took it (xdg-open: no browser or mail program, or it failed).
        started = SpawnDetached(argv, [link = *accepted](bool opened) {
            if (!opened) {
                Log::Write(
                    Log::Severity::Warning,
                    std::string(DefaultOpener) + " could not open \"" + Printable(link) + "\"");
                TellNotOpened(link);
            }
        });
    } else {
        started = OpenWithTheSystem(*accepted);
    }
    if (!started) {
        Log::Write(Log::Severity::Warning, "OpenUrl could not start " + std::string(DefaultOpener) +
                                               " for \"" + Printable(*accepted) + "\"");
        TellNotOpened(*accepted);
    }
    return started;
}

void SetLinkFailedNotices(std::string web, std::string mail) {
    Notices().web = std::move(web);
    Notices().mail = std::move(mail);
}

void SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

bool SpawnDetached(const std::vector<std::string>& argv, std::function<void(bool)> exited) {
    if (argv.empty() || argv.front().empty()) {
        return false;
    }
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, pointers.front(), nullptr, nullptr, pointers.data(), environ);
    if (error != 0) {
        Log::Write(Log::Severity::Warning,
                   "Cannot start " + Printable(argv.front()) + ": " + std::strerror(error));
        return false;
    }
    if (exited) {
        static const bool registered = [] {
            std::atexit([] { Exiting() = true; });
            return true;
        }();
        (void)registered;
    }
    // The opener usually hands the link to a running browser and exits; reap it whenever it
    // does so that it leaves no zombie behind.
    std::thread([child, exited = std::move(exited)]() mutable {
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        if (!exited || Exiting()) {
            return;
        }
        const bool succeeded = reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        Tasks::MainThreadQueue::Post(
            [exited = std::move(exited), succeeded] { exited(succeeded); });
    }).detach();
    return true;
}

namespace Detail {

void ResetLinks() {
    CurrentLauncher() = nullptr;
    Notices() = FailedNotices{};
}

}  // namespace Detail
}  // namespace Platform::Device
