/*
 * Fills the chapter, level and daily screens from the catalogue and the player's progress, and
 * turns taps into a chapter choice or a load of the game scene. Each Open writes its texts before
 * it calls the base Open; the lists use a fixed set of rows, hide those without data and log a
 * warning when there are too few. A chapter tap sets the catalogue's chapter index, which the
 * level list reads when it opens. Level and daily starts go through the continue question when a
 * level is saved, then pass layout and game type on through LevelController and Settings.
 */
#include "screens/menu/UIMenuLists.hpp"

#include "common/Constants.hpp"
#include "common/StringExtension.hpp"
#include "common/TsDebug.hpp"
#include "platform/core/Clock.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/ContinueQuestion.hpp"
#include "screens/menu/UIExitScreen.hpp"
#include "services/AnalyticsController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Localization::Format;
using Platform::Localization::LocalizationManager;

void SetText(Platform::UI::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

// The row is shown or hidden through its button's object, so an item without a button is left as
// it is.
void Show(const ListItem& item, bool shown) {
    if (item.button != nullptr) {
        item.button->GetGameObject().SetActive(shown);
    }
}

// A fade that does not exist yet counts as no scene change, and Instance is then not called.
bool SceneChanging() {
    return SceneFade::Instantiated() && SceneFade::Instance().IsLoading();
}

// The chapter number becomes part of the term before the lookup, so each numbered chapter needs a
// text of its own.
std::string ChapterTitle(int32_t chapter) {
    return chapter == Constants::Player::ClassicIndex
               ? LocalizationManager::GetTranslation(Constants::Localization::LevelSelect)
               : LocalizationManager::GetTranslation(
                     Format(Constants::Localization::Chapter, chapter));
}

}  // namespace

// ---- Chapters ----

void UIChaptersScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    ResourcesManager& catalogue = ResourcesManager::Instance();
    Player& player = Player::Instance();
    const int32_t count = catalogue.ChaptersCount();
    for (size_t i = 0; i < _items.size(); ++i) {
        const auto chapter = static_cast<int32_t>(i);
        // Row i stands for chapter i. A chapter the catalogue lacks hides its row and does not
        // move later ones up.
        const bool shown = chapter < count && catalogue.HasChapter(chapter);
        Show(_items[i], shown);
        if (!shown) {
            continue;
        }
        const ChapterInfo& info = catalogue.GetChapter(chapter);
        SetText(_items[i].title, ChapterTitle(chapter));
        // Stars won over the most that can be won: 20 levels at three stars each with 35 won would
        // read 35/60, followed by the difficulty.
        SetText(_items[i].detail, Format("{0}/{1}", player.GetChapter(chapter).Stars(),
                                         info.LevelsCount * Constants::Player::MaxStarsPerLevel) +
                                      "  " +
                                      LocalizationManager::GetTranslation(
                                          Format(Constants::Localization::Difficulty,
                                                 static_cast<int32_t>(info.Difficulty))));
    }
    if (count > static_cast<int32_t>(_items.size())) {
        TsDebug::LogWarning("chapters: " + std::to_string(count) + " chapters, rows for " +
                            std::to_string(_items.size()));
    }
    UIScreen::Open(std::move(done));
}

void UIChaptersScreen::HandleItemClicked(int32_t index) {
    if (SceneChanging()) {
        return;
    }
    ResourcesManager::Instance().SetChapterIndex(index);
    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(manager.GetScreen<UILevelsScreen>());
}

void UIChaptersScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

// ---- Levels ----

void UILevelsScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    ResourcesManager& catalogue = ResourcesManager::Instance();
    Player& player = Player::Instance();
    const int32_t chapter = catalogue.ChapterIndex();
    SetText(_title.Get(), ChapterTitle(chapter));
    // A chapter the catalogue lacks counts as having no levels, which hides all the cells.
    const int32_t count =
        catalogue.HasChapter(chapter) ? catalogue.GetChapter(chapter).LevelsCount : 0;
    const ChapterData record = player.GetChapter(chapter);
    for (size_t i = 0; i < _items.size(); ++i) {
        const auto level = static_cast<int32_t>(i);
        const bool shown = level < count;
        Show(_items[i], shown);
        if (!shown) {
            continue;
        }
        // Levels beyond the end of a short record read as a default entry.
        const LevelData data = i < record.Levels.size() ? record.Levels[i] : LevelData{};
        const bool playable = data.Unlocked || chapter == Constants::Player::ClassicIndex;
        SetText(_items[i].title, std::to_string(level + 1));
        // Written even when empty, because the cells are kept between openings and would go on
        // showing another chapter's stars.
        SetText(_items[i].detail,
                data.Stars > 0 ? Format("{0}/{1}", data.Stars, Constants::Player::MaxStarsPerLevel)
                               : std::string());
        if (_items[i].button != nullptr) {
            // A locked level stays visible but cannot be pressed.
            _items[i].button->SetInteractable(playable);
        }
    }
    if (count > static_cast<int32_t>(_items.size())) {
        TsDebug::LogWarning("levels: " + std::to_string(count) + " levels, cells for " +
                            std::to_string(_items.size()));
    }
    UIScreen::Open(std::move(done));
}

void UILevelsScreen::HandleItemClicked(int32_t index) {
    if (SceneChanging()) {
        return;
    }
    const int32_t chapter = ResourcesManager::Instance().ChapterIndex();
    Player& player = Player::Instance();
    if (!player.IsLevelInChapterBounds(chapter, index)) {
        return;
    }
    _selectedLevel = index;
    // Repeats the rule Open applied to the buttons, so a call that does not come from an enabled
    // cell cannot start a locked level.
    if (!player.IsLevelUnlocked(chapter, index) && chapter != Constants::Player::ClassicIndex) {
        return;
    }
    // When Ask returns true, the start waits for HandleActionTaked; otherwise it goes on below.
    if (Core::LevelController::IsLevelSaved() &&
        ContinueQuestion::Ask(*this, &UILevelsScreen::HandleActionTaked)) {
        return;
    }
    LoadSelectedLevel();
}

void UILevelsScreen::LoadSelectedLevel() {
    Core::LevelController::SetIsLevelSaved(false);
    ResourcesManager& catalogue = ResourcesManager::Instance();
    // GetLevel takes no index, so the catalogue has to be told the selection first.
    catalogue.SetLevelIndex(_selectedLevel);
    Core::LevelController::CurrentLevel = catalogue.GetLevel();
    Settings::SetGameType(GameType::Standard);
    SceneFade::Instance().LoadScene(Constants::Scenes::Game);
}

// Unsubscribes before acting, so one answer is handled once. Right returns to the saved level,
// Left replaces it with the selected one, and another answer changes nothing.
void UILevelsScreen::HandleActionTaked(ActionType actionType) {
    ContinueQuestion::Unsubscribe(*this, &UILevelsScreen::HandleActionTaked);
    if (actionType == ActionType::Right) {
        SceneFade::Instance().LoadScene(Constants::Scenes::Game);
    } else if (actionType == ActionType::Left) {
        LoadSelectedLevel();
    }
}

void UILevelsScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UILevelsScreen::OnDestroy() {
    // Covers a screen destroyed while its question is still open.
    ContinueQuestion::Unsubscribe(*this, &UILevelsScreen::HandleActionTaked);
    UIScreen::OnDestroy();
}

// ---- Daily ----

std::chrono::year_month_day UIDailyScreen::Date() const {
    // Not stored: Open and LoadSelectedDaily each ask again, so the challenge started is that of
    // the day it is loaded.
    return Platform::Clock::Today();
}

void UIDailyScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    const std::chrono::year_month_day date = Date();
    // The chrono month and day convert explicitly to unsigned, hence the two casts.
    const auto month = static_cast<int32_t>(static_cast<unsigned>(date.month()));
    const auto day = static_cast<int32_t>(static_cast<unsigned>(date.day()));
    // The month picks the term and the day is formatted into its translation: 5 March looks up
    // DD_MONTH_DAY_3 and passes 5 to that text.
    SetText(_date.Get(),
            Format(LocalizationManager::GetTranslation(Format("DD_MONTH_DAY_{0}", month)), day));
    const ChapterData record = Player::Instance().GetDaily(date);
    // Days count from one and entries from zero, so day 5 is entry 4. A record too short for the
    // day counts as not won.
    const size_t index = static_cast<size_t>(day - 1);
    const bool won = index < record.Levels.size() && record.Levels[index].Stars > 0;
    // The entry is read just when won is true, which already proves that the index is in range.
    SetText(_result.Get(),
            won ? StringExtension::GetFormattedTime(record.Levels[index].BestTime) : std::string());
    UIScreen::Open(std::move(done));
}

void UIDailyScreen::HandlePlayButtonClicked() {
    if (SceneChanging()) {
        return;
    }
    if (Core::LevelController::IsLevelSaved() &&
        ContinueQuestion::Ask(*this, &UIDailyScreen::HandleActionTaked)) {
        return;
    }
    LoadSelectedDaily();
}

void UIDailyScreen::LoadSelectedDaily() {
    // Fetched before anything is changed, so a failed load leaves the flag, current level and game
    // type as they were.
    auto layout = ResourcesManager::Instance().GetDailyChallenge(Date());
    if (layout == nullptr) {
        // Logged by the catalogue; the saved level, if any, is kept.
        return;
    }
    Core::LevelController::SetIsLevelSaved(false);
    Core::LevelController::CurrentLevel = std::move(layout);
    // Daily here, where the level list sets Standard; set before the scene load is requested.
    Settings::SetGameType(GameType::Daily);
    SceneFade::Instance().LoadScene(Constants::Scenes::Game);
}

// Right continues the saved level and Left starts today's challenge in its place. The subscription
// ends first in either case.
void UIDailyScreen::HandleActionTaked(ActionType actionType) {
    ContinueQuestion::Unsubscribe(*this, &UIDailyScreen::HandleActionTaked);
    if (actionType == ActionType::Right) {
        SceneFade::Instance().LoadScene(Constants::Scenes::Game);
    } else if (actionType == ActionType::Left) {
        LoadSelectedDaily();
    }
}

void UIDailyScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIDailyScreen::OnDestroy() {
    // The question may still be unanswered when the screen goes, so its handler is removed before
    // the base clean-up.
    ContinueQuestion::Unsubscribe(*this, &UIDailyScreen::HandleActionTaked);
    UIScreen::OnDestroy();
}

// ---- Settings ----

}  // namespace Tessaro::UI
