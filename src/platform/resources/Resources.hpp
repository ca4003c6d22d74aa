// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/FileRead.hpp"
#include "platform/core/Log.hpp"

// Content loading by resource path ("Infos", "Bones/Default", "Daily/2026_12_23"). Paths are
// relative to the content root and name assets without their file extension; each asset type
// says which extension it is stored with and how its bytes become a value.
//
// Per-type loading is a specialisation of Loader<T>:
//
//   template <> struct Platform::Resources::Loader<Face> {
//       static constexpr std::string_view Extension = ".json";
//       static std::shared_ptr<Face> Load(std::string_view bytes, std::string& error);
//   };
//
// A loader that wants to know where its bytes came from (to name what it makes, or to read the
// file again later) declares Load(std::string_view path, std::string_view bytes, std::string&
// error) instead.
//
// A missing or malformed asset yields nullptr plus one log line naming the path and the problem.
namespace Platform::Resources {

template <class T>
struct Loader;

// The content root: the one set here (the --content option), else the content installed with
// the program (InstalledContent, relative to the executable's folder), else the first folder a
// build tree names beside the executable in RootsFileName. No path of the machine that built
// the program is compiled into it.
void SetContentRoot(const std::string& root);
std::string ContentRoot();
// Tells the root discovery where the executable lives (argv[0] or /proc/self/exe).
void SetExecutableDirectory(const std::string& directory);

// Where an installed program finds its content, from the folder it lies in: bin/ or games/
// beside share/.
inline constexpr const char* InstalledContent = "../share/twinstack";
// A build tree writes this file beside each of its programs: one folder a line, the content
// root first, then the folders of content made at build time (the daily challenges, the
// previews). Installed programs have none.
inline constexpr const char* RootsFileName = "content-roots.txt";

// Further folders searched after the content root, in order (content made at build time, such
// as the daily challenges). By default the further folders of the build tree's roots file.
void SetExtraRoots(std::vector<std::string> roots);
std::vector<std::string> ExtraRoots();

// Full file-system path of a resource file (path plus extension): under the first root that
// has it, else under the content root.
std::string FilePath(std::string_view path, std::string_view extension);

// How content files are read: where none is set, as plain files. The SDL layer sets one over
// SDL_RWops (Platform::Device::ConnectSdlPaths), through which a phone build reads the assets
// packaged with the app; each member may be left empty for the plain-file way.
struct FileSource {
    // The bytes of the file at this path: at most `limit` of them, or with 0 all of them
    // within Files::MaxContentBytes (more is refused); a folder, FIFO or device is refused.
    std::function<Files::ReadResult(const std::string& path, size_t limit)> read;
    // Whether a file (not a folder) is there.
    std::function<bool(const std::string& path)> exists;
};
void SetFileSource(FileSource source);

// Whether a resource file (path plus extension) is there, under any root.
bool Exists(std::string_view path, std::string_view extension);

// Whether the content root itself (not the further folders) holds this readable file (a path
// relative to it, extension included): how a start-up tells a content folder from any other.
bool RootHasFile(std::string_view relative);

// Bytes of a resource file, or none when it cannot be read (no log line: callers decide; but a
// file that is there and refused, not a regular file or larger than Files::MaxContentBytes, is
// logged with the reason); with a limit, at most its first `limit` bytes (a header).
std::optional<std::string> ReadBytes(std::string_view path, std::string_view extension,
                                     size_t limit = 0);

// An installed content root lists every file in it, one path relative to it a line: a root
// that is no folder of the file system (an app's packaged assets, read through the FileSource)
// is listed from it.
inline constexpr const char* IndexFileName = "content-index.txt";

// Names (without extension) of the files directly in a content folder that end with the
// extension, across all roots, sorted by name and listed once. Empty when no root has it. A
// root whose folder is not in the file system is listed from its index.
std::vector<std::string> ListFolder(std::string_view folder, std::string_view extension);

// Forgets every cached asset (the next Load reads the file again).
void UnloadAll();

// Keeps every asset cached now alive for as long as the returned value lives, also the ones
// held only while used. A scene change holds them across the change: what the next scene loads
// again is still there, and what it no longer shows goes once the value is dropped (and
// ReleaseUnused has run).
std::vector<std::shared_ptr<void>> HoldCached();
// Drops the cached assets that count as used only through their parts (an atlas whose sprites
// nothing shows any more) when nothing uses them now.
void ReleaseUnused();

namespace Detail {
// Type-erased cache keyed by (type, path). An asset whose loader says HeldWhileUsed is cached
// only while something else holds it (images: the cache must not keep pixels nothing shows);
// when the loader also says InUse(asset), the cache holds the asset itself and lets it go once
// neither it nor the parts InUse looks at are held elsewhere (the sprites of an atlas are held
// by what shows them, the atlas by nobody). The others stay until released. Main-thread use;
// guarded anyway so that a tool may load from a worker.
struct Entry {
    std::shared_ptr<void> strong;
    std::weak_ptr<void> weak;
    bool (*partsInUse)(const void* asset) = nullptr;
    std::shared_ptr<void> Get() const { return strong ? strong : weak.lock(); }
    // Whether anything but the cache uses the asset.
    bool Used() const {
        if (!strong) {
            return !weak.expired();
        }
        return partsInUse == nullptr || strong.use_count() > 1 || partsInUse(strong.get());
    }
};
struct Cache {
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};
Cache& SharedCache();
// The cached assets that are alive: the readable name of each one's type and its path.
struct CachedAsset {
    std::string type;
    std::string path;
};
std::vector<CachedAsset> CachedAssets();
void LogProblem(std::string_view path, std::string_view extension, std::string_view problem);
}  // namespace Detail

// Whether the cache holds assets of type T only while they are used elsewhere.
template <class T>
constexpr bool HeldWhileUsed() {
    if constexpr (requires { Loader<T>::HeldWhileUsed; }) {
        return Loader<T>::HeldWhileUsed;
    } else {
        return false;
    }
}

// Loads (once; later calls share the same object) the asset at path. An asset held only while
// used is loaded again after everything that held it let go.
template <class T>
std::shared_ptr<T> Load(std::string_view path) {
    const std::string key = std::string(typeid(T).name()) + ":" + std::string(path);
    Detail::Cache& cache = Detail::SharedCache();
    {
        std::lock_guard lock(cache.mutex);
        auto found = cache.entries.find(key);
        if (found != cache.entries.end()) {
            if (std::shared_ptr<void> asset = found->second.Get()) {
                return std::static_pointer_cast<T>(asset);
            }
            cache.entries.erase(found);
        }
    }
    auto bytes = ReadBytes(path, Loader<T>::Extension);
    if (!bytes) {
        Detail::LogProblem(path, Loader<T>::Extension, "missing");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<T> asset;
    if constexpr (requires { Loader<T>::Load(path, std::string_view(*bytes), error); }) {
        asset = Loader<T>::Load(path, std::string_view(*bytes), error);
    } else {
        asset = Loader<T>::Load(*bytes, error);
    }
    if (!asset) {
        Detail::LogProblem(path, Loader<T>::Extension, error.empty() ? "malformed" : error);
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    Detail::Entry& entry = cache.entries[key];
    if (std::shared_ptr<void> earlier = entry.Get()) {
        // Another thread loaded the same asset meanwhile: both share the one cached first (this
        // one goes once the lock is released).
        return std::static_pointer_cast<T>(earlier);
    }
    if constexpr (HeldWhileUsed<T>() && requires(const T& held) { Loader<T>::InUse(held); }) {
        entry.strong = asset;
        entry.partsInUse = [](const void* held) {
            return Loader<T>::InUse(*static_cast<const T*>(held));
        };
    } else if constexpr (HeldWhileUsed<T>()) {
        entry.strong.reset();
        entry.weak = asset;
    } else {
        entry.strong = asset;
    }
    return asset;
}

// Loads every asset of type T stored directly in the folder, in file-name order. Malformed
// files are logged and left out.
template <class T>
std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> result;
    for (const std::string& name : ListFolder(folder, Loader<T>::Extension)) {
        if (auto asset = Load<T>(std::string(folder) + "/" + name)) {
            result.push_back(std::move(asset));
        }
    }
    return result;
}

// Drops the cached asset of type T at path (those who hold it keep it).
template <class T>
void Release(std::string_view path) {
    const std::string key = std::string(typeid(T).name()) + ":" + std::string(path);
    Detail::Cache& cache = Detail::SharedCache();
    std::lock_guard lock(cache.mutex);
    cache.entries.erase(key);
}

}  // namespace Platform::Resources
