// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A log-like file the program appends to (its log, the event log), kept under a size with one
// older copy. The file is only ever written as itself: a symbolic link in its place is not
// followed, and anything there that is not a plain file of its own (a link, a FIFO, a device, a
// folder, a second name of another file) is taken away and a new file made, so that nothing
// outside the folder is ever written through it. The same holds for the older copy's place.
// Not synchronised: one owner (under its own lock, if it is shared).
namespace Platform {

// Writes all the bytes to an open file, as many writes as it takes; false, with the system's
// reason, when one fails (a full disk says so here rather than passing for written).
bool WriteAll(int fd, std::string_view bytes, std::string& problem);

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens `path` for appending, making it when missing; `rotated` is where a full file is
    // moved as its one older copy, and `limit` the size a file may reach. False, with the
    // reason, when it cannot be opened.
    bool Open(const std::string& path, const std::string& rotated, uintmax_t limit,
              std::string& problem);
    void Close();
    bool IsOpen() const { return _fd >= 0; }
    const std::string& Path() const { return _path; }

    // Appends the bytes, moving a file that would outgrow its limit to the older copy's place
    // first (the older copy before it is dropped). False when the bytes could not be written.
    bool Append(std::string_view bytes, std::string& problem);

    // The name of the older copy of a file: "twinstack.log" -> "twinstack.1.log".
    static std::string RotatedName(const std::string& path);

private:
    bool Reopen(std::string& problem);

    int _fd = -1;
    std::string _path;
    std::string _rotated;
    uintmax_t _limit = 0;
    uintmax_t _size = 0;
};

}  // namespace Platform
