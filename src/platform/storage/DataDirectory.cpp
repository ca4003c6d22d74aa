// SPDX-License-Identifier: MIT
#include "platform/storage/DataDirectory.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace Platform::Storage {
namespace {

// Settles which folder the game keeps its files in, tests that it can be written, and claims it
// for one process. The override path and the platform's callback live in function-local statics
// that the setters replace; DataDirectory consults them afresh on each call, so a change affects
// later calls only. DirectoryLock owns a file descriptor, and the flock on it lasts until that
// descriptor is closed, so moves hand the descriptor over and leave the source empty.
std::string& Override() {
    static std::string path;
    return path;
}

std::function<std::string()>& PlatformDirectory() {
    static std::function<std::string()> source;
    return source;
}

// An empty std::function throws when called, so it is tested first; no source and no answer both
// come out as an empty string.
std::string FromThePlatform() {
    return PlatformDirectory() ? PlatformDirectory()() : std::string();
}

// An unset HOME and an empty one count the same.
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
    // The last resort is the working directory.
    return ".";
}

}  // namespace

void SetDataDirectory(std::string path) {
    Override() = std::move(path);
}

std::string DataDirectory() {
    const std::string& path = Override();
    // The empty string is the mark for "no override", which is why setting an empty path restores
    // the default.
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
    // With XDG_DATA_HOME=/srv/data the result is /srv/data/twinstack; with "data" the search goes
    // on to HOME.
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

// `problem` is written only on failure. A path whose status cannot be read counts as missing here,
// so the attempt to create it supplies the reason.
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
    // create_directories also returns false when there was nothing to make, so only false together
    // with an error is a failure.
    if (!fs::exists(status) && !fs::create_directories(path, error) && error) {
        problem = "the data folder " + path + " cannot be made: " + error.message();
        return false;
    }
    // A folder may still refuse files (read-only, or one the kernel makes up, such as /proc's):
    // try one, and take it away again.
    const std::string probe =
        (fs::path(path) / (".twinstack-write-test-" + std::to_string(getpid()))).string();
    // O_EXCL refuses a name that already exists, so the test never opens or removes someone else's
    // file. The process id keeps two running games from using the same name.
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

// The lock starts out Unavailable, so the early returns only have to fill in the reason.
DirectoryLock DirectoryLock::Acquire(const std::string& directory) {
    DirectoryLock lock;
    std::error_code created;
    // The result is not checked: if the folder is still missing, the open below fails and reports
    // why.
    std::filesystem::create_directories(directory, created);
    const std::string path = directory + "/" + FileName;
    // There is no O_TRUNC, because the file may hold the number of a running owner. O_CLOEXEC
    // keeps a program started by exec from inheriting the descriptor and holding the lock on.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        lock._problem = "cannot create " + path + ": " +
                        std::error_code(errno, std::generic_category()).message();
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock._problem = path + " is not a regular file";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close can overwrite errno.
        const int error = errno;
        std::string owner;
        char buffer[32] = {};
        const ssize_t count = ::pread(fd, buffer, sizeof buffer - 1, 0);
        ::close(fd);
        // EWOULDBLOCK means another holder; other errors leave the state Unavailable.
        if (error != EWOULDBLOCK) {
            lock._problem = "cannot lock " + path + ": " +
                            std::error_code(error, std::generic_category()).message();
            return lock;
        }
        const std::string_view text(buffer, count > 0 ? static_cast<size_t>(count) : 0);
        // "4711\n" yields "4711". An empty file yields no owner, and the message then leaves the
        // process out.
        const size_t digits = text.find_first_not_of("0123456789");
        owner = std::string(text.substr(0, digits));
        lock._state = State::Busy;
        lock._problem = "another twinstack" + (owner.empty() ? "" : " (process " + owner + ")") +
                        " is using the data directory " + directory +
                        "; close it first, or give this one a directory of its own with "
                        "--data-dir";
        return lock;
    }
    // Who holds it, for the message of the next one that asks.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that a shorter number does not leave digits of a longer old one behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds all the same; only the owner's number is missing.
    }
    // From here the object closes the descriptor; the earlier exits had to do it themselves.
    lock._fd = fd;
    lock._state = State::Held;
    return lock;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : _state(other._state), _problem(std::move(other._problem)), _fd(other._fd) {
    // Without this the destructor of the source would close the descriptor and drop the lock just
    // moved.
    other._fd = -1;
    other._state = State::Unavailable;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    // Assigning a lock to itself must not release it.
    if (this != &other) {
        // Gives up the lock held so far; overwriting _fd would leave it locked with nobody to
        // close it.
        Release();
        _state = other._state;
        _problem = std::move(other._problem);
        _fd = other._fd;
        other._fd = -1;
        other._state = State::Unavailable;
    }
    return *this;
}

DirectoryLock::~DirectoryLock() {
    Release();
}

// Calling it again does nothing. A Busy lock keeps its state and message.
void DirectoryLock::Release() {
    if (_fd >= 0) {
        ::close(_fd);  // closing the only descriptor drops the lock
        _fd = -1;
    }
    if (_state == State::Held) {
        _state = State::Unavailable;
    }
}

}  // namespace Platform::Storage
