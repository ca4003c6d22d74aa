// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.hpp"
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
// <name>.json; the copy it replaces is kept as <name>.json.bak. Only regular files are read
// (without blocking: a FIFO in a file's place is refused, never waited on), each within
// Platform::Files::MaxSaveFileBytes.
//
// On open, a file that cannot be used at all (unreadable, not a regular file, too large, not
// JSON, truncated, nested deeper than Platform::Json::DefaultMaxDepth at the top, not an object)
// is set aside as <name>.json.corrupt-<UTC time>, one error is logged, and the last good copy is
// used. A file that reads as a whole but has lost values is damaged too, and costs only those
// values: a value nested too deep, a number beyond the range of a double (1e400: read as null,
// and a member that was only that number is lost), a key that appears twice, a key the last
// good copy holds and the file does not (a key is never deleted without leaving the backup as
// well, so its absence is damage, typically a changed byte in its name: a key one byte away that
// the file does not keep, or that is new to it, is read under the lost name again). Such values are
// taken from the last good copy where it has them, the damaged file is kept as a .corrupt- copy,
// one error is logged and the mended file is written in its place. The backup is only ever replaced
// by a file that was read whole and sound (or written by this handle): never by a damaged one.
// Nothing here throws for a bad file or a value of the wrong type.
//
// A file may say which keys it holds (a KeyFilter): keys it does not know are left out when the
// file is read, so they are not carried into the next write.
//
// Main thread only. Two handles on the same name are two independent copies; the last Sync wins.
namespace Platform::Storage {

class SaveFile {
public:
    // True for the keys a file keeps.
    using KeyFilter = std::function<bool(std::string_view key)>;

    // Opens the file in the current data directory and reads it. The name is a plain file
    // name without extension; a name with a path separator is a programming error
    // (std::invalid_argument). Without a filter every key is kept.
    explicit SaveFile(std::string name, KeyFilter keys = {});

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
        _deletedKeys.erase(std::string(key));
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

    // The value under the key in the last good copy (<name>.json.bak) as it was when this file
    // was opened, before any Sync replaced it: what an owner falls back on when the value in
    // the file is damaged in a way only it can tell. None when that copy lacks the key, holds
    // another type or cannot be read.
    template <class T>
    std::optional<T> TryLoadBackup(std::string_view key) const {
        const nlohmann::json* stored = FindInBackup(key);
        if (stored == nullptr) {
            return std::nullopt;
        }
        return Detail::Decode<T>(*stored);
    }

    // An owner found a value it cannot use: the file as it is on disk is kept as
    // <name>.json.corrupt-<UTC time> (once per opening), one error naming the file and the
    // problem is logged, and the next Sync leaves the last good copy in place instead of
    // replacing it with the damaged file.
    void ReportDamage(const std::string& problem);

    // An owner found the file unusable as a whole (a saved level whose values do not tell one
    // story): the last good copy, as it was when the file was opened, takes its place in memory
    // and on disk, and the damage is reported as by ReportDamage. False, with nothing changed,
    // when there is no last good copy that differs from the file.
    bool UseBackup(const std::string& problem);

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

    // Every Sync that failed (a full disk, a directory that cannot be written): raised with the
    // file's path and the error, after it is logged, so that the program can tell the player
    // that progress is not being kept. Main thread, as Sync.
    struct WriteFailure {
        std::string path;
        std::string error;
    };
    static Platform::Event<const WriteFailure&>& WriteFailed();
    // The failed writes since the process started or the count was reset, and the first of
    // them.
    static size_t FailedWrites();
    static const WriteFailure& FirstFailedWrite();
    static void ResetFailedWrites();

private:
    const nlohmann::json* Find(std::string_view key) const;
    // The last good copy as read at open (parsed on first use).
    const nlohmann::json& Backup() const;
    const nlohmann::json* FindInBackup(std::string_view key) const;
    void WarnWrongType(std::string_view key, const nlohmann::json& stored,
                       const std::string& expected) const;
    void ReadFromDisk();
    // Leaves out the keys the filter does not know; returns them with their values.
    nlohmann::json DropUnknownKeys(nlohmann::json& document, const std::string& where) const;
    // Mends a file that read as a whole but lost values: nested too deep, numbers beyond the
    // range of a double, keys that appear twice, keys the last good copy holds and the file does
    // not (found again under a name one byte away where the file has one, else taken from the
    // last good copy). `dropped`: the keys the filter left out. Returns the damage in words,
    // empty for a sound file.
    using DuplicateValues = std::vector<std::pair<std::string, nlohmann::json>>;
    std::string MendFromBackup(const std::vector<std::string>& tooDeepKeys,
                               const std::vector<std::string>& hugeKeys,
                               const DuplicateValues& duplicateValues,
                               const nlohmann::json& dropped);
    // Keeps the file on disk as a .corrupt- copy; its name, or why it could not be kept.
    std::string KeepDamagedCopy();

    std::string _name;
    std::string _directory;
    std::string _path;
    KeyFilter _keys;
    nlohmann::json _document;
    bool _dirty = false;
    // The last good copy as read at open, parsed on first use.
    std::string _backupText;
    mutable std::optional<nlohmann::json> _backup;
    // False after damage was reported: the next Sync must not make the damaged file the backup.
    bool _rotateBackup = true;
    // Where the damaged file was kept, once damage was reported.
    std::string _damagedCopy;
    // Keys deleted since the last write: they leave the backup with the next Sync.
    std::set<std::string> _deletedKeys;
};

}  // namespace Platform::Storage
