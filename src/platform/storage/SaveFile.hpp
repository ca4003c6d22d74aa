#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Codec.hpp"

// A named key-value save file: one JSON object in <data directory>/<name>.json, one value per
// key. Values are held in memory from the moment the file is opened; Save, DeleteKey and
// DeleteAll change only that copy, and Sync writes it out.
//
// Stored types: integers, float, double, bool, std::string, std::chrono::year_month_day and
// system-clock instants (as ISO-8601 text), enumerations (as their underlying integer),
// std::vector of any of these, and records through their nlohmann to_json/from_json (field by
// field under the field names).
//
// Sync is atomic: the new content goes to <name>.json.tmp, is flushed to disk and renamed over
// <name>.json; the copy it replaces is kept as <name>.json.bak. On open, a file that cannot be
// used (unreadable, not JSON, truncated, not an object) is set aside as
// <name>.json.corrupt-<UTC time>, one error is logged, and the last good copy is used. Nothing
// here throws for a bad file or a value of the wrong type.
//
// Main thread only. Two handles on the same name are two independent copies; the last Sync wins.
namespace Platform::Storage {

class SaveFile {
public:
    // Opens the file in the current data directory and reads it. The name is a plain file
    // name without extension; a name with a path separator is a programming error
    // (std::invalid_argument).
    explicit SaveFile(std::string name);

    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    SaveFile(SaveFile&&) noexcept = default;
    SaveFile& operator=(SaveFile&&) noexcept = default;
    ~SaveFile() = default;

    const std::string& Name() const { return _name; }
    // The data directory the file was opened in, and the file's path there.
    const std::string& Directory() const { return _directory; }
    const std::string& Path() const { return _path; }

    template <class T>
    void Save(std::string_view key, const T& value) {
        _document[std::string(key)] = Detail::Encode<T>(value);
        _dirty = true;
    }

    // The value under the key; none when the key is absent or holds another type (the
    // latter is logged as a warning).
    template <class T>
    std::optional<T> TryLoad(std::string_view key) const {
        const nlohmann::json* stored = Find(key);
        if (stored == nullptr) {
            return std::nullopt;
        }
        std::optional<T> value = Detail::Decode<T>(*stored);
        if (!value) {
            WarnWrongType(key, *stored, Detail::TypeName<T>());
        }
        return value;
    }

    template <class T>
    T Load(std::string_view key, T defaultValue) const {
        std::optional<T> value = TryLoad<T>(key);
        return value ? std::move(*value) : std::move(defaultValue);
    }

    // Text with a literal default: Load("Name", "none").
    std::string Load(std::string_view key, const char* defaultValue) const {
        return Load<std::string>(key, std::string(defaultValue));
    }

    bool KeyExists(std::string_view key) const { return Find(key) != nullptr; }
    // True when the key was there.
    bool DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;

    // Writes the in-memory copy if it changed since the last load or write. False when the
    // write failed (logged as an error); the in-memory copy is kept either way, so a later
    // Sync can try again.
    bool Sync();

    // Removes the file, its backup and any unfinished write, and empties the in-memory copy.
    // False when a file could not be removed (logged).
    bool DeleteFile();
    static bool DeleteFile(std::string_view name);

    // True when the file (or its backup) is on disk: there is something to load.
    bool FileExists() const;
    static bool FileExists(std::string_view name);

private:
    const nlohmann::json* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, const nlohmann::json& stored,
                       const std::string& expected) const;
    void ReadFromDisk();

    std::string _name;
    std::string _directory;
    std::string _path;
    nlohmann::json _document;
    bool _dirty = false;
};

}  // namespace Platform::Storage
