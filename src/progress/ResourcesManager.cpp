// SPDX-License-Identifier: MIT
#include "progress/ResourcesManager.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "board/CardsDatabase.hpp"
#include "board/DailyGenerator.hpp"
#include "board/LayoutFile.hpp"
#include "common/Constants.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Templates.hpp"
#include "platform/localization/Format.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/Player.hpp"

namespace Tessaro {

namespace {
// Builds the chapter catalogue from the chapter info resources and turns the selection held by
// Player into level layouts and previews. Init loads the catalogue and then puts the stored
// chapter and level through the two setters, which correct out-of-range values and can call each
// other when a level number runs past its chapter. The selection itself lives in Player; kept here
// are the catalogue and the last layout with its path. Dated challenges come from a resource when
// one exists and are generated for days after the last shipped one.
constexpr const char* TemplatePath = "Singletons/ResourcesManager";

void Warn(const std::string& message) {
    Platform::Log::Write(Platform::Log::Severity::Warning, "ResourcesManager: " + message);
}
}  // namespace

// Registration has to come before the base's Instance(). The Exists test keeps a template that
// start-up has already registered from being registered again.
ResourcesManager& ResourcesManager::Instance() {
    if (!Instantiated() && !Platform::Templates::Exists(TemplatePath)) {
        RegisterResourcesManagerTemplate();
    }
    return SingletonComponent<ResourcesManager>::Instance();
}

// Can run again: the previews of the old catalogue are unloaded before its entries go. References
// returned earlier by GetChapter are invalid afterwards.
void ResourcesManager::Init() {
    for (auto& [index, chapter] : _chapters) {
        chapter.UnloadPreviews();
    }
    _chapters.clear();
    const std::string folder = Constants::Resources::Infos;
    using Loader = Platform::Resources::Loader<ChapterInfo>;
    for (const std::string& name : Platform::Resources::ListFolder(folder, Loader::Extension)) {
        const auto info = Platform::Resources::Load<ChapterInfo>(folder + "/" + name);
        if (!info) {
            continue;  // logged by the resource layer
        }
        // The first file listed with an Index keeps it, so lookups by index have one answer.
        if (HasChapter(info->Index)) {
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "ResourcesManager: " + folder + "/" + name + ": Index " +
                                     std::to_string(info->Index) +
                                     " is already taken by another chapter; left out");
            continue;
        }
        // The catalogue works on its own copy, so loading and unloading previews does not alter
        // the loaded resource. It starts without previews; SetChapterIndex loads them for the
        // selected chapter.
        ChapterInfo chapter = *info;
        chapter.Previews.clear();
        _chapters.emplace_back(chapter.Index, std::move(chapter));
    }
    Player& player = Player::Instance();
    // Storing the selection back validates it and loads the chapter's previews. The chapter goes
    // first because the level is checked against it: a stored level 12 in a chapter of 10 levels
    // moves on to level 0 of the next chapter.
    SetChapterIndex(player.ChapterIndex());
    SetLevelIndex(player.LevelIndex());
}

// Negative indexes are not counted: a catalogue of -1, 0, 1 and 2 gives 3. SetChapterIndex takes
// this count minus one as the last index, which relies on the chapters being numbered from 0
// without gaps.
int32_t ResourcesManager::ChaptersCount() const {
    return static_cast<int32_t>(std::count_if(_chapters.begin(), _chapters.end(),
                                              [](const auto& entry) { return entry.first >= 0; }));
}

// Indexes come in catalogue order, which is the order the files were listed, and include negative
// ones.
std::vector<int32_t> ResourcesManager::GetAllIndexes() const {
    std::vector<int32_t> indexes;
    indexes.reserve(_chapters.size());
    for (const auto& [index, chapter] : _chapters) {
        indexes.push_back(index);
    }
    return indexes;
}

std::vector<std::pair<int32_t, ChapterInfo>>::iterator ResourcesManager::Find(int32_t index) {
    return std::find_if(_chapters.begin(), _chapters.end(),
                        [index](const auto& entry) { return entry.first == index; });
}

std::vector<std::pair<int32_t, ChapterInfo>>::const_iterator ResourcesManager::Find(
    int32_t index) const {
    return std::find_if(_chapters.begin(), _chapters.end(),
                        [index](const auto& entry) { return entry.first == index; });
}

bool ResourcesManager::HasChapter(int32_t index) const {
    return Find(index) != _chapters.end();
}

ChapterInfo& ResourcesManager::GetChapter(int32_t index) {
    const auto found = Find(index);
    if (found == _chapters.end()) {
        throw std::out_of_range("ResourcesManager: no chapter with index " + std::to_string(index));
    }
    return found->second;
}

const ChapterInfo& ResourcesManager::GetChapter(int32_t index) const {
    const auto found = Find(index);
    if (found == _chapters.end()) {
        throw std::out_of_range("ResourcesManager: no chapter with index " + std::to_string(index));
    }
    return found->second;
}

int32_t ResourcesManager::ChapterIndex() const {
    return Player::Instance().ChapterIndex();
}

void ResourcesManager::SetChapterIndex(int32_t value) {
    Player& player = Player::Instance();
    // With chapters 0 to 4, a value of 5 ends up here. The level is reset explicitly because the
    // chapter may already be 0, and then the change branch below is skipped. An index of -1 passes
    // if the catalogue has it.
    if (value > ChaptersCount() - 1) {
        // Past the last chapter: start over at the first.
        player.SetLevelIndex(0);
        value = 0;
    } else if (!HasChapter(value)) {
        Warn("no chapter with index " + std::to_string(value) + "; selecting chapter 0");
        player.SetLevelIndex(0);
        value = 0;
    }
    if (!HasChapter(value)) {
        throw std::logic_error("ResourcesManager: the catalogue has no chapter 0");
    }
    const int32_t current = player.ChapterIndex();
    if (value != current) {
        // The stored chapter may be one the catalogue does not know, for instance after a bad
        // saved value; it then has no previews to unload.
        if (HasChapter(current)) {
            GetChapter(current).UnloadPreviews();
        }
        // Player still holds the old chapter at this point. Level 0 is in range for it as long as
        // it has at least one level, so the call just stores 0 and does not come back here.
        SetLevelIndex(0);
    }
    // Done even when the chapter is unchanged, since after Init the fresh catalogue entry has no
    // previews yet.
    GetChapter(value).LoadPreviews();
    player.SetChapterIndex(value);
}

int32_t ResourcesManager::LevelIndex() const {
    return Player::Instance().LevelIndex();
}

// In a chapter of 10 levels, 9 is stored as it is and 10 selects level 0 of the next chapter;
// after the last chapter that is chapter 0. If the stored chapter is not in the catalogue, there
// is no upper limit to check against.
void ResourcesManager::SetLevelIndex(int32_t value) {
    Player& player = Player::Instance();
    if (value < 0) {
        Warn("no level with index " + std::to_string(value) + "; selecting level 0");
        value = 0;
    }
    const int32_t chapter = player.ChapterIndex();
    if (HasChapter(chapter) && value > GetChapter(chapter).LevelsCount - 1) {
        // Past the chapter's last level: the first level of the next chapter.
        SetChapterIndex(chapter + 1);
        value = 0;
    }
    player.SetLevelIndex(value);
}

std::shared_ptr<Data::Level::LevelLayout> ResourcesManager::GetLevel() {
    return LoadLayout(LevelPath(GetChapter(ChapterIndex()), LevelIndex()));
}

std::shared_ptr<Data::Level::LevelLayout> ResourcesManager::GetDailyChallenge(
    std::chrono::year_month_day date) {
    // Midnight of the chosen day is stored, before it is known whether a layout can be had.
    Player::Instance().SetSelectedDaily(Platform::Clock::LocalTime(std::chrono::local_days(date)));
    const std::string path = DailyPath(date);
    const auto last = LastShippedDaily();
    // Generation is only for days after the last shipped one. A day missing from within the
    // shipped range goes to LoadLayout like one that exists.
    if (!Platform::Resources::Exists(path, ".json") && last &&
        std::chrono::sys_days(date) > std::chrono::sys_days(*last)) {
        if (!_loadedPath.empty()) {
            Platform::Resources::Release<Data::Level::LevelLayout>(_loadedPath);
        }
        // A generated level has no resource behind it. The empty path tells the next LoadLayout
        // that there is nothing to release.
        _loadedPath.clear();
        _loadedLevel = MakeDailyChallenge(date);
        return _loadedLevel;
    }
    return LoadLayout(path);
}

std::optional<std::chrono::year_month_day> ResourcesManager::LastShippedDaily() {
    const std::vector<std::string> names =
        Platform::Resources::ListFolder(Constants::Resources::Daily, ".json");
    // The names sort by date ("2031_12_31"); the last one that reads as a date is the last day.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        int y = 0;
        unsigned m = 0;
        unsigned d = 0;
        char rest = 0;
        // The trailing %c catches leftovers: "2031_12_31" converts three fields and is taken,
        // "2031_12_31b" converts four and is passed over. A name such as "2031_02_30" scans but
        // fails ok().
        if (std::sscanf(name->c_str(), "%4d_%2u_%2u%c", &y, &m, &d, &rest) == 3) {
            const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m},
                                                   std::chrono::day{d}};
            if (date.ok()) {
                return date;
            }
        }
    }
    return std::nullopt;
}

// Answers without generating anything, so GetDailyChallenge can still return null for a later day
// if no deal can be made. With no dated file at all, no day counts as later.
bool ResourcesManager::HasDailyChallenge(std::chrono::year_month_day date) {
    if (!date.ok()) {
        return false;
    }
    if (Platform::Resources::Exists(DailyPath(date), ".json")) {
        return true;
    }
    const auto last = LastShippedDaily();
    return last && std::chrono::sys_days(date) > std::chrono::sys_days(*last);
}

std::shared_ptr<Data::Level::LevelLayout> ResourcesManager::MakeDailyChallenge(
    std::chrono::year_month_day date) {
    namespace fs = std::filesystem;
    // The shapes as the build takes them: every level layout of every chapter, in the order of
    // their paths, those with tiles.
    std::vector<fs::path> paths;
    const std::string infos = Constants::Resources::Infos;
    using InfoLoader = Platform::Resources::Loader<ChapterInfo>;
    // Reads the infos afresh instead of using _chapters, so a chapter left out there for a
    // duplicate Index still supplies its shapes.
    for (const std::string& name : Platform::Resources::ListFolder(infos, InfoLoader::Extension)) {
        const auto info = Platform::Resources::Load<ChapterInfo>(infos + "/" + name);
        if (!info) {
            continue;
        }
        const std::string folder = info->Path + "/" + Constants::Resources::Levels;
        for (const std::string& level : Platform::Resources::ListFolder(folder, ".json")) {
            paths.emplace_back(folder + "/" + level);
        }
    }
    // The generator gets the shapes in this order, so it must not depend on how folders are
    // listed. Paths compare folder by folder, unlike plain strings: "Ch/1" comes before "Ch-2/1",
    // though '-' sorts before '/'. Duplicates arise when two infos share a Path.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    std::vector<Data::Level::LevelLayout> shapes;
    Core::CardsDatabase::Initialize();
    for (const fs::path& path : paths) {
        const auto bytes = Platform::Resources::ReadBytes(path.string(), ".json");
        auto read = bytes ? Data::Level::ReadLevelLayout(*bytes, path.string(),
                                                         Core::CardsDatabase::Count())
                          : Data::Level::LayoutReadResult{};
        // One unusable layout gives up the whole challenge; skipping it would hand the generator a
        // different list of shapes.
        if (!read.layout) {
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "ResourcesManager: the daily challenge of " + DailyPath(date) +
                                     " cannot be made: " + path.string() +
                                     " is not a usable layout");
            return nullptr;
        }
        if (read.layout->TotalTiles() > 0) {
            read.layout->SetDaily(false);
            shapes.push_back(std::move(*read.layout));
        }
    }
    auto level = Core::DailyGenerator::Make(shapes, date);
    if (!level) {
        Platform::Log::Write(Platform::Log::Severity::Error,
                             "ResourcesManager: the daily challenge of " + DailyPath(date) +
                                 " cannot be made (" + std::to_string(shapes.size()) +
                                 " level shapes, no clearable deal)");
        return nullptr;
    }
    return std::make_shared<Data::Level::LevelLayout>(std::move(*level));
}

// Keeps one layout at a time. Asking for the same path again releases nothing first. The path is
// recorded even if the load yields null.
std::shared_ptr<Data::Level::LevelLayout> ResourcesManager::LoadLayout(const std::string& path) {
    if (!_loadedPath.empty() && _loadedPath != path) {
        // Whoever still plays it holds it; the cache need not.
        Platform::Resources::Release<Data::Level::LevelLayout>(_loadedPath);
    }
    _loadedPath = path;
    _loadedLevel = Platform::Resources::Load<Data::Level::LevelLayout>(path);
    return _loadedLevel;
}

std::shared_ptr<Platform::Render::Sprite> ResourcesManager::GetLevelPreview(int32_t index) const {
    const ChapterInfo& chapter = GetChapter(ChapterIndex());
    if (index < 0 || index >= chapter.LevelsCount) {
        throw std::out_of_range("ResourcesManager: chapter " + std::to_string(chapter.Index) +
                                " has no level " + std::to_string(index));
    }
    const auto entry = static_cast<size_t>(index);
    // Null when the index is valid but the preview list is shorter than LevelsCount, as it is
    // while no previews are loaded.
    return entry < chapter.Previews.size() ? chapter.Previews[entry] : nullptr;
}

// Leaves _loadedPath alone, so the resource loaded before is still released when another path is
// loaded.
void ResourcesManager::SetLoadedLevel(std::shared_ptr<Data::Level::LevelLayout> level) {
    _loadedLevel = std::move(level);
}

std::string ResourcesManager::LevelPath(const ChapterInfo& chapter, int32_t levelIndex) {
    return Platform::Localization::Format(Constants::Resources::LevelPath, chapter.Path,
                                          Constants::Resources::Levels, levelIndex);
}

// The names must sort by date and scan as year_month_day, because LastShippedDaily reads them
// back.
std::string ResourcesManager::DailyPath(std::chrono::year_month_day date) {
    const std::string name = Platform::Localization::Format(
        Constants::Resources::DailyName, static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return Platform::Localization::Format(Constants::Resources::DailyPath,
                                          Constants::Resources::Daily, name);
}

void ResourcesManager::OnDestroy() {
    SingletonComponent<ResourcesManager>::OnDestroy();
    for (auto& [index, chapter] : _chapters) {
        chapter.UnloadPreviews();
    }
}

void RegisterResourcesManagerTemplate() {
    Platform::Templates::Register(TemplatePath, [](Platform::GameObject& root) {
        root.AddComponent<ResourcesManager>()->Persistent = true;
    });
}

}  // namespace Tessaro
