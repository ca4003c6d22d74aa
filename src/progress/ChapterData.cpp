// SPDX-License-Identifier: MIT
#include "progress/ChapterData.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/storage/Codec.hpp"

namespace Tessaro {

// Turns level and chapter results into JSON and back, and compares or merges two copies of a
// chapter record. There are two ways to read: from_json is strict and throws on a bad field, while
// ReadChapterData keeps what is legible, fills the rest with defaults and notes the problems.
// HasLostProgress tells whether an earlier copy holds more than a record, and CombineProgress
// takes the better of each value. Both pair entries by their position in Levels, so an entry has
// to keep its index.
void to_json(nlohmann::json& json, const LevelData& level) {
    json = nlohmann::json::object();
    // The time goes through the codec instead of being stored as a plain number, so both readers
    // have to undo it with DecodeFloating.
    json["BestTime"] = Platform::Storage::Detail::EncodeFloating(level.BestTime);
    json["Stars"] = level.Stars;
    json["Unlocked"] = level.Unlocked;
}

void from_json(const nlohmann::json& json, LevelData& level) {
    const std::optional<double> bestTime =
        Platform::Storage::Detail::DecodeFloating(json.at("BestTime"));
    if (!bestTime) {
        throw std::invalid_argument("BestTime is not a number");
    }
    // Fields are assigned as they are read, so a throw from Stars or Unlocked leaves level half
    // filled; a caller that catches it should drop the object.
    level.BestTime = static_cast<float>(*bestTime);
    level.Stars = json.at("Stars").get<int32_t>();
    level.Unlocked = json.at("Unlocked").get<bool>();
}

void to_json(nlohmann::json& json, const ChapterData& chapter) {
    json = nlohmann::json::object();
    json["IsCompleted"] = chapter.IsCompleted;
    json["IsUnlocked"] = chapter.IsUnlocked;
    json["Levels"] = chapter.Levels;
}

void from_json(const nlohmann::json& json, ChapterData& chapter) {
    chapter.IsCompleted = json.at("IsCompleted").get<bool>();
    chapter.IsUnlocked = json.at("IsUnlocked").get<bool>();
    chapter.Levels = json.at("Levels").get<std::vector<LevelData>>();
}

int32_t ChapterData::Stars() const {
    // Summed in 64 bits because from_json sets no limit on Stars: two entries of 2000000000 give
    // 4000000000, which the clamp below turns into 2147483647 instead of overflowing.
    int64_t sum = 0;
    for (const LevelData& level : Levels) {
        sum += level.Stars;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t ChapterData::Progress() const {
    return static_cast<int32_t>(std::count_if(
        Levels.begin(), Levels.end(), [](const LevelData& level) { return level.Stars > 0; }));
}

namespace {

// A flag of the record; false (with a problem) when missing or not a flag.
bool ReadFlag(const nlohmann::json& json, const char* key, const std::string& where,
              std::vector<std::string>& problems) {
    const auto found = json.find(key);
    if (found == json.end()) {
        problems.push_back(where + "has no " + key);
        return false;
    }
    if (!found->is_boolean()) {
        problems.push_back(where + key + " is not a flag");
        return false;
    }
    return found->get<bool>();
}

// Starts from a default entry and overwrites it field by field, so a damaged field costs only
// itself. The caller passes where with its trailing space, which makes a line read "Levels[3] has
// no Stars".
LevelData ReadLevel(const nlohmann::json& json, int32_t maxStars, const std::string& where,
                    std::vector<std::string>& problems) {
    LevelData level;
    if (!json.is_object()) {
        problems.push_back(where + "is not a record");
        return level;
    }
    if (const auto found = json.find("BestTime"); found == json.end()) {
        problems.push_back(where + "has no BestTime");
    } else if (const std::optional<double> time = Platform::Storage::Detail::DecodeFloating(*found);
               !time || std::isnan(*time) || *time < 0.0) {
        problems.push_back(where + "BestTime is not a time");
    } else {
        // Limits the double before the cast, since a value beyond the float range has no defined
        // conversion; infinity ends up as NeverCompleted too.
        level.BestTime = *time >= static_cast<double>(LevelData::NeverCompleted)
                             ? LevelData::NeverCompleted
                             : static_cast<float>(*time);
    }
    if (const auto found = json.find("Stars"); found == json.end()) {
        problems.push_back(where + "has no Stars");
    } else if (!found->is_number_integer()) {
        problems.push_back(where + "Stars is not a whole number");
    } else {
        // Positive numbers are read as unsigned; anything beyond the range counts as too many.
        const bool tooMany =
            found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(maxStars);
        // With maxStars 3, a stored 7 becomes 4 here and is clamped to 3 below, and the difference
        // between the two reports it; a stored -2 is raised to 0 and reported the same way.
        const int64_t stars = tooMany ? int64_t{maxStars} + 1 : found->get<int64_t>();
        level.Stars = static_cast<int32_t>(std::clamp<int64_t>(stars, 0, maxStars));
        if (level.Stars != stars) {
            problems.push_back(where + "Stars " + found->dump() + " is out of range");
        }
    }
    if (const auto found = json.find("Unlocked"); found != json.end() && found->is_boolean()) {
        level.Unlocked = found->get<bool>();
    } else {
        problems.push_back(where +
                           (found == json.end() ? "has no Unlocked" : "Unlocked is not a flag"));
        // A level with stars has been played, so it was open.
        level.Unlocked = level.Stars > 0;
    }
    return level;
}

}  // namespace

ChapterDataReadResult ReadChapterData(const nlohmann::json& json, int32_t maxStars) {
    ChapterDataReadResult result;
    if (!json.is_object()) {
        result.problems.push_back(std::string("holds a JSON ") + json.type_name() +
                                  " instead of a record");
        return result;
    }
    // Made before a field is read, so from here on data is present whatever the problems; it stays
    // empty only for JSON that is not an object.
    ChapterData& chapter = result.data.emplace();
    chapter.IsCompleted = ReadFlag(json, "IsCompleted", "", result.problems);
    chapter.IsUnlocked = ReadFlag(json, "IsUnlocked", "", result.problems);
    const auto levels = json.find("Levels");
    if (levels == json.end() || !levels->is_array()) {
        result.problems.push_back(levels == json.end() ? "has no Levels" : "Levels is not a list");
        return result;
    }
    chapter.Levels.reserve(levels->size());
    for (size_t i = 0; i < levels->size(); ++i) {
        chapter.Levels.push_back(ReadLevel((*levels)[i], maxStars,
                                           "Levels[" + std::to_string(i) + "] ", result.problems));
    }
    return result;
}

ChapterData CombineProgress(const ChapterData& a, const ChapterData& b) {
    // The longer list is the base, so every index of the other one exists in result; with equal
    // lengths a is the base.
    ChapterData result = a.Levels.size() >= b.Levels.size() ? a : b;
    const ChapterData& other = a.Levels.size() >= b.Levels.size() ? b : a;
    result.IsCompleted = a.IsCompleted || b.IsCompleted;
    result.IsUnlocked = a.IsUnlocked || b.IsUnlocked;
    for (size_t i = 0; i < other.Levels.size(); ++i) {
        LevelData& entry = result.Levels[i];
        const LevelData& second = other.Levels[i];
        entry.Stars = std::max(entry.Stars, second.Stars);
        entry.BestTime = std::min(entry.BestTime, second.BestTime);
        entry.Unlocked = entry.Unlocked || second.Unlocked;
    }
    // Winning a level opens the next one.
    for (size_t i = 1; i < result.Levels.size(); ++i) {
        // Goes by Stars alone, after the merge: with stars 3, 0, 0 the second entry opens and the
        // third is left as it was.
        result.Levels[i].Unlocked = result.Levels[i].Unlocked || result.Levels[i - 1].Stars > 0;
    }
    return result;
}

bool HasLostProgress(const ChapterData& record, const ChapterData& earlier) {
    // The length test has to come first: past it, each index of earlier is valid in record and the
    // loop needs no bounds check.
    if (earlier.Levels.size() > record.Levels.size() ||
        (earlier.IsCompleted && !record.IsCompleted) ||
        (earlier.IsUnlocked && !record.IsUnlocked)) {
        return true;
    }
    for (size_t i = 0; i < earlier.Levels.size(); ++i) {
        const LevelData& now = record.Levels[i];
        const LevelData& before = earlier.Levels[i];
        // A smaller time is the better one and NeverCompleted is the largest float, so a record
        // that lost a time of 42.5 is caught by the same comparison.
        if (before.Stars > now.Stars || before.BestTime < now.BestTime ||
            (before.Unlocked && !now.Unlocked)) {
            return true;
        }
    }
    return false;
}

}  // namespace Tessaro
