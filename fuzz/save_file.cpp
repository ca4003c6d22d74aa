// SPDX-License-Identifier: MIT
// Save files: opening any file (and any last good copy) never crashes or throws, typed reads
// answer or say none, and whatever the file holds after opening is written and read back
// unchanged.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "platform/storage/SaveFile.hpp"

namespace {

// A value as it is stored.
struct Raw {
    nlohmann::json value;
};
[[maybe_unused]] void from_json(const nlohmann::json& json, Raw& raw) {
    raw.value = json;
}
[[maybe_unused]] void to_json(nlohmann::json& json, const Raw& raw) {
    json = raw.value;
}

// The file keeps keys that do not start with an underscore.
bool Kept(std::string_view key) {
    return !key.starts_with('_');
}

template <class T>
void ReadAs(const Platform::Storage::SaveFile& file, const std::string& key) {
    (void)file.TryLoad<T>(key);
    (void)file.TryLoadBackup<T>(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::PlaceInput("Fuzz", data, size);
    Platform::Storage::SaveFile file("Fuzz", Kept);
    for (const std::string& key : file.Keys()) {
        Fuzz::Check(Kept(key), "a key the file does not keep was read: " + key);
        ReadAs<int32_t>(file, key);
        ReadAs<uint8_t>(file, key);
        ReadAs<int64_t>(file, key);
        ReadAs<float>(file, key);
        ReadAs<double>(file, key);
        ReadAs<bool>(file, key);
        ReadAs<std::string>(file, key);
        ReadAs<std::vector<int32_t>>(file, key);
        ReadAs<std::vector<std::string>>(file, key);
        ReadAs<std::chrono::year_month_day>(file, key);
        ReadAs<std::chrono::sys_seconds>(file, key);
    }
    if (size % 5 == 0) {
        file.ReportDamage("the fuzzer says so");
    }
    file.Save("Fuzzed", int32_t{1});
    Fuzz::Check(file.Sync(), "a sync failed");

    // What was written is what the next opening reads.
    const Platform::Storage::SaveFile again("Fuzz", Kept);
    Fuzz::Check(again.Keys() == file.Keys(), "the keys changed on the way to disk");
    for (const std::string& key : file.Keys()) {
        Fuzz::Check(again.TryLoad<Raw>(key)->value == file.TryLoad<Raw>(key)->value,
                    "the value of " + key + " changed on the way to disk");
    }
    return 0;
}
