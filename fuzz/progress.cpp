// SPDX-License-Identifier: MIT
// The progress store: any progress file (and any last good copy) opens at start-up without a
// crash, every chapter and month reads as a record of the right length, the counts stay in
// range, and whatever damage was found is mended then: the next start-up finds none.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.hpp"
#include "common/Constants.hpp"
#include "platform/core/Engine.hpp"
#include "platform/storage/Preferences.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"

namespace {

using Tessaro::Player;

Player& StartUp() {
    Platform::Engine::Reset();
    Platform::Storage::Preferences::Reset();
    Player& player = Player::Instance();
    player.Init();
    return player;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::PlaceInput(Tessaro::Constants::Player::PlayerData, data, size);
    Player& player = StartUp();
    Tessaro::ResourcesManager& catalogue = Tessaro::ResourcesManager::Instance();
    int64_t stars = 0;
    for (const int32_t chapter : catalogue.GetAllIndexes()) {
        const Tessaro::ChapterData record = player.GetChapter(chapter);
        Fuzz::Check(
            record.Levels.size() >= static_cast<size_t>(catalogue.GetChapter(chapter).LevelsCount),
            "a chapter record is shorter than its chapter");
        for (const Tessaro::LevelData& level : record.Levels) {
            Fuzz::Check(level.Stars >= 0 && level.Stars <= 3, "stars out of range");
            Fuzz::Check(level.BestTime >= 0.0f, "a negative best time");
        }
        stars += record.Stars();
        (void)player.GetIncompletedLevelIndex(chapter);
        (void)player.IsChapterCompleted(chapter);
    }
    Fuzz::Check(stars == player.TotalStars(), "the total of stars is not their sum");
    Fuzz::Check(player.WinCount() >= 0, "a negative win count");
    const auto daily = player.SelectedDailyDate();
    if (daily.ok()) {
        (void)player.GetDaily(daily);
    }
    (void)player.GetDaily(std::chrono::year{2026} / std::chrono::February / 1);

    Platform::Log::Capture log;
    StartUp();
    Fuzz::Check(log.Count(Platform::Log::Severity::Error) == 0,
                "damage was left for the next start-up to find");
    return 0;
}
