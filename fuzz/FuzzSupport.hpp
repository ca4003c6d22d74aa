// SPDX-License-Identifier: MIT
#pragma once

// What every fuzz target shares: the real content, a scratch data directory of its own, and a
// way to report a broken promise as a crash (libFuzzer keeps the input that caused it).

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/DataDirectory.hpp"

namespace Fuzz {

// A broken promise of the code under test: libFuzzer reports the input as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds) {
        Fail(what);
    }
}

// The scratch data directory of this process, made on first use and removed at exit.
inline const std::string& Scratch() {
    // Never destroyed: the exit handler that removes the directory still needs its name.
    static const std::string* const directory = [] {
        // In memory when the system offers it: every save is flushed to disk, and the progress
        // store saves often.
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto* pattern = new std::string((base / "twinstack-fuzz-XXXXXX").string());
        if (::mkdtemp(pattern->data()) == nullptr) {
            Fail("cannot make a scratch directory");
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return pattern;
    }();
    return *directory;
}

// The console gets errors only (run with -close_fd_mask=2 to silence those too), or every line
// when TWINSTACK_FUZZ_VERBOSE is set (to see what an input does).
inline void QuietLog() {
    Platform::Log::SetConsoleThreshold(std::getenv("TWINSTACK_FUZZ_VERBOSE") != nullptr
                                           ? Platform::Log::Severity::Log
                                           : Platform::Log::Severity::Error);
}

// Once per process: the content of the source tree, the scratch data directory, a quiet log.
inline void Setup() {
    Platform::Resources::SetContentRoot(TS_SOURCE_CONTENT_DIR);
    Platform::Storage::SetDataDirectory(Scratch());
    QuietLog();
}

// Empties the scratch directory.
inline void ClearScratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An input may carry a second file after a line "#bak": the file's last good copy.
struct Files {
    std::string_view main;
    std::optional<std::string_view> backup;
};

inline Files Split(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view marker = "\n#bak\n";
    const size_t at = bytes.find(marker);
    if (at == std::string_view::npos) {
        return {bytes, std::nullopt};
    }
    return {bytes.substr(0, at), bytes.substr(at + marker.size())};
}

// Puts the input in the scratch directory as <name>.json (and <name>.json.bak).
inline void PlaceInput(const std::string& name, const uint8_t* data, size_t size) {
    ClearScratch();
    const Files files = Split(data, size);
    const std::string path = Scratch() + "/" + name + ".json";
    WriteFile(path, files.main);
    if (files.backup) {
        WriteFile(path + ".bak", *files.backup);
    }
}

}  // namespace Fuzz
