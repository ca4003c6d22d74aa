// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Layout.hpp"

namespace Tessaro::UI {

// One page of a level list: a grid of LevelsPerPage level items whose fixed column (or row)
// count follows the orientation.
//
// The items are the level list's own views; the page holds their objects, and the list takes
// its component from them (GetLevelView<T>). The grid defaults to the one on the same object.
class UIPageView : public Platform::Component {
public:
    // The object of item `index`; an index outside the items is std::out_of_range.
    Platform::GameObject* GetLevelView(int32_t index) const;
    // The item's component of type T (nullptr when it has none).
    template <class T>
    T* GetLevelView(int32_t index) const {
        return GetLevelView(index)->GetComponent<T>();
    }
    int32_t LevelViewCount() const { return static_cast<int32_t>(_levelViews.size()); }

    // Sets the grid's fixed count: the portrait one in portrait, else the landscape one.
    void ChangeOrientation();
    Platform::UI::GridLayout* GridLayout() const;

    // Configuration.
    void SetGridLayout(Platform::UI::GridLayout* grid) { _gridLayout = grid; }
    void SetConstraints(int32_t portrait, int32_t landscape) {
        _portraitConstraint = portrait;
        _landscapeConstraint = landscape;
    }
    void SetLevelViews(std::vector<Platform::GameObject*> views) { _levelViews = std::move(views); }

private:
    Platform::UI::GridLayout* _gridLayout = nullptr;
    int32_t _portraitConstraint = 2;
    int32_t _landscapeConstraint = 3;
    std::vector<Platform::GameObject*> _levelViews;
};

}  // namespace Tessaro::UI
