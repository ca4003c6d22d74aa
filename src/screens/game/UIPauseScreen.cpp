// SPDX-License-Identifier: MIT
#include "screens/game/UIPauseScreen.hpp"

#include <algorithm>

#include "screens/game/GameDialogs.hpp"
#include "screens/game/RestartQuestion.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {
using Platform::Vector2;
using Platform::UI::GridLayout;
using Platform::UI::RectTransform;

// The most of the window's side the separator spans when the window is made to hold it.
constexpr float SeparatorShare = 0.9f;
}  // namespace

// Ties the pause dialog to the game's paused state, passes its buttons on to the screen manager
// and the shared game dialogs, and lays its window out for portrait or landscape. Open and Close
// return early when there is nothing to change, and otherwise run the base step before they switch
// the paused state. HandleOrientationChanged sizes the button grid first, derives the separator
// from the result, and gives the sum of the parts to FitWindow, which shrinks the window to the
// safe area. The answer to the restart question comes back through HandleActionTaken.
void UIPauseScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    ShowLogo();
    UIScreen::Open(std::move(done));
    GameDialogs::SetPaused(true);
}

// A close while the screen is not open returns before SetPaused(false), so it leaves the paused
// state as it is.
void UIPauseScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    UIScreen::Close(std::move(done));
    GameDialogs::SetPaused(false);
}

void UIPauseScreen::ShowLogo() {
    if (_parts.logo != nullptr) {
        _parts.logo->GetGameObject().SetActive(true);
    }
}

void UIPauseScreen::HandleResumeButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIPauseScreen::HandleReplayButtonClicked() {
    // HandleActionTaken is the handler for the answer; both it and OnDestroy take it off the
    // decision screen again.
    RestartQuestion::Ask(*this, &UIPauseScreen::HandleActionTaken);
}

void UIPauseScreen::HandleTutorialButtonClicked() {
    if (UIScreen* rules = _rulesScreen.Get()) {
        UIManager::Instance().OpenScreen(rules);
    }
}

void UIPauseScreen::HandleMenuButtonClicked() {
    GameDialogs::LeaveForLevelList();
}

void UIPauseScreen::HandleActionTaken(ActionType actionType) {
    // Unsubscribes before answering, so that a later answer on the same decision screen does not
    // reach this handler too.
    if (UIDecisionScreen* decision = RestartQuestion::Decision()) {
        decision->OnActionTaken().Remove(this, &UIPauseScreen::HandleActionTaken);
    }
    RestartQuestion::Answer(actionType);
}

void UIPauseScreen::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
    const Orientation orientation = UIManager::Instance().CurrentOrientation();
    // Without a known orientation or a button grid only the base layout runs; window, separator
    // and logo keep their places.
    if (orientation == Orientation::Unknown || _parts.buttons == nullptr) {
        return;
    }
    GridLayout& grid = *_parts.buttons;
    RectTransform* b = Platform::UI::AsRect(grid.GetTransform());
    if (b == nullptr) {
        return;
    }
    // The row's length is the child count times the cell size, with no spacing added: five cells
    // of 100 make 500.
    const float n = static_cast<float>(b->ChildCount());
    const Vector2 cell = grid.CellSize();
    const float s = _parts.separatorSize;
    // Without a safe area the screen's own rectangle is the limit.
    const Vector2 safe = _safeArea != nullptr ? _safeArea->RectSize() : Rect().RectSize();
    RectTransform* separator = _parts.separator;
    const bool portrait = orientation == Orientation::Portrait;

    if (portrait) {
        grid.SetConstraint(GridLayout::Constraint::FixedRowCount);
        grid.SetConstraintCount(1);
        b->SetAnchors(_parts.portraitButtonsAnchorsMin, _parts.portraitButtonsAnchorsMax);
        b->SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, cell.x * n);
        b->SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, cell.y);
        // Read back once both sizes are set, because the offset, the separator and the window all
        // derive from it.
        const Vector2 size = b->RectSize();
        b->SetAnchoredPosition({0.0f, size.y * 0.8f});
        if (separator != nullptr) {
            separator->SetAnchors(b->AnchorMin(), b->AnchorMax());
            separator->SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, size.x * 1.1f);
            separator->SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, s);
            // Half the row's height plus three line thicknesses beyond the row's position: a row
            // 100 high sits at y = 80, so a line of 4 goes to 80 + 50 + 12 = 142.
            separator->SetAnchoredPosition(
                {0.0f, b->AnchoredPosition().y + size.y * 0.5f + s * 3.0f});
        }
        if (_parts.logo != nullptr) {
            _parts.logo->SetAnchoredPosition(_parts.portraitLogoPosition);
        }
        if (_parts.window != nullptr) {
            // A missing separator counts as 0, which leaves the side at the safe area's width.
            const float separatorHeight = separator != nullptr ? separator->RectSize().y : 0.0f;
            const float separatorWidth = separator != nullptr ? separator->RectSize().x : 0.0f;
            // The logo's square is as wide as the safe area, or wide enough to show the
            // separator inside its sides when the screen is narrower than the row of buttons.
            const float side = std::max(safe.x, separatorWidth / SeparatorShare);
            // A row 600 wide has a separator of 660 and needs a side of 660 / 0.9, about 733; on a
            // safe area 500 wide that side wins and FitWindow scales the result down.
            FitWindow({side, side + size.y + separatorHeight}, safe);
        }
    } else {
        grid.SetConstraint(GridLayout::Constraint::FixedColumnCount);
        grid.SetConstraintCount(1);
        b->SetAnchors(_parts.landscapeButtonsAnchorsMin, _parts.landscapeButtonsAnchorsMax);
        b->SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, cell.x);
        b->SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, cell.y * n);
        const Vector2 size = b->RectSize();
        b->SetAnchoredPosition({size.x * -0.8f, 0.0f});
        if (separator != nullptr) {
            separator->SetAnchors(b->AnchorMin(), b->AnchorMax());
            separator->SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, s);
            separator->SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, size.y * 1.2f);
            // The portrait rule turned to the left, with a gap of 1.5 thicknesses: a column 100
            // wide sits at x = -80, so a line of 4 goes to -80 - 50 - 6 = -136.
            separator->SetAnchoredPosition(
                {b->AnchoredPosition().x + size.x * -0.5f + s * -1.5f, 0.0f});
        }
        if (_parts.logo != nullptr) {
            _parts.logo->SetAnchoredPosition(_parts.landscapeLogoPosition);
        }
        if (_parts.window != nullptr) {
            const float separatorWidth = separator != nullptr ? separator->RectSize().x : 0.0f;
            const float separatorHeight = separator != nullptr ? separator->RectSize().y : 0.0f;
            // The logo's square is as tall as the safe area, or tall enough to show the
            // separator inside its top and bottom when the screen is lower than the column of
            // buttons.
            const float side = std::max(safe.y, separatorHeight / SeparatorShare);
            FitWindow({side + size.x + separatorWidth, side}, safe);
        }
    }
    // Runs after the constraint and the size are set, so that the cells are arranged by the new
    // values.
    grid.Rebuild();
    ShowLogo();
}

// The window is dereferenced without a test, so callers must check _parts.window first, as both
// branches above do.
void UIPauseScreen::FitWindow(Vector2 size, Vector2 safe) {
    RectTransform& window = *_parts.window;
    window.SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, size.x);
    window.SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, size.y);
    // A window larger than the safe area (a low landscape window, a nearly square one) is
    // scaled down whole, so that its title and every button stay on the screen.
    float scale = 1.0f;
    // A side of zero or less skips the division and leaves the scale at 1.
    if (size.x > 0.0f && size.y > 0.0f && safe.x > 0.0f && safe.y > 0.0f) {
        // The smaller ratio serves both axes, which keeps the proportions, and the 1 prevents
        // enlarging: 800 x 1000 in 600 x 900 gives min(1, 0.75, 0.9) = 0.75.
        scale = std::min({1.0f, safe.x / size.x, safe.y / size.y});
    }
    // Written even when it is 1, so that a reduction made for the other orientation does not
    // linger.
    window.SetLocalScale({scale, scale, 1.0f});
}

void UIPauseScreen::OnDestroy() {
    // Covers a question still unanswered when this screen goes, which would otherwise keep a
    // handler to a destroyed object.
    if (UIDecisionScreen* decision = RestartQuestion::Decision()) {
        decision->OnActionTaken().Remove(this, &UIPauseScreen::HandleActionTaken);
    }
    UIScreen::OnDestroy();
}

}  // namespace Tessaro::UI
