// SPDX-License-Identifier: MIT
#include "ui/LocalizedLabel.hpp"

namespace Tessaro::UI {

void LocalizedLabel::SetLabel(Platform::UI::Label* label) {
    _label = label;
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
    if (Platform::UI::Label* label = _label.Get()) {
        label->SetText(text);
    }
}

}  // namespace Tessaro::UI
