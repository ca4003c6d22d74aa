// SPDX-License-Identifier: MIT
#include "platform/resources/Resources.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace Platform::Resources {
namespace {

struct Roots {
    std::mutex mutex;
    std::string explicitRoot;
    std::string executableDirectory;
    std::optional<std::vector<std::string>> extraRoots;  // none: the roots file's
};

Roots& SharedRoots() {
    static Roots roots;
    return roots;
}

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The folder of the executable: the one set, else the one /proc/self/exe names.
std::string ExecutableDirectory(const Roots& roots) {
    if (!roots.executableDirectory.empty()) {
        return roots.executableDirectory;
    }
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

// The folders a build tree's roots file beside the executable names, in order; empty when
// there is none.
std::vector<std::string> RootsFile(const Roots& roots) {
    std::vector<std::string> folders;
    const std::string executable = ExecutableDirectory(roots);
    if (executable.empty()) {
        return folders;
    }
    std::ifstream in(fs::path(executable) / RootsFileName);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            folders.push_back(line);
        }
    }
    return folders;
}

}  // namespace

void SetContentRoot(const std::string& root) {
    Roots& roots = SharedRoots();
    std::lock_guard lock(roots.mutex);
    roots.explicitRoot = root;
}

void SetExecutableDirectory(const std::string& directory) {
    Roots& roots = SharedRoots();
    std::lock_guard lock(roots.mutex);
    roots.executableDirectory = directory;
}

std::string ContentRoot() {
    Roots& roots = SharedRoots();
    std::lock_guard lock(roots.mutex);
    if (!roots.explicitRoot.empty()) {
        return roots.explicitRoot;
    }
    const std::string executable = ExecutableDirectory(roots);
    const fs::path installed = (fs::path(executable) / InstalledContent).lexically_normal();
    if (!executable.empty() && IsDirectory(installed)) {
        return installed.string();
    }
    if (const std::vector<std::string> built = RootsFile(roots); !built.empty()) {
        return built.front();
    }
    // Nothing found: the installed place, so that a message can say where the content was
    // looked for.
    return executable.empty() ? std::string(InstalledContent) : installed.string();
}

void SetExtraRoots(std::vector<std::string> roots) {
    Roots& shared = SharedRoots();
    std::lock_guard lock(shared.mutex);
    shared.extraRoots = std::move(roots);
}

std::vector<std::string> ExtraRoots() {
    Roots& shared = SharedRoots();
    std::lock_guard lock(shared.mutex);
    if (shared.extraRoots) {
        return *shared.extraRoots;
    }
    std::vector<std::string> built = RootsFile(shared);
    if (!built.empty()) {
        built.erase(built.begin());
    }
    return built;
}

namespace {

std::vector<std::string> AllRoots() {
    std::vector<std::string> roots{ContentRoot()};
    for (std::string& extra : ExtraRoots()) {
        roots.push_back(std::move(extra));
    }
    return roots;
}

}  // namespace

std::string FilePath(std::string_view path, std::string_view extension) {
    const std::string relative = std::string(path) + std::string(extension);
    const std::vector<std::string> roots = AllRoots();
    for (const std::string& root : roots) {
        std::error_code error;
        const fs::path candidate = fs::path(root) / relative;
        if (fs::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return (fs::path(roots.front()) / relative).string();
}

bool Exists(std::string_view path, std::string_view extension) {
    std::error_code error;
    return fs::is_regular_file(FilePath(path, extension), error);
}

bool RootHasFile(std::string_view relative) {
    const fs::path file = fs::path(ContentRoot()) / std::string(relative);
    std::error_code error;
    return fs::is_regular_file(file, error) && std::ifstream(file, std::ios::binary).good();
}

std::optional<std::string> ReadBytes(std::string_view path, std::string_view extension) {
    std::ifstream in(FilePath(path, extension), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes.str();
}

std::vector<std::string> ListFolder(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    for (const std::string& root : AllRoots()) {
        const fs::path directory = fs::path(root) / std::string(folder);
        std::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error)) {
                continue;
            }
            const std::string file = it->path().filename().string();
            if (file.size() > extension.size() && file.ends_with(extension)) {
                names.push_back(file.substr(0, file.size() - extension.size()));
            }
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void UnloadAll() {
    Detail::Cache& cache = Detail::SharedCache();
    std::lock_guard lock(cache.mutex);
    cache.entries.clear();
}

void ReleaseUnused() {
    Detail::Cache& cache = Detail::SharedCache();
    std::lock_guard lock(cache.mutex);
    std::erase_if(cache.entries, [](const auto& entry) {
        return (entry.second.partsInUse != nullptr || !entry.second.strong) && !entry.second.Used();
    });
}

std::vector<std::shared_ptr<void>> HoldCached() {
    std::vector<std::shared_ptr<void>> held;
    Detail::Cache& cache = Detail::SharedCache();
    std::lock_guard lock(cache.mutex);
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        if (std::shared_ptr<void> asset = it->second.Get()) {
            held.push_back(std::move(asset));
            ++it;
        } else {
            it = cache.entries.erase(it);  // nothing holds it any more
        }
    }
    return held;
}

namespace Detail {

Cache& SharedCache() {
    static Cache cache;
    return cache;
}

std::vector<CachedAsset> CachedAssets() {
    std::vector<CachedAsset> assets;
    Cache& cache = SharedCache();
    std::lock_guard lock(cache.mutex);
    for (const auto& [key, entry] : cache.entries) {
        if (!entry.Get()) {
            continue;
        }
        const size_t colon = key.find(':');
        const std::string mangled = key.substr(0, colon);
        int status = 0;
        char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        std::string type = status == 0 && readable != nullptr ? readable : mangled;
        std::free(readable);
        if (const size_t last = type.rfind("::"); last != std::string::npos) {
            type.erase(0, last + 2);
        }
        assets.push_back({std::move(type), key.substr(colon + 1)});
    }
    return assets;
}

void LogProblem(std::string_view path, std::string_view extension, std::string_view problem) {
    Log::Write(Log::Severity::Error, "Resource \"" + std::string(path) + "\" (" +
                                         FilePath(path, extension) + "): " + std::string(problem));
}

}  // namespace Detail
}  // namespace Platform::Resources
