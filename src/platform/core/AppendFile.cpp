// SPDX-License-Identifier: MIT
#include "platform/core/AppendFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Platform {
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Takes away what lies at `path` when it is not a plain file of its own: a link (followed by
// nothing here), a FIFO, a socket, a device, a second name of another file, an empty folder.
// True when the place is free or holds such a plain file; false (with the reason) when
// something stays there (a folder with files in it is left alone).
bool ClearThePlace(const std::string& path, std::string& problem) {
    struct stat seen {};
    if (lstat(path.c_str(), &seen) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        problem = path + ": " + Reason(errno);
        return false;
    }
    if (S_ISREG(seen.st_mode) && seen.st_nlink == 1) {
        return true;
    }
    const int removed = S_ISDIR(seen.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    if (removed != 0 && errno != ENOENT) {
        problem = path + " is not a plain file and cannot be replaced: " + Reason(errno);
        return false;
    }
    return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, std::string& problem) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            problem = Reason(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

AppendFile::~AppendFile() {
    Close();
}

std::string AppendFile::RotatedName(const std::string& path) {
    const std::filesystem::path file(path);
    return (file.parent_path() / (file.stem().string() + ".1" + file.extension().string()))
        .string();
}

bool AppendFile::Open(const std::string& path, const std::string& rotated, uintmax_t limit,
                      std::string& problem) {
    Close();
    _path = path;
    _rotated = rotated;
    _limit = limit;
    return Reopen(problem);
}

bool AppendFile::Reopen(std::string& problem) {
    // Twice at most: a thing found in the file's place is taken away, then the file is made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ClearThePlace(_path, problem)) {
            return false;
        }
        // O_NOFOLLOW: a link put there since is refused rather than followed; O_NONBLOCK: a
        // FIFO put there since does not hold the program (it is refused or taken away below).
        const int fd =
            open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 0644);
        if (fd < 0) {
            if (errno == ELOOP || errno == ENXIO || errno == EISDIR) {
                continue;
            }
            problem = _path + ": " + Reason(errno);
            return false;
        }
        struct stat opened {};
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1) {
            _fd = fd;
            _size = static_cast<uintmax_t>(opened.st_size);
            return true;
        }
        close(fd);
    }
    problem = _path + " is not a plain file and cannot be replaced";
    return false;
}

void AppendFile::Close() {
    if (_fd >= 0) {
        close(_fd);
        _fd = -1;
    }
}

bool AppendFile::Append(std::string_view bytes, std::string& problem) {
    if (_fd < 0) {
        problem = _path + " is not open";
        return false;
    }
    if (_size > 0 && _size + bytes.size() > _limit) {
        // The older copy's place takes only the file itself.
        Close();
        if (!ClearThePlace(_rotated, problem) || rename(_path.c_str(), _rotated.c_str()) != 0) {
            // A file that cannot be moved aside starts again rather than growing.
            unlink(_path.c_str());
        }
        if (!Reopen(problem)) {
            return false;
        }
    }
    if (!WriteAll(_fd, bytes, problem)) {
        problem = _path + ": " + problem;
        return false;
    }
    _size += bytes.size();
    return true;
}

}  // namespace Platform
