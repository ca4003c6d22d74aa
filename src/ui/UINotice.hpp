// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "common/SingletonComponent.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// A short line near the bottom of the window over every scene ("Copied to clipboard"): it fades
// in, stays ShowSeconds and fades out; a new line replaces the one showing. It never takes a
// tap. A persistent object of its own ("Singletons/Notice"), made on first use.
class UINotice : public SingletonComponent<UINotice> {
public:
    static constexpr const char* TemplateName = "Notice";
    static constexpr const char* TypeName = "UINotice";
    static constexpr float ShowSeconds = 2.0f;
    static constexpr float FadeSeconds = 0.2f;

    void SetParts(Platform::UI::CanvasGroup* group, Platform::UI::Label* label) {
        _group = group;
        _label = label;
    }
    // Shows the text (for ShowSeconds, or as long as asked); a localization term is translated
    // first.
    void Show(std::string_view text);
    void Show(std::string_view text, float seconds);
    // The text shown now, "" when none.
    std::string Text() const;
    bool IsShowing() const;

protected:
    void OnDestroy() override;

private:
    Platform::Ref<Platform::UI::CanvasGroup> _group;
    Platform::Ref<Platform::UI::Label> _label;
    Platform::Tweening::Sequence _sequence;
    bool _showing = false;
};

}  // namespace Tessaro::UI
