// SPDX-License-Identifier: MIT
#include "ui/UISfx.hpp"

#include "platform/core/Templates.hpp"
#include "services/AudioManager.hpp"

namespace Tessaro::UI {

// Connects a button's click to a sound. Awake and Start both call Bind, which returns early once
// it holds a button, so Start does not add a second handler after Awake has succeeded. OnDestroy
// takes the handler off again.
void UISfx::Awake() {
    Bind();
}

void UISfx::Start() {
    Bind();
}

void UISfx::Bind() {
    if (_button) {
        return;
    }
    if (auto* button = GetComponent<Platform::UI::Button>()) {
        _button = button;
        button->OnClick().Add(this, &UISfx::HandleButtonClicked);
    }
}

void UISfx::OnDestroy() {
    // The button may be destroyed before this component, so it is looked up through the Ref.
    if (Platform::UI::Button* button = _button.Get()) {
        button->OnClick().Remove(this, &UISfx::HandleButtonClicked);
    }
}

void UISfx::HandleButtonClicked() {
    // Screens built without the app's services (tools, bare tests) stay silent.
    if (!AudioManager::Instantiated() &&
        !Platform::Templates::Exists(std::string("Singletons/") + AudioManager::TemplateName)) {
        return;
    }
    AudioManager::Instance().PlaySfx(_sfxName);
}

}  // namespace Tessaro::UI
