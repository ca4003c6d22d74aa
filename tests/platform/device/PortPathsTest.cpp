// SPDX-License-Identifier: MIT
// The ways a phone build reaches the system, run here: content read through SDL_RWops, a
// content root listed from its index when it is no folder (an app's packaged assets), the data
// folder from the platform where no XDG desktop names one, and the languages the user prefers
// with LANGUAGE first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/PortPaths.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/DataDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Platform;

// Sets environment variables for the life of the scope and puts back what was there.
class Environment {
public:
    void Set(const char* name, const char* value) {
        if (!_saved.count(name)) {
            const char* old = std::getenv(name);
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : _saved) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

class PortPaths : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("twinstack-port-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root / "Infos");
        Device::ConnectSdlPaths();
    }
    void TearDown() override {
        Device::DisconnectSdlPaths();
        Resources::SetContentRoot("");
        Resources::SetExtraRoots({});
        Localization::LocalizationManager::Reset();
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    fs::path _root;
};

TEST_F(PortPaths, ContentIsReadThroughSdlWholeOrByItsHeader) {
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 + 3);
    }
    std::ofstream(_root / "Infos" / "big.bin", std::ios::binary) << bytes;
    Resources::SetContentRoot(_root.string());
    Resources::SetExtraRoots({});
    EXPECT_EQ(Resources::ReadBytes("Infos/big", ".bin"), bytes);
    EXPECT_EQ(Resources::ReadBytes("Infos/big", ".bin", 24), bytes.substr(0, 24));
    EXPECT_TRUE(Resources::Exists("Infos/big", ".bin"));
    // A folder opens through SDL as a file would, but is no file.
    EXPECT_FALSE(Resources::Exists("Infos", ""));
    EXPECT_FALSE(Resources::ReadBytes("Infos", ""));
    EXPECT_FALSE(Resources::Exists("Infos/none", ".bin"));
    EXPECT_FALSE(Resources::ReadBytes("Infos/none", ".bin"));
}

TEST_F(PortPaths, ARootThatIsNoFolderIsListedFromItsIndexAndReadThroughTheSource) {
    // Packaged assets: a root the file system does not have, whose files only the source reads.
    const std::string assets = "/nonexistent-assets";
    const std::map<std::string, std::string> files{
        {assets + "/content-index.txt",
         "Infos/Chapter_00.json\nInfos/Classic.json\n"
         "Infos/Notes/deeper.json\nLevels/x.json\n"},
        {assets + "/Infos/Chapter_00.json", "{\"Index\": 0}"},
        {assets + "/Infos/Classic.json", "{\"Index\": -1}"}};
    Resources::SetFileSource({[files](const std::string& path, size_t limit) {
                                  Files::ReadResult read;
                                  const auto found = files.find(path);
                                  if (found != files.end()) {
                                      read.state = Files::ReadResult::State::Ok;
                                      read.text = limit > 0 ? found->second.substr(0, limit)
                                                            : found->second;
                                  }
                                  return read;
                              },
                              [files](const std::string& path) {
                                  return files.count(path) > 0;
                              }});
    Resources::SetContentRoot(assets);
    Resources::SetExtraRoots({});
    EXPECT_EQ(Resources::ListFolder("Infos", ".json"),
              (std::vector<std::string>{"Chapter_00", "Classic"}));
    EXPECT_EQ(Resources::ReadBytes("Infos/Classic", ".json"), "{\"Index\": -1}");
    EXPECT_TRUE(Resources::Exists("Infos/Chapter_00", ".json"));
    EXPECT_FALSE(Resources::Exists("Infos/Chapter_01", ".json"));
}

TEST_F(PortPaths, WithoutAnXdgDesktopTheDataFolderIsThePlatformsForTheApp) {
    Environment environment;
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", "/home/player");
    Storage::SetPlatformDirectory([] { return std::string("/data/data/app/files"); });
    EXPECT_EQ(Storage::DefaultDataDirectory(), "/home/player/.local/share/twinstack");
    environment.Set("HOME", nullptr);
    EXPECT_EQ(Storage::DefaultDataDirectory(), "/data/data/app/files");
    // Here SDL_GetPrefPath itself follows XDG_DATA_HOME, else HOME, and has nothing without
    // them: the account's home folder is the last way.
    Storage::SetPlatformDirectory(&Device::SdlDataFolder);
    EXPECT_EQ(Device::SdlDataFolder(), "");
    EXPECT_NE(Storage::DefaultDataDirectory().find("/.local/share/twinstack"), std::string::npos);
    environment.Set("XDG_DATA_HOME", _root.c_str());
    EXPECT_EQ(Device::SdlDataFolder(), (_root / "twinstack").string());
}

TEST_F(PortPaths, TheLanguagesAreTheUsersInOrderWithLanguageFirst) {
    Environment environment;
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", "en_US.UTF-8");
    environment.Set("LANGUAGE", "xx_YY:fr_FR:de::fr_FR");
    const std::vector<std::string> locales = Device::PreferredLocales();
    ASSERT_GE(locales.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(locales.begin(), locales.begin() + 4),
              (std::vector<std::string>{"xx_YY", "fr_FR", "de", "en_US.UTF-8"}));
    // A language named twice (fr_FR; en_US from LANG and from SDL) is listed once.
    size_t english = 0;
    for (const std::string& locale : locales) {
        english += locale.rfind("en", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(english, 1u);

    // The first one the game has is chosen at the first start: French, not the unknown xx.
    Resources::SetContentRoot(TS_SOURCE_CONTENT_DIR);
    Localization::LocalizationManager::Initialize();
    EXPECT_EQ(Localization::LocalizationManager::CurrentLanguage(), "fr");
    EXPECT_EQ(Localization::LocalizationManager::SystemLocaleName(), "xx_YY");

    // C and POSIX name no language.
    environment.Set("LANGUAGE", nullptr);
    environment.Set("LANG", "C");
    for (const std::string& locale : Device::PreferredLocales()) {
        EXPECT_NE(locale, "C");
    }
}

}  // namespace
