// SPDX-License-Identifier: MIT
#include "ui/UIPageView.hpp"

#include <stdexcept>
#include <string>

#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Hands out a page's level objects by index and switches its grid between a portrait and a
// landscape count. The negative test comes before the cast to size_t, and an index equal to the
// item count throws too.
Platform::GameObject* UIPageView::GetLevelView(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _levelViews.size()) {
        throw std::out_of_range("UIPageView: no level item " + std::to_string(index));
    }
    return _levelViews[static_cast<size_t>(index)];
}

Platform::UI::GridLayout* UIPageView::GridLayout() const {
    // Looked up again on each call when no grid was set, so the result can be nullptr.
    return _gridLayout != nullptr ? _gridLayout : GetComponent<Platform::UI::GridLayout>();
}

void UIPageView::ChangeOrientation() {
    Platform::UI::GridLayout* grid = GridLayout();
    if (grid == nullptr) {
        return;
    }
    const bool portrait = UIManager::Instance().CurrentOrientation() == Orientation::Portrait;
    grid->SetConstraintCount(portrait ? _portraitConstraint : _landscapeConstraint);
}

}  // namespace Tessaro::UI
