// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/localization/LocalizationManager.hpp"

// A text bound to a term: it translates the term, fills in its parameters and hands the result
// to a setter (the label that shows it), and does so again whenever the language changes.
//
// Parameters are named values written into the translation where it says "{[NAME]}":
// with "VERSION" = "0.1.0" and "BUILD" = "42", "Version {[VERSION]} ({[BUILD]})" becomes
// "Version 0.1.0 (42)". A placeholder without a parameter stays as it is; values are inserted
// as they are (a value that itself reads "{[X]}" is not expanded again).
//
// Movable, not copyable: the subscription moves with the object; a moved-from object is empty
// and may be given a new term. Main thread only.
namespace Platform::Localization {

class LocalizedText {
public:
    using Setter = std::function<void(const std::string&)>;

    LocalizedText() = default;
    explicit LocalizedText(std::string term, Setter setter = {});
    ~LocalizedText();

    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;
    LocalizedText(LocalizedText&& other) noexcept;
    LocalizedText& operator=(LocalizedText&& other) noexcept;

    const std::string& Term() const;
    // A new term is translated at once.
    void SetTerm(std::string term);

    // The setter receives the current text at once and after every change.
    void SetSetter(Setter setter);

    // Sets a parameter; refresh = false only stores it (for a first value that another one
    // will follow, saving a translation).
    void SetParameter(const std::string& name, std::string value, bool refresh = true);
    const std::map<std::string, std::string>& Parameters() const;
    void ClearParameters(bool refresh = true);

    // The text as last computed ("" without a term).
    const std::string& Text() const;

    // Translates again and passes the text to the setter.
    void Refresh();

private:
    struct State;
    State& EnsureState();
    void Release();

    std::shared_ptr<State> _state;
};

// Writes the parameter values into a text where it says "{[NAME]}".
std::string ApplyParameters(std::string_view text,
                            const std::map<std::string, std::string>& parameters);

}  // namespace Platform::Localization
