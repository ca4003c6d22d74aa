#include "platform/storage/DataDirectory.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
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

DirectoryLock DirectoryLock::Acquire(const std::string& directory) {
    DirectoryLock lock;
    std::error_code created;
    std::filesystem::create_directories(directory, created);
    const std::string path = directory + "/" + FileName;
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
        const int error = errno;
        std::string owner;
        char buffer[32] = {};
        const ssize_t count = ::pread(fd, buffer, sizeof buffer - 1, 0);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            lock._problem = "cannot lock " + path + ": " +
                            std::error_code(error, std::generic_category()).message();
            return lock;
        }
        const std::string_view text(buffer, count > 0 ? static_cast<size_t>(count) : 0);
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
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds all the same; only the owner's number is missing.
    }
    lock._fd = fd;
    lock._state = State::Held;
    return lock;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : _state(other._state), _problem(std::move(other._problem)), _fd(other._fd) {
    other._fd = -1;
    other._state = State::Unavailable;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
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
