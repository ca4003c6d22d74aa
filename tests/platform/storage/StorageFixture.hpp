// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/storage/StorageTesting.hpp"

namespace StorageTests {

// Each test gets its own empty data directory, removed afterwards.
class StorageTest : public ::testing::Test {
protected:
    // The directory must be in place before the preferences are reset, so that the reset already
    // works against the new, empty directory.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ts-storage-XXXXXX");
        // mkdtemp writes the generated characters over the trailing XXXXXX in place, so it needs a
        // writable buffer with its own terminating null.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // On failure the assertion returns from SetUp at once, leaving _root empty and the data
        // directory unchanged.
        ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
        _root = buffer.data();
        Platform::Storage::SetDataDirectory(_root);
        // A reused directory name must not bring back another test's settings.
        Platform::Storage::Preferences::Reset();
    }

    void TearDown() override {
        // A hook set by one test must not fire during a rename in the next one.
        Platform::Storage::Testing::SetBeforeRenameHook(nullptr);
        Platform::Storage::SetDataDirectory("");
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(_root, ignored);
    }

    const std::string& Root() const { return _root; }
    std::string PathIn(const std::string& file) const { return _root + "/" + file; }

    static bool Exists(const std::string& path) {
        std::error_code ignored;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // existing. A missing path gives not_found, which exists turns into false.
        return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    }

    static std::string Read(const std::string& path) {
        // A file that can't be opened reads as an empty string, so tests that must tell missing
        // from empty need Exists as well.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static nlohmann::json ReadJson(const std::string& path) {
        // With exceptions off, malformed, empty or missing input gives a discarded value instead
        // of throwing; callers check is_discarded.
        return nlohmann::json::parse(Read(path), nullptr, false);
    }

    // Files in the data directory whose name starts with the prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(_root)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) {
                found.push_back(name);
            }
        }
        // The names come in directory order, which is unspecified, so a caller that compares
        // several must sort them first.
        return found;
    }

private:
    std::string _root;
};

}  // namespace StorageTests
