// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"

namespace Tessaro::UI {

// The picture of a background style for a screen of width x height pixels: "Backgrounds/<Style>"
// ("_SD" on a low-end device when it exists), decoded when first drawn and only at the size
// that covers the screen (Sprite::LoadCovering; BackgroundPixelsPerUnit at full size). nullptr,
// logged with the file, when the picture is missing: the scene then shows its plain colour.
inline constexpr float BackgroundPixelsPerUnit = 100.0f;
// Screens that show the same picture at the same size at once share one sprite.
std::shared_ptr<Platform::Render::Sprite> LoadBackground(BackgroundStyle style, int width,
                                                         int height);
// Decodes on a worker what LoadBackground(style, width, height) shows, so that its first frame
// finds the picture made (Sprite::PrepareCovering).
void PrepareBackground(BackgroundStyle style, int width, int height);

// The background picture of a scene: shows the sprite of the player's background style and
// follows the setting for as long as it exists. The sprites are indexed by BackgroundStyle
// (9 of them, in its order); the image defaults to the one on the same object. The sprite it
// stops showing is unloaded (pictures from LoadBackground cost nothing until shown), so one
// background is in memory at a time.
class UIBackgroundView : public Platform::Component {
public:
    // Shows the sprite of the current setting (nothing while no sprites are set).
    void Apply();

    // Configuration; setting the sprites after the view woke applies them at once.
    void SetImage(Platform::UI::Image* image) { _image = image; }
    void SetSprites(std::vector<std::shared_ptr<Platform::Render::Sprite>> sprites);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleBackgroundStyleChanged();

    Platform::Ref<Platform::UI::Image> _image;
    std::vector<std::shared_ptr<Platform::Render::Sprite>> _sprites;
    std::shared_ptr<Platform::Render::Sprite> _shown;
    bool _awake = false;
};

}  // namespace Tessaro::UI
