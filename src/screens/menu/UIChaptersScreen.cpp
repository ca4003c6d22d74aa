// SPDX-License-Identifier: MIT
#include "screens/menu/UIChaptersScreen.hpp"

#include <algorithm>

#include "common/Constants.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/localization/Format.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/UILevelsScreen.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

using Platform::Localization::Format;

// ---- One chapter ----

void UIChapterView::SetParts(const Parts& parts) {
    // Call this once per button: each call adds the click handler to OnClick.
    _parts = parts;
    if (_parts.button != nullptr) {
        _parts.button->OnClick().Add(this, &UIChapterView::HandleItemButtonClicked);
    }
}

void UIChapterView::SetTitle(const std::string& term) {
    if (_parts.title != nullptr) {
        _parts.title->SetTerm(term);
    }
}

void UIChapterView::SetStars(int32_t stars, int32_t totalStars) {
    if (_parts.starsProgress != nullptr) {
        _parts.starsProgress->SetText(Format("{0}/{1}", stars, totalStars));
    }
}

// Both icons show the same picture. The left one takes a copy and the right one takes the pointer
// itself, so the order matters: after the move `picture` is empty.
void UIChapterView::SetIcon(std::shared_ptr<Platform::Render::Sprite> picture) {
    if (_parts.leftIcon != nullptr) {
        _parts.leftIcon->SetSprite(picture);
    }
    if (_parts.rightIcon != nullptr) {
        _parts.rightIcon->SetSprite(std::move(picture));
    }
}

// Rounds up, so a chapter with any level passed shows at least 1%: 1 of 300 gives (100 + 299) /
// 300 = 1, and 3 of 10 gives 309 / 10 = 30. Passed counts above the total are cut to it, and a
// total of zero or less gives 0. The 64-bit product keeps p * 100 from overflowing.
int32_t UIChapterView::Percent(int32_t passed, int32_t total) {
    if (total <= 0 || passed <= 0) {
        return 0;
    }
    // Whole numbers throughout: a float ceiling of 0.3 × 100 gives 31.
    const int64_t p = std::min<int64_t>(passed, total);
    return static_cast<int32_t>((p * 100 + total - 1) / total);
}

// The bar shows the exact share while the text is rounded up: 1 of 8 fills 0.125 and reads 13%.
void UIChapterView::SetProgress(int32_t passed, int32_t total) {
    const float fill =
        total > 0 ? std::clamp(static_cast<float>(passed) / static_cast<float>(total), 0.0f, 1.0f)
                  : 0.0f;
    if (_parts.progressBarValue != nullptr) {
        _parts.progressBarValue->SetFillAmount(fill);
    }
    if (_parts.progressText != nullptr) {
        _parts.progressText->SetText(Format("{0}%", Percent(passed, total)));
    }
}

// Locked and unlocked chapters show opposite sets of parts. The label puts the player's stars
// before the needed ones, the reverse of the parameter order: required 40 and total 12 read
// "12/40".
void UIChapterView::SetRequired(bool unlocked, int32_t required, int32_t total) {
    if (_parts.starsBar != nullptr) {
        _parts.starsBar->SetActive(unlocked);
    }
    if (_parts.progressBar != nullptr) {
        _parts.progressBar->SetActive(unlocked);
    }
    if (_parts.required != nullptr) {
        _parts.required->SetActive(!unlocked);
    }
    if (!unlocked && _parts.requiredLabel != nullptr) {
        _parts.requiredLabel->SetText(Format("{0}/{1}", total, required));
    }
}

void UIChapterView::SetDifficulty(Difficulty difficulty) {
    if (_parts.difficultyView != nullptr) {
        _parts.difficultyView->SetValue(difficulty);
    }
}

void UIChapterView::RefreshCellView() {
    if (Refresh) {
        Refresh(*this);
    }
}

// The index is read at the time of the click, so a recycled cell reports the chapter it shows now.
void UIChapterView::HandleItemButtonClicked() {
    if (ItemClicked) {
        ItemClicked(_index);
    }
}

// ---- The list ----

void UIChaptersScreen::Initialize() {
    UIScreen::Initialize();
    if (_parts.scroller != nullptr) {
        _parts.scroller->SetDataSource(this);
    }
    if (_parts.totalStars != nullptr) {
        _parts.totalStars->SetText(std::to_string(Player::Instance().TotalStars()));
    }
    Player::Instance().OnChapterUnlocked.Add(this, &UIChaptersScreen::HandleChapterUnlocked);
    _subscribed = true;
}

void UIChaptersScreen::OnDestroy() {
    _scrollTween.Kill(false);
    // Instance() is reached only while a Player exists, as the singleton may already be gone
    // during teardown. The flag covers a screen destroyed without having been initialized.
    if (_subscribed && Player::Instantiated()) {
        Player::Instance().OnChapterUnlocked.Remove(this, &UIChaptersScreen::HandleChapterUnlocked);
    }
    _subscribed = false;
    UIScreen::OnDestroy();
}

void UIChaptersScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    Platform::UI::ListView* list = _parts.scroller;
    if (list != nullptr) {
        // The cells are built on the first open only; later opens refill the active ones with
        // current progress.
        if (!_loaded) {
            list->SetDataSource(this);
            list->ReloadData();
            _loaded = true;
        } else {
            list->RefreshActiveCells();
        }
        _scrollTween.Kill(false);
        // Scrolls to the place HandleItemClicked saved, limited to the list's normalized range of
        // 0 to 1.
        const float target = std::clamp(Settings::ChaptersPosition(), 0.0f, 1.0f);
        Platform::Ref<Platform::UI::ListView> ref(list);
        _scrollTween = Platform::Tweening::Tweens::To(
                           [ref] {
                               const Platform::UI::ListView* l = ref.Get();
                               return l != nullptr ? l->NormalizedPosition() : 1.0f;
                           },
                           [ref](float value) {
                               if (Platform::UI::ListView* l = ref.Get()) {
                                   l->SetNormalizedPosition(value);
                               }
                           },
                           target, Constants::UI::ScrollDuration)
                           .SetUpdate(true);
    }
    // The slide starts once the list has reached its place.
    StartRoutine(OpenAfterScroll(std::move(done)));
}

Platform::Routine UIChaptersScreen::OpenAfterScroll(Done done) {
    // Waits as long as the scroll tween lasts, in real time, so a changed time scale does not
    // stretch it. The wait applies even when there is no list. `done` is taken by value because
    // the routine outlives the call to Open.
    co_await Platform::WaitForSecondsRealtime{Constants::UI::ScrollDuration};
    UIScreen::Open(std::move(done));
}

void UIChaptersScreen::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
}

int UIChaptersScreen::GetNumberOfCells(Platform::UI::ListView& /*list*/) {
    return std::max(0, ResourcesManager::Instance().ChaptersCount());
}

float UIChaptersScreen::GetCellViewSize(Platform::UI::ListView& /*list*/, int /*dataIndex*/) {
    return _parts.cellHeight;
}

// Returns null when there is no pool or the pool gives no view. The two callbacks are assigned,
// not added, so a view that already had some gets them replaced.
UIChapterView* UIChaptersScreen::InstantiateCellView(Platform::UI::ListView& /*list*/) {
    if (_parts.chapterViewsPool == nullptr) {
        return nullptr;
    }
    UIChapterView* view = _parts.chapterViewsPool->Pop<UIChapterView>();
    if (view == nullptr) {
        return nullptr;
    }
    view->ItemClicked = [this](int32_t index) {
        HandleItemClicked(index);
    };
    view->Refresh = [this](UIChapterView& cell) {
        FillCell(cell);
    };
    return view;
}

Platform::UI::ListCell* UIChaptersScreen::GetCellView(Platform::UI::ListView& list, int dataIndex,
                                                      int /*cellIndex*/) {
    // The unchecked cast relies on this list holding only cells made by InstantiateCellView. A
    // recycled view keeps its callbacks and needs only a new index and new contents.
    auto* view = static_cast<UIChapterView*>(list.DequeueRecycledCell());
    if (view == nullptr) {
        view = InstantiateCellView(list);
    }
    if (view == nullptr) {
        return nullptr;
    }
    // Has to come before FillCell, which takes the chapter from the view's index.
    view->SetIndex(dataIndex);
    FillCell(*view);
    return view;
}

void UIChaptersScreen::FillCell(UIChapterView& view) {
    ResourcesManager& catalogue = ResourcesManager::Instance();
    const int32_t index = view.Index();
    if (!catalogue.HasChapter(index)) {
        view.GetGameObject().SetActive(false);
        return;
    }
    Player& player = Player::Instance();
    const ChapterInfo& info = catalogue.GetChapter(index);
    const ChapterData record = player.GetChapter(index);
    if (!_parts.icons.empty()) {
        // Chapters past the last icon share it: with 4 icons, chapter 6 uses icon 3. The empty
        // check above is needed because size() - 1 would wrap around for an empty list.
        view.SetIcon(_parts.icons[std::min(static_cast<size_t>(std::max(index, 0)),
                                           _parts.icons.size() - 1)]);
    }
    view.SetTitle(Format(Constants::Localization::Chapter, index));
    view.SetStars(record.Stars(), info.LevelsCount * Constants::Player::MaxStarsPerLevel);
    view.SetProgress(record.Progress(), info.LevelsCount);
    view.SetRequired(player.IsChapterUnlocked(index), info.RequiredStars, player.TotalStars());
    view.SetDifficulty(info.Difficulty);
    if (view.GetParts().button != nullptr) {
        // Set again on each fill, so the name follows a recycled cell to its new chapter, for
        // example HandleItemClicked_3.
        view.GetParts().button->SetHandlerName("HandleItemClicked_" + std::to_string(index));
    }
}

// Taps are ignored while a scene is loading. The chapter is set before the levels screen opens, so
// the choice is in place by then, and the list position is saved for the next Open to scroll back
// to.
void UIChaptersScreen::HandleItemClicked(int32_t index) {
    if (SceneFade::Instantiated() && SceneFade::Instance().IsLoading()) {
        return;
    }
    ResourcesManager::Instance().SetChapterIndex(index);
    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(manager.GetScreen<UILevelsScreen>());
    if (_parts.scroller != nullptr) {
        Settings::SetChaptersPosition(_parts.scroller->NormalizedPosition());
    }
}

void UIChaptersScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

// The chapter's index is not needed: the active cells are all refilled, and FillCell asks the
// player anew whether each one is unlocked.
void UIChaptersScreen::HandleChapterUnlocked(int32_t /*chapterIndex*/) {
    if (_parts.scroller != nullptr) {
        _parts.scroller->RefreshActiveCells();
    }
}

}  // namespace Tessaro::UI
