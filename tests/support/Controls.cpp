// SPDX-License-Identifier: MIT
#include "support/Controls.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace TestSupport {

// Returns the first match in the order FindObjectsOfType yields, so a shared name needs `parent`
// to tell the buttons apart. A button without a parent transform matches only when `parent` is
// empty.
Platform::UI::Button* FindButton(const std::string& name, const std::string& parent) {
    for (Platform::UI::Button* button : Platform::FindObjectsOfType<Platform::UI::Button>(false)) {
        const Platform::GameObject& object = button->GetGameObject();
        if (object.Name() != name || !object.ActiveInHierarchy()) {
            continue;
        }
        const Platform::Transform* up = button->GetTransform().Parent();
        if (parent.empty() || (up != nullptr && up->GetGameObject().Name() == parent)) {
            return button;
        }
    }
    return nullptr;
}

// Scales the rectangle's centre from canvas units to pixels: x 10, width 20 and scale 2 give (10 +
// 10) * 2 = 40. Without a rect or a canvas the result is a default Vector2, which a caller can't
// tell from a real position.
Platform::Vector2 MiddleOf(const Platform::UI::Button& button) {
    const Platform::UI::RectTransform* rect = Platform::UI::AsRect(button.GetTransform());
    const Platform::UI::Canvas* canvas = Platform::UI::Canvas::Of(button.GetGameObject());
    if (rect == nullptr || canvas == nullptr) {
        return {};
    }
    const float scale = canvas->RawScaleFactor();
    const Platform::UI::Rect r = rect->CanvasRect();
    return {(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale};
}

}  // namespace TestSupport
