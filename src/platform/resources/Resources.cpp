// SPDX-License-Identifier: MIT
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

// Turns resource paths into files and bytes, and maintains the cache of loaded assets. A lookup
// tries the content root, then the extra folders, and reads the first match through the installed
// FileSource or as a plain file; ListFolder walks the same roots. The settings and the cache each
// have their own mutex. Neither is recursive, so the helpers that take a Roots& count on the
// caller's lock, while functions that lock for themselves must be called without it.
struct Roots {
    std::mutex mutex;
    FileSource source;
    std::string explicitRoot;
    std::string executableDirectory;
    std::optional<std::vector<std::string>> extraRoots;  // none: the roots file's
};

Roots& SharedRoots() {
    static Roots roots;
    return roots;
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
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
    // An empty string means the folder is unknown; callers test for it before building paths on
    // it.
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
    // A file that cannot be opened leaves the stream failed, so the loop never runs and the list
    // stays empty.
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
    // An empty root removes the override and brings back the discovery in ContentRoot.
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
#if defined(__ANDROID__)
    // The content is the app's packaged assets: paths relative to them, read through SDL.
    return {};
#endif
    const std::string executable = ExecutableDirectory(roots);
    // From "/opt/game/bin" this gives "/opt/game/share/twinstack"; the ".." is folded as text,
    // without resolving links. With no executable folder the result would depend on the working
    // directory, hence the empty check before it is tried.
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
    // Passing an empty list is not the same as never calling this: the optional is then set, and
    // the roots file's further folders are no longer used.
    shared.extraRoots = std::move(roots);
}

std::vector<std::string> ExtraRoots() {
    Roots& shared = SharedRoots();
    std::lock_guard lock(shared.mutex);
    if (shared.extraRoots) {
        return *shared.extraRoots;
    }
    std::vector<std::string> built = RootsFile(shared);
    // The first line is the content root's place, so lines A, B, C yield B, C. It is dropped even
    // when ContentRoot settled on another folder.
    if (!built.empty()) {
        built.erase(built.begin());
    }
    return built;
}

namespace {

// The content root goes in unconditionally, so the list is never empty; FilePath relies on that
// when it calls front().
std::vector<std::string> AllRoots() {
    std::vector<std::string> roots{ContentRoot()};
    for (std::string& extra : ExtraRoots()) {
        roots.push_back(std::move(extra));
    }
    return roots;
}

// Returns a copy, so the callbacks run after the lock is released and may themselves use functions
// that take it.
FileSource Source() {
    Roots& roots = SharedRoots();
    std::lock_guard lock(roots.mutex);
    return roots.source;
}

bool IsFile(const FileSource& source, const std::string& path) {
    if (source.exists) {
        return source.exists(path);
    }
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The file through the source, or as a plain file: whole (within Files::MaxContentBytes), or its
// first `limit` bytes.
Files::ReadResult ReadFile(const FileSource& source, const std::string& path, size_t limit) {
    if (source.read) {
        return source.read(path, limit);
    }
    if (limit == 0) {
        return Files::ReadFile(path, Files::MaxContentBytes);
    }
    Files::ReadResult read;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return read;
    }
    // The buffer starts at the full limit and shrinks to what arrived: a 100-byte file read with
    // limit 4096 gives 100 bytes. Reaching the end early still counts as Ok.
    read.text.assign(limit, '\0');
    in.read(read.text.data(), static_cast<std::streamsize>(limit));
    read.text.resize(static_cast<size_t>(in.gcount()));
    read.state = Files::ReadResult::State::Ok;
    return read;
}

}  // namespace

void SetFileSource(FileSource source) {
    Roots& roots = SharedRoots();
    std::lock_guard lock(roots.mutex);
    roots.source = std::move(source);
}

std::string FilePath(std::string_view path, std::string_view extension) {
    // The extension is appended as plain text, so it must bring its own dot.
    const std::string relative = std::string(path) + std::string(extension);
    const std::vector<std::string> roots = AllRoots();
    const FileSource source = Source();
    // Order decides: a file in an earlier root hides one of the same name in a later root.
    for (const std::string& root : roots) {
        const std::string candidate = (fs::path(root) / relative).string();
        if (IsFile(source, candidate)) {
            return candidate;
        }
    }
    return (fs::path(roots.front()) / relative).string();
}

bool Exists(std::string_view path, std::string_view extension) {
    // FilePath returns a path even when no root has the file, so its result has to be tested again
    // here.
    return IsFile(Source(), FilePath(path, extension));
}

bool RootHasFile(std::string_view relative) {
    const std::string file = (fs::path(ContentRoot()) / std::string(relative)).string();
    const FileSource source = Source();
    // Reading one byte shows that the file can be opened, which the existence test alone does not.
    return IsFile(source, file) && ReadFile(source, file, 1).Ok();
}

std::optional<std::string> ReadBytes(std::string_view path, std::string_view extension,
                                     size_t limit) {
    Files::ReadResult read = ReadFile(Source(), FilePath(path, extension), limit);
    if (!read.Ok()) {
        if (read.state == Files::ReadResult::State::Refused) {
            Detail::LogProblem(path, extension, read.problem);
        }
        return std::nullopt;
    }
    // The text is a member of a local, not a local itself, so without std::move it would be copied
    // into the optional.
    return std::move(read.text);
}

namespace {

// The files a root's index names, read once per root: where the content is no folder of the
// file system (an app's packaged assets), the index is how its folders are listed.
std::vector<std::string> IndexOf(const std::string& root) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::string>> indexes;
    // Held during the read too, so a second caller waits and then finds the finished list.
    // Source() takes the Roots lock inside it, so never call this with that lock held.
    std::lock_guard lock(mutex);
    const auto known = indexes.find(root);
    if (known != indexes.end()) {
        return known->second;
    }
    std::vector<std::string> files;
    const std::string path = (fs::path(root) / IndexFileName).string();
    if (const Files::ReadResult read = ReadFile(Source(), path, 0); read.Ok()) {
        std::istringstream lines(read.text);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                files.push_back(line);
            }
        }
    }
    // An absent or unreadable index is remembered as an empty list as well. UnloadAll does not
    // touch these lists, so a changed index is not seen again in the same process.
    indexes[root] = files;
    return files;
}

}  // namespace

std::vector<std::string> ListFolder(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    const auto take = [&](const std::string& file) {
        // With ".json", "Default.json" becomes "Default", while a file named just ".json" is left
        // out because its name would be empty.
        if (file.size() > extension.size() && file.ends_with(extension)) {
            names.push_back(file.substr(0, file.size() - extension.size()));
        }
    };
    for (const std::string& root : AllRoots()) {
        const fs::path directory = fs::path(root) / std::string(folder);
        if (!IsDirectory(directory)) {
            // For folder "Daily", "Daily/a.json" is taken as "a.json"; "Daily/old/b.json" has a
            // further slash and is skipped, matching the non-recursive directory walk below.
            const std::string prefix = std::string(folder) + "/";
            for (const std::string& file : IndexOf(root)) {
                if (file.starts_with(prefix) &&
                    file.find('/', prefix.size()) == std::string::npos) {
                    take(file.substr(prefix.size()));
                }
            }
            continue;
        }
        std::error_code error;
        // Failure to open or advance ends this root's listing without throwing. A failed type
        // check only skips its entry, because increment then overwrites the error.
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error)) {
                continue;
            }
            take(it->path().filename().string());
        }
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void UnloadAll() {
    Detail::Cache& cache = Detail::SharedCache();
    std::lock_guard lock(cache.mutex);
    // Assets held by nothing else are destroyed here under the cache lock, so their destructors
    // must not call back into the cache.
    cache.entries.clear();
}

void ReleaseUnused() {
    Detail::Cache& cache = Detail::SharedCache();
    std::lock_guard lock(cache.mutex);
    // Ordinary strong entries stay. Weak ones go once expired, and those with partsInUse go when
    // neither the asset nor its parts are held elsewhere. A pointer from HoldCached raises
    // use_count to 2 and so protects its entry: drop those pointers before calling this.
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
        // Keys are "type:path", split at the first colon, so a path may contain more of them.
        const size_t colon = key.find(':');
        const std::string mangled = key.substr(0, colon);
        int status = 0;
        char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        std::string type = status == 0 && readable != nullptr ? readable : mangled;
        // __cxa_demangle returns malloc'd memory, already copied into type by now; free also
        // accepts the null of a failed call.
        std::free(readable);
        // Keeps what follows the last "::", so "Game::Face" is reported as "Face".
        if (const size_t last = type.rfind("::"); last != std::string::npos) {
            type.erase(0, last + 2);
        }
        assets.push_back({std::move(type), key.substr(colon + 1)});
    }
    return assets;
}

void LogProblem(std::string_view path, std::string_view extension, std::string_view problem) {
    // FilePath takes the Roots lock, so callers must not hold it when they report a problem.
    Log::Write(Log::Severity::Error, "Resource \"" + std::string(path) + "\" (" +
                                         FilePath(path, extension) + "): " + std::string(problem));
}

}  // namespace Detail
}  // namespace Platform::Resources
