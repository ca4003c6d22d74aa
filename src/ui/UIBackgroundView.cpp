// SPDX-License-Identifier: MIT
#include "ui/UIBackgroundView.hpp"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/Settings.hpp"
#include "services/DeviceInfo.hpp"

namespace Tessaro::UI {

namespace {

// The file of a style's picture: the reduced one on a low-end device when there is one.
std::string BackgroundPath(BackgroundStyle style) {
    // The style's text is the file name, so renaming a style in ToString also changes the picture
    // looked for.
    const std::string path = "Backgrounds/" + ToString(style);
    if (MobileExtensions::DeviceInfo::UseSd()) {
        const std::string reduced = path + "_SD";
        if (Platform::Resources::Exists(reduced, ".png")) {
            return reduced;
        }
    }
    return path;
}

}  // namespace

// The list of shared sprites holds weak references: the callers own the picture, and it goes when
// the last of them lets go.
std::shared_ptr<Platform::Render::Sprite> LoadBackground(BackgroundStyle style, int width,
                                                         int height) {
    const std::string chosen = BackgroundPath(style);
    // Every screen showing the same picture (the same file) at the same size shares one.
    const std::string file = Platform::Resources::FilePath(chosen, ".png");
    struct Shared {
        std::string file;
        int width = 0;
        int height = 0;
        std::weak_ptr<Platform::Render::Sprite> sprite;
    };
    static std::vector<Shared> shared;
    // Dropping expired entries first keeps the list from growing with every picture ever shown.
    std::erase_if(shared, [](const Shared& entry) { return entry.sprite.expired(); });
    for (const Shared& entry : shared) {
        // The size is part of the key because the picture is made to cover it: a sprite made for
        // 800 x 450 is not reused for 450 x 800.
        if (entry.file == file && entry.width == width && entry.height == height) {
            return entry.sprite.lock();
        }
    }
    auto sprite =
        Platform::Render::Sprite::LoadCovering(chosen, width, height, BackgroundPixelsPerUnit);
    // A failure is not remembered, so the next call tries the file again and logs again.
    if (sprite == nullptr) {
        Platform::Log::Write(Platform::Log::Severity::Warning,
                             "no background picture " + chosen + ": plain colour instead");
        return nullptr;
    }
    shared.push_back({file, width, height, sprite});
    return sprite;
}

// Takes its path from BackgroundPath, as LoadBackground does, so both settle on the same full or
// reduced file.
void PrepareBackground(BackgroundStyle style, int width, int height) {
    Platform::Render::Sprite::PrepareCovering(BackgroundPath(style), width, height);
}

void UIBackgroundView::Awake() {
    if (!_image) {
        _image = GetComponent<Platform::UI::Image>();
    }
    // Until this is set, SetSprites only stores its list and leaves the first Apply to Awake,
    // after the image has been looked up.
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
    // at() throws std::out_of_range when the list is too short, before anything has changed: index
    // 4 with three sprites leaves the old picture in place.
    const std::shared_ptr<Platform::Render::Sprite>& sprite = _sprites.at(index);
    // Applying the same sprite again must not unload the texture that is still on display.
    if (_shown && _shown != sprite && _shown->texture) {
        _shown->texture->Unload();  // not shown any more
    }
    _shown = sprite;
    if (Platform::UI::Image* image = _image.Get()) {
        image->SetSprite(sprite);
    }
}

}  // namespace Tessaro::UI
