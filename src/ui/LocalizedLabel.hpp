// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// A text label bound to a localization term: it shows the term's translation with its
// parameters filled in ("{[NAME]}") and follows language changes. The label is the one on the
// same object unless one is set. The term and the parameters may be set before or after the
// component wakes; the label shows the current text from then on.
class LocalizedLabel : public Platform::Component {
public:
    const std::string& Term() const { return _text.Term(); }
    // Translates the new term at once.
    void SetTerm(std::string term) { _text.SetTerm(std::move(term)); }
    // Stores a parameter; with refresh the text is translated again at once, without it the
    // value waits for the next refresh (a first value that another one will follow).
    void SetParameter(const std::string& name, std::string value, bool refresh = true) {
        _text.SetParameter(name, std::move(value), refresh);
    }
    // Values for the translation's composite placeholders ("{0}", "{1}"), filled in after its
    // parameters, now and after every change of language; none: the translation is shown as
    // it is.
    void SetArguments(std::vector<std::string> arguments);
    // The text as last computed (before the arguments are filled in).
    const std::string& Text() const { return _text.Text(); }

    Platform::UI::Label* Label() const { return _label.Get(); }
    void SetLabel(Platform::UI::Label* label);

protected:
    void Awake() override;

private:
    void Show(const std::string& text);

    Platform::Ref<Platform::UI::Label> _label;
    Platform::Localization::LocalizedText _text;
    std::vector<std::string> _arguments;
    bool _bound = false;
};

}  // namespace Tessaro::UI
