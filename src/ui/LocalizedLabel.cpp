// SPDX-License-Identifier: MIT
#include "ui/LocalizedLabel.hpp"

#include "platform/localization/Format.hpp"

namespace Tessaro::UI {

void LocalizedLabel::SetLabel(Platform::UI::Label* label) {
    _label = label;
    if (_bound) {
        Show(_text.Text());
    }
}

void LocalizedLabel::SetArguments(std::vector<std::string> arguments) {
    _arguments = std::move(arguments);
    if (_bound) {
        Show(_text.Text());
    }
}

void LocalizedLabel::Awake() {
    if (!_label) {
        _label = GetComponent<Platform::UI::Label>();
    }
    _bound = true;
    // The setter receives the current text at once and every later one.
    _text.SetSetter([this](const std::string& text) { Show(text); });
}

void LocalizedLabel::Show(const std::string& text) {
    // Without a term the label keeps the text its template gave it.
    if (_text.Term().empty()) {
        return;
    }
    Platform::UI::Label* label = _label.Get();
    if (label == nullptr) {
        return;
    }
    if (_arguments.empty()) {
        label->SetText(text);
        return;
    }
    const std::vector<Platform::Localization::FormatArg> arguments(_arguments.begin(),
                                                                   _arguments.end());
    label->SetText(Platform::Localization::FormatList(text, arguments));
}

}  // namespace Tessaro::UI
