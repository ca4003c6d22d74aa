#include "ui/UIButton.hpp"

namespace Tessaro::UI {

void UIButton::Awake() {
    if (_rectTransform == nullptr) {
        _rectTransform = Platform::UI::AsRect(GetTransform());
    }
    if (_button == nullptr) {
        _button = GetComponent<Platform::UI::Button>();
    }
    if (_label == nullptr) {
        _label = GetGameObject().GetComponentInChildren<Platform::UI::Label>(true);
    }
}

}  // namespace Tessaro::UI
