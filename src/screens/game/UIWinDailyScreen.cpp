// SPDX-License-Identifier: MIT
#include "screens/game/UIWinDailyScreen.hpp"

#include <chrono>
#include <cmath>

#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Clock.hpp"
#include "platform/localization/Format.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "services/AppController.hpp"
#include "services/RateController.hpp"

namespace Tessaro::UI {

namespace {

// Records a won daily challenge, then leads on to the following day's board, a replay or the menu.
// RecordWin combines the date selected in Player with the timer of the running game: it counts and
// logs the win first, then cuts the timer to whole seconds and stores the result. The button
// handlers give up while IsLeaving is true, and set the menu type or the level to play before
// LoadScene, so the choice is in place when the scene changes.
std::string DateText(std::chrono::year_month_day date) {
    return Platform::Localization::Format("{0:0000}-{1:00}-{2:00}", static_cast<int>(date.year()),
                                          static_cast<unsigned>(date.month()),
                                          static_cast<unsigned>(date.day()));
}

}  // namespace

int32_t UIWinDailyScreen::RoundedSeconds(float seconds) {
    return AnalyticsParameter::RoundHalfToEven(static_cast<double>(seconds));
}

void UIWinDailyScreen::RecordWin() {
    using Keys = Constants::Analytics;
    Player& player = Player::Instance();
    Core::GameController* game = Core::GameController::Instance();
    const std::chrono::year_month_day date = player.SelectedDailyDate();

    player.SetWinCount(player.WinCount() + 1);
    MobileExtensions::AppController::RateController().LogEvent();

    AnalyticsController& events = MobileExtensions::AppController::AnalyticsController();
    events.LogEvent(Keys::Win);
    // Read before the timer is cut further down, so the event gets the fractional time: a win at
    // 59.6 s is logged as 60 but shown and stored as 59.
    const float timer = game != nullptr ? game->Timer() : 0.0f;
    events.LogEvent(Keys::DailyWin,
                    {{Keys::DateParameter, DateText(date)},
                     {Keys::TimeParameter, static_cast<double>(timer), ParameterType::Integer}});

    // A won challenge leaves no unfinished game behind.
    Core::LevelController::SetIsLevelSaved(false);

    const ChapterData month = player.GetDaily(date);
    const auto day = static_cast<size_t>(static_cast<unsigned>(date.day()));
    // Days count from 1 and the list from 0, so the 17th is entry 16. A day outside the month's
    // list counts as never completed. This has to be read before UpdateDailyProgress, or the old
    // best time would already include this win.
    const float previous = day >= 1 && day <= month.Levels.size() ? month.Levels[day - 1].BestTime
                                                                  : LevelData::NeverCompleted;
    float time = std::trunc(timer);
    if (game != nullptr) {
        // The cut time goes back into the controller and is read again, so the screen, the stored
        // progress and the controller share one value.
        game->SetTimer(time);
        time = game->Timer();
    }
    ShowTimes(time, previous);
    player.UpdateDailyProgress(date, time, Constants::Player::DailyStarsRewardPerLevel);
    if (game != nullptr) {
        game->AccountPlayTime();
    }
    player.RecordGameWon(PlayedMode::Daily, time);

    StartCelebration(Constants::Player::DailyStarsRewardPerLevel);
    PromptForRating();
}

const char* UIWinDailyScreen::ShareTerm() const {
    return Constants::Localization::ShareDailyText;
}

void UIWinDailyScreen::HandleRestartButtonClicked() {
    if (IsLeaving()) {
        return;
    }
    if (Core::GameController* game = Core::GameController::Instance()) {
        game->Restart();
    }
    CloseSelf();
}

void UIWinDailyScreen::HandleNextButtonClicked() {
    if (IsLeaving()) {
        return;
    }
    // Adding the day on sys_days carries over month and year ends: 31 December is followed by 1
    // January.
    const std::chrono::year_month_day next{
        std::chrono::sys_days{Player::Instance().SelectedDailyDate()} + std::chrono::days{1}};
    // Strictly later than today: the challenge of today itself can still be played.
    if (std::chrono::sys_days{next} > std::chrono::sys_days{Platform::Clock::Today()}) {
        Settings::SetMenuType(MenuType::Levels);
        LoadScene(Constants::Scenes::Menu);
        return;
    }
    Core::LevelController::CurrentLevel = ResourcesManager::Instance().GetDailyChallenge(next);
    Settings::SetGameType(GameType::Daily);
    LoadScene(Constants::Scenes::Game);
}

void UIWinDailyScreen::GoToMenu() {
    if (IsLeaving()) {
        return;
    }
    Settings::SetMenuType(MenuType::Levels);
    LoadScene(Constants::Scenes::Menu);
}

}  // namespace Tessaro::UI
