// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Object.hpp"
#include "ui/UIStash.hpp"
#include "ui/UITabBar.hpp"
#include "ui/UITopBar.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Core::Visualization {

// The HUD's bars and stash panel as the board camera and the match animation read them. The
// HUD screen keeps one, sets its widgets and registers it with SetHudLayout while it lives:
//
//     _layout.Set(_topBar, _tabBar, _stash);
//     Core::Visualization::SetHudLayout(&_layout);   // and SetHudLayout(nullptr) on destroy
//
// A widget that is missing or gone reads as zero.
class WidgetHudLayout : public IHudLayout {
public:
    void Set(Tessaro::UI::UITopBar* topBar, Tessaro::UI::UITabBar* tabBar,
             Tessaro::UI::UIStash* stash) {
        _topBar = topBar;
        _tabBar = tabBar;
        _stash = stash;
    }

    Platform::Vector2 TopBarSizeUnscaled() const override {
        return _topBar ? _topBar->SizeUnscaled() : Platform::Vector2{};
    }
    Platform::Vector2 TabBarSizeUnscaled() const override {
        return _tabBar ? _tabBar->SizeUnscaled() : Platform::Vector2{};
    }
    Platform::Vector2 StashSizeUnscaled() const override {
        return _stash ? _stash->SizeUnscaled() : Platform::Vector2{};
    }
    Platform::Vector3 StashVisiblePosition() const override {
        return _stash ? Platform::Vector3(_stash->VisiblePosition(), 0.0f) : Platform::Vector3{};
    }
    Platform::Vector3 StashActualPosition() const override {
        return _stash ? _stash->ActualPosition() : Platform::Vector3{};
    }

private:
    Platform::Ref<Tessaro::UI::UITopBar> _topBar;
    Platform::Ref<Tessaro::UI::UITabBar> _tabBar;
    Platform::Ref<Tessaro::UI::UIStash> _stash;
};

}  // namespace Core::Visualization
