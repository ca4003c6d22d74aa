// SPDX-License-Identifier: MIT
#include "platform/storage/SaveFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/core/FileRead.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/StorageTesting.hpp"

namespace Platform::Storage {
namespace {

using Json = nlohmann::json;

Testing::WriteHook g_beforeRename = nullptr;

struct Failures {
    size_t count = 0;
    SaveFile::WriteFailure first;
};

Failures& SharedFailures() {
    static Failures failures;
    return failures;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

void LogError(const std::string& message) {
    Log::Write(Log::Severity::Error, message);
}
void LogWarning(const std::string& message) {
    Log::Write(Log::Severity::Warning, message);
}

void CheckName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        throw std::invalid_argument("save file name must be a plain file name: \"" + name + "\"");
    }
}

std::string PathOf(const std::string& directory, const std::string& name) {
    return directory + "/" + name + ".json";
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Removes a file that may be absent. Returns the error text, empty on success.
std::string RemoveIfPresent(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return ErrnoText(errno);
    }
    return {};
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

// Writes text to path and flushes it to disk. Returns the error text, empty on success; on
// failure the file is removed again.
std::string WriteDurably(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot create " + path + ": " + ErrnoText(errno);
    }
    std::string error;
    if (!WriteAll(fd, text)) {
        error = "cannot write " + path + ": " + ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        error = "cannot flush " + path + " to disk: " + ErrnoText(errno);
    }
    if (::close(fd) != 0 && error.empty()) {
        error = "cannot write " + path + ": " + ErrnoText(errno);
    }
    if (!error.empty()) {
        ::unlink(path.c_str());
    }
    return error;
}

// Makes the renames in a directory durable. File systems that cannot sync a directory say so
// with EINVAL; there is nothing more to do on those.
std::string SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open " + directory + ": " + ErrnoText(errno);
    }
    std::string error;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = "cannot flush " + directory + " to disk: " + ErrnoText(errno);
    }
    ::close(fd);
    return error;
}

std::string EnsureDirectory(const std::string& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return "cannot create the data directory " + directory + ": " + error.message();
    }
    return {};
}

// A parsed document, or why the file cannot be used.
struct ReadResult {
    enum class State { Missing, Good, Bad } state = State::Missing;
    Json document;
    std::string text;
    std::string problem;
    // Keys whose values nested too deep and were left out of a document that is otherwise good.
    std::vector<std::string> tooDeep;
    // Keys whose values hold a number beyond the range of a double, read as null.
    std::vector<std::string> hugeNumbers;
    // The earlier values of keys that appear more than once.
    std::vector<std::pair<std::string, Json>> duplicates;
};

// Only a regular file is read, without blocking and within the size bound of a save file.
Files::ReadResult ReadDataFile(const std::string& path) {
    return Files::ReadFile(path, Files::MaxSaveFileBytes, Files::Source::DataFile);
}

ReadResult ReadDocument(const std::string& path) {
    ReadResult result;
    Files::ReadResult file = ReadDataFile(path);
    if (file.state == Files::ReadResult::State::Missing) {
        // No file, or no directory to hold one: a new file.
        return result;
    }
    result.state = ReadResult::State::Bad;
    if (!file.Ok()) {
        result.problem = file.problem;
        return result;
    }
    result.text = std::move(file.text);
    if (result.text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.problem = "is empty";
        return result;
    }
    Platform::Json::Parsed parsed = Platform::Json::Parse(
        result.text, {.tooDeep = Platform::Json::TooDeep::DropMember,
                      .hugeNumbers = Platform::Json::HugeNumbers::ReadAsNull});
    if (!parsed) {
        // An error at the very end means the text stopped early; anywhere else it is damaged.
        result.problem =
            (parsed.truncated ? "is truncated (" : "is not valid JSON (") + parsed.problem + ")";
        return result;
    }
    if (!parsed.value.is_object()) {
        result.problem =
            std::string("holds a JSON ") + parsed.value.type_name() + " instead of an object";
        return result;
    }
    result.document = std::move(parsed.value);
    result.tooDeep = std::move(parsed.droppedMembers);
    result.hugeNumbers = std::move(parsed.hugeNumberMembers);
    result.duplicates = std::move(parsed.duplicateMembers);
    // A member that was nothing but such a number has no value left.
    for (const std::string& key : result.hugeNumbers) {
        if (const auto found = result.document.find(key);
            found != result.document.end() && found->is_null()) {
            result.document.erase(found);
        }
    }
    result.state = ReadResult::State::Good;
    return result;
}

// True when the file holds a usable document, so that it may become the backup.
bool IsGoodDocument(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{' && Platform::Json::IsValid(text);
}

// A key as it may be quoted in a log line: escaped, and cut short when long.
std::string Quoted(const std::string& key) {
    std::string text = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 42) {
        text = text.substr(0, 40) + "...\"";
    }
    return text;
}

std::string QuotedList(const std::vector<std::string>& keys) {
    std::string text;
    for (size_t i = 0; i < keys.size() && i < 5; ++i) {
        text += (i == 0 ? "" : ", ") + Quoted(keys[i]);
    }
    if (keys.size() > 5) {
        text += " and " + std::to_string(keys.size() - 5) + " more";
    }
    return text;
}

// Two names of one length that differ in exactly one byte.
bool OneByteApart(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    size_t differences = 0;
    for (size_t i = 0; i < a.size() && differences < 2; ++i) {
        differences += a[i] != b[i] ? 1 : 0;
    }
    return differences == 1;
}

// A free name for a damaged copy of path: <path>.corrupt-<UTC time>[-n].
std::string AsideName(const std::string& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string target = path + ".corrupt-" + stamp;
    for (int n = 2; Exists(target); ++n) {
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    return target;
}

// Renames a bad file out of the way as <path>.corrupt-<UTC time>. Returns the new path, or
// empty with the error text in `error`.
std::string SetAside(const std::string& path, std::string& error) {
    const std::string target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = ErrnoText(errno);
        return {};
    }
    return target;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Replaces the backup with the current file (`rotate`), if that file is good. Keys deleted since
// the file was written leave the backup too, also when it is not rotated, so that they are not
// taken for keys the file lost. A failure costs only the safety copy, so it is a warning and the
// write goes on.
void UpdateBackup(const std::string& path, bool rotate, const std::set<std::string>& deleted) {
    const std::string backup = path + ".bak";
    if (!rotate && (deleted.empty() || !Exists(backup))) {
        return;
    }
    const std::string& source = rotate ? path : backup;
    Files::ReadResult file = ReadDataFile(source);
    if (!file.Ok() || !IsGoodDocument(file.text)) {
        return;
    }
    const std::string staging = backup + ".tmp";
    ::unlink(staging.c_str());
    std::string error;
    if (!deleted.empty()) {
        Json document = Platform::Json::Parse(file.text).value;
        for (const std::string& key : deleted) {
            document.erase(key);
        }
        error = WriteDurably(staging,
                             document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    } else if (::link(path.c_str(), staging.c_str()) != 0) {
        // A second link to the current file costs no copy; file systems without hard links
        // get a copy instead.
        error = WriteDurably(staging, file.text);
    }
    if (error.empty() && ::rename(staging.c_str(), backup.c_str()) != 0) {
        error = "cannot rename " + staging + ": " + ErrnoText(errno);
        ::unlink(staging.c_str());
    }
    if (!error.empty()) {
        // A backup that still holds deleted keys would bring them back.
        const bool dropped = !deleted.empty() && RemoveIfPresent(backup).empty();
        LogWarning("Storage: could not keep the previous copy of " + path + " as " +
                   FileName(backup) + ": " + error + (dropped ? " (the old copy is removed)" : ""));
    }
}

// The atomic replacement of a file: temporary file, flush, rename, flush the directory.
std::string ReplaceAtomically(const std::string& directory, const std::string& path,
                              std::string_view text, bool keepBackup,
                              const std::set<std::string>& deleted = {}) {
    if (std::string error = EnsureDirectory(directory); !error.empty()) {
        return error;
    }
    const std::string temporary = path + ".tmp";
    if (std::string error = WriteDurably(temporary, text); !error.empty()) {
        return error;
    }
    UpdateBackup(path, keepBackup, deleted);
    if (g_beforeRename != nullptr) {
        g_beforeRename();
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string error = "cannot rename " + temporary + ": " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    return SyncDirectory(directory);
}

bool RemoveFiles(const std::string& directory, const std::string& path) {
    // The backup goes first: an interruption then leaves the file itself, never a stale
    // backup that would bring a deleted file back.
    bool removed = true;
    for (const std::string& file : {path + ".bak", path + ".bak.tmp", path + ".tmp", path}) {
        if (std::string error = RemoveIfPresent(file); !error.empty()) {
            LogError("Storage: cannot delete " + file + ": " + error);
            removed = false;
        }
    }
    if (Exists(directory)) {
        if (std::string error = SyncDirectory(directory); !error.empty()) {
            LogWarning("Storage: " + error);
        }
    }
    return removed;
}

}  // namespace

namespace Testing {
void SetBeforeRenameHook(WriteHook hook) {
    g_beforeRename = hook;
}
}  // namespace Testing

SaveFile::SaveFile(std::string name, KeyFilter keys)
    : _name(std::move(name)),
      _directory(DataDirectory()),
      _keys(std::move(keys)),
      _document(Json::object()) {
    CheckName(_name);
    _path = PathOf(_directory, _name);
    ReadFromDisk();
}

void SaveFile::ReadFromDisk() {
    _document = Json::object();
    _dirty = false;
    _backupText.clear();
    _backup.reset();
    _rotateBackup = true;
    _damagedCopy.clear();
    _deletedKeys.clear();
    for (const std::string& leftover : {_path + ".tmp", _path + ".bak.tmp"}) {
        if (Exists(leftover)) {
            std::string error = RemoveIfPresent(leftover);
            LogWarning("Storage: discarded " + leftover + ", left by an interrupted write" +
                       (error.empty() ? "" : " (cannot remove it: " + error + ")"));
        }
    }

    const std::string backupPath = _path + ".bak";
    ReadResult main = ReadDocument(_path);
    if (main.state == ReadResult::State::Good) {
        _document = std::move(main.document);
        // The last good copy is read at once: a file that lost something it still holds is
        // damaged, however sound its text.
        ReadResult backup = ReadDocument(backupPath);
        if (backup.state == ReadResult::State::Good) {
            _backupText = std::move(backup.text);
            _backup = std::move(backup.document);
        } else {
            _backup = Json::object();
        }
        const Json dropped = DropUnknownKeys(_document, _path);
        if (!dropped.empty()) {
            _dirty = true;
        }
        const std::string problem =
            MendFromBackup(main.tooDeep, main.hugeNumbers, main.duplicates, dropped);
        if (!problem.empty()) {
            ReportDamage(problem);
            // Mended on disk at once, so the damage is not read again; the damaged file does
            // not become the backup.
            _dirty = true;
            Sync();
        }
        return;
    }
    if (main.state == ReadResult::State::Missing && !Exists(backupPath)) {
        return;  // a new file
    }

    // From here on, one error line tells the whole story.
    std::string message = "Storage: " + _path + " ";
    if (main.state == ReadResult::State::Missing) {
        message += "is missing";
    } else {
        message += main.problem;
        std::string error;
        const std::string aside = SetAside(_path, error);
        message += aside.empty() ? "; cannot set it aside (" + error + ")"
                                 : "; set aside as " + FileName(aside);
    }

    ReadResult backup = ReadDocument(backupPath);
    switch (backup.state) {
        case ReadResult::State::Good: {
            _document = backup.document;
            _backup = std::move(backup.document);
            _backupText = backup.text;
            message += "; using the last good copy " + FileName(backupPath);
            std::vector<std::string> without = backup.tooDeep;
            without.insert(without.end(), backup.hugeNumbers.begin(), backup.hugeNumbers.end());
            if (!without.empty()) {
                message += " without the damaged values of " + QuotedList(without);
            }
            // Put the good copy back in place, so the file is whole again on disk.
            const std::string error = ReplaceAtomically(_directory, _path, backup.text, false);
            if (!error.empty()) {
                message += " (cannot restore it: " + error + ")";
                _dirty = true;
            }
            if (!DropUnknownKeys(_document, backupPath).empty() || !without.empty()) {
                _dirty = true;
            }
            break;
        }
        case ReadResult::State::Missing:
            message += "; no previous copy, starting empty";
            break;
        case ReadResult::State::Bad: {
            message += "; the previous copy " + FileName(backupPath) + " " + backup.problem;
            std::string error;
            const std::string aside = SetAside(backupPath, error);
            message += aside.empty() ? " (cannot set it aside: " + error + ")"
                                     : " (set aside as " + FileName(aside) + ")";
            message += "; starting empty";
            break;
        }
    }
    LogError(message);
}

std::string SaveFile::MendFromBackup(const std::vector<std::string>& tooDeepKeys,
                                     const std::vector<std::string>& hugeKeys,
                                     const DuplicateValues& duplicateValues, const Json& dropped) {
    const bool heldKeys = !_document.empty() || !dropped.empty();
    const auto kept = [this](const std::string& key) {
        return !_keys || _keys(key);
    };
    const auto keptOf = [&kept](const std::vector<std::string>& keys) {
        std::vector<std::string> result;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(result), kept);
        return result;
    };
    // Values the file has lost outright (also under keys it does not keep: the text is damaged
    // there too, and stays on record): the last good copy's are taken where it has them.
    const std::vector<std::string> tooDeep = keptOf(tooDeepKeys);
    std::set<std::string> replace(tooDeep.begin(), tooDeep.end());
    std::vector<std::string> parts;
    if (!tooDeepKeys.empty()) {
        parts.push_back("the value of " + QuotedList(tooDeepKeys) + " nests deeper than " +
                        std::to_string(Platform::Json::DefaultMaxDepth) +
                        " levels and is left out");
    }
    if (!hugeKeys.empty()) {
        std::vector<std::string> nested;
        for (const std::string& key : keptOf(hugeKeys)) {
            if (_document.contains(key)) {
                nested.push_back(key);
            } else {
                replace.insert(key);
            }
        }
        std::string part =
            "the value of " + QuotedList(hugeKeys) + " holds a number beyond the range of a double";
        if (!nested.empty()) {
            part += " (read as null in " + QuotedList(nested) + ")";
        }
        parts.push_back(part);
    }
    // A key that appears twice holds two values, one of them most likely another record's under
    // a damaged name. The one equal to the last good copy's is the key's own, and the other is
    // kept for a lost key one byte away; without such a match the last good copy's is taken.
    std::vector<std::string> duplicates;
    Json spare = Json::object();
    for (const auto& [key, earlier] : duplicateValues) {
        if (!kept(key)) {
            continue;
        }
        if (std::find(duplicates.begin(), duplicates.end(), key) == duplicates.end()) {
            duplicates.push_back(key);
        }
        const Json* good = FindInBackup(key);
        Json& last = _document[key];
        if (good != nullptr && *good == last) {
            spare[key] = earlier;
        } else if (good != nullptr && *good == earlier) {
            spare[key] = std::move(last);
            last = earlier;
        } else {
            replace.insert(key);
        }
    }
    if (!duplicates.empty()) {
        parts.push_back(QuotedList(duplicates) + " appears more than once");
    }
    // Keys the last good copy holds and the file does not: nothing the game does deletes a key
    // without taking it out of the last good copy too, so the file lost them, most likely to a
    // changed byte in the name. A key one byte away that the game does not use, or that is new
    // to the file, is that value under the damaged name: it is read under its own name again
    // (it is newer than the last good copy's), so that one record neither goes back a write nor
    // shows up in another's place.
    std::vector<std::string> lost;
    for (const auto& [key, value] : Backup().items()) {
        if (kept(key) && !_document.contains(key) && !replace.contains(key)) {
            lost.push_back(key);
        }
    }
    if (!lost.empty()) {
        parts.push_back("it lacks " + QuotedList(lost) + ", which the last good copy holds");
        for (const std::string& name : lost) {
            std::string renamed;
            for (const auto& [key, value] : dropped.items()) {
                if (OneByteApart(key, name)) {
                    renamed = key;
                    _document[name] = value;
                    break;
                }
            }
            for (auto it = spare.begin(); renamed.empty() && it != spare.end(); ++it) {
                if (OneByteApart(it.key(), name)) {
                    renamed = it.key();
                    _document[name] = it.value();
                }
            }
            if (!renamed.empty()) {
                spare.erase(renamed);
            }
            if (renamed.empty()) {
                for (const auto& [key, value] : _document.items()) {
                    if (!Backup().contains(key) && OneByteApart(key, name)) {
                        renamed = key;
                        break;
                    }
                }
                if (!renamed.empty()) {
                    Json value = std::move(_document[renamed]);
                    _document.erase(renamed);
                    _document[name] = std::move(value);
                }
            }
            if (renamed.empty()) {
                replace.insert(name);
            } else {
                parts.push_back(Quoted(renamed) + " is " + Quoted(name) +
                                " with one byte changed, read as " + Quoted(name));
            }
        }
    }
    if (parts.empty()) {
        // A file of known keys that holds none of them is no file of this kind.
        if (_keys && _document.empty() && heldKeys) {
            return "holds no key the game uses";
        }
        return {};
    }
    std::vector<std::string> restored;
    std::vector<std::string> missing;
    for (const std::string& key : replace) {
        if (const Json* good = FindInBackup(key)) {
            _document[key] = *good;
            restored.push_back(key);
        } else if (!_document.contains(key)) {
            missing.push_back(key);
        }
    }
    std::string problem;
    for (const std::string& part : parts) {
        problem += (problem.empty() ? "" : "; ") + part;
    }
    if (!restored.empty()) {
        problem += "; " + QuotedList(restored) + " restored from the last good copy " +
                   FileName(_path + ".bak");
    }
    if (!missing.empty()) {
        problem += "; " + QuotedList(missing) + " not in the last good copy";
    }
    return problem;
}

nlohmann::json SaveFile::DropUnknownKeys(Json& document, const std::string& where) const {
    Json dropped = Json::object();
    if (!_keys) {
        return dropped;
    }
    std::vector<std::string> unknown;
    for (auto it = document.begin(); it != document.end();) {
        if (_keys(it.key())) {
            ++it;
        } else {
            unknown.push_back(it.key());
            dropped[it.key()] = std::move(it.value());
            it = document.erase(it);
        }
    }
    if (!unknown.empty()) {
        LogWarning("Storage: " + where + ": left out " + std::to_string(unknown.size()) +
                   (unknown.size() == 1 ? " key" : " keys") +
                   " the game does not use: " + QuotedList(unknown));
    }
    return dropped;
}

const nlohmann::json& SaveFile::Backup() const {
    if (!_backup) {
        Platform::Json::Parsed parsed = Platform::Json::Parse(
            _backupText, {.tooDeep = Platform::Json::TooDeep::DropMember,
                          .hugeNumbers = Platform::Json::HugeNumbers::ReadAsNull});
        _backup = parsed && parsed.value.is_object() ? std::move(parsed.value) : Json::object();
    }
    return *_backup;
}

const nlohmann::json* SaveFile::FindInBackup(std::string_view key) const {
    if (_keys && !_keys(key)) {
        return nullptr;
    }
    const Json& backup = Backup();
    const auto found = backup.find(std::string(key));
    return found == backup.end() ? nullptr : &*found;
}

std::string SaveFile::KeepDamagedCopy() {
    const std::string target = AsideName(_path);
    // A second link keeps the damaged file as it is even after the next Sync replaces it;
    // file systems without hard links get a copy.
    if (::link(_path.c_str(), target.c_str()) == 0) {
        return "kept as " + FileName(target);
    }
    const Files::ReadResult file = ReadDataFile(_path);
    if (!file.Ok()) {
        return "cannot keep a copy (it " + file.problem + ")";
    }
    if (std::string error = WriteDurably(target, file.text); !error.empty()) {
        return "cannot keep a copy (" + error + ")";
    }
    return "kept as " + FileName(target);
}

void SaveFile::ReportDamage(const std::string& problem) {
    std::string message = "Storage: " + _path + ": " + problem;
    // One copy of the file as it was opened tells the whole story.
    if (_damagedCopy.empty() && Exists(_path)) {
        _damagedCopy = KeepDamagedCopy();
    }
    if (!_damagedCopy.empty()) {
        message += "; the damaged file is " + _damagedCopy;
    }
    _rotateBackup = false;
    LogError(message);
}

bool SaveFile::UseBackup(const std::string& problem) {
    Json document = Backup();
    // The copy's own damage (values nested too deep or beyond a double) was left out when it
    // was read; keys the file does not keep are left out here, quietly.
    if (_keys) {
        for (auto it = document.begin(); it != document.end();) {
            it = _keys(it.key()) ? std::next(it) : document.erase(it);
        }
    }
    if (document.empty() || document == _document) {
        return false;
    }
    ReportDamage(problem + "; using the last good copy " + FileName(_path + ".bak"));
    _document = std::move(document);
    _dirty = true;
    Sync();
    return true;
}

const nlohmann::json* SaveFile::Find(std::string_view key) const {
    const auto found = _document.find(std::string(key));
    return found == _document.end() ? nullptr : &*found;
}

void SaveFile::WarnWrongType(std::string_view key, const nlohmann::json& stored,
                             const std::string& expected) const {
    LogWarning("Storage: " + _path + ": key \"" + std::string(key) + "\" holds a value of type " +
               stored.type_name() + ", which cannot be read as " + expected +
               "; using the default");
}

bool SaveFile::DeleteKey(std::string_view key) {
    if (_document.erase(std::string(key)) == 0) {
        return false;
    }
    _deletedKeys.insert(std::string(key));
    _dirty = true;
    return true;
}

void SaveFile::DeleteAll() {
    if (!_document.empty()) {
        for (const auto& [key, value] : _document.items()) {
            _deletedKeys.insert(key);
        }
        _document = Json::object();
        _dirty = true;
    }
}

std::vector<std::string> SaveFile::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_document.size());
    for (const auto& [key, value] : _document.items()) {
        keys.push_back(key);
    }
    return keys;
}

bool SaveFile::Sync() {
    if (!_dirty) {
        return true;
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than
    // failing the whole write.
    const std::string text = _document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (std::string error = ReplaceAtomically(_directory, _path, text, _rotateBackup, _deletedKeys);
        !error.empty()) {
        LogError("Storage: could not save " + _path + ": " + error);
        Failures& failures = SharedFailures();
        if (failures.count++ == 0) {
            failures.first = {_path, error};
        }
        WriteFailed().Raise({_path, error});
        return false;
    }
    _dirty = false;
    _rotateBackup = true;
    _deletedKeys.clear();
    return true;
}

bool SaveFile::DeleteFile() {
    _document = Json::object();
    _dirty = false;
    _deletedKeys.clear();
    _backupText.clear();
    _backup.reset();
    _rotateBackup = true;
    return RemoveFiles(_directory, _path);
}

bool SaveFile::DeleteFile(std::string_view name) {
    std::string fileName(name);
    CheckName(fileName);
    const std::string directory = DataDirectory();
    return RemoveFiles(directory, PathOf(directory, fileName));
}

Platform::Event<const SaveFile::WriteFailure&>& SaveFile::WriteFailed() {
    static Platform::Event<const WriteFailure&> event;
    return event;
}

size_t SaveFile::FailedWrites() {
    return SharedFailures().count;
}

const SaveFile::WriteFailure& SaveFile::FirstFailedWrite() {
    return SharedFailures().first;
}

void SaveFile::ResetFailedWrites() {
    SharedFailures() = {};
}

bool SaveFile::FileExists() const {
    return Exists(_path) || Exists(_path + ".bak");
}

bool SaveFile::FileExists(std::string_view name) {
    std::string fileName(name);
    CheckName(fileName);
    const std::string path = PathOf(DataDirectory(), fileName);
    return Exists(path) || Exists(path + ".bak");
}

}  // namespace Platform::Storage
