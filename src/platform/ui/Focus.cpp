// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Draw.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ListView.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::UI {

namespace {

struct State {
    Ref<Selectable> current;
    FocusArea* area = nullptr;
    bool areaFocused = false;
    bool visible = false;
    // The focus went where a screen starts it, not where the player moved it: a board that
    // becomes playable takes it.
    bool automatic = false;
    int64_t processedFrame = -1;
    // A move that scrolled a list to find what lies beyond: tried again in the next frame.
    bool pendingMove = false;
    MoveDirection pendingDirection = MoveDirection::Down;
    // What the ring was last drawn around, to tell when the picture must change.
    std::string spoken;
    Render::Color band{1.0f, 0.78f, 0.16f, 1.0f};
    Render::Color edge{0.05f, 0.07f, 0.12f, 1.0f};
    std::vector<Selectable*> candidates;
    std::vector<Render::RectF> rects;
};

State& S() {
    static State state;
    return state;
}

Vector2 InputMiddle(const Render::RectF& rect) {
    return {rect.x + rect.w * 0.5f,
            static_cast<float>(Render::Display::PixelHeight()) - (rect.y + rect.h * 0.5f)};
}

// Whether the focus can rest on the control now: shown, interactable, and a tap on its middle
// reaches it.
bool Takes(const Selectable& control) {
    if (!control.IsActiveAndEnabled() || !control.IsInteractable()) {
        return false;
    }
    Render::RectF rect{};
    return Focus::PixelRect(control, rect) && rect.w > 0.0f && rect.h > 0.0f &&
           EventSystem::Reaches(control, InputMiddle(rect));
}

bool AreaTakes() {
    const State& s = S();
    return s.area != nullptr && s.area->FocusAvailable();
}

// Reading order: rows from the top (controls whose middles lie within the first one's height
// share a row), each row from the left.
void SortReading(std::vector<Selectable*>& controls, std::vector<Render::RectF>& rects) {
    std::vector<size_t> order(controls.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto middleY = [&](size_t i) {
        return rects[i].y + rects[i].h * 0.5f;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return middleY(a) < middleY(b); });
    for (size_t first = 0; first < order.size();) {
        const Render::RectF& row = rects[order[first]];
        size_t end = first + 1;
        while (end < order.size() && middleY(order[end]) <= row.Bottom()) {
            ++end;
        }
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](size_t a, size_t b) { return rects[a].x < rects[b].x; });
        first = end;
    }
    std::vector<Selectable*> sortedControls;
    std::vector<Render::RectF> sortedRects;
    for (const size_t i : order) {
        sortedControls.push_back(controls[i]);
        sortedRects.push_back(rects[i]);
    }
    controls.swap(sortedControls);
    rects.swap(sortedRects);
}

void Gather() {
    State& s = S();
    s.candidates.clear();
    s.rects.clear();
    ForEachObjectOfType<Selectable>(
        [&](Selectable& control) {
            Render::RectF rect{};
            if (Takes(control) && Focus::PixelRect(control, rect)) {
                s.candidates.push_back(&control);
                s.rects.push_back(rect);
            }
        },
        false);
    SortReading(s.candidates, s.rects);
}

// The words of a handler's name: "HandleNextButtonClicked" -> "Next".
std::string WordsOfHandler(const std::string& handler) {
    std::string name = handler;
    const auto strip = [&name](std::string_view part, bool front) {
        if (name.size() > part.size() && (front ? name.starts_with(part) : name.ends_with(part))) {
            name = front ? name.substr(part.size()) : name.substr(0, name.size() - part.size());
        }
    };
    strip("Handle", true);
    for (const std::string_view end : {"ValueChanged", "Clicked", "Pressed", "Button"}) {
        strip(end, false);
    }
    std::string words;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) != 0) {
            words += ' ';
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            words += c;
        }
    }
    return words;
}

// The translation of "WORDS_LABEL" for a control without a text of its own (an icon), when the
// game has one: "Settings" for the gear.
std::string TranslatedWords(const std::string& words) {
    std::string term;
    for (const char c : words) {
        term += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    term += "_LABEL";
    std::string translated;
    return Localization::LocalizationManager::TryGetTranslation(term, translated) &&
                   !translated.empty()
               ? translated
               : words;
}

const Label* FirstLabel(const Transform& at) {
    if (!at.GetGameObject().ActiveSelf()) {
        return nullptr;
    }
    if (const Label* label = at.GetGameObject().GetComponent<Label>();
        label != nullptr && label->Enabled() && !label->GetText().empty()) {
        return label;
    }
    for (size_t i = 0; i < at.ChildCount(); ++i) {
        if (const Label* label = FirstLabel(*at.GetChild(i))) {
            return label;
        }
    }
    return nullptr;
}

// The list the control scrolls with, or nullptr.
ListView* ListOf(const Selectable& control) {
    return control.GetGameObject().GetComponentInParent<ListView>();
}

bool ListRect(const ListView& list, Render::RectF& rect) {
    const RectTransform* transform = AsRect(list.GetTransform());
    const Canvas* canvas = Canvas::Of(list.GetGameObject());
    if (transform == nullptr || canvas == nullptr) {
        return false;
    }
    rect = canvas->CanvasToPixels(transform->CanvasRect());
    return true;
}

float PixelsPerUnit(const Component& component) {
    const Canvas* canvas = Canvas::Of(component.GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    return factor > 0.0f ? factor : 1.0f;
}

// Scrolls the control's list so that the control lies whole in view.
void Reveal(const Selectable& control) {
    ListView* list = ListOf(control);
    Render::RectF view{};
    Render::RectF rect{};
    if (list == nullptr || !ListRect(*list, view) || !Focus::PixelRect(control, rect)) {
        return;
    }
    float pixels = 0.0f;
    if (rect.y < view.y) {
        pixels = rect.y - view.y;
    } else if (rect.Bottom() > view.Bottom()) {
        pixels = std::min(rect.Bottom() - view.Bottom(), rect.y - view.y);
    }
    if (pixels != 0.0f) {
        list->SetScrollPosition(list->ScrollPosition() + pixels / PixelsPerUnit(*list));
    }
}

// A move from a control of a list that found nothing: scrolls the list by a cell that way when
// it can scroll further; true when it did.
bool ScrollBeyond(const Selectable& control, MoveDirection direction) {
    ListView* list = ListOf(control);
    Render::RectF rect{};
    if (list == nullptr || (direction != MoveDirection::Up && direction != MoveDirection::Down) ||
        !Focus::PixelRect(control, rect)) {
        return false;
    }
    const float before = list->ScrollPosition();
    const float step = rect.h / PixelsPerUnit(*list);
    list->SetScrollPosition(before + (direction == MoveDirection::Down ? step : -step));
    return list->ScrollPosition() != before;
}

void Changed() {
    State& s = S();
    Pacing::Invalidate();
    const std::string spoken = Focus::SpokenLabel();
    if (spoken != s.spoken) {
        s.spoken = spoken;
        if (!spoken.empty()) {
            Focus::OnSpoken().Raise(spoken);
        }
    }
}

void Focus_(Selectable* control) {
    State& s = S();
    s.current = control;
    s.areaFocused = false;
    if (control != nullptr) {
        Reveal(*control);
    }
}

void FocusTheArea() {
    State& s = S();
    s.current = nullptr;
    s.areaFocused = true;
    s.area->FocusEnter();
}

// Where the focus starts on a screen: the area when it takes it, else the first control in
// reading order that shows a text or was given a label (the play buttons and the cards rather
// than the icons in the corners), else the first.
void Start() {
    if (AreaTakes()) {
        FocusTheArea();
        return;
    }
    Gather();
    const State& s = S();
    const auto texted =
        std::find_if(s.candidates.begin(), s.candidates.end(), [](const Selectable* control) {
            return !control->SpokenLabel().empty() ||
                   FirstLabel(control->GetTransform()) != nullptr;
        });
    Focus_(texted != s.candidates.end() ? *texted
           : s.candidates.empty()       ? nullptr
                                        : s.candidates.front());
}

// Drops what can no longer hold the focus (a closed screen's control, the board once covered).
void Validate() {
    State& s = S();
    if (s.areaFocused && !AreaTakes()) {
        s.areaFocused = false;
    }
    if (Selectable* current = s.current.Get(); current != nullptr && !Takes(*current)) {
        s.current = nullptr;
    }
}

bool HasFocus() {
    const State& s = S();
    return s.areaFocused || s.current.Get() != nullptr;
}

}  // namespace

int NearestInDirection(const Render::RectF& from, const std::vector<Render::RectF>& candidates,
                       MoveDirection direction) {
    const bool vertical = direction == MoveDirection::Up || direction == MoveDirection::Down;
    const float sign =
        direction == MoveDirection::Down || direction == MoveDirection::Right ? 1.0f : -1.0f;
    // Positions along the direction (growing that way) and across it.
    const auto along = [vertical, sign](const Render::RectF& r, float at) {
        return sign * (vertical ? r.y + r.h * at : r.x + r.w * at);
    };
    const auto acrossLow = [vertical](const Render::RectF& r) {
        return vertical ? r.x : r.y;
    };
    const auto acrossHigh = [vertical](const Render::RectF& r) {
        return vertical ? r.Right() : r.Bottom();
    };
    const float fromMiddle = along(from, 0.5f);
    const float fromFront = std::max(along(from, 0.0f), along(from, 1.0f));
    const float fromAcross = (acrossLow(from) + acrossHigh(from)) * 0.5f;
    constexpr float Far = std::numeric_limits<float>::max();
    float bestCone = Far;
    float bestHalf = Far;
    int cone = -1;
    int half = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Render::RectF& to = candidates[i];
        const float middles = along(to, 0.5f) - fromMiddle;
        if (middles <= 0.0f) {
            continue;
        }
        // The gaps between the edges: along the direction, and across it (0 when the two
        // overlap across, as the tiles of one row do).
        const float toBack = std::min(along(to, 0.0f), along(to, 1.0f));
        const float gapAlong = std::max(0.0f, toBack - fromFront);
        const float gapAcross =
            std::max({0.0f, acrossLow(to) - acrossHigh(from), acrossLow(from) - acrossHigh(to)});
        const float offAcross = std::fabs((acrossLow(to) + acrossHigh(to)) * 0.5f - fromAcross);
        const float score = gapAlong + 2.0f * gapAcross + 0.1f * offAcross;
        if (offAcross <= middles) {
            if (score < bestCone) {
                bestCone = score;
                cone = static_cast<int>(i);
            }
        } else if (score < bestHalf) {
            bestHalf = score;
            half = static_cast<int>(i);
        }
    }
    return cone >= 0 ? cone : half;
}

void Focus::Process() {
    State& s = S();
    const int64_t frame = Time::FrameCount();
    if (s.processedFrame == frame) {
        return;
    }
    s.processedFrame = frame;
    if (Input::PrimaryPressedThisFrame() && s.visible) {
        s.visible = false;
        Pacing::Invalidate();
    }
    Validate();
    if (s.visible && (!HasFocus() || (s.automatic && !s.areaFocused && AreaTakes()))) {
        // What had the focus went away (its screen closed): the focus moves on to what is
        // there now, once something can take it.
        Start();
        s.automatic = true;
        if (HasFocus()) {
            Changed();
        }
    }
    if (s.pendingMove) {
        s.pendingMove = false;
        if (s.visible && HasFocus()) {
            Move(s.pendingDirection);
        }
    }
    for (const Input::Navigation navigation : Input::NavigationThisFrame()) {
        s.automatic = false;
        if (!s.visible || !HasFocus()) {
            // The first navigation shows the ring where the focus is (or starts it, as soon
            // as something can take it).
            s.visible = true;
            if (!HasFocus()) {
                Start();
            }
            Changed();
            continue;
        }
        switch (navigation) {
            case Input::Navigation::Up:
                Move(MoveDirection::Up);
                break;
            case Input::Navigation::Down:
                Move(MoveDirection::Down);
                break;
            case Input::Navigation::Left:
                Move(MoveDirection::Left);
                break;
            case Input::Navigation::Right:
                Move(MoveDirection::Right);
                break;
            case Input::Navigation::Next:
                Step(false);
                break;
            case Input::Navigation::Previous:
                Step(true);
                break;
            case Input::Navigation::Submit:
                Submit();
                break;
        }
    }
}

Selectable* Focus::Current() {
    return S().current.Get();
}

bool Focus::AreaFocused() {
    return S().areaFocused;
}

bool Focus::Visible() {
    return S().visible && HasFocus();
}

void Focus::Set(Selectable* control, bool visible) {
    State& s = S();
    Focus_(control);
    s.visible = visible;
    Changed();
}

std::string Focus::SpokenLabel() {
    const State& s = S();
    if (s.areaFocused && s.area != nullptr) {
        return s.area->FocusLabel();
    }
    const Selectable* current = s.current.Get();
    return current != nullptr ? SpokenLabel(*current) : std::string();
}

std::string Focus::SpokenLabel(const Selectable& control) {
    std::string label = control.SpokenLabel();
    if (label.empty()) {
        if (const Label* text = FirstLabel(control.GetTransform())) {
            label = text->GetText();
        } else {
            label = TranslatedWords(WordsOfHandler(control.HandlerName()));
        }
    }
    // A label of more than one line is said as one.
    std::replace(label.begin(), label.end(), '\n', ' ');
    if (const auto* toggle = dynamic_cast<const Toggle*>(&control)) {
        label = Localization::Format(Localization::LocalizationManager::GetTranslation(
                                         toggle->IsOn() ? "SWITCH_ON_SPOKEN" : "SWITCH_OFF_SPOKEN"),
                                     label);
    }
    return label;
}

Event<const std::string&>& Focus::OnSpoken() {
    static Event<const std::string&> spoken;
    return spoken;
}

void Focus::SetArea(FocusArea* area) {
    State& s = S();
    s.area = area;
    s.areaFocused = false;
}

void Focus::RemoveArea(const FocusArea* area) {
    State& s = S();
    if (s.area == area) {
        s.area = nullptr;
        s.areaFocused = false;
    }
}

bool Focus::Move(MoveDirection direction) {
    State& s = S();
    Render::RectF from{};
    if (s.areaFocused) {
        if (s.area->FocusMove(direction)) {
            Changed();
            return true;
        }
        if (!s.area->FocusRect(from)) {
            return false;
        }
    } else if (Selectable* current = s.current.Get()) {
        if (!PixelRect(*current, from)) {
            return false;
        }
    } else {
        return false;
    }
    Gather();
    // The control itself is no candidate.
    for (size_t i = 0; i < s.candidates.size(); ++i) {
        if (s.candidates[i] == s.current.Get()) {
            s.candidates.erase(s.candidates.begin() + static_cast<std::ptrdiff_t>(i));
            s.rects.erase(s.rects.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    const int found = NearestInDirection(from, s.rects, direction);
    Selectable* current = s.current.Get();
    if (found < 0 || (current != nullptr && ListOf(*current) != nullptr &&
                      ListOf(*s.candidates[static_cast<size_t>(found)]) != ListOf(*current))) {
        // Past the last cell in view: a list scrolls on and the move is tried again.
        if (current != nullptr && ScrollBeyond(*current, direction)) {
            s.pendingMove = true;
            s.pendingDirection = direction;
            Pacing::RequestFrame();
            return true;
        }
    }
    if (found < 0) {
        // Nothing that way; the board may lie there.
        Render::RectF board{};
        if (!s.areaFocused && AreaTakes() && s.area->FocusRect(board) &&
            NearestInDirection(from, {board}, direction) == 0) {
            FocusTheArea();
            Changed();
            return true;
        }
        return false;
    }
    Focus_(s.candidates[static_cast<size_t>(found)]);
    Changed();
    return true;
}

bool Focus::Step(bool backwards) {
    State& s = S();
    Gather();
    // The order: the area (when it takes the focus), then the controls.
    const bool area = AreaTakes();
    const int count = static_cast<int>(s.candidates.size()) + (area ? 1 : 0);
    if (count == 0) {
        return false;
    }
    int at = -1;
    if (s.areaFocused) {
        at = 0;
    } else if (Selectable* current = s.current.Get()) {
        const auto found = std::find(s.candidates.begin(), s.candidates.end(), current);
        if (found != s.candidates.end()) {
            at = static_cast<int>(found - s.candidates.begin()) + (area ? 1 : 0);
        }
    }
    const int next =
        at < 0 ? (backwards ? count - 1 : 0) : (at + (backwards ? count - 1 : 1)) % count;
    if (area && next == 0) {
        if (!s.areaFocused) {
            FocusTheArea();
        }
    } else {
        Focus_(s.candidates[static_cast<size_t>(next - (area ? 1 : 0))]);
    }
    Changed();
    return true;
}

bool Focus::Submit() {
    State& s = S();
    if (s.areaFocused) {
        s.area->FocusSubmit();
        Changed();
        return true;
    }
    Selectable* current = s.current.Get();
    if (current == nullptr || !Takes(*current)) {
        return false;
    }
    bool pressed = false;
    if (auto* button = dynamic_cast<Button*>(current)) {
        pressed = ClickAsTap(*button);
    } else {
        Render::RectF rect{};
        PixelRect(*current, rect);
        const Vector2 middle = InputMiddle(rect);
        current->OnPointerClick({middle, middle, {}});
        pressed = true;
    }
    // What it did may have changed its label (a switch) or closed its screen.
    Validate();
    Changed();
    return pressed;
}

void Focus::Candidates(std::vector<Selectable*>& out) {
    Gather();
    out = S().candidates;
}

bool Focus::PixelRect(const Selectable& control, Render::RectF& rect) {
    const RectTransform* transform = AsRect(control.GetTransform());
    const Canvas* canvas = Canvas::Of(control.GetGameObject());
    if (transform == nullptr || canvas == nullptr) {
        return false;
    }
    rect = canvas->CanvasToPixels(transform->CanvasRect());
    return true;
}

void Focus::SetRingColors(Render::Color band, Render::Color edge) {
    State& s = S();
    s.band = band;
    s.edge = edge;
}

void Focus::DrawRing() {
    State& s = S();
    if (!Visible()) {
        return;
    }
    Render::RectF rect{};
    if (s.areaFocused) {
        if (!s.area->FocusRect(rect)) {
            return;
        }
    } else if (Selectable* current = s.current.Get();
               current == nullptr || !Takes(*current) || !PixelRect(*current, rect)) {
        return;
    }
    // A band of 4 canvas units between edges of 1.5, a little outside the rectangle: visible
    // on light and dark backgrounds alike.
    const std::vector<Canvas*>& canvases = Canvas::Enabled();
    const float factor =
        canvases.empty() ? 1.0f : std::max(0.5f, canvases.front()->RawScaleFactor());
    const float gap = std::round(2.0f * factor);
    const float edge = std::max(1.0f, std::round(1.5f * factor));
    const float band = std::max(2.0f, std::round(4.0f * factor));
    const auto frame = [](const Render::RectF& r, float width, Render::Color color) {
        Render::Draw::FillRect({r.x, r.y, r.w, width}, color);
        Render::Draw::FillRect({r.x, r.Bottom() - width, r.w, width}, color);
        Render::Draw::FillRect({r.x, r.y + width, width, r.h - 2.0f * width}, color);
        Render::Draw::FillRect({r.Right() - width, r.y + width, width, r.h - 2.0f * width}, color);
    };
    const auto grown = [&rect](float by) {
        return Render::RectF{rect.x - by, rect.y - by, rect.w + 2.0f * by, rect.h + 2.0f * by};
    };
    frame(grown(gap + edge), edge, s.edge);
    frame(grown(gap + edge + band), band, s.band);
    frame(grown(gap + 2.0f * edge + band), edge, s.edge);
}

void Focus::Reset() {
    State& s = S();
    s.current = nullptr;
    s.areaFocused = false;
    s.visible = false;
    s.pendingMove = false;
    s.processedFrame = -1;
    s.spoken.clear();
}

}  // namespace Platform::UI
