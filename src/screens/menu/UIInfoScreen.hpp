// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// A plain message: a title and a body with an OK button and a cross, both of which close it.
class UIInfoScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIInfoScreen";

    void SetTitle(const std::string& text);
    void SetBody(const std::string& text);

    void HandleOkButtonClicked();
    void HandleCrossButtonClicked();

    // The labels the texts go to, set by the screen's template.
    void SetLabels(Platform::UI::Label* title, Platform::UI::Label* body);
    Platform::UI::Label* TitleLabel() const { return _title.Get(); }
    Platform::UI::Label* BodyLabel() const { return _body.Get(); }

private:
    Platform::Ref<Platform::UI::Label> _title;
    Platform::Ref<Platform::UI::Label> _body;
};

}  // namespace Tessaro::UI
