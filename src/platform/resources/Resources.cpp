#include "platform/resources/Resources.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/FileRead.hpp"

namespace fs = std::filesystem;

namespace Platform::Resources {
namespace {

struct Roots {
    std::mutex mutex;
    std::string explicitRoot;
    std::string executableDirectory;
    std::vector<std::string> extraRoots{
#ifdef TS_GENERATED_CONTENT_DIR
        TS_GENERATED_CONTENT_DIR
#endif
    };
};

Roots& SharedRoots() {
    static Roots roots;
    return roots;
}

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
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
    std::string executable = roots.executableDirectory;
    if (executable.empty()) {
        std::error_code error;
        fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (!error) {
            executable = self.parent_path().string();
        }
    }
    if (!executable.empty() && IsDirectory(fs::path(executable) / "content")) {
        return (fs::path(executable) / "content").string();
    }
#ifdef TS_SOURCE_CONTENT_DIR
    return TS_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

void SetExtraRoots(std::vector<std::string> roots) {
    Roots& shared = SharedRoots();
    std::lock_guard lock(shared.mutex);
    shared.extraRoots = std::move(roots);
}

std::vector<std::string> ExtraRoots() {
    Roots& shared = SharedRoots();
    std::lock_guard lock(shared.mutex);
    return shared.extraRoots;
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

std::optional<std::string> ReadBytes(std::string_view path, std::string_view extension) {
    Files::ReadResult read = Files::ReadFile(FilePath(path, extension), Files::MaxContentBytes);
    if (!read.Ok()) {
        if (read.state == Files::ReadResult::State::Refused) {
            Detail::LogProblem(path, extension, read.problem);
        }
        return std::nullopt;
    }
    return std::move(read.text);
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
