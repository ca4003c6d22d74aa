// SPDX-License-Identifier: MIT
#include "progress/StatisticsData.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/storage/Codec.hpp"
#include "platform/storage/Iso8601.hpp"

namespace Tessaro {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Keeps the play statistics consistent while wins are recorded, the record is turned into JSON and
// back, and two copies are combined or compared. Reading collects a list of problems and carries
// on with defaults, so one damaged field does not cost the rest. Combining takes the larger count
// and not the sum, since both copies may have counted the same games. The day list goes through
// Normalise after each change made here, and the other code relies on its result: sorted, one
// entry a day, limited to a window. Counts stop at MaxCount instead of overflowing.
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();
// Writing, reading, combining and comparing all loop over this list. A new mode has to be added
// here, in ModeKey and in Of; otherwise it is left out of the JSON, and both switches treat it as
// Standard.
constexpr PlayedMode Modes[] = {PlayedMode::Standard, PlayedMode::Classic, PlayedMode::Daily};

// These names are the keys of the saved record. Renaming one makes existing records report that
// mode as missing and read it with default values.
const char* ModeKey(PlayedMode mode) {
    switch (mode) {
        case PlayedMode::Classic:
            return "Classic";
        case PlayedMode::Daily:
            return "Daily";
        case PlayedMode::Standard:
        default:
            return "Standard";
    }
}

void AddOne(int32_t& count) {
    // Overflow of a signed integer is undefined behaviour, so a full counter stays where it is.
    if (count < MaxCount) {
        ++count;
    }
}

// Orders dates by their day number. That number is unspecified for a date whose month is invalid,
// which is why Since and StreakDay are checked with ok() before they get here.
bool Before(year_month_day a, year_month_day b) {
    return sys_days(a) < sys_days(b);
}

// Keeps the days within RecentDays of the latest one, in order, one entry a day.
void Normalise(std::vector<DayWins>& days) {
    // Sorting brings equal days next to each other, which lets the loop below compare each entry
    // with the last merged one only.
    std::sort(days.begin(), days.end(),
              [](const DayWins& a, const DayWins& b) { return Before(a.Day, b.Day); });
    std::vector<DayWins> merged;
    for (const DayWins& entry : days) {
        if (!merged.empty() && merged.back().Day == entry.Day) {
            // Two entries for one day are taken as two copies of the same tally, so 3 and 5 wins
            // give 5, not 8.
            merged.back().Wins = std::max(merged.back().Wins, entry.Wins);
        } else {
            merged.push_back(entry);
        }
    }
    if (!merged.empty()) {
        // The last entry is the latest day after sorting, and it counts as part of the window,
        // hence the minus one. Were RecentDays 7 and the latest day the 20th, the 14th would be
        // the first day kept.
        const sys_days first =
            sys_days(merged.back().Day) - std::chrono::days{StatisticsData::RecentDays - 1};
        std::erase_if(merged,
                      [first](const DayWins& entry) { return sys_days(entry.Day) < first; });
    }
    days = std::move(merged);
}

nlohmann::json ModeJson(const ModeStatistics& mode) {
    nlohmann::json json = nlohmann::json::object();
    json["Started"] = mode.Started;
    json["Won"] = mode.Won;
    // Both times are encoded by the counterpart of the DecodeFloating that ReadSeconds uses; the
    // two sides have to change together.
    json["PlayTime"] = Platform::Storage::Detail::EncodeFloating(mode.PlayTime);
    json["BestTime"] = Platform::Storage::Detail::EncodeFloating(mode.BestTime);
    return json;
}

// A count of the record; 0 (with a problem) when missing, not a whole number or negative.
int32_t ReadCount(const nlohmann::json& json, const char* key, const std::string& where,
                  std::vector<std::string>& problems) {
    const auto found = json.find(key);
    if (found == json.end()) {
        problems.push_back(where + "has no " + key);
        return 0;
    }
    // The JSON type decides, not the value: 5.0 is a floating-point number and is refused although
    // it is whole.
    if (!found->is_number_integer()) {
        problems.push_back(where + key + " is not a whole number");
        return 0;
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<uint64_t>();
        // Compared while still unsigned, because a number above the int64_t range would turn
        // negative if read as signed. 3000000000 is reported and becomes 2147483647.
        if (value > static_cast<uint64_t>(MaxCount)) {
            problems.push_back(where + key + " " + found->dump() + " is out of range");
            return MaxCount;
        }
        return static_cast<int32_t>(value);
    }
    const auto value = found->get<int64_t>();
    // The upper bound is needed here as well: JSON built in memory from a signed integer is not
    // marked unsigned, even when it is positive. A negative count such as -4 is reported and
    // becomes 0.
    if (value < 0 || value > MaxCount) {
        problems.push_back(where + key + " " + found->dump() + " is out of range");
        return value < 0 ? 0 : MaxCount;
    }
    return static_cast<int32_t>(value);
}

// A number of seconds, none when missing or no time at all.
std::optional<double> ReadSeconds(const nlohmann::json& json, const char* key,
                                  const std::string& where, std::vector<std::string>& problems) {
    const auto found = json.find(key);
    if (found == json.end()) {
        problems.push_back(where + "has no " + key);
        return std::nullopt;
    }
    const std::optional<double> value = Platform::Storage::Detail::DecodeFloating(*found);
    // Infinity passes this test; ReadMode decides what it means for each of the two times.
    if (!value || std::isnan(*value) || *value < 0.0) {
        problems.push_back(where + key + " is not a time");
        return std::nullopt;
    }
    return value;
}

std::optional<year_month_day> ReadDate(const nlohmann::json& json, const char* key,
                                       const std::string& where,
                                       std::vector<std::string>& problems) {
    const auto found = json.find(key);
    if (found == json.end()) {
        problems.push_back(where + "has no " + key);
        return std::nullopt;
    }
    std::optional<year_month_day> date;
    if (found->is_string()) {
        date = Platform::Storage::ParseDate(found->get_ref<const std::string&>());
    }
    // A value that is not a string and a string that does not parse end up here alike, with one
    // problem and no date.
    if (!date) {
        problems.push_back(where + key + " is not a date");
    }
    return date;
}

// A field that cannot be read keeps a fallback of its own, and the other fields are still read. If
// the whole mode is missing, one problem is added and the default record returned.
ModeStatistics ReadMode(const nlohmann::json& json, const char* key,
                        std::vector<std::string>& problems) {
    ModeStatistics mode;
    const auto found = json.find(key);
    if (found == json.end() || !found->is_object()) {
        problems.push_back(std::string(key) +
                           (found == json.end() ? " is missing" : " is not a record"));
        return mode;
    }
    // The readers put this prefix straight before the key, so it ends with a space: "Classic Won
    // is not a whole number".
    const std::string where = std::string(key) + " ";
    mode.Started = ReadCount(*found, "Started", where, problems);
    mode.Won = ReadCount(*found, "Won", where, problems);
    // An infinite total would swallow everything added to it later, so the default stays instead.
    if (const auto time = ReadSeconds(*found, "PlayTime", where, problems);
        time && std::isfinite(*time)) {
        mode.PlayTime = *time;
    }
    if (const auto time = ReadSeconds(*found, "BestTime", where, problems)) {
        // Capped before narrowing, since converting a double beyond the range of float is
        // undefined behaviour. Anything from NeverCompleted upwards therefore means no best time.
        mode.BestTime = *time >= static_cast<double>(LevelData::NeverCompleted)
                            ? LevelData::NeverCompleted
                            : static_cast<float>(*time);
    }
    return mode;
}

ModeStatistics CombineMode(const ModeStatistics& a, const ModeStatistics& b) {
    ModeStatistics result;
    result.Started = std::max(a.Started, b.Started);
    result.Won = std::max(a.Won, b.Won);
    result.PlayTime = std::max(a.PlayTime, b.PlayTime);
    // Here the smaller value is the better one. NeverCompleted, the ceiling set on reading, gives
    // way to a real time from the other copy.
    result.BestTime = std::min(a.BestTime, b.BestTime);
    return result;
}

// Mirrors CombineMode: true exactly when combining the earlier copy into the record would improve
// one of its four values. A field added to one function belongs in the other too.
bool HasLostMode(const ModeStatistics& record, const ModeStatistics& earlier) {
    return earlier.Started > record.Started || earlier.Won > record.Won ||
           earlier.PlayTime > record.PlayTime || earlier.BestTime < record.BestTime;
}

}  // namespace

ModeStatistics& StatisticsData::Of(PlayedMode mode) {
    switch (mode) {
        case PlayedMode::Classic:
            return Classic;
        case PlayedMode::Daily:
            return Daily;
        case PlayedMode::Standard:
        default:
            return Standard;
    }
}

const ModeStatistics& StatisticsData::Of(PlayedMode mode) const {
    // The cast is sound because the other overload only picks a member and changes nothing; the
    // result is const again.
    return const_cast<StatisticsData*>(this)->Of(mode);
}

int32_t StatisticsData::Started() const {
    // Summed in 64 bits: three full counters make 6442450941, which fits there but not in int32_t,
    // and the total is then capped.
    const int64_t sum = int64_t{Standard.Started} + Classic.Started + Daily.Started;
    return static_cast<int32_t>(std::min<int64_t>(sum, MaxCount));
}

int32_t StatisticsData::Won() const {
    const int64_t sum = int64_t{Standard.Won} + Classic.Won + Daily.Won;
    return static_cast<int32_t>(std::min<int64_t>(sum, MaxCount));
}

double StatisticsData::PlayTime() const {
    return Standard.PlayTime + Classic.PlayTime + Daily.PlayTime;
}

// A run is still alive on the day after its last win, as that day can yet be won. With StreakDay
// on the 10th, the 10th and 11th return Streak; the 12th returns 0, and so does the 9th, when the
// clock was set back. The stored Streak is not touched.
int32_t StatisticsData::CurrentStreak(year_month_day today) const {
    if (!StreakDay.ok() || !today.ok()) {
        return 0;
    }
    const auto since = sys_days(today) - sys_days(StreakDay);
    return since >= std::chrono::days{0} && since <= std::chrono::days{1} ? Streak : 0;
}

int32_t StatisticsData::WinsOn(year_month_day day) const {
    for (const DayWins& entry : Days) {
        if (entry.Day == day) {
            return entry.Wins;
        }
    }
    return 0;
}

// Updates the mode's totals, then the day list, then the run of daily wins. Each later part has
// stricter conditions: the list needs a valid date, and the run also needs the Daily mode.
void StatisticsData::RecordWin(PlayedMode mode, float time, year_month_day day) {
    ModeStatistics& stats = Of(mode);
    AddOne(stats.Won);
    // A negative or NaN time fails this test, so the win counts but the best time stays.
    if (time >= 0.0f && time < stats.BestTime) {
        stats.BestTime = time;
    }
    if (!day.ok()) {
        return;
    }
    auto found = std::find_if(Days.begin(), Days.end(),
                              [day](const DayWins& entry) { return entry.Day == day; });
    if (found != Days.end()) {
        AddOne(found->Wins);
    } else {
        Days.push_back({day, 1});
    }
    // Puts the new entry in its place, and drops it again when the day lies before the window of
    // the latest one.
    Normalise(Days);
    if (mode != PlayedMode::Daily) {
        return;
    }
    // With StreakDay on the 10th and a Streak of 4, a win on the 11th gives 5, one on the 13th
    // gives 1, and another on the 10th leaves 4.
    if (!StreakDay.ok() || Before(StreakDay, day)) {
        // The next day goes on with the run; a day later than that starts a new one.
        const bool next =
            StreakDay.ok() && sys_days(day) == sys_days(StreakDay) + std::chrono::days{1};
        if (next) {
            AddOne(Streak);
        } else {
            Streak = 1;
        }
        StreakDay = day;
    } else if (day == StreakDay) {
        // A record may have been read with a StreakDay but a Streak of 0; a win on that day makes
        // it at least 1.
        Streak = std::max(Streak, 1);
    }
    // A day before the run's last one (the clock was set back) changes no run.
    BestStreak = std::max(BestStreak, Streak);
}

void to_json(nlohmann::json& json, const StatisticsData& statistics) {
    json = nlohmann::json::object();
    json["Since"] = Platform::Storage::FormatDate(statistics.Since);
    json["EarlierPlay"] = statistics.EarlierPlay;
    for (const PlayedMode mode : Modes) {
        json[ModeKey(mode)] = ModeJson(statistics.Of(mode));
    }
    json["Hints"] = statistics.Hints;
    json["Undos"] = statistics.Undos;
    json["Streak"] = statistics.Streak;
    json["BestStreak"] = statistics.BestStreak;
    // Left out when there is no run. ReadStatistics accepts the absence as normal as long as
    // Streak is 0.
    if (statistics.StreakDay.ok()) {
        json["StreakDay"] = Platform::Storage::FormatDate(statistics.StreakDay);
    }
    nlohmann::json days = nlohmann::json::array();
    for (const DayWins& entry : statistics.Days) {
        days.push_back({{"Day", Platform::Storage::FormatDate(entry.Day)}, {"Wins", entry.Wins}});
    }
    json["Days"] = std::move(days);
}

// The result has no data only when the JSON is not an object. Otherwise data is present even with
// problems listed, so a caller has to look at both.
StatisticsReadResult ReadStatistics(const nlohmann::json& json) {
    StatisticsReadResult result;
    std::vector<std::string>& problems = result.problems;
    if (!json.is_object()) {
        problems.push_back(std::string("holds a JSON ") + json.type_name() +
                           " instead of a record");
        return result;
    }
    StatisticsData& data = result.data.emplace();
    if (const auto since = ReadDate(json, "Since", "", problems)) {
        data.Since = *since;
    }
    if (const auto found = json.find("EarlierPlay"); found != json.end() && found->is_boolean()) {
        data.EarlierPlay = found->get<bool>();
    } else {
        problems.push_back(found == json.end() ? "has no EarlierPlay"
                                               : "EarlierPlay is not a flag");
    }
    for (const PlayedMode mode : Modes) {
        data.Of(mode) = ReadMode(json, ModeKey(mode), problems);
    }
    data.Hints = ReadCount(json, "Hints", "", problems);
    data.Undos = ReadCount(json, "Undos", "", problems);
    data.Streak = ReadCount(json, "Streak", "", problems);
    data.BestStreak = ReadCount(json, "BestStreak", "", problems);
    if (json.contains("StreakDay")) {
        if (const auto day = ReadDate(json, "StreakDay", "", problems)) {
            data.StreakDay = *day;
        }
    } else if (data.Streak > 0) {
        problems.push_back("has a streak but no StreakDay");
    }
    // Without its last day a run can be neither continued nor ended, so it is dropped; BestStreak
    // keeps its own value.
    if (!data.StreakDay.ok()) {
        data.Streak = 0;
    }
    const auto days = json.find("Days");
    if (days == json.end() || !days->is_array()) {
        problems.push_back(days == json.end() ? "has no Days" : "Days is not a list");
        return result;
    }
    for (size_t i = 0; i < days->size(); ++i) {
        const nlohmann::json& entry = (*days)[i];
        const std::string where = "Days[" + std::to_string(i) + "] ";
        if (!entry.is_object()) {
            problems.push_back(where + "is not a record");
            continue;
        }
        const std::optional<year_month_day> day = ReadDate(entry, "Day", where, problems);
        const int32_t wins = ReadCount(entry, "Wins", where, problems);
        // An entry with 0 wins says the same as no entry, because WinsOn returns 0 for an absent
        // day.
        if (day && wins > 0) {
            data.Days.push_back({*day, wins});
        }
    }
    // The stored list may be unsorted or name a day twice, so it is put in order before other code
    // uses it.
    Normalise(data.Days);
    return result;
}

StatisticsData CombineStatistics(const StatisticsData& a, const StatisticsData& b) {
    StatisticsData result;
    if (!a.Since.ok() || !b.Since.ok()) {
        result.Since = a.Since.ok() ? a.Since : b.Since;
    } else {
        // Keeps the earlier start, since the combined record covers the time of both copies.
        result.Since = Before(b.Since, a.Since) ? b.Since : a.Since;
    }
    result.EarlierPlay = a.EarlierPlay || b.EarlierPlay;
    for (const PlayedMode mode : Modes) {
        result.Of(mode) = CombineMode(a.Of(mode), b.Of(mode));
    }
    result.Hints = std::max(a.Hints, b.Hints);
    result.Undos = std::max(a.Undos, b.Undos);
    // The run of the later day is the one that goes on.
    const StatisticsData* later = &a;
    // Picks b when a has no run or b's is later; on equal days the choice does not matter, as
    // Streak then takes the larger of the two. A run of 6 up to the 10th and one of 2 up to the
    // 12th give 2 and the 12th.
    if (!a.StreakDay.ok() || (b.StreakDay.ok() && Before(a.StreakDay, b.StreakDay))) {
        later = &b;
    }
    result.StreakDay = later->StreakDay;
    result.Streak = a.StreakDay == b.StreakDay ? std::max(a.Streak, b.Streak) : later->Streak;
    // Includes the combined Streak, so the best run is not shorter than the current one.
    result.BestStreak = std::max({a.BestStreak, b.BestStreak, result.Streak});
    result.Days = a.Days;
    result.Days.insert(result.Days.end(), b.Days.begin(), b.Days.end());
    Normalise(result.Days);
    return result;
}

// Tells whether the earlier copy holds anything the record lacks. A record that only grew since
// then returns false.
bool HasLostStatistics(const StatisticsData& record, const StatisticsData& earlier) {
    if ((earlier.Since.ok() && (!record.Since.ok() || Before(earlier.Since, record.Since))) ||
        (earlier.EarlierPlay && !record.EarlierPlay) || earlier.Hints > record.Hints ||
        earlier.Undos > record.Undos || earlier.BestStreak > record.BestStreak) {
        return true;
    }
    for (const PlayedMode mode : Modes) {
        if (HasLostMode(record.Of(mode), earlier.Of(mode))) {
            return true;
        }
    }
    if (earlier.StreakDay.ok()) {
        // A shorter Streak alone is no loss: with a later StreakDay it is simply a new run. Only
        // an earlier day, or fewer wins in a row on the same day, counts.
        if (!record.StreakDay.ok() || Before(record.StreakDay, earlier.StreakDay) ||
            (record.StreakDay == earlier.StreakDay && record.Streak < earlier.Streak)) {
            return true;
        }
    }
    // Days leave the list only as later ones come: those of the earlier copy that are still
    // within the days the two hold must be there.
    std::vector<DayWins> both = record.Days;
    both.insert(both.end(), earlier.Days.begin(), earlier.Days.end());
    // Normalising both lists together applies the window of the latest day in either copy, so a
    // day that aged out of the record is not taken for a loss.
    Normalise(both);
    for (const DayWins& kept : both) {
        const auto lost =
            std::find_if(earlier.Days.begin(), earlier.Days.end(),
                         [&kept](const DayWins& entry) { return entry.Day == kept.Day; });
        // WinsOn gives 0 for a day the record does not have, so a missing day and a lowered count
        // are caught by the same comparison.
        if (lost != earlier.Days.end() && record.WinsOn(kept.Day) < lost->Wins) {
            return true;
        }
    }
    return false;
}

}  // namespace Tessaro
