// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"

namespace LocalizationTests {

// Each test gets its own content root with an empty Localization folder, a fresh store, a
// fixed system locale and a language store it can inspect.
class LocalizationTest : public ::testing::Test {
protected:
    using Manager = Platform::Localization::LocalizationManager;

    // Builds a temporary content root and points the resources at it before the manager is
    // touched. Reset comes before the hooks are installed because it drops any hooks set earlier.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ts-localization-XXXXXX");
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // buffer; the finished directory name is then read back from it.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
        _root = buffer.data();
        std::filesystem::create_directories(_root + "/Localization");
        Platform::Resources::SetContentRoot(_root);
        Manager::Reset();
        // The hooks read the fixture's members when they are called, so a test can still change
        // systemLocale or stored after SetUp, as long as the manager has not chosen a language
        // yet.
        Manager::SetSystemLocaleSource([this] { return systemLocale; });
        Manager::SetLanguageStore([this] { return stored; },
                                  [this](const std::string& code) {
                                      stored = code;
                                      saves.push_back(code);
                                  });
    }

    // Reset goes first because the installed hooks capture this fixture, which is destroyed right
    // after TearDown.
    void TearDown() override {
        Manager::Reset();
        Platform::Resources::SetContentRoot("");
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    // Writes the JSON exactly as given, so tests can also store malformed files. An existing file
    // of that code is replaced.
    void WriteLanguage(const std::string& code, const std::string& json) const {
        std::ofstream out(_root + "/Localization/" + code + ".json",
                          std::ios::binary | std::ios::trunc);
        out << json;
    }

    // A well-formed file: terms is the inside of the "terms" object.
    void WriteLanguage(const std::string& code, const std::string& name,
                       const std::string& terms) const {
        // The pieces are joined without escaping, so quotes or backslashes in them must already be
        // valid JSON.
        WriteLanguage(code, "{\"code\": \"" + code + "\", \"name\": \"" + name +
                                "\", \"terms\": {" + terms + "}}");
    }

    // English, German and French with a term each language lacks.
    void WriteThreeLanguages() const {
        WriteLanguage("en", "English",
                      R"("APP_NAME": "Twinstack", "RESTART_LABEL": "Restart",
                         "ONLY_ENGLISH": "English only", "EMPTY_ELSEWHERE": "Filled")");
        WriteLanguage("de", "Deutsch",
                      R"("RESTART_LABEL": "Neustart", "ONLY_GERMAN": "Nur Deutsch",
                         "EMPTY_ELSEWHERE": "")");
        WriteLanguage("fr", "Français", R"("RESTART_LABEL": "Recommencer")");
    }

    std::string systemLocale = "en_US.UTF-8";
    // Empty means that no language has been remembered yet, as on a first start.
    std::optional<std::string> stored;
    // Records the saved codes in order, repeats included, so a test can detect a superfluous save.
    std::vector<std::string> saves;

private:
    std::string _root;
};

}  // namespace LocalizationTests
