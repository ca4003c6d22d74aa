// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// Plays a sound effect (AudioManager::PlaySfx, "Button" unless set) whenever the button on the
// same object is tapped. The handler is added when the component wakes, or when it starts if
// the button was added after it. Without the audio manager (neither created nor registered as
// a template) a tap plays nothing.
class UISfx : public Platform::Component {
public:
    const std::string& SfxName() const { return _sfxName; }
    void SetSfxName(std::string name) { _sfxName = std::move(name); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    void HandleButtonClicked();

    std::string _sfxName = "Button";
    Platform::Ref<Platform::UI::Button> _button;
};

}  // namespace Tessaro::UI
