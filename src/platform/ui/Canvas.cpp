// SPDX-License-Identifier: MIT
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Draw.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Focus.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform::UI {

namespace {

struct Underlay {
    Ref<Graphic> graphic;
    Render::RectInt area;
    Render::Draw::KeptPixels pixels;
    uint64_t keptIn = 0;  // the whole frame the pixels were kept in
};

struct Registry {
    std::vector<Canvas*> canvases;
    EventToken uiPass;
    std::vector<std::unique_ptr<Underlay>> underlays;
    uint64_t wholeFrames = 0;  // whole frames drawn
    // This frame keeps underlays; this frame redraws `part` alone from them.
    bool keeping = false;
    bool alone = false;
    Render::RectInt part{};
    uint64_t partsAlone = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

// With no display open a fixed portrait size stands in, so sizes and scale factors can still be
// computed.
Vector2 FramePixels() {
    if (Render::Display::IsOpen()) {
        return {static_cast<float>(Render::Display::PixelWidth()),
                static_cast<float>(Render::Display::PixelHeight())};
    }
    return {1080.0f, 1920.0f};
}

// Treats a disabled component like an absent one, so callers need a single null check.
template <class T>
T* Live(const GameObject& object) {
    T* found = object.GetComponent<T>();
    return found != nullptr && found->Enabled() ? found : nullptr;
}

// Canvas units of a rectangle's local corners -> frame pixels.
Render::RectF ToPixels(const Rect& local, const RectMapping& mapping, float factor,
                       float frameHeight) {
    // A negative scale can swap the two mapped corners, so the edges are sorted again before use.
    // Canvas y grows upward and pixel y downward: with a frame height of 1920 and factor 2, a top
    // edge at 100 units gives y = 1920 - 200 = 1720.
    const Vector2 a = mapping.Apply(local.Min());
    const Vector2 b = mapping.Apply(local.Max());
    const float left = std::min(a.x, b.x) * factor;
    const float right = std::max(a.x, b.x) * factor;
    const float bottom = std::min(a.y, b.y) * factor;
    const float top = std::max(a.y, b.y) * factor;
    return {left, frameHeight - top, right - left, top - bottom};
}

struct Walk {
    Canvas* canvas = nullptr;
    float factor = 1.0f;
    float frameHeight = 0.0f;
    // A part frame redrawn alone: the areas put back so far, where drawing goes on.
    std::vector<Render::RectInt>* open = nullptr;
};

Render::RectInt Covering(const Render::RectF& area) {
    const auto x0 = static_cast<int>(std::floor(area.x)) - 1;
    const auto y0 = static_cast<int>(std::floor(area.y)) - 1;
    const auto x1 = static_cast<int>(std::ceil(area.Right())) + 1;
    const auto y1 = static_cast<int>(std::ceil(area.Bottom())) + 1;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Render::RectF ToFloat(const Render::RectInt& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

bool Meet(const Render::RectInt& a, const Render::RectInt& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

Underlay* UnderlayOf(const Graphic* graphic) {
    for (const auto& underlay : R().underlays) {
        if (underlay->graphic.Get() == graphic) {
            return underlay.get();
        }
    }
    return nullptr;
}

// The kept pixels of an underlay are those of the last whole frame.
bool Current(const Underlay& underlay) {
    return underlay.keptIn != 0 && underlay.keptIn == R().wholeFrames &&
           underlay.pixels.Area().w > 0;
}

// Whether a part frame can be redrawn alone from the underlays: it lies within the box around
// the areas of the underlays it meets (the region their owner asked for), each of those was
// kept in the last whole frame, and no two of them overlap (where they did, a graphic would be
// drawn twice, or cut by a clip through a scaled picture). What lies in the part outside those
// areas keeps the last frame's pixels: a part frame redraws only what changes there, and that
// is the underlays'.
bool RedrawableAlone(const Render::RectInt& part) {
    bool met = false;
    Render::RectInt box{};
    static std::vector<Render::RectInt> areas;
    areas.clear();
    for (const auto& underlay : R().underlays) {
        if (underlay->graphic.Get() == nullptr || !Meet(underlay->area, part)) {
            continue;
        }
        if (!Current(*underlay)) {
            return false;
        }
        const Render::RectInt& a = underlay->pixels.Area();
        for (const Render::RectInt& other : areas) {
            if (Meet(a, other)) {
                return false;
            }
        }
        areas.push_back(a);
        if (!met) {
            box = a;
            met = true;
        } else {
            const int x0 = std::min(box.x, a.x);
            const int y0 = std::min(box.y, a.y);
            const int x1 = std::max(box.x + box.w, a.x + a.w);
            const int y1 = std::max(box.y + box.h, a.y + a.h);
            box = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return met && part.x >= box.x && part.y >= box.y && part.x + part.w <= box.x + box.w &&
           part.y + part.h <= box.y + box.h;
}

void DrawNode(const Walk& walk, Transform& transform, const Rect& parentLocal,
              const RectMapping& parentMapping, float alpha) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) {
        return;
    }
    RectTransform* rect = AsRect(transform);
    if (rect == nullptr) {
        return;
    }
    if (CanvasGroup* group = Live<CanvasGroup>(object)) {
        alpha *= std::clamp(group->Alpha(), 0.0f, 1.0f);
    }
    if (alpha <= 0.0f) {
        return;
    }
    const Rect local = rect->LocalRectIn(parentLocal);
    const RectMapping mapping = rect->MappingIn(parentLocal, parentMapping);
    Graphic* graphic = object.GetComponent<Graphic>();
    const Render::RectF pixels = ToPixels(local, mapping, walk.factor, walk.frameHeight);
    if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
        const DrawContext context{pixels, alpha, walk.factor * std::abs(mapping.scale.y),
                                  walk.canvas};
        Registry& registry = R();
        if (walk.open != nullptr) {
            // Redrawn alone: from the first graphic whose underlay is put back, whatever reaches
            // an area put back, within it (a label's text may reach past its rectangle).
            if (Underlay* underlay = UnderlayOf(graphic);
                underlay != nullptr && Current(*underlay) &&
                Meet(underlay->pixels.Area(), registry.part)) {
                Render::Draw::PushClip(ToFloat(underlay->pixels.Area()));
                underlay->pixels.Restore();
                Render::Draw::PopClip();
                walk.open->push_back(underlay->pixels.Area());
            }
            const float reach = std::max(pixels.w, pixels.h);
            const Render::RectInt around = Covering(
                {pixels.x - reach, pixels.y - reach, pixels.w + 2 * reach, pixels.h + 2 * reach});
            for (const Render::RectInt& area : *walk.open) {
                if (Meet(area, around)) {
                    Render::Draw::PushClip(ToFloat(area));
                    graphic->Draw(context);
                    Render::Draw::PopClip();
                }
            }
        } else {
            if (registry.keeping) {
                if (Underlay* underlay = UnderlayOf(graphic)) {
                    underlay->keptIn =
                        underlay->pixels.Keep(underlay->area) ? registry.wholeFrames : 0;
                }
            }
            graphic->Draw(context);
        }
    }
    const bool clip = Live<RectMask>(object) != nullptr;
    if (clip) {
        Render::Draw::PushClip(pixels);
    }
    for (Transform* child : transform.Children()) {
        DrawNode(walk, *child, local, mapping, alpha);
    }
    if (clip) {
        Render::Draw::PopClip();
    }
}

// Visits nodes in draw order and appends hits back to front; RaycastAll reverses them. The point
// is in canvas units.
void HitNode(const Walk& walk, Transform& transform, const Rect& parentLocal,
             const RectMapping& parentMapping, Vector2 point, std::vector<RaycastHit>& out) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) {
        return;
    }
    RectTransform* rect = AsRect(transform);
    if (rect == nullptr) {
        return;
    }
    if (CanvasGroup* group = Live<CanvasGroup>(object);
        group != nullptr && !group->BlocksRaycasts()) {
        return;
    }
    // Live would not do here: a missing receiver lets the walk go on, while a disabled one blocks
    // the subtree.
    if (InputReceiver* receiver = object.GetComponent<InputReceiver>();
        receiver != nullptr && !receiver->Enabled()) {
        return;
    }
    const Rect local = rect->LocalRectIn(parentLocal);
    const RectMapping mapping = rect->MappingIn(parentLocal, parentMapping);
    const Vector2 a = mapping.Apply(local.Min());
    const Vector2 b = mapping.Apply(local.Max());
    const Rect inCanvas{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y)};
    const bool inside = inCanvas.Contains(point);
    // Children may stick out of their parent, so a miss ends the walk only where a mask clips
    // them.
    if (!inside && Live<RectMask>(object) != nullptr) {
        return;
    }
    Graphic* graphic = object.GetComponent<Graphic>();
    if (inside && graphic != nullptr && graphic->IsActiveAndEnabled() && graphic->RaycastTarget()) {
        out.push_back({graphic, walk.canvas});
    }
    for (Transform* child : transform.Children()) {
        HitNode(walk, *child, local, mapping, point, out);
    }
}

// Stable insertion sort by sorting order: the list is short and nearly always sorted, and
// unlike std::stable_sort this never allocates.
void Sort(std::vector<Canvas*>& canvases) {
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* moving = canvases[i];
        size_t j = i;
        // The strict comparison leaves canvases of equal order in the order they were enabled.
        while (j > 0 && canvases[j - 1]->SortingOrder() > moving->SortingOrder()) {
            canvases[j] = canvases[j - 1];
            --j;
        }
        canvases[j] = moving;
    }
}

}  // namespace

// Frame pixels per canvas unit. A positive constant factor wins; otherwise the width and height
// ratios are blended by match in log space. A 1080x1920 reference on a 2160x1920 frame gives logs
// 1 and 0, so match 0 yields 2, match 1 yields 1 and 0.5 yields about 1.41.
float Canvas::RawScaleFactor() const {
    if (_constantFactor > 0.0f) {
        return _constantFactor;
    }
    const Vector2 frame = FramePixels();
    // Keeps zero or negative sizes out of the logarithms and keeps the factor usable as a divisor.
    if (_reference.x <= 0.0f || _reference.y <= 0.0f || frame.x <= 0.0f || frame.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(_match, 0.0f, 1.0f);
    const double logWidth = std::log2(static_cast<double>(frame.x) / _reference.x);
    const double logHeight = std::log2(static_cast<double>(frame.y) / _reference.y);
    return static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * match));
}

// Rounded down to two decimals, so 1.4142 becomes 1.41. Layout, drawing and hit tests here use the
// raw factor instead.
float Canvas::ScaleFactor() const {
    const double factor = static_cast<double>(RawScaleFactor());
    return static_cast<float>(std::floor(factor * 100.0) / 100.0);
}

Vector2 Canvas::Size() const {
    return FramePixels() / RawScaleFactor();
}

// Scales without flipping y, so the screen point must be measured from the bottom left like the
// canvas rectangles.
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    return screen / RawScaleFactor();
}

Render::RectF Canvas::CanvasToPixels(const Rect& rect) const {
    const float factor = RawScaleFactor();
    return ToPixels(rect, RectMapping{}, factor, FramePixels().y);
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

Vector2 Canvas::SizeFor(const GameObject& object) {
    if (const Canvas* canvas = Of(object)) {
        return canvas->Size();
    }
    return FramePixels();
}

// The live list itself: enabling or disabling a canvas changes it, and it is sorted only when
// drawing or raycasting.
const std::vector<Canvas*>& Canvas::Enabled() {
    return R().canvases;
}

void Canvas::DrawAll() {
    EventSystem::EndFrame();
    Registry& registry = R();
    Sort(registry.canvases);
    std::erase_if(registry.underlays,
                  [](const auto& underlay) { return underlay->graphic.Get() == nullptr; });
    static std::vector<Render::RectInt> open;
    open.clear();
    const bool alone = registry.alone && Render::Display::DrawingPart();
    registry.alone = false;
    registry.keeping = false;
    if (alone) {
        ++registry.partsAlone;
    } else if (!Render::Display::DrawingPart()) {
        ++registry.wholeFrames;
        // Read back from the software renderer's frame, a copy; elsewhere (a read from the
        // GPU) only where the loop will likely idle after this frame: nothing asks for the next.
        const std::optional<double> next = Pacing::NextFrameDue();
        registry.keeping = !registry.underlays.empty() &&
                           (Render::Display::SoftwareRenderer() || !next || *next > 0.0);
    }
    const float frameHeight = FramePixels().y;
    for (size_t i = 0; i < registry.canvases.size(); ++i) {
        Canvas* canvas = registry.canvases[i];
        const Walk walk{canvas, canvas->RawScaleFactor(), frameHeight, alone ? &open : nullptr};
        const Vector2 size = canvas->Size();
        DrawNode(walk, canvas->GetTransform(), Rect{0.0f, 0.0f, size.x, size.y}, RectMapping{},
                 1.0f);
    }
    // A part drawn alone (the clock's second) leaves the ring of the last whole frame as it is.
    if (!alone) {
        Focus::DrawRing();
    }
    registry.keeping = false;
}

void Canvas::KeepUnderlay(const Graphic& graphic, const Render::RectInt& area) {
    Registry& registry = R();
    if (Underlay* underlay = UnderlayOf(&graphic)) {
        underlay->area = area;
        return;
    }
    auto underlay = std::make_unique<Underlay>();
    underlay->graphic = Ref<Graphic>(const_cast<Graphic*>(&graphic));
    underlay->area = area;
    registry.underlays.push_back(std::move(underlay));
}

void Canvas::ForgetUnderlay(const Graphic& graphic) {
    std::erase_if(R().underlays,
                  [&](const auto& underlay) { return underlay->graphic.Get() == &graphic; });
}

size_t Canvas::UnderlayBytes() {
    size_t bytes = 0;
    for (const auto& underlay : R().underlays) {
        bytes += underlay->pixels.Bytes();
    }
    return bytes;
}

uint64_t Canvas::PartsRedrawnAlone() {
    return R().partsAlone;
}

void Canvas::OnEnable() {
    Registry& registry = R();
    registry.canvases.push_back(this);
    if (!registry.uiPass) {
        registry.uiPass = Render::Display::UiPass().Add([] { Canvas::DrawAll(); });
        Render::Display::SetPartRedraw([](const Render::RectInt& part) {
            using Drawing = Render::Display::PartDrawing;
            Registry& r = R();
            r.part = part;
            r.alone = !r.underlays.empty() && RedrawableAlone(part);
            if (r.alone) {
                return Drawing::Alone;
            }
            // A part meant for underlays whose pixels are not at hand (or not all of it):
            // drawn whole, since a part cut through scaled pictures would not come out exactly
            // as a whole frame.
            for (const auto& underlay : r.underlays) {
                if (underlay->graphic.Get() != nullptr && Meet(underlay->area, part)) {
                    return Drawing::Whole;
                }
            }
            return Drawing::Part;
        });
    }
}

void Canvas::OnDisable() {
    Registry& registry = R();
    std::erase(registry.canvases, this);
    if (registry.canvases.empty() && registry.uiPass) {
        Render::Display::UiPass().Remove(registry.uiPass);
        Render::Display::SetPartRedraw({});
        registry.uiPass = {};
        registry.underlays.clear();
    }
}

void Canvas::Update() {
    EventSystem::Process();
    Focus::Process();
}

// Lists hits front to back by visiting canvases from the highest order down and reversing each
// one's share. If a lower canvas draws A then B and a higher one draws C, the result is C, B, A.
void RaycastAll(Vector2 screenPoint, std::vector<RaycastHit>& out) {
    out.clear();
    Registry& registry = R();
    Sort(registry.canvases);
    const float frameHeight = FramePixels().y;
    for (size_t i = registry.canvases.size(); i-- > 0;) {
        Canvas* canvas = registry.canvases[i];
        const size_t first = out.size();
        const Walk walk{canvas, canvas->RawScaleFactor(), frameHeight};
        const Vector2 size = canvas->Size();
        HitNode(walk, canvas->GetTransform(), Rect{0.0f, 0.0f, size.x, size.y}, RectMapping{},
                canvas->ScreenToCanvas(screenPoint), out);
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
}

}  // namespace Platform::UI
