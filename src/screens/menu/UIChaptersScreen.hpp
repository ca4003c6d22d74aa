// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Pool.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ListView.hpp"
#include "progress/Enumerations.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/UIDifficultyView.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// One chapter of the chapter list: its icon on both sides, title, stars, progress bar with its
// percentage, difficulty and the required-stars row of a locked chapter. The cell is recycled
// by the list and taken from the screen's pool.
class UIChapterView : public Platform::UI::ListCell {
public:
    static constexpr const char* TypeName = "UIChapterView";

    struct Parts {
        Platform::UI::Button* button = nullptr;
        Platform::UI::Image* leftIcon = nullptr;
        Platform::UI::Image* rightIcon = nullptr;
        LocalizedLabel* title = nullptr;
        Platform::GameObject* starsBar = nullptr;
        Platform::UI::Label* starsProgress = nullptr;
        Platform::GameObject* progressBar = nullptr;
        Platform::UI::Image* progressBarValue = nullptr;
        Platform::UI::Label* progressText = nullptr;
        UIDifficultyView* difficultyView = nullptr;
        Platform::GameObject* required = nullptr;
        Platform::UI::Label* requiredLabel = nullptr;
    };
    void SetParts(const Parts& parts);
    const Parts& GetParts() const { return _parts; }

    void SetTitle(const std::string& term);
    void SetStars(int32_t stars, int32_t totalStars);
    void SetIndex(int32_t index) { _index = index; }
    int32_t Index() const { return _index; }
    void SetIcon(std::shared_ptr<Platform::Render::Sprite> picture);
    // The bar's fill is passed / total; the text the fill in whole percent, rounded up.
    void SetProgress(int32_t passed, int32_t total);
    // An open chapter shows its stars and progress; a locked one the stars it still needs.
    void SetRequired(bool unlocked, int32_t required, int32_t total);
    void SetDifficulty(Difficulty difficulty);
    // Shows the chapter's data again (the list's refresh, a chapter opened).
    void RefreshCellView() override;
    void HandleItemButtonClicked();

    // Called with the chapter index when the cell is tapped.
    std::function<void(int32_t)> ItemClicked;
    // Fills the cell for the chapter `index`; set by the screen.
    std::function<void(UIChapterView&)> Refresh;

    // "{0}%" of passed out of total, rounded up to a whole percent (0 of 0 reads 0%).
    static int32_t Percent(int32_t passed, int32_t total);

private:
    Parts _parts;
    int32_t _index = 0;
};

// The list of chapters (index 0 and up): a recycling vertical list whose cells come from a
// pool. It reopens at the scroll position the player left it at (Settings.ChaptersPosition);
// tapping a chapter opens its levels above the list.
class UIChaptersScreen : public UIScreen, public Platform::UI::ListDataSource {
public:
    static constexpr const char* TypeName = "UIChaptersScreen";

    struct Parts {
        Platform::UI::ListView* scroller = nullptr;
        Platform::UI::Label* totalStars = nullptr;
        Tessaro::Pool* chapterViewsPool = nullptr;
        // The height every cell gets (the cell template's).
        float cellHeight = 300.0f;
        // One icon per chapter index; a chapter past the end takes the last one.
        std::vector<std::shared_ptr<Platform::Render::Sprite>> icons;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // Scrolls to the remembered position over ScrollDuration, then the base open.
    void Open(Done done = {}) override;
    void HandleOrientationChanged() override;

    int GetNumberOfCells(Platform::UI::ListView& list) override;
    float GetCellViewSize(Platform::UI::ListView& list, int dataIndex) override;
    Platform::UI::ListCell* GetCellView(Platform::UI::ListView& list, int dataIndex,
                                        int cellIndex) override;
    // A new cell from the pool.
    UIChapterView* InstantiateCellView(Platform::UI::ListView& list);

    // Selects the chapter, opens its levels and remembers the list's position.
    void HandleItemClicked(int32_t index);
    void HandleBackButtonClicked();
    void HandleChapterUnlocked(int32_t chapterIndex);

    // Fills a cell with the data of chapter `view.Index()`.
    void FillCell(UIChapterView& view);

    // Becomes the list's source, shows the total stars and follows chapters being opened.
    void Initialize() override;

protected:
    void OnDestroy() override;

private:
    Platform::Routine OpenAfterScroll(Done done);

    Parts _parts;
    Platform::Tweening::Tween _scrollTween;
    bool _loaded = false;
    bool _subscribed = false;
};

}  // namespace Tessaro::UI
