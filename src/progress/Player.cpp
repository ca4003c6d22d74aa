// SPDX-License-Identifier: MIT
#include "progress/Player.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/Constants.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Templates.hpp"
#include "platform/localization/Format.hpp"
#include "platform/storage/Codec.hpp"
#include "platform/storage/Iso8601.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "services/AppController.hpp"

namespace Tessaro {

namespace {

// Keeps the player's progress in one save file of keyed records: one per chapter, one per month of
// daily challenges, the statistics, and single values such as the win count. Init opens the file,
// repairs it against the backup, loads the catalogue, sums the stars and opens the chapters.
// Chapters, months and statistics are read through LoadRecord and LoadStatistics, which store what
// they repair, so even a getter may write. Updates change a copy and store it whole. SyncNow sends
// a write to disk at once, or leaves it to the end of Init.
constexpr const char* TemplatePath = "Singletons/Player";
// Caps the stars read from disk as well as those handed in, for chapters and months alike.
constexpr int32_t MaxStars = Constants::Player::MaxStarsPerLevel;

// A stored record as it is on disk, so that a damaged one can be read as far as it goes.
struct StoredRecord {
    nlohmann::json value;
};
// Copies the JSON as it stands and checks nothing, so a record with bad fields still reaches the
// lenient readers.
void from_json(const nlohmann::json& json, StoredRecord& record) {
    record.value = json;
}

Tessaro::AnalyticsController& Analytics() {
    return MobileExtensions::AppController::AnalyticsController();
}

// What is wrong with a stored record: "record "KEY" was damaged: one; two" for one read as far
// as it went, "record "KEY" <why>" for one past reading.
std::string DamageText(const std::string& key, const std::vector<std::string>& problems,
                       bool readable) {
    std::string text = "record \"" + key + "\" ";
    // Callers pass at least one problem, which front() here and pop_back below rely on.
    if (!readable) {
        return text + problems.front();
    }
    text += "was damaged:";
    for (const std::string& line : problems) {
        text += " " + line + ";";
    }
    // Drops the semicolon after the last problem: "one" and "two" end as "was damaged: one; two".
    text.pop_back();
    return text;
}

// Called before a record is read or changed, so a bad star count throws and leaves the progress as
// it was.
void CheckStars(int32_t stars) {
    if (stars < 0 || stars > MaxStars) {
        throw std::out_of_range("Player: " + std::to_string(stars) + " stars are not 0 to " +
                                std::to_string(MaxStars));
    }
}

// The reference points into the caller's own copy: a change made through it is lost unless that
// record is stored afterwards.
LevelData& Entry(ChapterData& record, int32_t index, const std::string& key) {
    if (index < 0 || static_cast<size_t>(index) >= record.Levels.size()) {
        throw std::out_of_range("Player: the record \"" + key + "\" has no entry " +
                                std::to_string(index));
    }
    return record.Levels[static_cast<size_t>(index)];
}

int32_t DaysInMonth(std::chrono::year_month_day date) {
    // The whole date has to exist, not just its month: 30 February throws although the month has a
    // length.
    if (!date.ok()) {
        throw std::out_of_range("Player: " + Platform::Storage::FormatDate(date) +
                                " is not a calendar date");
    }
    // The calendar type resolves the last day, leap years included: February 2024 gives 29,
    // February 2023 gives 28.
    return static_cast<int32_t>(
        static_cast<unsigned>((date.year() / date.month() / std::chrono::last).day()));
}

// The selected daily date is a local date and time; it is kept as ISO-8601 text without a zone
// ("2026-12-23T10:15:00"), since it names the player's calendar day, not an instant.
std::string FormatLocal(Platform::Clock::LocalTime time) {
    // Relabels the local ticks as system time without converting them, so the formatter prints the
    // player's own clock reading.
    std::string text = Platform::Storage::FormatDateTime(
        std::chrono::sys_time<Platform::Clock::LocalTime::duration>(time.time_since_epoch()));
    if (text.ends_with('Z')) {
        text.pop_back();
    }
    return text;
}

std::optional<Platform::Clock::LocalTime> ParseLocal(const std::string& text) {
    // FormatLocal cut off the zone mark, so it is put back for the parser; if that fails, the text
    // is tried as it stands, in case it carries a zone itself.
    auto parsed =
        Platform::Storage::ParseDateTime<Platform::Clock::LocalTime::duration>(text + "Z");
    if (!parsed) {
        parsed = Platform::Storage::ParseDateTime<Platform::Clock::LocalTime::duration>(text);
    }
    if (!parsed) {
        return std::nullopt;
    }
    return Platform::Clock::LocalTime(parsed->time_since_epoch());
}

// "{SaveIndex}_Chapter" with a whole number.
bool IsChapterKey(std::string_view key) {
    constexpr std::string_view suffix = "_Chapter";
    if (!key.ends_with(suffix)) {
        return false;
    }
    std::string_view number = key.substr(0, key.size() - suffix.size());
    if (number.starts_with('-')) {
        number.remove_prefix(1);
    }
    // Ten digits are as many as an int32_t can need (2147483647). "12_Chapter" and "-1_Chapter"
    // pass; "_Chapter" and "1a_Chapter" do not.
    return !number.empty() && number.size() <= 10 &&
           number.find_first_not_of("0123456789") == std::string_view::npos;
}

// The year and month of a "yyyy-MM" key.
std::optional<std::chrono::year_month> ParseMonthKey(std::string_view key) {
    // Allows digits and exactly one hyphen, at position 4, so the two stoi calls below get nothing
    // but digits and cannot throw.
    if (key.size() != 7 || key[4] != '-' ||
        key.find_first_not_of("0123456789-") != std::string_view::npos || key.find('-') != 4 ||
        key.rfind('-') != 4) {
        return std::nullopt;
    }
    const int year = std::stoi(std::string(key.substr(0, 4)));
    const auto month = static_cast<unsigned>(std::stoi(std::string(key.substr(5, 2))));
    const std::chrono::year_month value{std::chrono::year(year), std::chrono::month(month)};
    // "2026-13" has the right form but names no month, and is refused here.
    return value.ok() ? std::optional(value) : std::nullopt;
}

}  // namespace

// The save file is opened with this test, so a new kind of record needs its key accepted here too.
// Chapters and months are known by the form of their keys, the rest by exact name.
bool Player::IsProgressKey(std::string_view key) {
    return key == Constants::Player::ChapterIndex || key == Constants::Player::LevelIndex ||
           key == Constants::Player::SelectedDaily || key == Constants::Player::WinCount ||
           key == Constants::Player::Statistics || IsChapterKey(key) ||
           ParseMonthKey(key).has_value();
}

namespace {

// Shared by Init and PlayerData, so both open the same file with the same key test.
std::unique_ptr<Platform::Storage::SaveFile> OpenProgressFile() {
    return std::make_unique<Platform::Storage::SaveFile>(Constants::Player::PlayerData,
                                                         Player::IsProgressKey);
}

}  // namespace

// Registers the template before the base class is asked for the instance, unless the player
// already exists or a template of that name does.
Player& Player::Instance() {
    if (!Instantiated() && !Platform::Templates::Exists(TemplatePath)) {
        RegisterPlayerTemplate();
    }
    return SingletonComponent<Player>::Instance();
}

// Opens the file on first use, so the getters also work before Init has run.
Platform::Storage::SaveFile& Player::PlayerData() const {
    if (!_playerData) {
        _playerData = OpenProgressFile();
    }
    return *_playerData;
}

void Player::Init() {
    // Replaces a file that a getter may have opened earlier, so a reference from PlayerData must
    // not be kept across Init.
    _playerData = OpenProgressFile();
    // Damage is mended before anything is written: the first write makes the file on disk the
    // backup, and the good copy of a damaged record would go with it.
    RepairWinCount();
    RepairRecords();
    // What set-up writes from here on (the records of a first start, the selection the
    // catalogue repairs, the opened chapters) holds nothing earned since the file was read: it
    // goes to disk once, at the end, rather than record by record.
    _deferSync = true;
    _unsynced = false;
    ResourcesManager& catalogue = ResourcesManager::Instance();
    // Has to come before the loop: the level counts and the save indexes behind the record keys
    // are taken from the catalogue.
    catalogue.Init();
    int64_t total = 0;
    for (const int32_t index : catalogue.GetAllIndexes()) {
        // Also creates the records of chapters not stored yet and extends short ones, all within
        // the deferred sync.
        total += GetChapter(index).Stars();
    }
    // Set before UnlockAllChapters raises its events and before Statistics, which looks at the
    // total to tell whether there was earlier play.
    _totalStars =
        static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    UnlockAllChapters();
    // A file from before the statistics starts them now.
    Statistics();
    _deferSync = false;
    // A start that changed nothing writes nothing.
    if (_unsynced) {
        _unsynced = false;
        PlayerData().Sync();
    }
}

// Save has already put the value into the file object; while set-up runs, only the need for a Sync
// is noted, and Init makes a single one for all.
void Player::SyncNow(Platform::Storage::SaveFile& file) {
    if (_deferSync) {
        _unsynced = true;
        return;
    }
    file.Sync();
}

void Player::RepairWinCount() {
    Platform::Storage::SaveFile& file = PlayerData();
    const char* key = Constants::Player::WinCount;
    // Loaded raw, so that a value that is no number can still be quoted in the report below.
    const std::optional<StoredRecord> stored = file.TryLoad<StoredRecord>(key);
    if (!stored) {
        return;  // no win yet
    }
    const std::optional<int32_t> count = Platform::Storage::Detail::Decode<int32_t>(stored->value);
    const std::optional<int32_t> previous = file.TryLoadBackup<int32_t>(key);
    // A stored 12 against a backup of 15 becomes 15; a stored 15 against 12 is ordinary play and
    // stays.
    if (count && *count >= 0 && previous && *previous > *count) {
        // Wins are only ever added: a count below the last good copy's was damaged.
        std::string message = "\"";
        message += key;
        message += "\" holds " + std::to_string(*count) +
                   ", fewer wins than the last good copy's " + std::to_string(*previous) +
                   "; recovered from it";
        file.ReportDamage(message);
        Store(key, *previous);
        return;
    }
    if (count && *count >= 0) {
        return;
    }
    // Text in place of the count, or a negative one, takes the backup's count, say 9; with no
    // usable backup it starts again from 0.
    const int32_t repaired = previous && *previous >= 0 ? *previous : 0;
    // Built by appending: GCC 12 wrongly warns (-Wrestrict) about "literal" + string when
    // optimising.
    std::string message = "\"";
    message += key;
    message += "\" holds " + stored->value.dump() + ", which is no count of wins; repaired to " +
               std::to_string(repaired);
    if (previous && *previous >= 0) {
        message += ", the last good copy's count";
    }
    file.ReportDamage(message);
    Store(key, repaired);
}

// Loads each record for the sake of the repairs and drops the results: LoadRecord and
// LoadStatistics store what they mend. It runs before the catalogue is ready, so it may use
// nothing but the keys.
void Player::RepairRecords() {
    for (const std::string& key : PlayerData().Keys()) {
        if (const std::optional<std::chrono::year_month> month = ParseMonthKey(key)) {
            // A month's length follows from its key, 28 for "2026-02", so its list can be brought
            // to full length without the catalogue.
            const auto days = static_cast<int32_t>(
                static_cast<unsigned>((month->year() / month->month() / std::chrono::last).day()));
            LoadRecord(key, days, true, true);
        } else if (IsChapterKey(key)) {
            // Extended to the chapter's levels when it is read with the catalogue.
            LoadRecord(key, 0, false, true);
        } else if (key == Constants::Player::Statistics) {
            LoadStatistics(true);
        }
    }
}

// Save comes first, because SyncNow can only bring to disk what the file object already holds.
template <class T>
void Player::Store(const char* key, const T& value) {
    Platform::Storage::SaveFile& file = PlayerData();
    file.Save(key, value);
    SyncNow(file);
}

int32_t Player::ChapterIndex() const {
    return PlayerData().Load<int32_t>(Constants::Player::ChapterIndex, 0);
}

void Player::SetChapterIndex(int32_t value) {
    Store(Constants::Player::ChapterIndex, value);
}

int32_t Player::LevelIndex() const {
    return PlayerData().Load<int32_t>(Constants::Player::LevelIndex, 0);
}

void Player::SetLevelIndex(int32_t value) {
    Store(Constants::Player::LevelIndex, value);
}

// Gives the present time when nothing is stored or the text cannot be read. The unreadable text is
// not replaced, so the warning comes back with each call until a new date is set.
Player::LocalTime Player::SelectedDaily() const {
    const auto text = PlayerData().TryLoad<std::string>(Constants::Player::SelectedDaily);
    if (text) {
        if (auto time = ParseLocal(*text)) {
            return *time;
        }
        Platform::Log::Write(Platform::Log::Severity::Warning,
                             "Player: " + PlayerData().Path() + ": \"" +
                                 std::string(Constants::Player::SelectedDaily) + "\" holds \"" +
                                 *text + "\", which is no date and time; using today");
    }
    return Platform::Clock::LocalNow();
}

std::chrono::year_month_day Player::SelectedDailyDate() const {
    // Rounds down to the start of the day: 2026-12-23T10:15:00 gives 2026-12-23.
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(SelectedDaily()));
}

void Player::SetSelectedDaily(LocalTime value) {
    Store(Constants::Player::SelectedDaily, FormatLocal(value));
}

bool Player::ClassicSelected() const {
    return ChapterIndex() == Constants::Player::ClassicIndex;
}

// A missing or negative count reads as 0, so callers need not check.
int32_t Player::WinCount() const {
    return std::max(PlayerData().Load<int32_t>(Constants::Player::WinCount, 0), 0);
}

// Takes the new total, not the number of wins to add.
void Player::SetWinCount(int32_t value) {
    Store(Constants::Player::WinCount, value);
    // Tests for the threshold or more, so a count that jumps past it still sends the event; the
    // flag in Settings keeps later wins from sending it again.
    if (value >= Constants::Player::WinsToEventCount && !Settings::HasSentTenWinsEvent()) {
        Settings::SetHasSentTenWinsEvent(true);
        Analytics().LogEvent(Constants::Analytics::Win10);
    }
}

// Returns none when nothing is stored or nothing could be recovered, and the caller then makes a
// new record. A count of 0 leaves the length alone. With againstBackup, a record that reads well
// is compared with the backup too; otherwise the backup is used only for a damaged one.
std::optional<ChapterData> Player::LoadRecord(const std::string& key, int32_t count,
                                              bool newEntriesUnlocked, bool againstBackup) {
    Platform::Storage::SaveFile& file = PlayerData();
    const std::optional<StoredRecord> stored = file.TryLoad<StoredRecord>(key);
    if (!stored) {
        return std::nullopt;
    }
    ChapterDataReadResult read = ReadChapterData(stored->value, MaxStars);
    const std::string where = "Player: " + file.Path() + ": record \"" + key + "\" ";
    bool changed = false;
    if (!read.problems.empty()) {
        // A damaged record takes back what the last good copy still has of it.
        std::string problem = DamageText(key, read.problems, read.data.has_value());
        std::optional<ChapterData> previous;
        if (const std::optional<StoredRecord> backup = file.TryLoadBackup<StoredRecord>(key)) {
            // Problems within the backup go unreported; whatever is legible in it is used.
            previous = ReadChapterData(backup->value, MaxStars).data;
        }
        if (previous) {
            // What is still legible in the damaged record is kept and merged with the backup; a
            // record past reading is replaced by the backup as a whole.
            read.data = read.data ? CombineProgress(*read.data, *previous) : *previous;
            problem += "; recovered from the last good copy";
        } else {
            problem += read.data ? "; repaired" : "; starting it afresh";
        }
        file.ReportDamage(problem);
        if (!read.data) {
            return std::nullopt;
        }
        changed = true;
    } else if (againstBackup) {
        // A record that reads well may still have lost what the last good copy holds (a list
        // emptied, a star count changed): progress only grows, so that is damage too.
        std::optional<ChapterData> previous;
        if (const std::optional<StoredRecord> backup = file.TryLoadBackup<StoredRecord>(key)) {
            previous = ReadChapterData(backup->value, MaxStars).data;
        }
        // The record is present here, because ReadChapterData leaves data empty only together with
        // a problem, which the branch above handles.
        if (previous && HasLostProgress(*read.data, *previous)) {
            file.ReportDamage("record \"" + key + "\" holds less than the last good copy (" +
                              std::to_string(read.data->Levels.size()) + " entries with " +
                              std::to_string(read.data->Stars()) + " stars, the copy " +
                              std::to_string(previous->Levels.size()) + " with " +
                              std::to_string(previous->Stars()) + "); recovered from it");
            read.data = CombineProgress(*read.data, *previous);
            changed = true;
        }
    }
    ChapterData& record = *read.data;
    const size_t before = record.Levels.size();
    // The max keeps a negative count from turning into a huge size. A record longer than count is
    // never cut.
    if (before < static_cast<size_t>(std::max(count, 0))) {
        // Levels added since the record was made: they open one after another as before.
        for (size_t i = before; i < static_cast<size_t>(count); ++i) {
            LevelData entry;
            // With 5 entries, the last one holding stars, and a count of 7, the sixth opens and
            // the seventh stays locked. The test for i == 0 comes before the look at the previous
            // entry, which would not exist.
            entry.Unlocked = newEntriesUnlocked || i == 0 || record.Levels[i - 1].Stars > 0;
            record.Levels.push_back(entry);
        }
        Platform::Log::Write(Platform::Log::Severity::Log,
                             where + "had " + std::to_string(before) + " entries for " +
                                 std::to_string(count) + "; extended");
        changed = true;
    }
    // An unchanged record is not stored, so ordinary reads leave the file alone.
    if (changed) {
        StoreRecord(key, record);
    }
    // A member of a local object is not moved on its own, so without this the whole list would be
    // copied.
    return std::move(read.data);
}

void Player::StoreRecord(const std::string& key, const ChapterData& record) {
    Platform::Storage::SaveFile& file = PlayerData();
    file.Save(key, record);
    SyncNow(file);
}

// On first use, makes and stores a record in which only the first level is open; later calls
// return the stored one, extended if the catalogue has gained levels.
ChapterData Player::GetChapter(int32_t chapterIndex) {
    const ChapterInfo& info = ResourcesManager::Instance().GetChapter(chapterIndex);
    const std::string key = ChapterKey(chapterIndex);
    if (std::optional<ChapterData> stored = LoadRecord(key, info.LevelsCount, false)) {
        return std::move(*stored);
    }
    ChapterData record;
    record.Levels.resize(static_cast<size_t>(std::max(info.LevelsCount, 0)));
    // front() must not be called on an empty list, which a count of 0 or less produces.
    if (!record.Levels.empty()) {
        record.Levels.front().Unlocked = true;
    }
    StoreRecord(key, record);
    return record;
}

// Returns a copy, so changing it does not touch the progress; an index outside the record throws.
LevelData Player::GetLevel(int32_t chapterIndex, int32_t levelIndex) {
    ChapterData record = GetChapter(chapterIndex);
    return Entry(record, levelIndex, ChapterKey(chapterIndex));
}

// Stars and time are improved independently, so a faster run with fewer stars still sets the time.
// The next level is not opened here; UnlockLevel does that.
void Player::UpdateProgress(int32_t chapterIndex, int32_t levelIndex, float time, int32_t stars) {
    CheckStars(stars);
    const std::string key = ChapterKey(chapterIndex);
    ChapterData record = GetChapter(chapterIndex);
    LevelData& entry = Entry(record, levelIndex, key);
    if (entry.Stars < stars) {
        // Adds only the gain, so _totalStars stays equal to the sum over the chapters: going from
        // 1 star to 3 adds 2.
        _totalStars += stars - entry.Stars;
        Analytics().UpdateUserStarsProperty(_totalStars);
        entry.Stars = stars;
    }
    // A level never completed holds the largest float, so its first real time is smaller and is
    // taken.
    if (time < entry.BestTime) {
        entry.BestTime = time;
    }
    StoreRecord(key, record);
}

// Unlike a chapter, a new month has all of its days open from the start. A date that does not
// exist throws.
ChapterData Player::GetDaily(std::chrono::year_month_day date) {
    const int32_t days = DaysInMonth(date);
    const std::string key = MonthKey(date);
    if (std::optional<ChapterData> stored = LoadRecord(key, days, true)) {
        return std::move(*stored);
    }
    ChapterData record;
    LevelData day;
    day.Unlocked = true;
    record.Levels.assign(static_cast<size_t>(days), day);
    StoreRecord(key, record);
    return record;
}

void Player::UpdateDailyProgress(std::chrono::year_month_day date, float time, int32_t stars) {
    CheckStars(stars);
    const int32_t days = DaysInMonth(date);
    const std::string key = MonthKey(date);
    ChapterData record = GetDaily(date);
    // Entries count from 0 and days from 1: the 23rd is entry 22.
    LevelData& entry =
        Entry(record, static_cast<int32_t>(static_cast<unsigned>(date.day())) - 1, key);
    if (time < entry.BestTime) {
        entry.BestTime = time;
    }
    entry.Stars = stars;
    StoreRecord(key, record);
    // With one star a day, a month of 31 days is complete at a sum of 31. The flag is stored along
    // with it, so the event is sent once per month.
    if (record.Stars() >= days && !record.IsCompleted) {
        record.IsCompleted = true;
        StoreRecord(key, record);
        Analytics().LogEvent(Constants::Analytics::DailyCompleted,
                             {AnalyticsParameter(Constants::Analytics::LevelParameter, key)});
    }
}

// Follows the same steps as LoadRecord for the statistics: read leniently, merge with the backup
// if damaged, report, and store what was changed. None means that Statistics has to start new
// ones.
std::optional<StatisticsData> Player::LoadStatistics(bool againstBackup) {
    Platform::Storage::SaveFile& file = PlayerData();
    const char* key = Constants::Player::Statistics;
    const std::optional<StoredRecord> stored = file.TryLoad<StoredRecord>(key);
    if (!stored) {
        return std::nullopt;
    }
    StatisticsReadResult read = ReadStatistics(stored->value);
    std::optional<StatisticsData> previous;
    // The backup is read only when there is damage to mend or a comparison was asked for.
    if (!read.problems.empty() || againstBackup) {
        if (const std::optional<StoredRecord> backup = file.TryLoadBackup<StoredRecord>(key)) {
            previous = ReadStatistics(backup->value).data;
        }
    }
    bool changed = false;
    if (!read.problems.empty()) {
        // Damaged statistics take back what the last good copy still has of them.
        std::string problem = DamageText(key, read.problems, read.data.has_value());
        if (previous) {
            read.data = read.data ? CombineStatistics(*read.data, *previous) : *previous;
            problem += "; recovered from the last good copy";
        } else {
            problem += read.data ? "; repaired" : "; starting them afresh";
        }
        file.ReportDamage(problem);
        if (!read.data) {
            return std::nullopt;
        }
        changed = true;
    } else if (previous && HasLostStatistics(*read.data, *previous)) {
        file.ReportDamage(std::string("record \"") + key +
                          "\" holds less than the last good copy; recovered from it");
        read.data = CombineStatistics(*read.data, *previous);
        changed = true;
    }
    // Without a valid start date the counts are dated from today, and the date is stored so that
    // it stays fixed from then on.
    if (!read.data->Since.ok()) {
        read.data->Since = Platform::Clock::Today();
        changed = true;
    }
    if (changed) {
        Platform::Storage::SaveFile& out = PlayerData();
        out.Save(key, *read.data);
        SyncNow(out);
    }
    return std::move(read.data);
}

// Starts the statistics on first use. It reads _totalStars, so a first call before Init has summed
// the stars could miss earlier play.
StatisticsData Player::Statistics() {
    if (std::optional<StatisticsData> stored = LoadStatistics()) {
        return std::move(*stored);
    }
    StatisticsData statistics;
    statistics.Since = Platform::Clock::Today();
    // What was won before today is not in the counts: the screen says since when they count.
    statistics.EarlierPlay = WinCount() > 0 || _totalStars > 0;
    Store(Constants::Player::Statistics, statistics);
    return statistics;
}

PlayedMode Player::CurrentMode() const {
    // Tested first, because the stored chapter index is kept during a daily game and would name a
    // chapter mode.
    if (Settings::GameType() == GameType::Daily) {
        return PlayedMode::Daily;
    }
    return ClassicSelected() ? PlayedMode::Classic : PlayedMode::Standard;
}

// Loads the statistics, lets change alter the copy and stores the whole record, so each call is a
// complete write.
template <class Change>
void Player::UpdateStatistics(Change change) {
    StatisticsData statistics = Statistics();
    change(statistics);
    Store(Constants::Player::Statistics, statistics);
}

void Player::RecordGameStarted(PlayedMode mode) {
    UpdateStatistics([mode](StatisticsData& statistics) {
        int32_t& started = statistics.Of(mode).Started;
        // Stops at the largest int32_t, since adding one more would overflow.
        started = started < std::numeric_limits<int32_t>::max() ? started + 1 : started;
    });
}

void Player::RecordGameWon(PlayedMode mode, float time) {
    const std::chrono::year_month_day today = Platform::Clock::Today();
    UpdateStatistics([mode, time, today](StatisticsData& statistics) {
        statistics.RecordWin(mode, time, today);
    });
}

void Player::RecordPlayTime(PlayedMode mode, float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times;
    // added once, NaN or infinity would spoil PlayTime for good.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        return;
    }
    UpdateStatistics([mode, seconds](StatisticsData& statistics) {
        statistics.Of(mode).PlayTime += static_cast<double>(seconds);
    });
}

void Player::RecordHint() {
    UpdateStatistics([](StatisticsData& statistics) {
        statistics.Hints += statistics.Hints < std::numeric_limits<int32_t>::max() ? 1 : 0;
    });
}

void Player::RecordUndo() {
    UpdateStatistics([](StatisticsData& statistics) {
        statistics.Undos += statistics.Undos < std::numeric_limits<int32_t>::max() ? 1 : 0;
    });
}

// Opens the level whether or not stars allow it, and stores and logs on each call, also for a
// level that was open already.
void Player::UnlockLevel(int32_t chapterIndex, int32_t levelIndex) {
    const std::string key = ChapterKey(chapterIndex);
    ChapterData record = GetChapter(chapterIndex);
    Entry(record, levelIndex, key).Unlocked = true;
    StoreRecord(key, record);
    // The event names the level that opened, whichever level the player is on.
    Analytics().LogEvent(
        Constants::Analytics::LevelUnlocked,
        {AnalyticsParameter(Constants::Analytics::LevelParameter,
                            Platform::Localization::Format("{0}_{1}", chapterIndex, levelIndex))});
}

bool Player::IsLevelInChapterBounds(int32_t chapterIndex, int32_t levelIndex) const {
    // Goes by the catalogue's count and not by the record, which may be longer.
    return levelIndex >= 0 &&
           levelIndex < ResourcesManager::Instance().GetChapter(chapterIndex).LevelsCount;
}

bool Player::IsLevelUnlocked(int32_t chapterIndex, int32_t levelIndex) {
    return GetLevel(chapterIndex, levelIndex).Unlocked;
}

bool Player::HasEnoughStarsForChapter(int32_t chapterIndex) const {
    // Uses the running total in memory, which Init sums up and UpdateProgress raises; stars of
    // daily challenges are not part of it.
    return _totalStars >= ResourcesManager::Instance().GetChapter(chapterIndex).RequiredStars;
}

bool Player::DoesChapterExist(int32_t chapterIndex) const {
    const ResourcesManager& catalogue = ResourcesManager::Instance();
    // Negative indexes pass the first test, among them -1 for the classic collection, so
    // HasChapter has the last word on them.
    return chapterIndex < catalogue.ChaptersCount() && catalogue.HasChapter(chapterIndex);
}

// More than a query: the first time all levels have stars, it sets the flag, stores the record and
// logs the event.
bool Player::IsChapterCompleted(int32_t chapterIndex) {
    const int32_t count = ResourcesManager::Instance().GetChapter(chapterIndex).LevelsCount;
    ChapterData record = GetChapter(chapterIndex);
    // Only the chapter's current levels count (a record may be longer after content changes).
    const auto end = record.Levels.begin() + std::min<ptrdiff_t>(count, std::ssize(record.Levels));
    // With 12 entries and a LevelsCount of 10, only the first ten are looked at.
    const auto progress = static_cast<int32_t>(std::count_if(
        record.Levels.begin(), end, [](const LevelData& level) { return level.Stars > 0; }));
    if (progress == count && !record.IsCompleted) {
        record.IsCompleted = true;
        StoreRecord(ChapterKey(chapterIndex), record);
        Analytics().LogEvent(Constants::Analytics::ChapterCompleted,
                             {AnalyticsParameter(Constants::Analytics::ChapterParameter,
                                                 std::to_string(chapterIndex))});
    }
    // Answers from the count and not from IsCompleted: if a finished chapter grows from 10 to 12
    // levels, the flag stays set but this is false until the new ones have stars.
    return progress == count;
}

bool Player::IsChapterUnlocked(int32_t chapterIndex) {
    return GetChapter(chapterIndex).IsUnlocked;
}

void Player::UnlockAllChapters() {
    for (const int32_t index : ResourcesManager::Instance().GetAllIndexes()) {
        ChapterData record = GetChapter(index);
        // An open chapter stays as stored: nothing to write.
        if (!record.IsUnlocked) {
            record.IsUnlocked = true;
            StoreRecord(ChapterKey(index), record);
        }
        // Raised for chapters that were open before as well, so handlers must accept repeats.
        OnChapterUnlocked.Raise(index);
    }
}

// Gives the first level that is open and has no stars. The -1 covers both a chapter with stars on
// each level and one whose remaining levels are locked.
int32_t Player::GetIncompletedLevelIndex(int32_t chapterIndex) {
    const ChapterData record = GetChapter(chapterIndex);
    for (size_t i = 0; i < record.Levels.size(); ++i) {
        if (record.Levels[i].Unlocked && record.Levels[i].Stars == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Built from SaveIndex and not from the chapter's own index, so chapters can be reordered and keep
// their records; a changed SaveIndex would point to another record. The result has to keep the
// form IsChapterKey accepts.
std::string Player::ChapterKey(int32_t chapterIndex) const {
    return Platform::Localization::Format(
        Constants::Player::ChapterKey,
        ResourcesManager::Instance().GetChapter(chapterIndex).SaveIndex);
}

// Has to give the "yyyy-MM" form, with the zeros filled in, or ParseMonthKey would not know the
// record as a month.
std::string Player::MonthKey(std::chrono::year_month_day date) {
    return Platform::Localization::Format(Constants::Player::MonthKey,
                                          static_cast<int>(date.year()),
                                          static_cast<unsigned>(date.month()));
}

std::string Player::LevelParameter() const {
    // Same form as in UnlockLevel, but for the selected level: chapter 2 and level 5 give "2_5".
    return Platform::Localization::Format("{0}_{1}", ChapterIndex(), LevelIndex());
}

// Instance calls this when no template is registered yet; the function given here runs only when
// an object is built from the template.
void RegisterPlayerTemplate() {
    Platform::Templates::Register(TemplatePath, [](Platform::GameObject& root) {
        root.AddComponent<Player>()->Persistent = true;
    });
}

}  // namespace Tessaro
