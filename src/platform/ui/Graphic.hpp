// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/Text.hpp"
#include "platform/render/Types.hpp"
#include "platform/ui/RectTransform.hpp"

// Things that draw in a canvas: the Graphic base (colour, raycast target) and the image and
// text elements. One graphic per object is drawn (the first).
namespace Platform::UI {

class Canvas;
class RectTransform;
class TextSizeGroup;

// What a graphic is told when it draws.
struct DrawContext {
    Render::RectF pixels;     // its rectangle in frame pixels
    float alpha = 1.0f;       // product of the groups above
    float pixelsPerUnit = 1;  // frame pixels per canvas unit along y (scale factor x scales)
    const Canvas* canvas = nullptr;
};

class Graphic : public Component {
public:
    Render::Color GetColor() const { return _color; }
    void SetColor(Render::Color color) { _color = color; }
    // Whether the pointer hits it (and so can press it, and is blocked by it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // A multiplier set by controls for their pressed and disabled states.
    Render::Color StateTint() const { return _stateTint; }
    void SetStateTint(Render::Color tint) { _stateTint = tint; }

    RectTransform* Rect() const;
    // Its rectangle in frame pixels, as its canvas draws it now; none outside a canvas.
    std::optional<Render::RectF> PixelRect() const;
    // Colour × state tint × alpha.
    Render::Color EffectiveColor(float alpha) const;

    virtual void Draw(const DrawContext& context) = 0;

private:
    Render::Color _color = Render::Colors::White();
    Render::Color _stateTint = Render::Colors::White();
    bool _raycastTarget = true;
};

// Draws nothing and takes the pointer over its whole rectangle: the area of a list or a
// pager, so that a press between its cells still reaches it.
class HitArea : public Graphic {
public:
    void Draw(const DrawContext& /*context*/) override {}
};

// A sprite (or, without one, a plain coloured rectangle).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    const std::shared_ptr<Render::Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Render::Sprite> sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    Render::Draw::FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(Render::Draw::FillMethod method) { _fillMethod = method; }
    Render::Draw::FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(Render::Draw::FillOrigin origin) { _fillOrigin = origin; }
    // Filled horizontally or vertically, the image shows the amount from its origin; a sprite
    // with nine-slice borders (a bar with rounded ends) is drawn sliced into that part, and a
    // plain rectangle (no sprite) fills it with its colour. Nothing shows at 0.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    // Sizes the rectangle to the sprite: one sprite pixel per canvas unit at 100 pixels per
    // world unit (a sprite's own density scales it). Nothing without a sprite.
    void SetNativeSize();

    void Draw(const DrawContext& context) override;

private:
    bool FillsAlongAnAxis() const;
    // The part of `pixels` a horizontal or vertical fill shows, at least `shortest` long.
    Render::RectF FilledPart(const Render::RectF& pixels, float shortest) const;

    std::shared_ptr<Render::Sprite> _sprite;
    Type _type = Type::Simple;
    Render::Draw::FillMethod _fillMethod = Render::Draw::FillMethod::Horizontal;
    Render::Draw::FillOrigin _fillOrigin = Render::Draw::FillOrigin::Left;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
};

enum class VerticalAlign { Top, Middle, Bottom };

// A text in its rectangle. Sizes are canvas units; the label renders at the frame's pixel
// size, and the render is cached (see Render::Text), so an unchanged label costs a lookup.
class Label : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    // A resource path under the content root without ".ttf", or a file path.
    const std::string& Font() const { return _font; }
    void SetFont(std::string_view font) { _font = font; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Render::TextAlign Alignment() const { return _align; }
    void SetAlignment(Render::TextAlign align) { _align = align; }
    VerticalAlign GetVerticalAlign() const { return _vertical; }
    void SetVerticalAlign(VerticalAlign align) { _vertical = align; }
    // Wraps at the rectangle's width; otherwise breaks only at '\n'.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    // A text too large for its rectangle is drawn at a smaller font size that fits (a long
    // translation, a longer number), instead of running over the rectangle's sides: an
    // unwrapped one as wide as the rectangle at most, a wrapped one with every line as wide
    // and its lines as tall (the last line's leading may hang below, as it is blank).
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }
    // Labels sharing a group are drawn at one font size: the smallest any of the shown ones
    // fits at (a row of buttons). Each still shrinks further if it alone needs to.
    const std::shared_ptr<TextSizeGroup>& SizeGroup() const { return _sizeGroup; }
    void SetSizeGroup(std::shared_ptr<TextSizeGroup> group);
    // The font size it fits at in canvas units, as it is drawn now, apart from its group:
    // FontSize() × TextScale(), or less where it shrinks to fit.
    float FittedFontSize() const;
    // The font size it is drawn at now, in canvas units (its group's taken into account).
    float DrawnFontSize() const;
    // How far a text's box may reach below its rectangle and still fit: the blank leading of
    // its last line at that size, in pixels.
    static float Leading(std::string_view font, int size);

    // Size the text takes in canvas units at the canvas's current factor (0 x 0 for none).
    Vector2 PreferredSize() const;
    // The same at the size it is drawn with: PreferredSize, or less where it shrinks to fit.
    Vector2 DrawnSize() const;
    // The frame pixels its text covers as drawn now (it may run over the rectangle); none
    // without a text or a canvas.
    std::optional<Render::RectF> TextPixels() const;

    // The font labels start with.
    static void SetDefaultFont(std::string_view font);
    static const std::string& DefaultFont();
    // Every label's text is drawn this many times its font size (the player's text size;
    // 1 unless set; anything but a positive number counts as 1). A text that then no longer
    // fits its rectangle shrinks to fit (ShrinkToFit) as at any other size.
    static void SetTextScale(float scale);
    static float TextScale();

    Label();
    void Draw(const DrawContext& context) override;

protected:
    void OnDestroy() override;

private:
    Render::TextStyle StyleAt(float pixelsPerUnit, float wrapPixels) const;
    // StyleAt, with the font made smaller where the text must shrink to fit `pixels`, apart
    // from the size group.
    Render::TextStyle OwnFittedStyleAt(float pixelsPerUnit, const Render::RectF& pixels) const;
    // The same, no larger than the size its group draws at.
    Render::TextStyle FittedStyleAt(float pixelsPerUnit, const Render::RectF& pixels) const;
    // The pixels of its rectangle and the pixels per canvas unit, as Draw receives them.
    bool PixelsNow(Render::RectF& pixels, float& pixelsPerUnit) const;
    // Where a rendered text of this size goes in the rectangle `pixels`, aligned.
    Render::RectF Place(const Render::RectF& pixels, int width, int height) const;

    std::string _text;
    std::string _font;
    float _fontSize = 40.0f;
    Render::TextAlign _align = Render::TextAlign::Left;
    VerticalAlign _vertical = VerticalAlign::Middle;
    bool _wrap = true;
    bool _bold = false;
    bool _shrinkToFit = false;
    std::shared_ptr<TextSizeGroup> _sizeGroup;
};

// Labels drawn at one font size (Label::SetSizeGroup). Main thread only.
class TextSizeGroup {
public:
    void Add(Label& label);
    void Remove(const Label& label);
    // The smallest size (canvas units) a shown member fits at; none when no member shows.
    std::optional<float> SmallestFittedSize() const;
    size_t Count() const { return _members.size(); }

private:
    std::vector<Ref<Label>> _members;
};

}  // namespace Platform::UI
