// SPDX-License-Identifier: MIT
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Draw.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Focus.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform::UI {

namespace {

struct Registry {
    std::vector<Canvas*> canvases;
    EventToken uiPass;
};

Registry& R() {
    static Registry registry;
    return registry;
}

Vector2 FramePixels() {
    if (Render::Display::IsOpen()) {
        return {static_cast<float>(Render::Display::PixelWidth()),
                static_cast<float>(Render::Display::PixelHeight())};
    }
    return {1080.0f, 1920.0f};
}

template <class T>
T* Live(const GameObject& object) {
    T* found = object.GetComponent<T>();
    return found != nullptr && found->Enabled() ? found : nullptr;
}

// Canvas units of a rectangle's local corners -> frame pixels.
Render::RectF ToPixels(const Rect& local, const RectMapping& mapping, float factor,
                       float frameHeight) {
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
};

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
        graphic->Draw({pixels, alpha, walk.factor * std::abs(mapping.scale.y), walk.canvas});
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
        while (j > 0 && canvases[j - 1]->SortingOrder() > moving->SortingOrder()) {
            canvases[j] = canvases[j - 1];
            --j;
        }
        canvases[j] = moving;
    }
}

}  // namespace

float Canvas::RawScaleFactor() const {
    if (_constantFactor > 0.0f) {
        return _constantFactor;
    }
    const Vector2 frame = FramePixels();
    if (_reference.x <= 0.0f || _reference.y <= 0.0f || frame.x <= 0.0f || frame.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(_match, 0.0f, 1.0f);
    const double logWidth = std::log2(static_cast<double>(frame.x) / _reference.x);
    const double logHeight = std::log2(static_cast<double>(frame.y) / _reference.y);
    return static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * match));
}

float Canvas::ScaleFactor() const {
    const double factor = static_cast<double>(RawScaleFactor());
    return static_cast<float>(std::floor(factor * 100.0) / 100.0);
}

Vector2 Canvas::Size() const {
    return FramePixels() / RawScaleFactor();
}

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

const std::vector<Canvas*>& Canvas::Enabled() {
    return R().canvases;
}

void Canvas::DrawAll() {
    EventSystem::EndFrame();
    Registry& registry = R();
    Sort(registry.canvases);
    const float frameHeight = FramePixels().y;
    for (size_t i = 0; i < registry.canvases.size(); ++i) {
        Canvas* canvas = registry.canvases[i];
        const Walk walk{canvas, canvas->RawScaleFactor(), frameHeight};
        const Vector2 size = canvas->Size();
        DrawNode(walk, canvas->GetTransform(), Rect{0.0f, 0.0f, size.x, size.y}, RectMapping{},
                 1.0f);
    }
    Focus::DrawRing();
}

void Canvas::OnEnable() {
    Registry& registry = R();
    registry.canvases.push_back(this);
    if (!registry.uiPass) {
        registry.uiPass = Render::Display::UiPass().Add([] { Canvas::DrawAll(); });
    }
}

void Canvas::OnDisable() {
    Registry& registry = R();
    std::erase(registry.canvases, this);
    if (registry.canvases.empty() && registry.uiPass) {
        Render::Display::UiPass().Remove(registry.uiPass);
        registry.uiPass = {};
    }
}

void Canvas::Update() {
    EventSystem::Process();
    Focus::Process();
}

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
