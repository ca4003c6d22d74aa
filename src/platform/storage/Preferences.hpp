// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/SaveFile.hpp"

// The preference store: settings, one value per key, in the save file "Preferences" of the
// data directory. Every write is synced at once; the Set functions return false when that
// write failed (the value is still held in memory). A read of a missing key, or of a key that
// holds another type, returns the default without storing it.
//
// The store is opened on first use and opened again whenever the data directory has changed
// since, so tests that switch directories never see another test's settings. Main thread only.
namespace Platform::Storage {

class Preferences {
public:
    static constexpr std::string_view FileName = "Preferences";

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static bool SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool SetBool(std::string_view key, bool value);

    // Any type a save file stores (enumerations, dates...).
    template <class T>
    static T Get(std::string_view key, T defaultValue) {
        return File().Load<T>(key, std::move(defaultValue));
    }
    template <class T>
    static bool Set(std::string_view key, const T& value) {
        SaveFile& file = File();
        file.Save(key, value);
        return file.Sync();
    }

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Drops the open store and reads it again from the current data directory.
    static void Reset();

    // The keys the store keeps; others found in the file are left out when it is opened (and
    // so not written back). Takes effect at the next opening; empty: every key is kept.
    static void SetKeyFilter(SaveFile::KeyFilter keys);

    // The save file behind the store.
    static SaveFile& File();
};

}  // namespace Platform::Storage
