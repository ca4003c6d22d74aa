// SPDX-License-Identifier: MIT
#include "platform/localization/LocalizedText.hpp"

namespace Platform::Localization {

// Keeps a translated text current and hands it to a setter. The working data lives in a shared
// State rather than in LocalizedText itself, so a move only passes the pointer on. EnsureState
// creates the State on first need and subscribes it to language changes; Release undoes both. The
// mutating methods store their value and, unless told not to, go through Refresh, which looks the
// term up, fills placeholders with ApplyParameters and calls the setter.
struct LocalizedText::State {
    std::string term;
    std::map<std::string, std::string> parameters;
    Setter setter;
    std::string text;
    LocalizationManager::HandlerToken token = 0;

    // Kept alive by the caller for the whole call: the setter may destroy the LocalizedText.
    static void Refresh(const std::shared_ptr<State>& state) {
        // An empty term skips the lookup and gives an empty text. The result is stored before the
        // setter runs, so a setter that reads Text() sees the new value.
        state->text = state->term.empty()
                          ? std::string()
                          : ApplyParameters(LocalizationManager::GetTranslation(state->term),
                                            state->parameters);
        if (state->setter) {
            state->setter(state->text);
        }
    }
};

namespace {
// Returned by reference from the getters while there is no State, so reading a default-constructed
// or moved-from object neither allocates nor subscribes.
const std::string EmptyText;
const std::map<std::string, std::string> NoParameters;
}  // namespace

LocalizedText::LocalizedText(std::string term, Setter setter) {
    State& state = EnsureState();
    state.term = std::move(term);
    state.setter = std::move(setter);
    Refresh();
}

LocalizedText::~LocalizedText() {
    Release();
}

// No new subscription is needed: the handler refers to the State, not to the LocalizedText that
// owns it.
LocalizedText::LocalizedText(LocalizedText&& other) noexcept : _state(std::move(other._state)) {}

LocalizedText& LocalizedText::operator=(LocalizedText&& other) noexcept {
    if (this != &other) {
        // Unsubscribes the old State while its token is still known. The self-assignment check
        // matters because this would otherwise discard the very State about to be moved.
        Release();
        _state = std::move(other._state);
    }
    return *this;
}

LocalizedText::State& LocalizedText::EnsureState() {
    if (!_state) {
        _state = std::make_shared<State>();
        // The handler holds the state weakly: it never keeps a destroyed text's state alive,
        // and a text destroyed by an earlier handler of the same notification is skipped.
        std::weak_ptr<State> weak = _state;
        _state->token = LocalizationManager::AddLanguageChangedHandler([weak] {
            if (std::shared_ptr<State> state = weak.lock()) {
                State::Refresh(state);
            }
        });
    }
    return *_state;
}

void LocalizedText::Release() {
    if (_state) {
        LocalizationManager::RemoveLanguageChangedHandler(_state->token);
        _state.reset();
    }
}

const std::string& LocalizedText::Term() const {
    return _state ? _state->term : EmptyText;
}

void LocalizedText::SetTerm(std::string term) {
    EnsureState().term = std::move(term);
    Refresh();
}

void LocalizedText::SetSetter(Setter setter) {
    EnsureState().setter = std::move(setter);
    Refresh();
}

void LocalizedText::SetParameter(const std::string& name, std::string value, bool refresh) {
    EnsureState().parameters[name] = std::move(value);
    if (refresh) {
        Refresh();
    }
}

const std::map<std::string, std::string>& LocalizedText::Parameters() const {
    return _state ? _state->parameters : NoParameters;
}

void LocalizedText::ClearParameters(bool refresh) {
    EnsureState().parameters.clear();
    if (refresh) {
        Refresh();
    }
}

const std::string& LocalizedText::Text() const {
    return _state ? _state->text : EmptyText;
}

void LocalizedText::Refresh() {
    EnsureState();
    // The setter may destroy or reassign this object, which drops _state; the local copy keeps the
    // State valid until the call returns.
    const std::shared_ptr<State> keepAlive = _state;
    State::Refresh(keepAlive);
}

std::string ApplyParameters(std::string_view text,
                            const std::map<std::string, std::string>& parameters) {
    if (parameters.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find("{[", i);
        if (open == std::string_view::npos) {
            break;
        }
        const size_t close = text.find("]}", open + 2);
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(i, open - i));
        // With B = "1", "{[A {[B]}" first yields the unknown name "A {[B"; the scan resumes after
        // the first "{[", finds B and gives "{[A 1".
        const std::string name(text.substr(open + 2, close - open - 2));
        const auto found = parameters.find(name);
        if (found != parameters.end()) {
            out += found->second;
            i = close + 2;
        } else {
            // Not a parameter: keep the opening and look again just after it, so that a later
            // placeholder is still found.
            out.append("{[");
            i = open + 2;
        }
    }
    // Copies what follows the last placeholder, including an opening that is never closed.
    out.append(text.substr(i));
    return out;
}

}  // namespace Platform::Localization
