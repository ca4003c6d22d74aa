// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelLayout.hpp"
#include "common/SingletonComponent.hpp"
#include "platform/render/Sprite.hpp"
#include "progress/ChapterInfo.hpp"

namespace Tessaro {

// The catalogue of the authored content: the chapters ("Infos") with their level previews, the
// level layouts of each chapter ("{Path}/Levels/{index:00}") and the daily layouts by date
// ("Daily/{year}_{month:00}_{day:00}"). It also keeps the player's selected chapter and level
// consistent with the catalogue: selecting the level after a chapter's last one selects the
// first level of the next chapter, and after the last chapter chapter 0 again.
//
// The selection itself is stored by the progress store (Player); this class only repairs it on
// the way in. A selection the catalogue cannot serve, as a damaged progress file may hold, is
// repaired and logged as a warning rather than failing the start-up: an unknown chapter below
// the last one selects chapter 0 and level 0, a negative level selects level 0.
//
// Created from the persistent template "Singletons/ResourcesManager" (registered on first use);
// the progress store initialises it. Main thread only.
class ResourcesManager : public SingletonComponent<ResourcesManager> {
public:
    static constexpr const char* TemplateName = "ResourcesManager";
    static constexpr const char* TypeName = "ResourcesManager";

    // Hides the base's: registers the template when start-up has not done so yet.
    static ResourcesManager& Instance();

    void Touch() override {}

    // Loads every chapter description of "Infos" (in the folder's order; a second description
    // with an Index already taken is logged and left out), then selects the player's stored
    // chapter and level through the setters, which repair them and load the previews.
    void Init();

    // The chapters with Index 0 and up (the classic collection is not counted).
    int32_t ChaptersCount() const;
    // Every chapter index, the classic collection included, in the catalogue's order.
    std::vector<int32_t> GetAllIndexes() const;
    bool HasChapter(int32_t index) const;
    // std::out_of_range for an index the catalogue does not hold.
    ChapterInfo& GetChapter(int32_t index);
    const ChapterInfo& GetChapter(int32_t index) const;

    // The player's stored selection.
    int32_t ChapterIndex() const;
    // Selects a chapter: past the last chapter means chapter 0 (level 0); another chapter than
    // the current one releases the current previews and selects level 0; the chapter's
    // previews are (re)loaded.
    void SetChapterIndex(int32_t value);
    int32_t LevelIndex() const;
    // Selects a level: past the chapter's last level means level 0 of the next chapter.
    void SetLevelIndex(int32_t value);

    // The layout of the selected chapter and level; it becomes LoadedLevel. None (logged) when
    // the content lacks it. The resource cache keeps only the layout loaded last (through this
    // or GetDailyChallenge): the one before is dropped from it, so a long session does not
    // gather every layout it ever played.
    std::shared_ptr<Data::Level::LevelLayout> GetLevel();
    // Stores the date as the player's selected daily date and loads that day's layout; it
    // becomes LoadedLevel. A day past the last shipped one is made now (MakeDailyChallenge).
    // None (logged) when the content lacks it.
    std::shared_ptr<Data::Level::LevelLayout> GetDailyChallenge(std::chrono::year_month_day date);

    // The last day the content ships a daily challenge for; none when it ships none.
    static std::optional<std::chrono::year_month_day> LastShippedDaily();
    // Whether the date has a daily challenge: shipped, or after the last shipped day, so that
    // the daily challenge never runs out.
    static bool HasDailyChallenge(std::chrono::year_month_day date);
    // The daily challenge of the date made from the chapters' level layouts, by the generator
    // the build makes the shipped ones with (Core::DailyGenerator): the same layout, byte for
    // byte, that the build would have written for that day. None (logged) when it cannot be
    // made. Main thread, while no bake runs.
    static std::shared_ptr<Data::Level::LevelLayout> MakeDailyChallenge(
        std::chrono::year_month_day date);

    // The preview of level `index` of the selected chapter. None while the chapter has no
    // picture for that level (previews not made yet): the level list shows an empty frame. An
    // index outside the chapter's levels is std::out_of_range.
    std::shared_ptr<Platform::Render::Sprite> GetLevelPreview(int32_t index) const;

    const std::shared_ptr<Data::Level::LevelLayout>& LoadedLevel() const { return _loadedLevel; }
    void SetLoadedLevel(std::shared_ptr<Data::Level::LevelLayout> level);

    // Resource paths: "{Path}/Levels/{index:00}" and "Daily/{yyyy}_{MM}_{dd}".
    static std::string LevelPath(const ChapterInfo& chapter, int32_t levelIndex);
    static std::string DailyPath(std::chrono::year_month_day date);

protected:
    void OnDestroy() override;

private:
    std::vector<std::pair<int32_t, ChapterInfo>>::iterator Find(int32_t index);
    std::vector<std::pair<int32_t, ChapterInfo>>::const_iterator Find(int32_t index) const;

    // Index -> description, in the order the folder listed them.
    std::vector<std::pair<int32_t, ChapterInfo>> _chapters;
    std::shared_ptr<Data::Level::LevelLayout> _loadedLevel;
    // The resource path of the layout loaded last.
    std::string _loadedPath;

    std::shared_ptr<Data::Level::LevelLayout> LoadLayout(const std::string& path);
};

// Registers "Singletons/ResourcesManager": a persistent object with the catalogue.
void RegisterResourcesManagerTemplate();

}  // namespace Tessaro
