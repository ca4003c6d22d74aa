#pragma once

#include <cstddef>
#include <string>

// Reading a whole file with a bound on its size, the one way the program reads files it did not
// just write itself. A file larger than its kind can be (a layout of gigabytes, /dev/zero named
// as a script) is refused with a problem in words instead of growing the process until it dies,
// and a data file that is not a regular file (a FIFO, a device, a directory put in its place) is
// refused without blocking on it.
namespace Platform::Files {

// Bounds for the kinds of files read. Each is far above what the game itself writes or ships.
inline constexpr size_t KiB = 1024;
inline constexpr size_t MiB = 1024 * KiB;
// Save files and the preference store (years of daily results fit in well under a megabyte).
inline constexpr size_t MaxSaveFileBytes = 16 * MiB;
// A level layout (the largest of the content is some 20 KiB).
inline constexpr size_t MaxLayoutBytes = 4 * MiB;
// A script of the script driver.
inline constexpr size_t MaxScriptBytes = 1 * MiB;
// Any file of the content (images, sounds, music, texts).
inline constexpr size_t MaxContentBytes = 64 * MiB;
// A small cache or description file (the renderer's answer, /etc/os-release).
inline constexpr size_t MaxSmallFileBytes = 64 * KiB;

enum class Source {
    // A file the program keeps itself: only a regular file is opened, and opening never waits
    // (a FIFO in its place would otherwise block until someone writes to it).
    DataFile,
    // A file the user named (a layout or a script on the command line): anything readable, a
    // pipe too, within the bound.
    Named,
};

struct ReadResult {
    enum class State { Ok, Missing, Refused } state = State::Missing;
    std::string text;
    // Without the file's name: "is not a regular file (a FIFO)", "is larger than 4 MiB",
    // "cannot be read (Permission denied)". Empty when Ok or Missing.
    std::string problem;
    // The errno of a failed open or read (ENOENT for a missing file), 0 otherwise.
    int error = 0;

    bool Ok() const { return state == State::Ok; }
};

ReadResult ReadFile(const std::string& path, size_t maxBytes, Source source = Source::DataFile);

// "4 MiB", "64 KiB", "100 bytes".
std::string SizeText(size_t bytes);

}  // namespace Platform::Files
