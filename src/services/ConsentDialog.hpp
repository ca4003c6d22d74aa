// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/SingletonComponent.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "services/Consent.hpp"
#include "ui/UISwitch.hpp"

namespace Tessaro::Consent {

// A text with links written <link="URL">words</link>: it shows the words alone and gives each
// link a tappable chip in its chip row, which opens the link outside the app through the
// checked opener (only http, https and mailto links). The dialog stays open.
class OpenHyperlinks : public Platform::Component {
public:
    struct Link {
        std::string url;
        std::string text;
    };
    // The text without its markup, and its links in order. An unclosed tag is shown as text.
    static std::string StripLinks(std::string_view marked, std::vector<Link>& links);

    // Set by the template: the label, and the row and look of the chips.
    void SetLabel(Platform::UI::Label* label) { _label = label; }
    using ChipFactory = std::function<Platform::UI::Button*(const Link& link, int index)>;
    void SetChipFactory(ChipFactory factory) { _chipFactory = std::move(factory); }

    // Shows the text and makes one chip per link (the previous chips go).
    void SetText(std::string_view marked);
    const std::vector<Link>& Links() const { return _links; }
    // Opens the link of a chip.
    void OpenLink(int index) const;

private:
    Platform::Ref<Platform::UI::Label> _label;
    ChipFactory _chipFactory;
    std::vector<Link> _links;
    std::vector<Platform::Ref<Platform::GameObject>> _chips;
};

// The dialog's panel and dimmer, shown with a fade and an elastic scale.
class ConsentView : public Platform::Component {
public:
    struct Parts {
        Platform::UI::RectTransform* window = nullptr;
        Platform::UI::Image* background = nullptr;
        Platform::UI::Label* title = nullptr;
        Platform::UI::Label* description = nullptr;
        Platform::UI::Label* adsTitle = nullptr;
        Platform::UI::Label* adsDescription = nullptr;
        Platform::UI::Label* agree = nullptr;
        OpenHyperlinks* details = nullptr;
    };
    void SetParts(Parts parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // Copies the texts, activates the view, then fades the dimmer in and scales the panel up.
    void Show(const ConsentModel& model);
    // Scales the panel down with the dimmer fading out near the end, then deactivates the view
    // and calls done.
    void Hide(std::function<void()> done);
    // Completes a running sequence at once (its callbacks run), starts a new one, calls done.
    void CompleteSequence(const std::function<void()>& done);
    bool IsShown() const { return GetGameObject().ActiveSelf(); }

protected:
    void OnDestroy() override;

private:
    Parts _parts;
    Platform::Tweening::Sequence _sequence;
};

// The consent dialog, over whatever scene is showing (a persistent object with its own canvas,
// "Singletons/ConsentDialog"). While it shows, the back key does nothing; it is left only
// through its agree button, once per prompt.
class ConsentDialog : public SingletonComponent<ConsentDialog> {
public:
    static constexpr const char* TemplateName = "ConsentDialog";
    static constexpr const char* TypeName = "ConsentDialog";

    void SetParts(ConsentView* view, UI::UISwitch* toggle) {
        _view = view;
        _toggle = toggle;
    }
    ConsentView* View() const { return _view.Get(); }
    UI::UISwitch* Toggle() const { return _toggle.Get(); }

    // Keeps done for the agree button and shows the view with the model of the game's
    // language; the switch shows the stored answer.
    void Prompt(std::function<void()> done);
    // Whether the dialog shows now (also while it hides).
    bool IsShowing() const;

    void HandleAdsClicked();
    // Hides the view; when it has gone, stores the answer, tells the tracker and calls the
    // prompt's continuation. A second press while it hides is ignored.
    void HandleAgreeClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<ConsentView> _view;
    Platform::Ref<UI::UISwitch> _toggle;
    std::function<void()> _onAgree;
    bool _answering = false;
    bool _holdsBackKey = false;
};

}  // namespace Tessaro::Consent
