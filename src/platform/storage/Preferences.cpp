// SPDX-License-Identifier: MIT
#include "platform/storage/Preferences.hpp"

#include <memory>
#include <optional>

#include "platform/storage/DataDirectory.hpp"

namespace Platform::Storage {
namespace {

// Keeps one process-wide save file behind static accessors. Reads, writes and deletes reach it
// through File(), which opens it when needed, and changes end in Sync().
std::optional<SaveFile>& Store() {
    static std::optional<SaveFile> store;
    return store;
}

SaveFile::KeyFilter& Keys() {
    static SaveFile::KeyFilter keys;
    return keys;
}

}  // namespace

SaveFile& Preferences::File() {
    std::optional<SaveFile>& store = Store();
    // If the store was opened in directory A and DataDirectory() now gives B, it is replaced by
    // one read from B.
    if (!store || store->Directory() != DataDirectory()) {
        store.emplace(std::string(FileName), Keys());
    }
    return *store;
}

void Preferences::Reset() {
    // Reopens even when the directory is unchanged, which is how a filter set after opening comes
    // into force.
    Store().emplace(std::string(FileName), Keys());
}

void Preferences::SetKeyFilter(SaveFile::KeyFilter keys) {
    Keys() = std::move(keys);
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    return File().Load<int32_t>(key, defaultValue);
}

bool Preferences::SetInt(std::string_view key, int32_t value) {
    return Set(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return File().Load<float>(key, defaultValue);
}

bool Preferences::SetFloat(std::string_view key, float value) {
    return Set(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return File().Load<std::string>(key, std::string(defaultValue));
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return Set(key, value);
}

bool Preferences::GetBool(std::string_view key, bool defaultValue) {
    return File().Load<bool>(key, defaultValue);
}

bool Preferences::SetBool(std::string_view key, bool value) {
    return Set(key, value);
}

bool Preferences::HasKey(std::string_view key) {
    return File().KeyExists(key);
}

bool Preferences::DeleteKey(std::string_view key) {
    SaveFile& file = File();
    // The result is ignored: deleting an absent key changes nothing, and Sync() then returns true
    // unless an earlier failed write is still pending.
    file.DeleteKey(key);
    return file.Sync();
}

bool Preferences::DeleteAll() {
    SaveFile& file = File();
    // The file stays, holding an empty object; the removed keys are also taken out of the backup.
    file.DeleteAll();
    return file.Sync();
}

}  // namespace Platform::Storage
