// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelLayout.hpp"
#include "board/VisualLevelLayout.hpp"
#include "platform/storage/SaveFile.hpp"

// The stored form of a level in progress: the level with the faces it started with, the live
// board, the stash (the undo stack), the game counters and clock, and the player's chapter and
// level. One value per key, records field by field under their field names.
//
// Reading checks everything a rebuild relies on before anything is handed out: a file whose
// keys are missing, mistyped or inconsistent (a stash tile that is not on the board's lists, a
// tile outside its grid, an unknown face) yields none and one sentence saying why, never a
// half-read level.
namespace Core::LevelSave {

// The keys, in the order they are written.
inline constexpr const char* LevelDataName = "Level";
inline constexpr const char* VisualLevelLayoutDataName = "VisualLevelLayout";
inline constexpr const char* UndoStackDataName = "UndoStack";
inline constexpr const char* LoadLevelDataName = "LoadLevel";
inline constexpr const char* MovesCounterDataName = "MovesCounter";
inline constexpr const char* UndoCounterDataName = "UndoCounter";
inline constexpr const char* ReshuffleCounterDataName = "ReshuffleCounter";
inline constexpr const char* HintCounterDataName = "HintCounter";
inline constexpr const char* TimerDataName = "TimerCounter";
inline constexpr const char* ChapterIndexName = "ChapterIndex";
inline constexpr const char* LevelIndexName = "LevelIndex";

inline const std::vector<std::string>& KeyOrder() {
    static const std::vector<std::string> keys{LevelDataName,
                                               VisualLevelLayoutDataName,
                                               UndoStackDataName,
                                               LoadLevelDataName,
                                               MovesCounterDataName,
                                               UndoCounterDataName,
                                               ReshuffleCounterDataName,
                                               HintCounterDataName,
                                               TimerDataName,
                                               ChapterIndexName,
                                               LevelIndexName};
    return keys;
}

// True for the keys above; a save file keeps no others.
inline bool IsKey(std::string_view key) {
    const std::vector<std::string>& keys = KeyOrder();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Everything one save holds.
struct LevelSaveData {
    std::shared_ptr<Data::Level::LevelLayout> Level;
    ::Visualization::Level::VisualLevelLayout Board;
    // Bottom first: for every move the first-picked tile, then the second.
    std::vector<Core::Level::UndoCardDescription> UndoStack;
    int32_t MovesCounter = 0;
    int32_t UndoCounter = 0;
    int32_t ReshuffleCounter = 0;
    int32_t HintCounter = 0;
    float Timer = 0.0f;
    // Absent in a file that lacks them; the player's current values are used then.
    std::optional<int32_t> ChapterIndex;
    std::optional<int32_t> LevelIndex;
};

// A record already in its JSON form, stored as it is.
struct StoredRecord {
    nlohmann::json Value;
};
inline void to_json(nlohmann::json& json, const StoredRecord& record) {
    json = record.Value;
}
inline void from_json(const nlohmann::json& json, StoredRecord& record) {
    record.Value = json;
}

// Field-by-field forms of the records.
nlohmann::json BoardToJson(const ::Visualization::Level::VisualLevelLayout& board);
nlohmann::json UndoStackToJson(const std::vector<Core::Level::UndoCardDescription>& stack);
nlohmann::json LevelToJson(const Data::Level::LevelLayout& level);

// Writes every key in order through `sink.Save(key, value)`: a save file, or anything with the
// same Save (tests record the order).
template <class Sink>
void Write(Sink& sink, const LevelSaveData& data) {
    sink.Save(LevelDataName, StoredRecord{LevelToJson(*data.Level)});
    sink.Save(VisualLevelLayoutDataName, StoredRecord{BoardToJson(data.Board)});
    sink.Save(UndoStackDataName, StoredRecord{UndoStackToJson(data.UndoStack)});
    sink.Save(LoadLevelDataName, true);
    sink.Save(MovesCounterDataName, data.MovesCounter);
    sink.Save(UndoCounterDataName, data.UndoCounter);
    sink.Save(ReshuffleCounterDataName, data.ReshuffleCounter);
    sink.Save(HintCounterDataName, data.HintCounter);
    sink.Save(TimerDataName, data.Timer);
    sink.Save(ChapterIndexName, data.ChapterIndex.value_or(0));
    sink.Save(LevelIndexName, data.LevelIndex.value_or(0));
}

// Where a saved level is in the content, read from its keys alone (without checking the
// board): a daily challenge or not, and the chapter and level it was played from (absent in a
// file that lacks them). None when the file holds no level record.
struct SavedPlace {
    bool Daily = false;
    std::optional<int32_t> ChapterIndex;
    std::optional<int32_t> LevelIndex;
};
std::optional<SavedPlace> ReadPlace(const Platform::Storage::SaveFile& file);

// Reads and checks a save against a face catalogue of `faceCount` faces. None, with the reason
// in `problem`, when it cannot be resumed.
std::optional<LevelSaveData> Read(const Platform::Storage::SaveFile& file, int32_t faceCount,
                                  std::string& problem);

}  // namespace Core::LevelSave
