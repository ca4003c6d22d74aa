// SPDX-License-Identifier: MIT
#include "platform/device/PortPaths.hpp"

#include <SDL_filesystem.h>
#include <SDL_locale.h>
#include <SDL_rwops.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/DataDirectory.hpp"

namespace Platform::Device {
namespace {

namespace fs = std::filesystem;

// The bytes of a file through SDL_RWops: a path of the file system on a desktop, a path inside
// the app's packaged assets on Android.
std::optional<std::string> ReadThroughSdl(const std::string& path, size_t limit) {
    // SDL opens a folder of the file system as if it were a file.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return std::nullopt;
    }
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    const Sint64 size = SDL_RWsize(in);
    constexpr size_t MostReserved = 64u << 20;
    if (size > 0) {
        bytes.reserve(
            std::min({limit > 0 ? limit : MostReserved, static_cast<size_t>(size), MostReserved}));
    }
    char buffer[16384];
    while (limit == 0 || bytes.size() < limit) {
        const size_t want =
            limit == 0 ? sizeof buffer : std::min(sizeof buffer, limit - bytes.size());
        const size_t got = SDL_RWread(in, buffer, 1, want);
        if (got == 0) {
            break;  // the end, or an error
        }
        bytes.append(buffer, got);
    }
    SDL_RWclose(in);
    // A stream of known size must give all of it (a folder opens, then reads nothing).
    if (size >= 0) {
        const auto whole = static_cast<size_t>(size);
        if (bytes.size() != (limit > 0 ? std::min(limit, whole) : whole)) {
            return std::nullopt;
        }
    }
    return bytes;
}

// A file of the file system is there when it is a file (SDL would open a folder too); what is
// not in the file system is there when SDL opens it (an asset of the app's package).
bool ExistsThroughSdl(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status)) {
        return fs::is_regular_file(status);
    }
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    SDL_RWclose(in);
    return true;
}

void AddOnce(std::vector<std::string>& locales, std::string locale) {
    const std::string tag = Localization::LanguageTagFromLocale(locale);
    if (tag.empty()) {
        return;  // "C", "POSIX" or nothing: no language
    }
    for (const std::string& known : locales) {
        if (Localization::LanguageTagFromLocale(known) == tag) {
            return;
        }
    }
    locales.push_back(std::move(locale));
}

}  // namespace

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> locales;
    // gettext's order: LANGUAGE's list first, then the locale itself. SDL lists LANG first and
    // LANGUAGE after it, and reads neither LC_ALL nor LC_MESSAGES.
    for (std::string& locale : Localization::EnvironmentLocales()) {
        AddOnce(locales, std::move(locale));
    }
    if (SDL_Locale* preferred = SDL_GetPreferredLocales(); preferred != nullptr) {
        for (const SDL_Locale* entry = preferred; entry->language != nullptr; ++entry) {
            std::string locale = entry->language;
            if (entry->country != nullptr) {
                locale += std::string("_") + entry->country;
            }
            AddOnce(locales, std::move(locale));
        }
        SDL_free(preferred);
    }
    return locales;
}

std::string SdlDataFolder() {
    char* path = SDL_GetPrefPath("", "twinstack");
    if (path == nullptr) {
        return {};
    }
    std::string folder = path;
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

void ConnectSdlPaths() {
    Resources::SetFileSource({&ReadThroughSdl, &ExistsThroughSdl});
    Storage::SetPlatformDirectory(&SdlDataFolder);
    Localization::LocalizationManager::SetSystemLocalesSource(&PreferredLocales);
}

void DisconnectSdlPaths() {
    Resources::SetFileSource({});
    Storage::SetPlatformDirectory({});
    Localization::LocalizationManager::SetSystemLocalesSource({});
}

}  // namespace Platform::Device
