#include "ui/UIBackgroundView.hpp"

#include "progress/Settings.hpp"

namespace Tessaro::UI {

void UIBackgroundView::Awake() {
    if (!_image) {
        _image = GetComponent<Platform::UI::Image>();
    }
    _awake = true;
    Settings::OnBackgroundStyleChanged.Add(this, &UIBackgroundView::HandleBackgroundStyleChanged);
    Apply();
}

void UIBackgroundView::OnDestroy() {
    Settings::OnBackgroundStyleChanged.Remove(this,
                                              &UIBackgroundView::HandleBackgroundStyleChanged);
}

void UIBackgroundView::SetSprites(std::vector<std::shared_ptr<Platform::Render::Sprite>> sprites) {
    _sprites = std::move(sprites);
    if (_awake) {
        Apply();
    }
}

void UIBackgroundView::HandleBackgroundStyleChanged() {
    Apply();
}

void UIBackgroundView::Apply() {
    if (_sprites.empty()) {
        return;
    }
    // The sprites must cover every style: a missing one is a configuration error.
    const auto index = static_cast<size_t>(Settings::BackgroundStyle());
    const std::shared_ptr<Platform::Render::Sprite>& sprite = _sprites.at(index);
    if (Platform::UI::Image* image = _image.Get()) {
        image->SetSprite(sprite);
    }
}

}  // namespace Tessaro::UI
