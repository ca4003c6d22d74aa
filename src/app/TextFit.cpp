/*
 * Finds labels whose drawn text does not fit and describes each misfit in words. OverflowingTexts
 * drops the labels that cannot be seen, takes the text's box and the label's rectangle in pixels,
 * and compares the box with up to three areas through Outside, which answers with a phrase or an
 * empty string. The helpers that climb the parents decide which of those areas apply. One label
 * can yield several entries, and nothing is kept between calls, so a result holds for the current
 * layout only.
 */
#include "app/TextFit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Display.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ListView.hpp"
#include "platform/ui/Pager.hpp"

namespace App {

namespace {

using Platform::Render::RectF;

// Pixels of slack for rounding (rectangles are float, texts whole pixels).
constexpr float Slack = 1.0f;

// Climbs to the root and puts each parent's name in front: "Caption", then "Bar/Caption", then
// "UI/Bar/Caption".
std::string PathOf(const Platform::GameObject& object) {
    std::string path;
    for (const Platform::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        path = at->GetGameObject().Name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// The opacity groups above multiply to nothing: the label is not seen.
bool Invisible(const Platform::UI::Label& label) {
    // The label's own colour counts too: alpha 0.1 under a group at 0.05 gives 0.005, below the
    // 0.01 limit.
    float alpha = label.GetColor().a;
    for (const Platform::Transform* at = &label.GetTransform(); at != nullptr; at = at->Parent()) {
        if (const auto* group = at->GetGameObject().GetComponent<Platform::UI::CanvasGroup>()) {
            // A disabled group leaves the opacity as it is.
            if (group->Enabled()) {
                alpha *= group->Alpha();
            }
        }
    }
    return alpha < 0.01f;
}

// A list or pager that moves its content past its edges (and clips or leaves it there).
bool Scrolls(const Platform::GameObject& object) {
    return object.GetComponent<Platform::UI::RectMask>() != nullptr ||
           object.GetComponent<Platform::UI::Pager>() != nullptr ||
           object.GetComponent<Platform::UI::ListView>() != nullptr;
}

// Starts at the parent, so a mask on the label's own object does not make it scrolled.
bool Scrolled(const Platform::UI::Label& label) {
    for (const Platform::Transform* at = label.GetTransform().Parent(); at != nullptr;
         at = at->Parent()) {
        if (Scrolls(at->GetGameObject())) {
            return true;
        }
    }
    return false;
}

// The nearest frame above the label: a sliced kit sprite (a panel, a button, a bar), inside
// the list or pager that holds the label, if one does.
const Platform::UI::Image* PanelOf(const Platform::UI::Label& label) {
    for (const Platform::Transform* at = label.GetTransform().Parent(); at != nullptr;
         at = at->Parent()) {
        // Tested before the image: an object that both scrolls and carries a sliced frame ends the
        // search with no panel, since its content may pass its edges.
        if (Scrolls(at->GetGameObject())) {
            return nullptr;
        }
        const auto* image = at->GetGameObject().GetComponent<Platform::UI::Image>();
        if (image != nullptr && image->GetSprite() != nullptr &&
            image->GetType() == Platform::UI::Image::Type::Sliced) {
            return image;
        }
    }
    return nullptr;
}

// Rounds up, so an excess of 1.2 pixels reads "2 px" and not less than it is.
std::string Pixels(float amount) {
    return std::to_string(static_cast<int>(std::ceil(amount))) + " px";
}

// What of `box` lies outside `area` (with `below` pixels allowed above and below), "" for
// nothing.
std::string Outside(const RectF& box, const RectF& area, float below, const char* what) {
    // Each amount is positive when the box passes that side. A box from x 10 to 130 in an area
    // from 20 to 120 gives 10 on both sides: "10 px left, 10 px right".
    const float left = area.x - box.x;
    const float right = box.Right() - area.Right();
    const float top = area.y - box.y - below;
    const float bottom = box.Bottom() - area.Bottom() - below;
    std::string sides;
    const auto add = [&sides](float amount, const char* side) {
        if (amount > Slack) {
            sides += (sides.empty() ? "" : ", ") + Pixels(amount) + " " + side;
        }
    };
    add(left, "left");
    add(right, "right");
    add(top, "above");
    add(bottom, "below");
    return sides.empty() ? std::string() : std::string("runs out of ") + what + " (" + sides + ")";
}

}  // namespace

std::vector<TextOverflow> OverflowingTexts() {
    std::vector<TextOverflow> found;
    const int frameWidth = Platform::Render::Display::PixelWidth();
    const int frameHeight = Platform::Render::Display::PixelHeight();
    const RectF window{0.0f, 0.0f, static_cast<float>(frameWidth), static_cast<float>(frameHeight)};
    for (const Platform::UI::Label* label :
         Platform::FindObjectsOfType<Platform::UI::Label>(false)) {
        if (!label->Enabled() || label->GetText().empty() || Invisible(*label)) {
            continue;
        }
        const std::optional<RectF> box = label->TextPixels();
        const std::optional<RectF> rect = label->PixelRect();
        if (!box || !rect) {
            continue;
        }
        // Pixels per layout unit: a rectangle 200 units high that covers 100 pixels gives 0.5. A
        // height of zero falls back to 1, which avoids the division.
        const float scale = rect->h > 0.0f && label->Rect()->RectSize().y > 0.0f
                                ? rect->h / label->Rect()->RectSize().y
                                : 1.0f;
        const float drawn = label->DrawnFontSize();
        // The box is in pixels, so the leading is asked for at the font's pixel size: 38 units at
        // scale 0.5 is 19.
        const float leading = Platform::UI::Label::Leading(
            label->Font(), static_cast<int>(std::lround(drawn * scale)));
        const auto report = [&](std::string problem) {
            if (!problem.empty()) {
                found.push_back(
                    {PathOf(label->GetGameObject()), label->GetText(), std::move(problem)});
            }
        };
        // A list's cell scrolled away, or a page of a pager out of view, is not shown.
        const bool scrolled = Scrolled(*label);
        // Strict comparisons: a box that only touches the window's edge counts as out of view.
        if (scrolled && !(box->x < window.Right() && window.x < box->Right() &&
                          box->y < window.Bottom() && window.y < box->Bottom())) {
            continue;
        }
        report(Outside(*box, *rect, leading, "its rectangle"));
        if (const Platform::UI::Image* panel = PanelOf(*label)) {
            if (const std::optional<RectF> frame = panel->PixelRect()) {
                report(Outside(*box, *frame, leading, "its panel"));
            }
        }
        // Without a frame size the window would be an empty area and every text would seem to
        // leave it.
        if (!scrolled && frameWidth > 0 && frameHeight > 0) {
            report(Outside(*box, window, 0.0f, "the window"));
        }
        // Both sizes are in the same units, so no scale is needed. Size 40 drawn at 18 is reported
        // as 45%, while exactly 20 still passes.
        if (label->ShrinkToFit() && drawn < label->FontSize() * SmallestShrink) {
            report("shrinks to " +
                   std::to_string(static_cast<int>(100.0f * drawn / label->FontSize())) +
                   "% of its size to fit");
        }
    }
    return found;
}

std::string Describe(const TextOverflow& overflow) {
    return overflow.where + " \"" + overflow.text + "\": " + overflow.problem;
}

}  // namespace App
