// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Pool.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Pager.hpp"
#include "progress/Enumerations.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/UIPageView.hpp"
#include "ui/UIPaginator.hpp"
#include "ui/UIStarsView.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// One level of a level page: its number, preview picture, stars, best time and lock.
class UILevelView : public Platform::Component {
public:
    static constexpr const char* TypeName = "UILevelView";

    struct Parts {
        Platform::UI::Button* button = nullptr;
        Platform::UI::Label* title = nullptr;
        UIStarsView* starsView = nullptr;
        Platform::UI::Image* preview = nullptr;
        Platform::UI::Label* bestTime = nullptr;
        Platform::GameObject* time = nullptr;
        Platform::GameObject* locked = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    Platform::UI::Button* Button() const { return _parts.button; }
    void SetTitle(const std::string& text);
    // No stars hides the row.
    void SetStars(int32_t value);
    // None leaves the frame empty (a preview that is missing or could not be read). With the
    // picture's file, the frame shows a copy decoded at the frame's size while ShowPreview says
    // its page is near; else the picture itself (drawn scaled, were it drawn).
    void SetPreview(std::shared_ptr<Platform::Render::Sprite> picture, std::string file = {});
    // Near the page shown (the page or one beside it): the picture at the frame's size, decoded
    // on a worker beforehand when `ahead` (a page beside). Far: the copy is let go.
    void ShowPreview(bool near, bool ahead);
    // A level never won (the largest float) shows no time.
    void SetTime(float seconds);
    // The lock overlay shows exactly while the level is locked (a running opening ends).
    void SetUnlocked(bool value);
    // Shows the level opening: the lock grows and fades away and the cell springs; the lock
    // is hidden at the end, as SetUnlocked(true) would.
    void PlayUnlock();
    bool IsPlayingUnlock() const { return _unlock.IsActive(); }

    static constexpr float UnlockSeconds = 0.6f;

protected:
    void OnDestroy() override;

private:
    void EndUnlock();

    Parts _parts;
    std::shared_ptr<Platform::Render::Sprite> _picture;
    std::string _file;
    std::shared_ptr<Platform::Render::Sprite> _scaled;  // _picture at the frame's size
    Platform::Tweening::Sequence _unlock;
};

// The levels of the selected chapter, or of the classic collection, as pages of six in a
// snapping pager with dots. Pages are taken from a pool when the screen opens and go back when
// it has closed. A tap on an open level starts it (after the continue question when a level is
// saved); a tap on a locked one offers to unlock it with a rewarded video when one can be shown.
// Only the pictures of the page shown and of the pages beside it are decoded, at the size their
// frames take.
class UILevelsScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UILevelsScreen";

    struct Parts {
        Platform::UI::Pager* scrollSnap = nullptr;
        Platform::UI::RectTransform* previousButton = nullptr;
        Platform::UI::RectTransform* nextButton = nullptr;
        UIPaginator* paginator = nullptr;
        // The dots, tinted to show the current page.
        std::vector<Platform::UI::Image*> dots;
        Tessaro::Pool* levelPagesPool = nullptr;
        // The page template's grid values, for the page buttons' layout.
        Platform::Vector2 cellSize{340.0f, 380.0f};
        Platform::Vector2 spacing{36.0f, 24.0f};
        Platform::UI::Label* totalStars = nullptr;
        LocalizedLabel* title = nullptr;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    void Initialize() override;
    void Open(Done done = {}) override;
    void Close(Done done = {}) override;
    void HandleOrientationChanged() override;

    void HandleItemClicked(int32_t index);
    // Discards a saved level and starts the selected one.
    void LoadSelectedLevel();
    void HandleActionTaked(ActionType actionType);
    void HandleBackButtonClicked();
    void HandlePageChanged(int32_t page);
    void HandleNextButtonClicked();
    void HandlePreviousButtonClicked();
    // The rewarded video's reward: the level tapped is unlocked; once the video has closed its
    // lock is shown going and a note says the level is open.
    void HandleLevelRewarded(int32_t amount);
    void HandleRewardedVideoClosed();

    // The pages in the pager now, in order.
    const std::vector<UIPageView*>& Pages() const { return _pages; }
    int32_t SelectedLevel() const { return _selectedLevel; }
    int32_t PageForUnlock() const { return _pageForUnlock; }
    // The page a chapter's list opens on: for the classic collection the remembered one;
    // else the page of the last unlocked level, or, when every level is unlocked, of the first
    // unlocked level without stars past the first (as GetIncompletedLevelIndex finds it).
    static int32_t StartPage(int32_t pages, int32_t levelsCount, int32_t lastUnlocked,
                             int32_t incompleted, bool classic, int32_t classicPage);
    // The cell of a level: its page and place on it (index div 6, index mod 6).
    UILevelView* LevelView(int32_t levelIndex) const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Decodes the pictures near the page (see UILevelView::ShowPreview) and lets the others go.
    void ShowPreviewsNear(int32_t page);
    void FillPage(UIPageView& page, int32_t pageIndex, int32_t levelsCount, bool chapterUnlocked,
                  bool classic, int32_t& lastUnlocked);
    void ReleasePages();
    void ReleasePreviews();
    void LayOutButtons();
    void ShowPage(int32_t page);
    void ClearAdsCallbacks();
    Platform::Routine GoToStartPage(int32_t page);

    Parts _parts;
    int32_t _pageForUnlock = 0;
    int32_t _selectedLevel = 0;
    std::vector<UIPageView*> _pages;
    bool _offeredUnlock = false;
    // The page the pictures were last decoded around (-1: none).
    int32_t _previewsPage = -1;
    // The level a video opened, shown opening when the video has closed; -1 for none.
    int32_t _openedLevel = -1;
};

}  // namespace Tessaro::UI
