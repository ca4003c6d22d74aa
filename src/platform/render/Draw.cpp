// SPDX-License-Identifier: MIT
#include "platform/render/Draw.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/Display.hpp"

namespace Platform::Render::Draw {
namespace {

struct ClipState {
    std::vector<SDL_Rect> stack;
    bool empty = false;  // the innermost clip has no area: nothing is drawn
    // A frame that redraws only a part of the picture: every drawing stays inside it.
    bool limited = false;
    SDL_Rect part{};
};

ClipState& Clips() {
    static ClipState state = [] {
        ClipState s;
        s.stack.reserve(16);
        return s;
    }();
    return state;
}

bool Visible(Color tint) {
    return Display::Renderer() != nullptr && !Clips().empty && ToByte(tint.a) > 0;
}

// Whether pixels drawn within [x0, x1) x [y0, y1) can land inside the clip, or without one
// inside the frame: this spares the calls a part-frame would clip away entirely, and a picture
// lying wholly off the frame (a level page beside the one shown) is neither drawn nor decoded
// for it. A pixel of margin covers the rounding of SDL's float rectangles.
bool ReachesClip(float x0, float y0, float x1, float y1) {
    const ClipState& clips = Clips();
    const SDL_Rect frame{0, 0, Display::PixelWidth(), Display::PixelHeight()};
    const SDL_Rect& clip = !clips.stack.empty() ? clips.stack.back()
                           : clips.limited      ? clips.part
                                                : frame;
    constexpr float margin = 1.0f;
    return x1 + margin > static_cast<float>(clip.x) &&
           x0 - margin < static_cast<float>(clip.x + clip.w) &&
           y1 + margin > static_cast<float>(clip.y) &&
           y0 - margin < static_cast<float>(clip.y + clip.h);
}

bool ReachesClip(const RectF& rect) {
    return ReachesClip(rect.x, rect.y, rect.Right(), rect.Bottom());
}

// The rectangle the clip starts from: the part being redrawn, or the whole frame.
SDL_Rect Outermost() {
    const ClipState& clips = Clips();
    return clips.limited ? clips.part
                         : SDL_Rect{0, 0, Display::PixelWidth(), Display::PixelHeight()};
}

void ApplyClip(SDL_Renderer* renderer) {
    const ClipState& clips = Clips();
    if (renderer == nullptr) {
        return;
    }
    if (!clips.stack.empty()) {
        if (!clips.empty) {
            SDL_RenderSetClipRect(renderer, &clips.stack.back());
        }
    } else if (clips.limited) {
        SDL_RenderSetClipRect(renderer, &clips.part);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
}

// A large scaled picture that reaches past the frame (a backdrop that covers the window).
// SDL's software renderer draws such a copy by scaling all of it into a temporary surface and
// copying the part inside the frame: exact, but the whole scale in every frame, a part-frame's
// too. The part inside the frame of that result is kept here and copied 1:1 while the same
// picture is drawn at the same place: the same pixels for the cost of a plain copy, and a clip
// cuts a plain copy without resampling it.
struct ScaledCopy {
    SDL_Texture* texture = nullptr;  // a render target of `inside`'s size
    uint64_t generation = 0;         // the renderer it was made for
    const Texture* picture = nullptr;
    uint64_t upload = 0;
    SDL_Rect source{};
    SDL_Rect dest{};    // as SDL rounds the float rectangle: toward zero
    SDL_Rect inside{};  // dest cut to the frame
    bool used = false;  // drawn since the last whole frame
};

ScaledCopy& Kept() {
    static ScaledCopy kept;
    return kept;
}

void Forget(ScaledCopy& kept) {
    if (kept.texture != nullptr && kept.generation == Display::Generation()) {
        SDL_DestroyTexture(kept.texture);
    }
    kept = ScaledCopy{};
}

// Whether the frame is drawn by SDL's software renderer (the headless surface or a window).
bool SoftwareFrame() {
    static uint64_t generation = 0;
    static bool software = false;
    if (generation != Display::Generation()) {
        generation = Display::Generation();
        software = Display::RendererName() == "software";
    }
    return software;
}

// Draws the copy from the kept result when it qualifies (see ScaledCopy); false when it does
// not, and SDL draws it as usual.
bool DrawKeptScaled(const Texture& picture, SDL_Texture* handle, const SDL_Rect& source,
                    const RectF& dest) {
    if (!SoftwareFrame()) {
        return false;
    }
    const SDL_Rect rounded{static_cast<int>(dest.x), static_cast<int>(dest.y),
                           static_cast<int>(dest.w), static_cast<int>(dest.h)};
    const int frameWidth = Display::PixelWidth();
    const int frameHeight = Display::PixelHeight();
    const bool scaled = rounded.w != source.w || rounded.h != source.h;
    const bool pastFrame = rounded.x < 0 || rounded.y < 0 || rounded.x + rounded.w > frameWidth ||
                           rounded.y + rounded.h > frameHeight;
    const SDL_Rect frame{0, 0, frameWidth, frameHeight};
    SDL_Rect inside{};
    // Worth keeping when it covers a good part of the frame.
    if (!scaled || !pastFrame || SDL_IntersectRect(&rounded, &frame, &inside) == SDL_FALSE ||
        static_cast<int64_t>(inside.w) * inside.h * 4 <
            static_cast<int64_t>(frameWidth) * frameHeight) {
        return false;
    }
    SDL_Renderer* renderer = Display::Renderer();
    ScaledCopy& kept = Kept();
    const uint64_t generation = Display::Generation();
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_GetTextureColorMod(handle, &r, &g, &b);
    SDL_GetTextureAlphaMod(handle, &a);
    const bool same = kept.texture != nullptr && kept.generation == generation &&
                      kept.picture == &picture && kept.upload == picture.UploadId() &&
                      SDL_RectEquals(&kept.source, &source) && SDL_RectEquals(&kept.dest, &rounded);
    if (!same) {
        Forget(kept);
        SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, inside.w, inside.h);
        if (made == nullptr) {
            return false;
        }
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        if (SDL_SetRenderTarget(renderer, made) != 0) {
            SDL_DestroyTexture(made);
            SDL_SetRenderTarget(renderer, target);
            return false;
        }
        // The scale alone, as SDL makes its temporary surface: no blending, no tint.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(handle, &blend);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
        const SDL_Rect at{rounded.x - inside.x, rounded.y - inside.y, rounded.w, rounded.h};
        SDL_RenderCopy(renderer, handle, &source, &at);
        SDL_SetTextureBlendMode(handle, blend);
        SDL_SetTextureColorMod(handle, r, g, b);
        SDL_SetTextureAlphaMod(handle, a);
        SDL_SetTextureBlendMode(made, blend);
        SDL_SetRenderTarget(renderer, target);
        kept.texture = made;
        kept.generation = generation;
        kept.picture = &picture;
        kept.upload = picture.UploadId();
        kept.source = source;
        kept.dest = rounded;
        kept.inside = inside;
    }
    // Switching targets drops the clip: set it again.
    ApplyClip(renderer);
    SDL_SetTextureColorMod(kept.texture, r, g, b);
    SDL_SetTextureAlphaMod(kept.texture, a);
    SDL_RenderCopy(renderer, kept.texture, nullptr, &kept.inside);
    kept.used = true;
    return true;
}

void ApplyTint(SDL_Texture* texture, Color tint) {
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
}

void CopyPiece(SDL_Texture* texture, int sx, int sy, int sw, int sh, float dx0, float dy0,
               float dx1, float dy1) {
    if (sw <= 0 || sh <= 0 || dx1 <= dx0 || dy1 <= dy0) {
        return;
    }
    const SDL_Rect source{sx, sy, sw, sh};
    const SDL_FRect dest{dx0, dy0, dx1 - dx0, dy1 - dy0};
    SDL_RenderCopyF(Display::Renderer(), texture, &source, &dest);
}

void Sliced(const Sprite& sprite, SDL_Texture* texture, const RectF& dest, float scale) {
    const RectInt& r = sprite.rect;
    const SpriteBorder& b = sprite.border;
    float left = static_cast<float>(b.left) * scale;
    float right = static_cast<float>(b.right) * scale;
    float top = static_cast<float>(b.top) * scale;
    float bottom = static_cast<float>(b.bottom) * scale;
    if (left + right > dest.w && left + right > 0.0f) {
        const float k = dest.w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > dest.h && top + bottom > 0.0f) {
        const float k = dest.h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Edges on whole pixels so neighbouring slices neither overlap nor leave seams.
    const float x[4] = {std::round(dest.x), std::round(dest.x + left),
                        std::round(dest.Right() - right), std::round(dest.Right())};
    const float y[4] = {std::round(dest.y), std::round(dest.y + top),
                        std::round(dest.Bottom() - bottom), std::round(dest.Bottom())};
    const int sx[4] = {r.x, r.x + b.left, r.x + r.w - b.right, r.x + r.w};
    const int sy[4] = {r.y, r.y + b.top, r.y + r.h - b.bottom, r.y + r.h};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            CopyPiece(texture, sx[column], sy[row], sx[column + 1] - sx[column],
                      sy[row + 1] - sy[row], x[column], y[row], x[column + 1], y[row + 1]);
        }
    }
}

// A point of the square [-1, 1]² on its boundary in the direction of `angle` (radians,
// counter-clockwise from +x, y up).
void BoundaryPoint(double angle, float& u, float& v) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double m = std::max(std::abs(c), std::abs(s));
    u = static_cast<float>(c / m);
    v = static_cast<float>(s / m);
}

void Radial(const Sprite& sprite, SDL_Texture* texture, const RectF& dest, const SpriteStyle& style,
            float amount) {
    static std::vector<SDL_Vertex> vertices = [] {
        std::vector<SDL_Vertex> v;
        v.reserve(64);
        return v;
    }();
    vertices.clear();
    constexpr double pi = std::numbers::pi;
    double start = -pi / 2;  // bottom
    switch (style.fillOrigin) {
        case FillOrigin::Right:
            start = 0.0;
            break;
        case FillOrigin::Top:
            start = pi / 2;
            break;
        case FillOrigin::Left:
            start = pi;
            break;
        case FillOrigin::Bottom:
            break;
    }
    // Screen y points down, so a clockwise sweep on the screen decreases the y-up angle.
    const double direction = style.fillClockwise ? -1.0 : 1.0;
    const double sweep = 2.0 * pi * static_cast<double>(amount);
    const float texW = static_cast<float>(sprite.texture->Width());
    const float texH = static_cast<float>(sprite.texture->Height());
    const RectInt& r = sprite.rect;
    const SDL_Color color{ToByte(style.tint.r), ToByte(style.tint.g), ToByte(style.tint.b),
                          ToByte(style.tint.a)};
    auto vertex = [&](float u, float v) {
        float tu = (u + 1.0f) * 0.5f;         // 0 left .. 1 right
        float tv = 1.0f - (v + 1.0f) * 0.5f;  // 0 top .. 1 bottom
        SDL_Vertex out{};
        out.position.x = dest.x + tu * dest.w;
        out.position.y = dest.y + tv * dest.h;
        if (style.flipX) {
            tu = 1.0f - tu;
        }
        if (style.flipY) {
            tv = 1.0f - tv;
        }
        out.tex_coord.x = (static_cast<float>(r.x) + tu * static_cast<float>(r.w)) / texW;
        out.tex_coord.y = (static_cast<float>(r.y) + tv * static_cast<float>(r.h)) / texH;
        out.color = color;
        return out;
    };
    // Split the sweep where it passes a corner, so each triangle has its outer edge on one
    // side of the rectangle.
    double at = 0.0;
    float u0 = 0.0f;
    float v0 = 0.0f;
    BoundaryPoint(start, u0, v0);
    while (at < sweep - 1e-9) {
        const double angle = start + direction * at;
        // Next corner (at odd multiples of 45°) in the direction of travel.
        const double quarter = pi / 2;
        const double shifted = (angle - pi / 4) / quarter;
        double next = direction > 0 ? (std::floor(shifted + 1e-9) + 1.0) * quarter + pi / 4
                                    : (std::ceil(shifted - 1e-9) - 1.0) * quarter + pi / 4;
        double step = std::abs(next - angle);
        step = std::min(step, sweep - at);
        at += step;
        float u1 = 0.0f;
        float v1 = 0.0f;
        BoundaryPoint(start + direction * at, u1, v1);
        vertices.push_back(vertex(0.0f, 0.0f));
        vertices.push_back(vertex(u0, v0));
        vertices.push_back(vertex(u1, v1));
        u0 = u1;
        v0 = v1;
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(Display::Renderer(), texture, vertices.data(),
                           static_cast<int>(vertices.size()), nullptr, 0);
    }
}

}  // namespace

void FillRect(const RectF& rect, Color color) {
    if (!Visible(color) || rect.w <= 0.0f || rect.h <= 0.0f || !ReachesClip(rect)) {
        return;
    }
    SDL_Renderer* renderer = Display::Renderer();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer, &area);
}

void TextureRegion(const Texture& texture, const RectInt* source, const RectF& dest, Color tint,
                   float degrees, float centerX, float centerY, bool flipX, bool flipY) {
    if (!Visible(tint) || dest.w <= 0.0f || dest.h <= 0.0f) {
        return;
    }
    if (degrees == 0.0f) {
        if (!ReachesClip(dest)) {
            return;
        }
    } else {
        // Turned about the centre, the rectangle stays within the circle through its farthest
        // corner.
        const float cx = dest.x + centerX;
        const float cy = dest.y + centerY;
        const float r = std::hypot(std::max(std::abs(centerX), std::abs(dest.w - centerX)),
                                   std::max(std::abs(centerY), std::abs(dest.h - centerY)));
        if (!ReachesClip(cx - r, cy - r, cx + r, cy + r)) {
            return;
        }
    }
    SDL_Texture* handle = texture.Handle();
    if (handle == nullptr) {
        return;
    }
    ApplyTint(handle, tint);
    const SDL_Rect* src = nullptr;
    SDL_Rect region{};
    if (source != nullptr) {
        region = {source->x, source->y, source->w, source->h};
        src = &region;
    }
    const SDL_FRect area{dest.x, dest.y, dest.w, dest.h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (degrees == 0.0f && flip == 0) {
        const SDL_Rect whole{0, 0, texture.Width(), texture.Height()};
        if (!DrawKeptScaled(texture, handle, src != nullptr ? *src : whole, dest)) {
            SDL_RenderCopyF(Display::Renderer(), handle, src, &area);
        }
        return;
    }
    const SDL_FPoint center{centerX, centerY};
    SDL_RenderCopyExF(Display::Renderer(), handle, src, &area, static_cast<double>(degrees),
                      &center, static_cast<SDL_RendererFlip>(flip));
}

void SpriteRect(const Sprite& sprite, const RectF& dest, const SpriteStyle& style) {
    if (!sprite.texture || !Visible(style.tint) || dest.w <= 0.0f || dest.h <= 0.0f ||
        !ReachesClip(dest)) {
        return;
    }
    const float amount =
        style.fill == FillMethod::None ? 1.0f : std::clamp(style.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    SDL_Texture* texture = sprite.texture->Handle();
    if (texture == nullptr) {
        return;
    }
    ApplyTint(texture, style.tint);

    if (style.fill == FillMethod::Radial360 && amount < 1.0f) {
        Radial(sprite, texture, dest, style, amount);
        return;
    }
    const bool partial = amount < 1.0f && (style.fill == FillMethod::Horizontal ||
                                           style.fill == FillMethod::Vertical);
    // The part of dest that is shown, as fractions [a0, a1] along the fill's axis.
    RectF shown = dest;
    if (partial) {
        if (style.fill == FillMethod::Horizontal) {
            shown.w = dest.w * amount;
            if (style.fillOrigin == FillOrigin::Right) {
                shown.x = dest.Right() - shown.w;
            }
        } else {
            shown.h = dest.h * amount;
            if (style.fillOrigin != FillOrigin::Top) {  // from the bottom
                shown.y = dest.Bottom() - shown.h;
            }
        }
    }

    if (style.mode == SpriteMode::Sliced && !sprite.border.IsZero()) {
        if (partial) {
            PushClip(shown);
        }
        Sliced(sprite, texture, dest, style.borderScale);
        if (partial) {
            PopClip();
        }
        return;
    }

    RectInt source = sprite.rect;
    if (partial) {
        // Map the shown part of dest back to the sprite, mirrored when the sprite is.
        const float fx0 = (shown.x - dest.x) / dest.w;
        const float fx1 = (shown.Right() - dest.x) / dest.w;
        const float fy0 = (shown.y - dest.y) / dest.h;
        const float fy1 = (shown.Bottom() - dest.y) / dest.h;
        const float ux0 = style.flipX ? 1.0f - fx1 : fx0;
        const float ux1 = style.flipX ? 1.0f - fx0 : fx1;
        const float uy0 = style.flipY ? 1.0f - fy1 : fy0;
        const float uy1 = style.flipY ? 1.0f - fy0 : fy1;
        const float w = static_cast<float>(sprite.rect.w);
        const float h = static_cast<float>(sprite.rect.h);
        const int x0 = static_cast<int>(std::lround(ux0 * w));
        const int x1 = static_cast<int>(std::lround(ux1 * w));
        const int y0 = static_cast<int>(std::lround(uy0 * h));
        const int y1 = static_cast<int>(std::lround(uy1 * h));
        source = {sprite.rect.x + x0, sprite.rect.y + y0, x1 - x0, y1 - y0};
        if (source.w <= 0 || source.h <= 0) {
            return;
        }
    }
    const SDL_Rect src{source.x, source.y, source.w, source.h};
    const SDL_FRect area{shown.x, shown.y, shown.w, shown.h};
    const int flip =
        (style.flipX ? SDL_FLIP_HORIZONTAL : 0) | (style.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) {
        SDL_RenderCopyF(Display::Renderer(), texture, &src, &area);
    } else {
        SDL_RenderCopyExF(Display::Renderer(), texture, &src, &area, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void TextureAt(const Texture& texture, float x, float y, Color tint) {
    TextureRegion(texture, nullptr,
                  {x, y, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())},
                  tint);
}

void PushClip(const RectF& rect) {
    ClipState& clips = Clips();
    SDL_Renderer* renderer = Display::Renderer();
    if (renderer == nullptr) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const int x1 = static_cast<int>(std::ceil(rect.Right()));
    const int y1 = static_cast<int>(std::ceil(rect.Bottom()));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    const SDL_Rect frame = clips.stack.empty() ? Outermost() : clips.stack.back();
    SDL_Rect result{};
    if (SDL_IntersectRect(&clip, &frame, &result) == SDL_FALSE) {
        result = {frame.x, frame.y, 0, 0};
    }
    clips.stack.push_back(result);
    clips.empty = result.w <= 0 || result.h <= 0;
    if (!clips.empty) {
        SDL_RenderSetClipRect(renderer, &result);
    }
}

void PopClip() {
    ClipState& clips = Clips();
    if (clips.stack.empty()) {
        return;
    }
    clips.stack.pop_back();
    if (clips.stack.empty()) {
        clips.empty = clips.limited && (clips.part.w <= 0 || clips.part.h <= 0);
    } else {
        const SDL_Rect& top = clips.stack.back();
        clips.empty = top.w <= 0 || top.h <= 0;
    }
    ApplyClip(Display::Renderer());
}

KeptPixels::~KeptPixels() {
    if (_texture != nullptr && _generation == Display::Generation()) {
        SDL_DestroyTexture(_texture);
    }
    if (_pixels != nullptr) {
        SDL_FreeSurface(_pixels);
    }
}

bool KeptPixels::Keep(const RectInt& area) {
    SDL_Renderer* renderer = Display::Renderer();
    const SDL_Rect frame{0, 0, Display::PixelWidth(), Display::PixelHeight()};
    const SDL_Rect wanted{area.x, area.y, std::max(0, area.w), std::max(0, area.h)};
    SDL_Rect cut{};
    _area = {};
    if (renderer == nullptr || SDL_IntersectRect(&wanted, &frame, &cut) == SDL_FALSE) {
        return false;
    }
    if (_texture != nullptr && _generation != Display::Generation()) {
        _texture = nullptr;  // went with its renderer
    }
    // Room is kept for the largest area read so far: reading anew allocates nothing.
    if (_pixels == nullptr || _pixels->w < cut.w || _pixels->h < cut.h) {
        const int width = std::max(cut.w, _pixels != nullptr ? _pixels->w : 0);
        const int height = std::max(cut.h, _pixels != nullptr ? _pixels->h : 0);
        if (_pixels != nullptr) {
            SDL_FreeSurface(_pixels);
        }
        _pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (_pixels == nullptr) {
            return false;
        }
    }
    if (SDL_RenderReadPixels(renderer, &cut, SDL_PIXELFORMAT_ARGB8888, _pixels->pixels,
                             _pixels->pitch) != 0) {
        return false;
    }
    _generation = Display::Generation();
    _uploaded = false;
    _area = {cut.x, cut.y, cut.w, cut.h};
    return true;
}

bool KeptPixels::Restore() {
    SDL_Renderer* renderer = Display::Renderer();
    if (renderer == nullptr || _pixels == nullptr || _area.w <= 0 ||
        _generation != Display::Generation()) {
        return false;
    }
    // A texture of the room's size: the kept area is its top left part.
    int width = 0;
    int height = 0;
    if (_texture != nullptr &&
        (SDL_QueryTexture(_texture, nullptr, nullptr, &width, &height) != 0 ||
         width != _pixels->w || height != _pixels->h)) {
        SDL_DestroyTexture(_texture);
        _texture = nullptr;
    }
    if (_texture == nullptr) {
        _texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, _pixels->w, _pixels->h);
        if (_texture == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        _uploaded = false;
    }
    const SDL_Rect kept{0, 0, _area.w, _area.h};
    if (!_uploaded) {
        if (SDL_UpdateTexture(_texture, &kept, _pixels->pixels, _pixels->pitch) != 0) {
            return false;
        }
        _uploaded = true;
    }
    const SDL_Rect at{_area.x, _area.y, _area.w, _area.h};
    return SDL_RenderCopy(renderer, _texture, &kept, &at) == 0;
}

size_t KeptPixels::Bytes() const {
    return _pixels != nullptr ? static_cast<size_t>(_pixels->pitch) * _pixels->h * 2 : 0;
}

namespace Detail {
void ResetClips() {
    ClipState& clips = Clips();
    clips.stack.clear();
    clips.empty = false;
    clips.limited = false;
    ApplyClip(Display::Renderer());
}

void EndFrame(bool whole) {
    ScaledCopy& kept = Kept();
    if (kept.generation != Display::Generation()) {
        kept = ScaledCopy{};  // its renderer is gone, and the texture with it
    } else if (whole) {
        if (!kept.used) {
            Forget(kept);
        }
        kept.used = false;
    }
}

size_t KeptBytes(int& width, int& height) {
    const ScaledCopy& kept = Kept();
    if (kept.texture == nullptr || kept.generation != Display::Generation()) {
        width = 0;
        height = 0;
        return 0;
    }
    width = kept.inside.w;
    height = kept.inside.h;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

void LimitToPart(int x, int y, int width, int height) {
    ClipState& clips = Clips();
    clips.stack.clear();
    const SDL_Rect frame{0, 0, Display::PixelWidth(), Display::PixelHeight()};
    const SDL_Rect wanted{x, y, std::max(0, width), std::max(0, height)};
    SDL_Rect part{};
    if (SDL_IntersectRect(&wanted, &frame, &part) == SDL_FALSE) {
        part = {0, 0, 0, 0};
    }
    clips.limited = true;
    clips.part = part;
    clips.empty = part.w <= 0 || part.h <= 0;
    ApplyClip(Display::Renderer());
}
}  // namespace Detail

}  // namespace Platform::Render::Draw
