#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// The background picture of a scene: shows the sprite of the player's background style and
// follows the setting for as long as it exists. The sprites are indexed by BackgroundStyle
// (9 of them, in its order); the image defaults to the one on the same object.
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
    bool _awake = false;
};

}  // namespace Tessaro::UI
