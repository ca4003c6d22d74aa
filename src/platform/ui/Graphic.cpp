#include "platform/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace Platform::UI {

namespace {
std::string& DefaultFontPath() {
    static std::string font = "Fonts/NotoSans-Regular";
    return font;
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
    color.a *= alpha;
    return color;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rect = Rect();
    if (!_sprite || rect == nullptr || _sprite->pixelsPerUnit <= 0.0f) {
        return;
    }
    const float unitsPerPixel = 100.0f / _sprite->pixelsPerUnit;
    const Vector2 size{static_cast<float>(_sprite->rect.w) * unitsPerPixel,
                       static_cast<float>(_sprite->rect.h) * unitsPerPixel};
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

bool Image::FillsAlongAnAxis() const {
    return _type == Type::Filled && (_fillMethod == Render::Draw::FillMethod::Horizontal ||
                                     _fillMethod == Render::Draw::FillMethod::Vertical);
}

Render::RectF Image::FilledPart(const Render::RectF& pixels, float shortest) const {
    Render::RectF part = pixels;
    if (_fillMethod == Render::Draw::FillMethod::Horizontal) {
        part.w = std::min(pixels.w, std::max(pixels.w * _fillAmount, shortest));
        if (_fillOrigin == Render::Draw::FillOrigin::Right) {
            part.x = pixels.Right() - part.w;
        }
    } else {
        part.h = std::min(pixels.h, std::max(pixels.h * _fillAmount, shortest));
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
    if (bar && _fillAmount <= 0.0f) {
        return;
    }
    if (!_sprite) {
        Render::Draw::FillRect(bar ? FilledPart(context.pixels, 0.0f) : context.pixels, color);
        return;
    }
    Render::Draw::SpriteStyle style;
    style.tint = color;
    const float ppu = _sprite->pixelsPerUnit > 0.0f ? _sprite->pixelsPerUnit : 100.0f;
    const float borderScale = context.pixelsPerUnit * 100.0f / ppu;
    if (bar && !_sprite->border.IsZero()) {
        // A bar with rounded ends: the whole frame, sliced, over the filled part from the
        // fill's origin, so any fraction shows from that edge with both its ends (never
        // shorter than the two ends together).
        const Render::SpriteBorder& border = _sprite->border;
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

void Label::SetText(std::string_view text) {
    if (text != _text) {
        _text.assign(text);
    }
}

Render::TextStyle Label::StyleAt(float pixelsPerUnit, float wrapPixels) const {
    Render::TextStyle style;
    style.font = _font;
    style.size = std::max(1, static_cast<int>(std::lround(_fontSize * pixelsPerUnit)));
    style.wrapWidth = _wrap ? std::max(0, static_cast<int>(std::floor(wrapPixels))) : 0;
    style.align = _align;
    style.bold = _bold;
    return style;
}

Render::TextStyle Label::FittedStyleAt(float pixelsPerUnit, float widthPixels) const {
    Render::TextStyle style = StyleAt(pixelsPerUnit, widthPixels);
    if (!_shrinkToFit || _wrap || _text.empty() || !(widthPixels > 0.0f)) {
        return style;
    }
    int width = 0;
    int height = 0;
    Render::Text::Measure(_text, style, width, height);
    if (static_cast<float>(width) <= widthPixels) {
        return style;
    }
    // The width grows about in proportion to the size; a step or two down settles rounding.
    style.size = std::max(1, static_cast<int>(std::floor(static_cast<float>(style.size) *
                                                         widthPixels / static_cast<float>(width))));
    Render::Text::Measure(_text, style, width, height);
    while (style.size > 1 && static_cast<float>(width) > widthPixels) {
        --style.size;
        Render::Text::Measure(_text, style, width, height);
    }
    return style;
}

Vector2 Label::DrawnSize() const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    const RectTransform* rect = Rect();
    const float width = rect != nullptr ? rect->RectSize().x * factor : 0.0f;
    int w = 0;
    int h = 0;
    Render::Text::Measure(_text, FittedStyleAt(factor, width), w, h);
    return {static_cast<float>(w) / factor, static_cast<float>(h) / factor};
}

Vector2 Label::PreferredSize() const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    const RectTransform* rect = Rect();
    const float wrap = rect != nullptr ? rect->RectSize().x * factor : 0.0f;
    int width = 0;
    int height = 0;
    Render::Text::Measure(_text, StyleAt(factor, wrap), width, height);
    return {static_cast<float>(width) / factor, static_cast<float>(height) / factor};
}

std::optional<Render::RectF> Label::TextPixels() const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const RectTransform* rect = Rect();
    if (_text.empty() || canvas == nullptr || rect == nullptr) {
        return std::nullopt;
    }
    // As the canvas walk computes it for Draw.
    const Render::RectF pixels = canvas->CanvasToPixels(rect->CanvasRect());
    const float pixelsPerUnit = canvas->RawScaleFactor() * std::abs(rect->CanvasMapping().scale.y);
    int width = 0;
    int height = 0;
    Render::Text::Measure(_text, FittedStyleAt(pixelsPerUnit, pixels.w), width, height);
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
    const Render::TextStyle style = FittedStyleAt(context.pixelsPerUnit, context.pixels.w);
    const std::shared_ptr<Render::Texture> texture = Render::Text::Render(_text, style);
    if (!texture) {
        return;
    }
    const Render::RectF at = Place(context.pixels, texture->Width(), texture->Height());
    Render::Draw::TextureAt(*texture, at.x, at.y, color);
}

}  // namespace Platform::UI
