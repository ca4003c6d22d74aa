// SPDX-License-Identifier: MIT
#include "screens/menu/ContinueQuestion.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "common/Constants.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Localization::Format;

std::string Text(std::string_view term) {
    return Platform::Localization::LocalizationManager::GetTranslation(term);
}

// The saved level as the question names it: the chapter (or the classic collection) and the
// level's number, or the daily challenge's day. None when the save names no level.
std::optional<std::string> SavedLevelName() {
    const std::optional<Core::LevelSave::SavedPlace> place = Core::LevelController::SavedPlace();
    if (!place) {
        return std::nullopt;
    }
    const Player& player = Player::Instance();
    if (place->Daily) {
        // The daily last chosen for play is the one saved: starting another drops the save.
        const std::chrono::year_month_day date = player.SelectedDailyDate();
        const std::string day = Format(
            Text(Format(Constants::Localization::MonthDay, static_cast<unsigned>(date.month()))),
            static_cast<unsigned>(date.day()));
        return Format(Text(Constants::Localization::SavedDailyName), day,
                      static_cast<int>(date.year()));
    }
    const int32_t chapter = place->ChapterIndex.value_or(player.ChapterIndex());
    const int32_t level = place->LevelIndex.value_or(player.LevelIndex());
    const std::string title = chapter == Constants::Player::ClassicIndex
                                  ? Text(Constants::Localization::LevelSelect)
                                  : Text(Format(Constants::Localization::Chapter, chapter));
    return Format(Text(Constants::Localization::SavedLevelName), title, level + 1);
}

}  // namespace

UIDecisionScreen* ContinueQuestion::Decision() {
    // Uses the existing manager only, so a scene without one yields null and Ask returns false.
    UIManager* manager = UIManager::Existing();
    return manager != nullptr ? manager->GetScreen<UIDecisionScreen>() : nullptr;
}

void ContinueQuestion::Open(UIDecisionScreen& decision) {
    decision.SetTitle(Text(Constants::Localization::ContinueLabel));
    const std::optional<std::string> saved = SavedLevelName();
    decision.SetBody(saved ? Format(Text(Constants::Localization::ContinueLevelDescription), *saved)
                           : Text(Constants::Localization::ContinueDescription));
    decision.SetLeftButtonText(Text(Constants::Localization::NewGameLabel));
    decision.SetRightButtonText(Text(Constants::Localization::ContinueLabel));
    UIManager::Instance().OpenScreen(&decision);
}

}  // namespace Tessaro::UI
