// SPDX-License-Identifier: MIT
#include "platform/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace Platform::UI {

namespace {
// Turns canvas elements into draw calls: an image becomes a plain rectangle or a sprite, and a
// label becomes a rendered text texture placed in its rectangle. The canvas hands Draw the
// rectangle in frame pixels and the scale, while the size queries work out the same values through
// PixelsNow, so what they report matches what is drawn. A label's style passes through three
// stages, the scaled font size, then its own shrink to fit, then the cap of its size group, and
// the group reads only the second stage of its members. The default font and the text scale are
// shared by all labels.
std::string& DefaultFontPath() {
    static std::string font = "Fonts/NotoSans-Regular";
    return font;
}

// Read each time a label works out its style, so a new scale also reaches labels that already
// exist, unlike the default font, which a label copies when it is made.
float& TextScaleFactor() {
    static float scale = 1.0f;
    return scale;
}
}  // namespace

RectTransform* Graphic::Rect() const {
    return AsRect(GetTransform());
}

std::optional<Render::RectF> Graphic::PixelRect() const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const RectTransform* rect = Rect();
    if (canvas == nullptr || rect == nullptr) {
        return std::nullopt;
    }
    return canvas->CanvasToPixels(rect->CanvasRect());
}

Render::Color Graphic::EffectiveColor(float alpha) const {
    Render::Color color = Render::Multiply(_color, _stateTint);
    // The groups' alpha scales the alpha channel alone: 0.8 under groups at 0.5 gives 0.4, and the
    // colour channels keep their values.
    color.a *= alpha;
    return color;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rect = Rect();
    // A density of zero or less would make the division below meaningless, so the rectangle keeps
    // its size.
    if (!_sprite || rect == nullptr || _sprite->pixelsPerUnit <= 0.0f) {
        return;
    }
    // A sprite 64 pixels wide at 200 pixels per unit gets 64 * 100 / 200 = 32 canvas units.
    const float unitsPerPixel = 100.0f / _sprite->pixelsPerUnit;
    const Vector2 size{static_cast<float>(_sprite->rect.w) * unitsPerPixel,
                       static_cast<float>(_sprite->rect.h) * unitsPerPixel};
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

// The two methods whose visible part is itself a rectangle, which FilledPart can compute here; the
// others are left to the renderer's own fill.
bool Image::FillsAlongAnAxis() const {
    return _type == Type::Filled && (_fillMethod == Render::Draw::FillMethod::Horizontal ||
                                     _fillMethod == Render::Draw::FillMethod::Vertical);
}

Render::RectF Image::FilledPart(const Render::RectF& pixels, float shortest) const {
    Render::RectF part = pixels;
    if (_fillMethod == Render::Draw::FillMethod::Horizontal) {
        // The outer min keeps the part inside the rectangle even when the ends need more room.
        // With 200 pixels, an amount of 0.1 and ends of 30, the part is 30 long rather than 20; in
        // a rectangle of 24 it is 24.
        part.w = std::min(pixels.w, std::max(pixels.w * _fillAmount, shortest));
        if (_fillOrigin == Render::Draw::FillOrigin::Right) {
            part.x = pixels.Right() - part.w;
        }
    } else {
        part.h = std::min(pixels.h, std::max(pixels.h * _fillAmount, shortest));
        // Frame pixels run downwards, so a fill from the top keeps y. Any other origin counts as
        // the bottom, including Left, the value an image starts with.
        if (_fillOrigin != Render::Draw::FillOrigin::Top) {  // from the bottom
            part.y = pixels.Bottom() - part.h;
        }
    }
    return part;
}

void Image::Draw(const DrawContext& context) {
    const Render::Color color = EffectiveColor(context.alpha);
    if (color.a <= 0.0f) {
        return;
    }
    const bool bar = FillsAlongAnAxis();
    // Must come before FilledPart is used: with a minimum length, an empty bar would still show
    // its two ends.
    if (bar && _fillAmount <= 0.0f) {
        return;
    }
    if (!_sprite) {
        // Without a sprite, only a horizontal or vertical fill cuts the rectangle; any other fill
        // method paints all of it.
        Render::Draw::FillRect(bar ? FilledPart(context.pixels, 0.0f) : context.pixels, color);
        return;
    }
    Render::Draw::SpriteStyle style;
    style.tint = color;
    const float ppu = _sprite->pixelsPerUnit > 0.0f ? _sprite->pixelsPerUnit : 100.0f;
    // Frame pixels per sprite pixel, with the same 100 as in SetNativeSize. At 2 frame pixels per
    // canvas unit, a sprite of 200 pixels per unit has its borders drawn at scale 1.
    const float borderScale = context.pixelsPerUnit * 100.0f / ppu;
    if (bar && !_sprite->border.IsZero()) {
        // A bar with rounded ends: the whole frame, sliced, over the filled part from the
        // fill's origin, so any fraction shows from that edge with both its ends (never
        // shorter than the two ends together).
        const Render::SpriteBorder& border = _sprite->border;
        // Borders of 12 and 12 at a scale of 1.5 make 36 pixels, the shortest length at which both
        // ends fit whole.
        const float ends = static_cast<float>(_fillMethod == Render::Draw::FillMethod::Horizontal
                                                  ? border.left + border.right
                                                  : border.top + border.bottom) *
                           borderScale;
        style.mode = Render::Draw::SpriteMode::Sliced;
        style.borderScale = borderScale;
        Render::Draw::SpriteRect(*_sprite, FilledPart(context.pixels, ends), style);
        return;
    }
    if (_type == Type::Sliced) {
        style.mode = Render::Draw::SpriteMode::Sliced;
        style.borderScale = borderScale;
    } else if (_type == Type::Filled) {
        // Reached by bars whose sprite has no borders and by the other fill methods: the renderer
        // gets the whole rectangle and does the cutting from these values.
        style.fill = _fillMethod;
        style.fillOrigin = _fillOrigin;
        style.fillAmount = _fillAmount;
        style.fillClockwise = _fillClockwise;
    }
    Render::Draw::SpriteRect(*_sprite, context.pixels, style);
}

Label::Label() : _font(DefaultFontPath()) {}

void Label::SetDefaultFont(std::string_view font) {
    DefaultFontPath() = font;
}

const std::string& Label::DefaultFont() {
    return DefaultFontPath();
}

void Label::SetTextScale(float scale) {
    // The finite test turns away NaN and infinity, which would otherwise spread into every font
    // size.
    TextScaleFactor() = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float Label::TextScale() {
    return TextScaleFactor();
}

void Label::SetText(std::string_view text) {
    if (text != _text) {
        _text.assign(text);
    }
}

Render::TextStyle Label::StyleAt(float pixelsPerUnit, float wrapPixels) const {
    Render::TextStyle style;
    style.font = _font;
    // 40 units at a text scale of 1 and 1.5 pixels per unit give 60 pixels. The result is a whole
    // number, at least 1, however small the canvas becomes.
    style.size =
        std::max(1, static_cast<int>(std::lround(_fontSize * TextScaleFactor() * pixelsPerUnit)));
    // Rounded down so that wrapped lines do not come out wider than the rectangle. An unwrapped
    // label passes 0.
    style.wrapWidth = _wrap ? std::max(0, static_cast<int>(std::floor(wrapPixels))) : 0;
    style.align = _align;
    style.bold = _bold;
    return style;
}

float Label::Leading(std::string_view font, int size) {
    return static_cast<float>(std::max(0, Render::Text::LineHeight(font, size) - size));
}

Render::TextStyle Label::OwnFittedStyleAt(float pixelsPerUnit, const Render::RectF& pixels) const {
    Render::TextStyle style = StyleAt(pixelsPerUnit, pixels.w);
    if (!_shrinkToFit || _text.empty() || !(pixels.w > 0.0f) || !(pixels.h > 0.0f)) {
        return style;
    }
    // Half a pixel of slack absorbs rounding. The leading is asked for at the size under test,
    // since it changes with each smaller size tried.
    const auto fits = [&](const Render::TextStyle& at, int width, int height) {
        return static_cast<float>(width) <= pixels.w + 0.5f &&
               static_cast<float>(height) <= pixels.h + Leading(_font, at.size) + 0.5f;
    };
    int width = 0;
    int height = 0;
    Render::Text::Measure(_text, style, width, height);
    if (fits(style, width, height)) {
        return style;
    }
    // A line's width grows about in proportion to the size, a wrapped text's height about with
    // its square; the first guess is a step or two too large at most, settled by steps down.
    const float size = static_cast<float>(style.size);
    float guess = size;
    if (static_cast<float>(width) > pixels.w) {
        guess = std::min(guess, size * pixels.w / static_cast<float>(width));
    }
    if (static_cast<float>(height) > pixels.h) {
        const float ratio = pixels.h / static_cast<float>(height);
        guess = std::min(guess, size * (_wrap ? std::sqrt(ratio) : ratio));
    }
    style.size = std::clamp(static_cast<int>(std::floor(guess)), 1, style.size - 1);
    Render::Text::Measure(_text, style, width, height);
    // The estimate is only proportional, so the real measure decides, one size at a time. At size
    // 1 the search ends whether or not the text fits.
    while (style.size > 1 && !fits(style, width, height)) {
        --style.size;
        Render::Text::Measure(_text, style, width, height);
    }
    return style;
}

Render::TextStyle Label::FittedStyleAt(float pixelsPerUnit, const Render::RectF& pixels) const {
    Render::TextStyle style = OwnFittedStyleAt(pixelsPerUnit, pixels);
    if (_sizeGroup && pixelsPerUnit > 0.0f) {
        if (const std::optional<float> shared = _sizeGroup->SmallestFittedSize()) {
            // The group answers in canvas units because its members may have different scales, so
            // the size is turned back into this label's pixels. The 0.01 makes up for float loss:
            // 41 / 1.5 * 1.5 may come out just under 41, and floor would then give 40.
            const int cap =
                std::max(1, static_cast<int>(std::floor(*shared * pixelsPerUnit + 0.01f)));
            // The cap only lowers the size, so a label that needs to be smaller than its group
            // stays smaller.
            style.size = std::min(style.size, cap);
        }
    }
    return style;
}

bool Label::PixelsNow(Render::RectF& pixels, float& pixelsPerUnit) const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const RectTransform* rect = Rect();
    if (canvas == nullptr || rect == nullptr) {
        return false;
    }
    // As the canvas walk computes it for Draw.
    pixels = canvas->CanvasToPixels(rect->CanvasRect());
    // The absolute value keeps a mirrored element, whose y scale is negative, at a positive font
    // size. With a scale of 0 the function returns false after writing both outputs, so callers
    // must not use them then.
    pixelsPerUnit = canvas->RawScaleFactor() * std::abs(rect->CanvasMapping().scale.y);
    return pixelsPerUnit > 0.0f;
}

float Label::FittedFontSize() const {
    Render::RectF pixels{};
    float ppu = 1.0f;
    if (!PixelsNow(pixels, ppu)) {
        return _fontSize;
    }
    // Has to use the label's own fit. FittedStyleAt asks the group, the group asks this method of
    // each shown member, and the calls would never end.
    return static_cast<float>(OwnFittedStyleAt(ppu, pixels).size) / ppu;
}

float Label::DrawnFontSize() const {
    Render::RectF pixels{};
    float ppu = 1.0f;
    if (!PixelsNow(pixels, ppu)) {
        return _fontSize;
    }
    return static_cast<float>(FittedStyleAt(ppu, pixels).size) / ppu;
}

void Label::SetSizeGroup(std::shared_ptr<TextSizeGroup> group) {
    if (_sizeGroup == group) {
        return;
    }
    // Leaving comes before the pointer is replaced, since this label may hold the last reference
    // to the old group. Add does not look for duplicates; the early return above keeps a label
    // from being listed twice.
    if (_sizeGroup) {
        _sizeGroup->Remove(*this);
    }
    _sizeGroup = std::move(group);
    if (_sizeGroup) {
        _sizeGroup->Add(*this);
    }
}

Vector2 Label::DrawnSize() const {
    Render::RectF pixels{};
    float ppu = 1.0f;
    if (!PixelsNow(pixels, ppu)) {
        // Reached without a canvas or with a y scale of 0. Both values are set afresh, from the
        // unscaled rectangle and the canvas factor, or one pixel per unit without a canvas.
        const Canvas* canvas = Canvas::Of(GetGameObject());
        const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
        const RectTransform* rect = Rect();
        const Vector2 size = rect != nullptr ? rect->RectSize() : Vector2{};
        pixels = {0, 0, size.x * factor, size.y * factor};
        ppu = factor;
    }
    int w = 0;
    int h = 0;
    Render::Text::Measure(_text, FittedStyleAt(ppu, pixels), w, h);
    return {static_cast<float>(w) / ppu, static_cast<float>(h) / ppu};
}

Vector2 Label::PreferredSize() const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    const RectTransform* rect = Rect();
    // The height of a wrapped text therefore depends on the rectangle's present width: set the
    // width first, then ask. Shrinking and the size group play no part here.
    const float wrap = rect != nullptr ? rect->RectSize().x * factor : 0.0f;
    int width = 0;
    int height = 0;
    Render::Text::Measure(_text, StyleAt(factor, wrap), width, height);
    return {static_cast<float>(width) / factor, static_cast<float>(height) / factor};
}

std::optional<Render::RectF> Label::TextPixels() const {
    Render::RectF pixels{};
    float pixelsPerUnit = 1.0f;
    if (_text.empty() || !PixelsNow(pixels, pixelsPerUnit)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    // The same style and the same Place as in Draw, so the box follows shrinking, grouping and
    // alignment.
    Render::Text::Measure(_text, FittedStyleAt(pixelsPerUnit, pixels), width, height);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return Place(pixels, width, height);
}

Render::RectF Label::Place(const Render::RectF& pixels, int width, int height) const {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    float x = pixels.x;
    if (_align == Render::TextAlign::Center) {
        // A text larger than the rectangle gives a negative offset and runs over both sides alike:
        // 120 in 100 starts 10 pixels before the edge.
        x += (pixels.w - w) * 0.5f;
    } else if (_align == Render::TextAlign::Right) {
        x += pixels.w - w;
    }
    float y = pixels.y;
    if (_vertical == VerticalAlign::Middle) {
        y += (pixels.h - h) * 0.5f;
    } else if (_vertical == VerticalAlign::Bottom) {
        y += pixels.h - h;
    }
    // Only the position is rounded, to whole pixels: a text 60 wide centred in 101 pixels from x =
    // 10 lands on 30.5 and is drawn at 31.
    return {std::round(x), std::round(y), w, h};
}

void Label::Draw(const DrawContext& context) {
    if (_text.empty()) {
        return;
    }
    const Render::Color color = EffectiveColor(context.alpha);
    if (color.a <= 0.0f) {
        return;
    }
    const Render::TextStyle style = FittedStyleAt(context.pixelsPerUnit, context.pixels);
    // The style carries no colour; it is applied when the texture is drawn, so a fade or a tint
    // can reuse the same render.
    const std::shared_ptr<Render::Texture> texture = Render::Text::Render(_text, style);
    if (!texture) {
        return;
    }
    const Render::RectF at = Place(context.pixels, texture->Width(), texture->Height());
    Render::Draw::TextureAt(*texture, at.x, at.y, color);
}

void Label::OnDestroy() {
    // The group is shared and may outlive this label.
    if (_sizeGroup) {
        _sizeGroup->Remove(*this);
    }
}

// ---- TextSizeGroup ----

void TextSizeGroup::Add(Label& label) {
    _members.emplace_back(&label);
}

void TextSizeGroup::Remove(const Label& label) {
    // Entries whose label is already gone are cleared out on the same pass.
    std::erase_if(_members, [&label](const Ref<Label>& member) {
        return member.Get() == nullptr || member.Get() == &label;
    });
}

// Nothing is kept between calls, so a member that is hidden or gets a new text counts at the next
// draw. The price is that each drawn label measures the whole group: a row of five runs 25 fits.
// With no member shown the result is empty and FittedStyleAt applies no cap.
std::optional<float> TextSizeGroup::SmallestFittedSize() const {
    std::optional<float> smallest;
    for (const Ref<Label>& member : _members) {
        const Label* label = member.Get();
        // Members not shown now (a hidden row, an empty caption) do not make the others smaller.
        if (label == nullptr || !label->GetGameObject().ActiveInHierarchy() ||
            label->GetText().empty()) {
            continue;
        }
        const float size = label->FittedFontSize();
        if (!smallest || size < *smallest) {
            smallest = size;
        }
    }
    return smallest;
}

}  // namespace Platform::UI
