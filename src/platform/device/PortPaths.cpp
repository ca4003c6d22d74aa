// SPDX-License-Identifier: MIT
#include "platform/device/PortPaths.hpp"

#include <SDL_filesystem.h>
#include <SDL_locale.h>
#include <SDL_rwops.h>
#include <SDL_stdinc.h>
#include <SDL_thread.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/FileRead.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/tasks/WorkerPool.hpp"

namespace Platform::Device {
namespace {

namespace fs = std::filesystem;

// The bytes of a file through SDL_RWops: a path of the file system on a desktop, a path inside
// the app's packaged assets on Android. Whole files are bounded by Files::MaxContentBytes.
Files::ReadResult ReadThroughSdl(const std::string& path, size_t limit) {
    Files::ReadResult read;
    // SDL opens a folder (or waits on a FIFO) of the file system as if it were a file.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        read.state = Files::ReadResult::State::Refused;
        read.problem = "is not a regular file";
        return read;
    }
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        return read;  // missing
    }
    const size_t most = limit > 0 ? limit : Files::MaxContentBytes;
    const Sint64 size = SDL_RWsize(in);
    if (limit == 0 && size > static_cast<Sint64>(most)) {
        SDL_RWclose(in);
        read.state = Files::ReadResult::State::Refused;
        read.problem = "is larger than " + Files::SizeText(most);
        return read;
    }
    if (size > 0) {
        read.text.reserve(std::min(most, static_cast<size_t>(size)));
    }
    char buffer[16384];
    // One byte past the bound tells a stream that is too large from one that just fits.
    const size_t room = limit > 0 ? limit : most + 1;
    while (read.text.size() < room) {
        const size_t got =
            SDL_RWread(in, buffer, 1, std::min(sizeof buffer, room - read.text.size()));
        if (got == 0) {
            break;  // the end, or an error
        }
        read.text.append(buffer, got);
    }
    SDL_RWclose(in);
    if (limit == 0 && read.text.size() > most) {
        read.text.clear();
        read.state = Files::ReadResult::State::Refused;
        read.problem = "is larger than " + Files::SizeText(most);
        return read;
    }
    // A stream of known size must give all of it (or its first `limit` bytes).
    if (size >= 0 && read.text.size() != std::min(room, static_cast<size_t>(size))) {
        read.text.clear();
        read.state = Files::ReadResult::State::Refused;
        read.problem = "cannot be read whole";
        return read;
    }
    read.state = Files::ReadResult::State::Ok;
    return read;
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
    // Content is read through SDL on the workers too, and a file that is not there leaves SDL's
    // error text in the worker's own thread data: each worker lets it go as it ends. (The hook
    // stays set once the paths are disconnected: workers that read through SDL may still end.)
    Tasks::WorkerPool::SetThreadEndHook(&SDL_TLSCleanup);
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
