// SPDX-License-Identifier: MIT
#include "screens/menu/UILevelsScreen.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Constants.hpp"
#include "common/StringExtension.hpp"
#include "platform/core/Log.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIUnlockLevelScreen.hpp"
#include "screens/menu/ContinueQuestion.hpp"
#include "services/AnalyticsController.hpp"
#include "services/AppController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "ui/UINotice.hpp"

namespace Tessaro::UI {

using Platform::Localization::Format;
using Tessaro::MobileExtensions::AppController;

namespace {

// Ties levels to cells: level = page * PerPage + cell. FillPage, LevelView and StartPage all rely
// on this one relation, so they have to change together.
constexpr int32_t PerPage = Constants::UI::LevelsPerPage;

// With no fade instantiated, no scene change counts as running; the first test also keeps
// Instance() from being called in that case.
bool SceneChanging() {
    return SceneFade::Instantiated() && SceneFade::Instance().IsLoading();
}

bool ClassicSelected() {
    return ResourcesManager::Instance().ChapterIndex() == Constants::Player::ClassicIndex;
}

// The stored entry of a level; a record shorter than the chapter (a damaged or older progress
// file) reads as a locked level without stars, never as another level's entry.
LevelData EntryOf(const ChapterData& record, int32_t index) {
    // A negative index turns into a huge unsigned value here, but the test of index comes first
    // and stops it from being used.
    const auto i = static_cast<size_t>(index);
    return index >= 0 && i < record.Levels.size() ? record.Levels[i] : LevelData{};
}

}  // namespace

// ---- One level ----

void UILevelView::SetTitle(const std::string& text) {
    if (_parts.title != nullptr) {
        _parts.title->SetText(text);
    }
}

// Zero stars hide the whole star view, and its old amount stays set behind it until a positive
// value comes.
void UILevelView::SetStars(int32_t value) {
    if (_parts.starsView == nullptr) {
        return;
    }
    _parts.starsView->GetGameObject().SetActive(value > 0);
    if (value > 0) {
        _parts.starsView->SetAmount(value);
    }
}

// Binds the cell to a level's full picture and its file; a null picture hides the image. The
// scaled copy has to go as well: cells are reused, and ShowPreview would take a copy of the right
// size for a current one and keep showing the former level.
void UILevelView::SetPreview(std::shared_ptr<Platform::Render::Sprite> picture, std::string file) {
    if (_parts.preview == nullptr) {
        return;
    }
    _picture = std::move(picture);
    _file = std::move(file);
    _scaled.reset();
    _parts.preview->GetGameObject().SetActive(_picture != nullptr);
    _parts.preview->SetSprite(_picture);
}

// Swaps the full picture for a copy scaled to the cell's frame while the page is near, and back
// again when it is far, which frees the copy. Calling it over and over is cheap, since it returns
// early once the copy fits.
void UILevelView::ShowPreview(bool near, bool ahead) {
    if (_parts.preview == nullptr || _picture == nullptr || _file.empty()) {
        return;
    }
    if (!near) {
        if (_scaled != nullptr) {
            _scaled.reset();
            _parts.preview->SetSprite(_picture);
        }
        return;
    }
    const auto frame = _parts.preview->PixelRect();
    // SDL draws whole pixels of the rectangle.
    const int width = frame ? static_cast<int>(frame->w) : 0;
    const int height = frame ? static_cast<int>(frame->h) : 0;
    // A frame without a size yet keeps what it shows; LateUpdate asks again on later frames.
    if (width < 1 || height < 1) {
        return;
    }
    // The copy is expected to be no larger than its source. A 256x256 picture in a 300x200 frame
    // fits at 256x200. Without the min, a frame larger than the picture would never match, and the
    // copy would be loaded anew every frame.
    if (_scaled != nullptr && _scaled->texture->Width() == std::min(width, _picture->rect.w) &&
        _scaled->texture->Height() == std::min(height, _picture->rect.h)) {
        return;
    }
    if (ahead) {
        Platform::Render::Sprite::PrepareScaled(_file, width, height);
    }
    _scaled = Platform::Render::Sprite::LoadScaled(_file, width, height);
    // When no scaled copy comes back, the full picture stands in, and the next call tries again
    // because _scaled is still null.
    _parts.preview->SetSprite(_scaled != nullptr ? _scaled : _picture);
}

void UILevelView::SetTime(float seconds) {
    // A level without a best time carries a value at or near the largest float; the factor leaves
    // room for rounding. The comparison is negated so that NaN also counts as no time.
    const bool never = !(seconds < std::numeric_limits<float>::max() * 0.999f);
    if (_parts.time != nullptr) {
        _parts.time->SetActive(!never);
    }
    if (!never && _parts.bestTime != nullptr) {
        _parts.bestTime->SetText(StringExtension::GetFormattedTime(seconds));
    }
}

void UILevelView::SetUnlocked(bool value) {
    // A cell may be filled again in the middle of its unlock animation. The animation is stopped
    // and its traces are undone first; EndUnlock hides the lock, so it has to run before the line
    // that sets the lock's real state.
    if (_unlock.IsActive()) {
        _unlock.Kill();
        EndUnlock();
    }
    if (_parts.locked != nullptr) {
        _parts.locked->SetActive(!value);
    }
}

// Shows the lock opening on a cell whose lock is visible, and does nothing on one without a lock
// or already open. It changes the picture alone; the unlocking itself is stored by
// HandleLevelRewarded.
void UILevelView::PlayUnlock() {
    Platform::GameObject* lock = _parts.locked;
    if (lock == nullptr || !lock->ActiveSelf()) {
        return;
    }
    _unlock.Kill();
    using namespace Platform::Tweening;
    auto* group = lock->GetComponent<Platform::UI::CanvasGroup>();
    if (group == nullptr) {
        group = lock->AddComponent<Platform::UI::CanvasGroup>();
    }
    // The tween may outlast the group, so it holds a reference that it checks at every step, not a
    // bare pointer.
    Platform::Ref<Platform::UI::CanvasGroup> fade(group);
    // The padlock itself grows as the veil over the cell fades.
    Platform::GameObject& padlock = lock->GetTransform().ChildCount() > 0
                                        ? lock->GetTransform().GetChild(0)->GetGameObject()
                                        : *lock;
    // Scale, fade and punch are joined to run side by side for UnlockSeconds; the callback then
    // follows them. It captures this, which is why OnDestroy has to kill the sequence.
    _unlock = Tweens::CreateSequence();
    _unlock.Append(Scale(padlock, 1.5f, UnlockSeconds).SetEase(Ease::OutCubic))
        .Join(Tweens::To(
                  [fade] {
                      const Platform::UI::CanvasGroup* target = fade.Get();
                      return target != nullptr ? target->Alpha() : 0.0f;
                  },
                  [fade](float alpha) {
                      if (Platform::UI::CanvasGroup* target = fade.Get()) {
                          target->SetAlpha(alpha);
                      }
                  },
                  0.0f, UnlockSeconds)
                  .SetEase(Ease::InQuad))
        .Join(PunchScale(GetGameObject(), {0.12f, 0.12f, 0.0f}, UnlockSeconds, 4))
        .AppendCallback([this] { EndUnlock(); });
    _unlock.SetUpdate(true);
}

// Puts back everything PlayUnlock changed (the scale of cell, lock and padlock, and the veil's
// alpha) and then hides the lock. Pages return to a pool, so a lock shown later for another level
// must start out whole. Reached at the animation's end and from SetUnlocked when it is cut short.
void UILevelView::EndUnlock() {
    GetGameObject().GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (Platform::GameObject* lock = _parts.locked) {
        lock->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (lock->GetTransform().ChildCount() > 0) {
            lock->GetTransform().GetChild(0)->SetLocalScale({1.0f, 1.0f, 1.0f});
        }
        if (auto* group = lock->GetComponent<Platform::UI::CanvasGroup>()) {
            group->SetAlpha(1.0f);
        }
        lock->SetActive(false);
    }
}

void UILevelView::OnDestroy() {
    _unlock.Kill();
}

// ---- The pages ----

void UILevelsScreen::Initialize() {
    UIScreen::Initialize();
    if (_parts.totalStars != nullptr) {
        _parts.totalStars->SetText(std::to_string(Player::Instance().TotalStars()));
    }
    if (_parts.scrollSnap != nullptr) {
        // Subscribed once at set-up and not in Open, where each opening would add one more
        // handler.
        _parts.scrollSnap->OnPageChanged().Add(this, &UILevelsScreen::HandlePageChanged);
    }
}

// Picks the page to open on. Classic returns to its remembered page; a chapter goes to its last
// unlocked level or, when the whole chapter is open, to the incompleted one. With 6 cells a page
// and 30 levels, lastUnlocked 29 and incompleted 8 give page 1. The clamp covers a remembered page
// that no longer exists, and zero pages give page 0.
int32_t UILevelsScreen::StartPage(int32_t pages, int32_t levelsCount, int32_t lastUnlocked,
                                  int32_t incompleted, bool classic, int32_t classicPage) {
    const int32_t last = std::max(pages - 1, 0);
    if (classic) {
        return std::clamp(classicPage, 0, last);
    }
    int32_t u = lastUnlocked;
    if (u == levelsCount - 1 && incompleted >= 1) {
        u = incompleted;
    }
    return std::clamp(u / PerPage, 0, last);
}

// Builds the list anew for the selected chapter. A call while the list is open is ignored, and its
// done is not called.
void UILevelsScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    // Pages still held from before go back to the pool, so that _pages[p] is page p of this
    // opening.
    ReleasePages();

    ResourcesManager& catalogue = ResourcesManager::Instance();
    Player& player = Player::Instance();
    const int32_t chapter = catalogue.ChapterIndex();
    const bool classic = chapter == Constants::Player::ClassicIndex;
    if (_parts.title != nullptr) {
        _parts.title->SetTerm(classic ? std::string(Constants::Localization::LevelSelect)
                                      : Format(Constants::Localization::Chapter, chapter));
    }
    // An unknown chapter leaves an open screen with a title and no pages; the empty _pages then
    // keeps LateUpdate idle.
    if (!catalogue.HasChapter(chapter)) {
        return;
    }
    ChapterInfo& info = catalogue.GetChapter(chapter);
    // Has to come before FillPage, which takes the pictures from the catalogue.
    if (info.Previews.empty()) {
        // Released when the list last closed.
        info.LoadPreviews();
    }
    const int32_t n = info.LevelsCount;
    // Rounded up so that a partly filled page counts: 13 levels at 6 a page make 3 pages, the last
    // showing one level.
    const auto pages =
        static_cast<int32_t>(std::ceil(static_cast<double>(n) / static_cast<double>(PerPage)));
    if (_parts.paginator != nullptr) {
        _parts.paginator->Init(pages);
    }
    const bool chapterUnlocked = player.IsChapterUnlocked(chapter);
    int32_t lastUnlocked = 0;
    Platform::Transform* pager =
        _parts.scrollSnap != nullptr ? &_parts.scrollSnap->GetTransform() : nullptr;
    for (int32_t p = 0; p < pages && _parts.levelPagesPool != nullptr; ++p) {
        auto* page = _parts.levelPagesPool->Pop<UIPageView>();
        // A pool that yields no page ends the loop, so _pages can be shorter than pages.
        if (page == nullptr) {
            break;
        }
        _pages.push_back(page);
        // The pool hands out pages in no promised order; making each the last sibling keeps the
        // pager's children in level order.
        if (pager != nullptr) {
            page->GetTransform().SetParent(pager, false);
            page->GetTransform().SetAsLastSibling();
        }
        // A pooled page may have been laid out for the other orientation.
        page->ChangeOrientation();
        FillPage(*page, p, n, chapterUnlocked, classic, lastUnlocked);
    }

    // Worked out after the loop, because lastUnlocked is final only once every page is filled.
    const int32_t start =
        StartPage(pages, n, lastUnlocked, classic ? -1 : player.GetIncompletedLevelIndex(chapter),
                  classic, Settings::ClassicSelectedPage());
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->SetStartingPage(start);
        _parts.scrollSnap->GoToPage(start, false);
        StartRoutine(GoToStartPage(start));
    }
    ShowPage(start);
    LayOutButtons();
    ShowPreviewsNear(start);
}

// Gives scaled pictures to the page and its direct neighbours and takes them from the rest: for
// page 3, pages 2 to 4 have them, with 2 and 4 marked as ahead. This bounds the number of scaled
// copies however long the chapter is.
void UILevelsScreen::ShowPreviewsNear(int32_t page) {
    _previewsPage = page;
    for (size_t p = 0; p < _pages.size(); ++p) {
        const int32_t distance = std::abs(static_cast<int32_t>(p) - page);
        for (int32_t cell = 0; cell < _pages[p]->LevelViewCount(); ++cell) {
            if (auto* view = _pages[p]->GetLevelView<UILevelView>(cell)) {
                view->ShowPreview(distance <= 1, distance == 1);
            }
        }
    }
}

void UILevelsScreen::LateUpdate() {
    // The frames may have been laid out anew (a turn, a resize): the pictures follow their size.
    if (IsOpened() && !_pages.empty() && _previewsPage >= 0) {
        ShowPreviewsNear(_previewsPage);
    }
}

// Binds the page's cells to their levels and hides the cells past the last one. With 6 cells a
// page, page 2 and cell 3 give index 15, shown as "16". lastUnlocked is carried from page to page
// by the caller.
void UILevelsScreen::FillPage(UIPageView& page, int32_t pageIndex, int32_t levelsCount,
                              bool chapterUnlocked, bool classic, int32_t& lastUnlocked) {
    ResourcesManager& catalogue = ResourcesManager::Instance();
    const int32_t chapter = catalogue.ChapterIndex();
    const ChapterData record = Player::Instance().GetChapter(chapter);
    for (int32_t cell = 0; cell < page.LevelViewCount(); ++cell) {
        Platform::GameObject* object = page.GetLevelView(cell);
        const int32_t i = pageIndex * PerPage + cell;
        if (i >= levelsCount) {
            // Also on a page that showed a full set for another chapter before.
            object->SetActive(false);
            continue;
        }
        object->SetActive(true);
        // Named after the level it shows, wherever its page came from.
        object->SetName("Level" + std::to_string(i));
        auto* view = object->GetComponent<UILevelView>();
        if (view == nullptr) {
            continue;
        }
        const LevelData data = EntryOf(record, i);
        // A level's own flag counts only in an unlocked chapter; in classic every level is open
        // whatever the record says.
        const bool unlocked = (data.Unlocked && chapterUnlocked) || classic;
        view->SetTitle(std::to_string(i + 1));
        view->SetPreview(catalogue.GetLevelPreview(i),
                         catalogue.GetChapter(chapter).PreviewPath(static_cast<size_t>(i)));
        view->SetUnlocked(unlocked);
        view->SetStars(data.Stars);
        view->SetTime(data.BestTime);
        if (Platform::UI::Button* button = view->Button()) {
            // A pooled cell still has the handler of the level it showed before; without the
            // clear, one tap would start both.
            button->OnClick().Clear();
            button->OnClick().Add([this, i] { HandleItemClicked(i); });
            button->SetHandlerName("HandleItemClicked_" + std::to_string(i));
            // What a screen reader says of the card: its number, and its stars or its lock.
            using Platform::Localization::LocalizationManager;
            button->SetSpokenLabel(
                unlocked
                    ? Format(LocalizationManager::GetTranslation("LEVEL_SPOKEN"), i + 1, data.Stars)
                    : Format(LocalizationManager::GetTranslation("LEVEL_LOCKED_SPOKEN"), i + 1));
        }
        // Indices rise from cell to cell and page to page, so the highest unlocked one is left at
        // the end, gaps or not: 0, 1 and 4 give 4.
        if (unlocked) {
            lastUnlocked = i;
        }
    }
}

// Repeats the jump made in Open once the frame has ended, when the new pages have had a chance to
// be laid out. Not animated, so the list does not visibly scroll.
Platform::Routine UILevelsScreen::GoToStartPage(int32_t page) {
    co_await Platform::WaitForEndOfFrame{};
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->GoToPage(page, false);
    }
}

// Hands the base close a callback that clears the list, so pages and pictures stay until the base
// reports the close done. A call on a closed list is ignored, its done included.
void UILevelsScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    Platform::Ref<UILevelsScreen> self(this);
    UIScreen::Close([self, done = std::move(done)] {
        // The screen may be destroyed before the callback comes; then there is nothing to release,
        // but the caller's done still runs.
        if (UILevelsScreen* screen = self.Get()) {
            screen->ReleasePages();
            // The cells drop their pictures first, then the catalogue does. The pictures are
            // shared, so one stays in memory until its last holder lets go.
            screen->ReleasePreviews();
        }
        if (done) {
            done();
        }
    });
}

void UILevelsScreen::ReleasePages() {
    // Stops LateUpdate from asking for pictures while no page is held.
    _previewsPage = -1;
    for (UIPageView* page : _pages) {
        for (int32_t cell = 0; cell < page->LevelViewCount(); ++cell) {
            if (auto* view = page->GetLevelView<UILevelView>(cell)) {
                // A cell waiting in the pool would otherwise keep its picture alive.
                view->SetPreview(nullptr);
            }
        }
        if (_parts.levelPagesPool != nullptr) {
            _parts.levelPagesPool->Dispose(*page);
        }
    }
    _pages.clear();
}

void UILevelsScreen::ReleasePreviews() {
    // Pictures are kept only while a list shows them (selecting another chapter also swaps
    // them); the next opening loads them again.
    ResourcesManager& catalogue = ResourcesManager::Instance();
    if (catalogue.HasChapter(catalogue.ChapterIndex())) {
        catalogue.GetChapter(catalogue.ChapterIndex()).UnloadPreviews();
    }
}

// The reverse of FillPage: with 6 cells a page, level 15 is cell 3 of page 2. Returns null for a
// negative index, a page not held now or a missing cell. An index past the chapter's end but on
// its last page still finds a cell, a hidden one.
UILevelView* UILevelsScreen::LevelView(int32_t levelIndex) const {
    if (levelIndex < 0) {
        return nullptr;
    }
    const auto page = static_cast<size_t>(levelIndex / PerPage);
    if (page >= _pages.size()) {
        return nullptr;
    }
    const int32_t cell = levelIndex % PerPage;
    if (cell >= _pages[page]->LevelViewCount()) {
        return nullptr;
    }
    return _pages[page]->GetLevelView<UILevelView>(cell);
}

// Leads a tap to one of four ends: the level starts, the saved game is asked about, a notice
// explains the lock, or a video is offered to open it. Taps are dropped during a scene change, in
// a locked chapter and while a rewarded video runs.
void UILevelsScreen::HandleItemClicked(int32_t index) {
    const int32_t chapter = ResourcesManager::Instance().ChapterIndex();
    Player& player = Player::Instance();
    auto& ads = AppController::AdsController();
    if (SceneChanging() || !player.IsChapterUnlocked(chapter) || ads.IsRewardedVideoInProgress) {
        return;
    }
    if (!player.IsLevelInChapterBounds(chapter, index)) {
        return;
    }
    // Kept in a member because the answer or the reward arrives after this method has returned.
    _selectedLevel = index;
    const bool classic = chapter == Constants::Player::ClassicIndex;
    if (classic || player.IsLevelUnlocked(chapter, index)) {
        // When the question is put, HandleActionTaked carries on from its answer. If Ask returns
        // false, the selected level starts at once.
        if (Core::LevelController::IsLevelSaved() &&
            ContinueQuestion::Ask(*this, &UILevelsScreen::HandleActionTaked)) {
            return;
        }
        LoadSelectedLevel();
        return;
    }
    // A locked level: offered for a video only when one can be shown; without one the player
    // is told how it opens.
    if (!AppController::HasInternetConnection() || !ads.IsRewardedVideoAvailable()) {
        UINotice::Instance().Show(
            Format(Platform::Localization::LocalizationManager::GetTranslation(
                       Constants::Localization::LockedLevelText),
                   index));
        return;
    }
    UIManager& manager = UIManager::Instance();
    auto* unlock = manager.GetScreen<UIUnlockLevelScreen>();
    if (unlock == nullptr) {
        return;
    }
    _pageForUnlock = _parts.scrollSnap != nullptr ? _parts.scrollSnap->CurrentPage() : 0;
    unlock->OnClosed = [] {
    };
    // While this flag is set, HandleItemClicked ignores taps, so every way the video can close has
    // to reset it.
    unlock->OnShow = [] {
        AppController::AdsController().IsRewardedVideoInProgress = true;
    };
    Platform::Ref<UILevelsScreen> self(this);
    ads.OnRewardVideoRewarded = [self](int32_t amount) {
        if (UILevelsScreen* screen = self.Get()) {
            screen->HandleLevelRewarded(amount);
        }
    };
    ads.OnRewardVideoClosed = [self] {
        if (UILevelsScreen* screen = self.Get()) {
            screen->HandleRewardedVideoClosed();
        } else {
            // The flag belongs to the ads service, not to this screen, so it is reset even when
            // the screen is gone; left set, it would block taps in a later list.
            AppController::AdsController().IsRewardedVideoInProgress = false;
        }
    };
    // Minus one means no reward yet; a video closed early then leads to no unlock animation and no
    // notice.
    _openedLevel = -1;
    // Marks the ads callbacks as set by this screen, so that ClearAdsCallbacks knows it may
    // replace them.
    _offeredUnlock = true;
    manager.OpenScreen(unlock);
}

void UILevelsScreen::HandleLevelRewarded(int32_t /*amount*/) {
    const int32_t chapter = ResourcesManager::Instance().ChapterIndex();
    // Stored at once, not when the video closes, so the earned level is kept even if the close
    // finds the screen gone.
    Player::Instance().UnlockLevel(chapter, _selectedLevel);
    // The video still covers the list: the lock goes when the player sees it.
    _openedLevel = _selectedLevel;
    AppController::AnalyticsController().LogEvent(
        Constants::Analytics::LevelUnlockedRewarded,
        {{Constants::Analytics::LevelParameter, Format("{0}_{1}", chapter, _selectedLevel)}});
}

// Second half of the reward: shows what HandleLevelRewarded stored. The flag is reset before the
// early return, because a video closed without a reward must free the list too.
void UILevelsScreen::HandleRewardedVideoClosed() {
    AppController::AdsController().IsRewardedVideoInProgress = false;
    const int32_t opened = _openedLevel;
    // Used up here, so another close does not announce the same level again.
    _openedLevel = -1;
    if (opened < 0) {
        return;
    }
    // The cell is found from the level itself: the pager may have moved since the offer.
    if (UILevelView* view = LevelView(opened)) {
        if (_parts.scrollSnap != nullptr && _parts.scrollSnap->CurrentPage() != opened / PerPage) {
            _parts.scrollSnap->GoToPage(opened / PerPage, true);
        }
        view->PlayUnlock();
    }
    UINotice::Instance().Show(Format(Platform::Localization::LocalizationManager::GetTranslation(
                                         Constants::Localization::UnlockedLevelText),
                                     opened + 1));
}

void UILevelsScreen::HandleActionTaked(ActionType actionType) {
    // The question screen is shared, so the handler leaves before it acts; otherwise it would also
    // hear answers meant for others.
    ContinueQuestion::Unsubscribe(*this, &UILevelsScreen::HandleActionTaked);
    // Right goes on with the saved game and leaves the selection unused; Left starts the selected
    // level in its place. Close matches neither, and the list simply stays.
    if (actionType == ActionType::Right) {
        SceneFade::Instance().LoadScene(Constants::Scenes::Game);
    } else if (actionType == ActionType::Left) {
        LoadSelectedLevel();
    }
}

void UILevelsScreen::LoadSelectedLevel() {
    ResourcesManager& catalogue = ResourcesManager::Instance();
    // GetLevel takes no index, so the selection has to be in the catalogue before the layout is
    // asked for.
    catalogue.SetLevelIndex(_selectedLevel);
    auto layout = catalogue.GetLevel();
    if (layout == nullptr) {
        // Logged by the catalogue with the file; the saved level, if any, is kept.
        return;
    }
    // Given up only once the new layout is in hand, so a level that fails to load does not cost
    // the player the saved game. The scene change comes last, when level and game type are set.
    Core::LevelController::SetIsLevelSaved(false);
    Core::LevelController::CurrentLevel = std::move(layout);
    Settings::SetGameType(GameType::Standard);
    SceneFade::Instance().LoadScene(Constants::Scenes::Game);
}

void UILevelsScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UILevelsScreen::HandlePageChanged(int32_t page) {
    // Remembers the page for StartPage, in classic alone, since chapters work theirs out from
    // progress. Page changes reported while the list is closed must not overwrite it.
    if (IsOpened() && ClassicSelected()) {
        Settings::SetClassicSelectedPage(page);
    }
    ShowPage(page);
    ShowPreviewsNear(page);
}

void UILevelsScreen::HandleNextButtonClicked() {
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->NextPage();
    }
}

void UILevelsScreen::HandlePreviousButtonClicked() {
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->PreviousPage();
    }
}

void UILevelsScreen::ShowPage(int32_t page) {
    // Counts the pages held, not the chapter's levels. With none held, page 0 hides both arrows,
    // since 0 is not below -1.
    const auto count = static_cast<int32_t>(_pages.size());
    for (size_t i = 0; i < _parts.dots.size(); ++i) {
        if (Platform::UI::Image* dot = _parts.dots[i]) {
            dot->SetColor(static_cast<int32_t>(i) == page
                              ? Platform::Render::Color{1.0f, 1.0f, 1.0f, 1.0f}
                              : Platform::Render::Color{1.0f, 1.0f, 1.0f, 0.4f});
        }
    }
    if (_parts.previousButton != nullptr) {
        _parts.previousButton->GetGameObject().SetActive(page > 0);
    }
    if (_parts.nextButton != nullptr) {
        _parts.nextButton->GetGameObject().SetActive(page < count - 1);
    }
}

// Lays out the pages and then the arrows anew; the pictures need no call here, as LateUpdate
// notices frames of a new size.
void UILevelsScreen::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
    for (UIPageView* page : _pages) {
        page->ChangeOrientation();
    }
    LayOutButtons();
}

void UILevelsScreen::LayOutButtons() {
    if (_parts.nextButton == nullptr || _parts.previousButton == nullptr) {
        return;
    }
    // Without a manager the portrait layout is used.
    const UIManager* manager = UIManager::Existing();
    const bool landscape =
        manager != nullptr && manager->CurrentOrientation() == Orientation::Landscape;
    const float w = _parts.nextButton->RectSize().x;
    const Platform::Vector2 c = _parts.cellSize;
    const Platform::Vector2 s = _parts.spacing;
    float b = 0.0f;
    float a = 0.0f;
    float spacing = 0.0f;
    // b is the arrows' distance from the middle, a the height of the grid's rows and spacing the
    // gaps between them. Landscape has 3 columns by 2 rows, portrait 2 by 3. With cells 200 wide,
    // gaps of 20 and an arrow 110 wide, b is 300 + 20 + 110 = 430 in landscape and 200 + 10 + 50 =
    // 260 in portrait.
    if (landscape) {
        b = c.x * 1.5f + s.x + w;
        a = c.y * 2.0f;
        spacing = s.y;
    } else {
        b = c.x + s.x * 0.5f + w / 2.2f;
        a = c.y * 3.0f;
        spacing = s.y * 2.0f;
    }
    Platform::Vector2 previous = _parts.previousButton->AnchoredPosition();
    Platform::Vector2 next = _parts.nextButton->AnchoredPosition();
    _parts.previousButton->SetAnchoredPosition({-b, previous.y});
    _parts.nextButton->SetAnchoredPosition({b, next.y});
    if (_parts.paginator != nullptr && _parts.scrollSnap != nullptr) {
        if (const auto* pager = Platform::UI::AsRect(_parts.scrollSnap->GetTransform())) {
            Platform::UI::RectTransform& dots = _parts.paginator->RectTransform();
            // Half of the free height lies below the grid, and half of that is the quarter used
            // here. With h 1000, rows of 840 and gaps of 40, the dots sit at 120 * 0.25 = 30; with
            // h 920 the result is 10, and the margin of 18 wins.
            const float h = pager->RectSize().y;
            // Anchored to the bottom: halfway down the room the grid leaves below it.
            // Never lower than a margin from the bottom (a grid scaled down to fit leaves less
            // room than the formula assumes).
            dots.SetAnchoredPosition(
                {dots.AnchoredPosition().x, std::max(18.0f, (h - (a + spacing)) * 0.25f)});
        }
    }
}

void UILevelsScreen::ClearAdsCallbacks() {
    // Without an offer from this screen, the callbacks may belong to someone else and are left
    // alone.
    if (!_offeredUnlock) {
        return;
    }
    // The ads service outlives the menu scene: its callbacks must not reach a screen that is
    // gone (a reward arriving after the scene changed would unlock through a dead screen).
    auto& ads = AppController::AdsController();
    ads.OnRewardVideoRewarded = nullptr;
    // Replaced, not emptied: a video may still be running, and its close has to reset the flag.
    ads.OnRewardVideoClosed = [] {
        AppController::AdsController().IsRewardedVideoInProgress = false;
    };
    _offeredUnlock = false;
}

void UILevelsScreen::OnDestroy() {
    // The question may still be waiting for its answer when the scene goes, and it must not call a
    // destroyed screen.
    ContinueQuestion::Unsubscribe(*this, &UILevelsScreen::HandleActionTaked);
    ClearAdsCallbacks();
    // A level started from the list leaves the scene with the list open: its pictures go with
    // the scene, not with the level.
    if (IsOpened()) {
        ReleasePreviews();
    }
    UIScreen::OnDestroy();
}

}  // namespace Tessaro::UI
