// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/SingletonComponent.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Event.hpp"
#include "platform/storage/SaveFile.hpp"
#include "progress/ChapterData.hpp"
#include "progress/LevelData.hpp"
#include "progress/StatisticsData.hpp"

namespace Tessaro {

// Everything the player has achieved, in the save file "PlayerData": per chapter the unlocked
// levels, their stars and best times ("{SaveIndex}_Chapter"); per month the daily results
// ("yyyy-MM"); the selected chapter, level and daily date; the number of wins; the statistics
// ("Statistics": games started and won, times, hints, undos, the daily streak). Every write is
// flushed to disk at once, so progress survives the app being killed at any moment.
//
// Chapter indexes are the catalogue's Index values (-1 is the classic collection), level
// indexes are 0-based. A chapter the catalogue does not know, or a level index outside the
// chapter's record, is a programming error (std::out_of_range).
//
// A damaged file never costs the player what is still legible: the save file falls back to its
// last good copy when the file cannot be read at all, and a record that is partly damaged is
// read as far as it goes (ReadChapterData), repaired, logged and stored again. A record shorter
// than its chapter (levels added to the content since) is extended with locked levels; the
// first new one opens when the level before it has stars.
//
// Created from the persistent template "Singletons/Player" (registered on first use), so it
// lives for the whole process. Main thread only.
class Player : public SingletonComponent<Player> {
public:
    static constexpr const char* TemplateName = "Player";
    static constexpr const char* TypeName = "Player";
    using LocalTime = Platform::Clock::LocalTime;

    // Hides the base's: registers the template when start-up has not done so yet.
    static Player& Instance();

    // The keys of the progress file; others found in it are left out when it is opened.
    static bool IsProgressKey(std::string_view key);

    void Touch() override {}

    // Opens the save file, initialises the content catalogue, adds up TotalStars from every
    // chapter record (creating the missing ones), unlocks every chapter and starts the
    // statistics when the file has none.
    void Init();

    // Raised with the chapter index after a chapter has been unlocked.
    Platform::Event<int32_t> OnChapterUnlocked;

    // The selection; each write is stored and flushed.
    int32_t ChapterIndex() const;  // default 0; -1 is the classic collection
    void SetChapterIndex(int32_t value);
    int32_t LevelIndex() const;  // default 0
    void SetLevelIndex(int32_t value);
    // The daily challenge date last chosen; the current local date and time when none was.
    LocalTime SelectedDaily() const;
    std::chrono::year_month_day SelectedDailyDate() const;
    void SetSelectedDaily(LocalTime value);
    bool ClassicSelected() const;

    // Levels and daily challenges won. Reaching WinsToEventCount logs "Win10", once per
    // installation.
    int32_t WinCount() const;  // default 0
    void SetWinCount(int32_t value);

    // The stars of all chapter records (daily stars are not counted); in memory only.
    int32_t TotalStars() const { return _totalStars; }
    void SetTotalStars(int32_t value) { _totalStars = value; }

    // The record of a chapter, created (only the first level unlocked), stored and flushed when
    // absent.
    ChapterData GetChapter(int32_t chapterIndex);
    LevelData GetLevel(int32_t chapterIndex, int32_t levelIndex);
    // Records a won level: stars never decrease (TotalStars and the analytics stars property
    // follow an increase), a faster time replaces the best time. Stars outside
    // 0..MaxStarsPerLevel are a programming error (std::out_of_range).
    void UpdateProgress(int32_t chapterIndex, int32_t levelIndex, float time, int32_t stars);

    // The record of the month of `date` (one entry per day, every day unlocked), created,
    // stored and flushed when absent.
    ChapterData GetDaily(std::chrono::year_month_day date);
    // Records a won daily challenge: the faster time, the stars given; the first time every day
    // of the month has its star, the month is completed and "Daily_Completed" logged. Stars
    // outside 0..MaxStarsPerLevel are a programming error (std::out_of_range).
    void UpdateDailyProgress(std::chrono::year_month_day date, float time, int32_t stars);

    // The statistics, started (counting from today) when the file has none.
    StatisticsData Statistics();
    // The kind of game being played: a daily challenge, the classic collection or a chapter.
    PlayedMode CurrentMode() const;
    // A game dealt: a level started (not resumed), restarted or dealt anew.
    void RecordGameStarted(PlayedMode mode);
    // A game won today in `time` seconds.
    void RecordGameWon(PlayedMode mode, float time);
    // Seconds played (a negative or not-a-number amount adds nothing).
    void RecordPlayTime(PlayedMode mode, float seconds);
    void RecordHint();
    void RecordUndo();

    // Opens a level and logs "Level_Unlocked" with that level ("{chapter}_{level}").
    void UnlockLevel(int32_t chapterIndex, int32_t levelIndex);
    bool IsLevelInChapterBounds(int32_t chapterIndex, int32_t levelIndex) const;
    bool IsLevelUnlocked(int32_t chapterIndex, int32_t levelIndex);
    bool HasEnoughStarsForChapter(int32_t chapterIndex) const;
    // True for the chapters of the catalogue below ChaptersCount (the classic collection too).
    bool DoesChapterExist(int32_t chapterIndex) const;
    // True when every level of the chapter has stars; the first time, the record is marked
    // completed and "Chapter_Completed" logged.
    bool IsChapterCompleted(int32_t chapterIndex);
    bool IsChapterUnlocked(int32_t chapterIndex);
    // Opens every chapter of the catalogue, in its order, raising OnChapterUnlocked for each.
    void UnlockAllChapters();
    // The first level that is unlocked and has no stars; -1 when there is none.
    int32_t GetIncompletedLevelIndex(int32_t chapterIndex);
    // "{SaveIndex}_Chapter".
    std::string ChapterKey(int32_t chapterIndex) const;
    // "yyyy-MM".
    static std::string MonthKey(std::chrono::year_month_day date);

    // The open progress file (opened on first use).
    Platform::Storage::SaveFile& PlayerData() const;

private:
    // The stored record under `key`, read as far as it goes, extended to `count` entries and
    // stored again when it needed repair; none when absent (or past repair). `againstBackup`:
    // a record that holds less than the last good copy's is damaged too, and takes back what
    // that copy holds.
    std::optional<ChapterData> LoadRecord(const std::string& key, int32_t count,
                                          bool newEntriesUnlocked, bool againstBackup = false);
    // A win count that is no count (negative, not a number) takes the last good copy's, or 0;
    // one below the last good copy's takes that copy's.
    void RepairWinCount();
    // Reads every chapter and month record and the statistics, so a damaged one is mended at
    // start-up.
    void RepairRecords();
    // The stored statistics, read as far as they go and mended as a damaged chapter record is;
    // none when absent.
    std::optional<StatisticsData> LoadStatistics(bool againstBackup = false);
    // Applies a change to the statistics and stores them.
    template <class Change>
    void UpdateStatistics(Change change);
    void StoreRecord(const std::string& key, const ChapterData& record);
    template <class T>
    void Store(const char* key, const T& value);
    std::string LevelParameter() const;

    // Flushes the file, or, while Init runs, notes that it must be flushed at its end.
    void SyncNow(Platform::Storage::SaveFile& file);

    mutable std::unique_ptr<Platform::Storage::SaveFile> _playerData;
    int32_t _totalStars = 0;
    bool _deferSync = false;
    bool _unsynced = false;
};

// Registers "Singletons/Player": a persistent object with the progress store.
void RegisterPlayerTemplate();

}  // namespace Tessaro
