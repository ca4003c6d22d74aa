// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Types.hpp"
#include "platform/ui/RectTransform.hpp"

// The root of a UI hierarchy and the groups inside it.
//
// A Canvas on a root object (with a RectTransform) covers the whole frame. Its scale factor
// turns canvas units into frame pixels: by default it follows a reference resolution, scaling
// by the geometric blend of the width and height ratios (matchWidthOrHeight 0 = width only,
// 1 = height only), so a layout made for 1080 x 1920 reads the same on any phone-shaped
// window; a constant factor can be set instead. Every enabled canvas draws in the display's
// UI pass, over the world, lowest sorting order first (ties: in the order they were enabled);
// inside a canvas objects draw in hierarchy order, parents before children, siblings in order.
// Only objects with a RectTransform take part; inactive objects are skipped with their
// children. Main thread only.
namespace Platform::UI {

class Graphic;

class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 resolution) { _reference = resolution; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    // A fixed factor instead of the reference resolution (0 or less: follow the reference).
    void SetConstantScaleFactor(float factor) { _constantFactor = factor; }

    // The factor the canvas draws with (frame pixels per canvas unit).
    float RawScaleFactor() const;
    // The factor rounded down to two decimals (floor(f * 100) / 100 in double precision), the
    // value layout code works with.
    float ScaleFactor() const;
    // Size of the canvas in canvas units: the frame's pixel size divided by the factor.
    Vector2 Size() const;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Frame pixels with the origin at the bottom left (input positions) -> canvas units.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    // A rectangle in canvas units -> frame pixels (origin top left, as Draw takes them).
    Render::RectF CanvasToPixels(const Rect& rect) const;

    // The canvas above the object (itself included), or nullptr.
    static Canvas* Of(const GameObject& object);
    // The canvas size for an object: that of its canvas, else the frame's pixel size (or
    // 1080 x 1920 with no display).
    static Vector2 SizeFor(const GameObject& object);

    // Enabled canvases in drawing order.
    static const std::vector<Canvas*>& Enabled();
    // Draws every enabled canvas now (the UI pass does this each frame).
    static void DrawAll();

    // Underlays: a graphic that changes alone while the rest of the screen stands still (a
    // clock's text, a timer's bar), with the area (whole frame pixels) it and whatever is
    // drawn after it may change there. A whole frame that is likely the last before the loop idles
    // (nothing asks for the next frame) keeps the frame's pixels in the area just before the
    // graphic draws. A later frame that redraws only a part (Display::BeginFrameIn) lying within
    // the areas kept in the last whole frame puts those pixels back and draws the graphic and
    // whatever is drawn after it there, clipped to the area: neither the world nor the rest of the
    // interface is drawn again, and the pixels are the same as a whole frame's. Set again
    // whenever the area moves; a graphic that goes away is forgotten with it.
    static void KeepUnderlay(const Graphic& graphic, const Render::RectInt& area);
    static void ForgetUnderlay(const Graphic& graphic);
    // Bytes of the pixels kept under graphics, and how many part frames were drawn from them.
    static size_t UnderlayBytes();
    static uint64_t PartsRedrawnAlone();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vector2 _reference{1080.0f, 1920.0f};
    float _match = 0.5f;
    float _constantFactor = 0.0f;
    int _sortingOrder = 0;
};

// Opacity and input rules for a subtree. Nested groups multiply their alpha; a subtree is
// interactable only if every group above says so, and takes part in hit tests only if every
// group above blocks raycasts. A group at alpha 0 draws nothing under it but is still hit
// unless it stops blocking raycasts.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

// A per-screen switch for input: while this component is disabled, nothing in its subtree is
// hit by the pointer, so taps there pass to whatever lies beneath and trigger no control.
class InputReceiver : public Component {};

// Clips the drawing of the object's children to its rectangle (scroll views, pagers), and
// keeps the pointer from hitting children outside it.
class RectMask : public Component {};

// An element under a point, with the canvas it belongs to.
struct RaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Every raycast target under the point (frame pixels, origin bottom left), topmost first:
// canvases by reverse drawing order, then reverse hierarchy order. Respects groups, input
// receivers and masks. `out` is cleared and refilled (keep it to avoid allocating).
void RaycastAll(Vector2 screenPoint, std::vector<RaycastHit>& out);

}  // namespace Platform::UI
