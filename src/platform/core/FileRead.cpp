/*
 * Reads a file into memory: open it, check the opened descriptor with fstat, then read in chunks
 * until the end of the file or past the bound. The small helpers turn an errno or a broken rule
 * into a ReadResult, keeping a path where nothing exists apart from one that is refused. The size
 * is checked twice, first as fstat reports it and then as the bytes arrive.
 */
#include "platform/core/FileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace Platform::Files {
namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

ReadResult Failed(int error) {
    ReadResult result;
    result.error = error;
    // ENOTDIR means an earlier part of the path is not a directory, so no file can exist there
    // either.
    if (error == ENOENT || error == ENOTDIR) {
        return result;  // Missing
    }
    result.state = ReadResult::State::Refused;
    result.problem = "cannot be read (" + ErrnoText(error) + ")";
    return result;
}

ReadResult Refused(std::string problem) {
    ReadResult result;
    result.state = ReadResult::State::Refused;
    result.problem = std::move(problem);
    return result;
}

std::string TooLarge(size_t maxBytes) {
    return "is larger than " + SizeText(maxBytes) + ", more than a file of its kind can be";
}

}  // namespace

std::string SizeText(size_t bytes) {
    // Only exact multiples get a larger unit: 2097152 gives "2 MiB", but 1536 stays "1536 bytes".
    if (bytes >= MiB && bytes % MiB == 0) {
        return std::to_string(bytes / MiB) + " MiB";
    }
    if (bytes >= KiB && bytes % KiB == 0) {
        return std::to_string(bytes / KiB) + " KiB";
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

ReadResult ReadFile(const std::string& path, size_t maxBytes, Source source) {
    // A data file is opened without waiting: opening a FIFO for reading would otherwise block
    // until a writer comes. Reads of a regular file do not care about the flag.
    const int flags = O_RDONLY | O_CLOEXEC | (source == Source::DataFile ? O_NONBLOCK : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return Failed(errno);
    }
    // Closes the descriptor on every return below. Failed(errno) reads errno before this runs, so
    // close cannot change the error reported.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Failed(errno);
    }
    if (S_ISDIR(info.st_mode) || (source == Source::DataFile && !S_ISREG(info.st_mode))) {
        return Refused(std::string("is not a regular file (") + KindOf(info.st_mode) + ")");
    }
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return Refused(TooLarge(maxBytes));
    }

    ReadResult result;
    if (S_ISREG(info.st_mode)) {
        result.text.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[16384];
    for (;;) {
        // One byte past the bound tells a file that is too large from one that just fits.
        const size_t room = maxBytes + 1 - result.text.size();
        // With maxBytes 100 and 90 bytes held, room is 11: 10 more bytes still fit, an 11th is
        // refused. Room is at least 1 here, so a count of 0 means the end of the file.
        const ssize_t count = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            // A signal came before any data was read, so nothing is lost by trying again.
            if (errno == EINTR) {
                continue;
            }
            return Failed(errno);
        }
        result.text.append(buffer, static_cast<size_t>(count));
        if (result.text.size() > maxBytes) {
            return Refused(TooLarge(maxBytes));
        }
    }
    result.state = ReadResult::State::Ok;
    return result;
}

}  // namespace Platform::Files
