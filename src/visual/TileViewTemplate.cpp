// SPDX-License-Identifier: MIT
#include "visual/TileViewTemplate.hpp"

#include <string>

#include "common/PoolableObject.hpp"
#include "platform/core/Templates.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Visualization {

using Platform::GameObject;
using Platform::Vector3;
using Platform::Render::SpriteRenderer;
namespace Links = Core::Visualization::Links;

namespace {

// Depth offsets of the parts around the bone, as fractions of one drawing order's depth, so
// that every part of a tile lies between its neighbours in the order: shadow and side behind
// the front, face and hint over it.
constexpr float ShadowDepth = 0.45f;
constexpr float SideDepth = 0.3f;
constexpr float FaceDepth = -0.2f;
constexpr float HintDepth = -0.4f;
// Where the drop shadow falls, in tile pixels (right and down).
constexpr float ShadowOffsetX = 3.0f;
constexpr float ShadowOffsetY = -5.0f;

SpriteRenderer* Part(const char* name, GameObject& parent, Vector3 localPosition) {
    GameObject* object = GameObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(localPosition);
    return object->AddComponent<SpriteRenderer>();
}

}  // namespace

TileView& BuildTileView(GameObject& root) {
    const auto& settings = Links::Settings();
    const float ppu = settings.PixelsInUnit > 0 ? static_cast<float>(settings.PixelsInUnit) : 1.0f;
    const float width = static_cast<float>(settings.TileWidthPixels) / ppu;
    const float height = static_cast<float>(settings.TileHeightPixels) / ppu;
    const float space = settings.OrderSpace;

    TileView::Parts parts;
    parts.poolableObject = root.AddComponent<Tessaro::PoolableObject>();

    GameObject* bone = GameObject::Create("Bone", &root);
    parts.boneTransform = &bone->GetTransform();
    // The hit box rides on the bone, at the tile's depth, so that where tiles overlap the
    // higher one is hit first.
    parts.collider = bone->AddComponent<Platform::Input::BoxCollider>();
    parts.collider->Size = {width, height, 0.5f * space};
    parts.bone = bone->AddComponent<SpriteRenderer>();
    parts.side =
        Part("Side", *bone,
             {-static_cast<float>(settings.TileBorgerPixelsWidth) / ppu,
              -static_cast<float>(settings.TileBorgerPixelsHeight) / ppu, SideDepth * space});
    parts.shadow =
        Part("Shadow", *bone, {ShadowOffsetX / ppu, ShadowOffsetY / ppu, ShadowDepth * space});
    parts.shadowObject = &parts.shadow->GetGameObject();
    parts.face = Part("Face", *bone, {0.0f, 0.0f, FaceDepth * space});
    parts.hint = Part("Hint", *bone, {0.0f, 0.0f, HintDepth * space});
    parts.shadowObject->SetActive(false);
    parts.hint->GetGameObject().SetActive(false);

    auto* view = root.AddComponent<TileView>();
    view->SetParts(parts);
    return *view;
}

void RegisterTileViewTemplate() {
    Platform::Templates::Register(TileViewTemplatePath,
                                  [](GameObject& root) { BuildTileView(root); });
}

std::vector<Platform::Render::ParticleSystem*> BuildMatchEffects(GameObject& parent, int count) {
    std::vector<Platform::Render::ParticleSystem*> systems;
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("MatchEffect " + std::to_string(i + 1), &parent);
        // Well in front of the board: the board's depths are a few units at most.
        object->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto* system = object->AddComponent<Platform::Render::ParticleSystem>();
        auto& s = system->Settings();
        s.duration = 0.6f;
        s.looping = false;
        s.playOnAwake = false;
        s.bursts = {{0.0f, 24}, {0.08f, 12}};
        s.lifetime = {0.35f, 0.6f};
        s.speed = {1.5f, 3.5f};
        s.size = {0.08f, 0.16f};
        s.sizeAtEnd = 0.2f;
        s.gravity = 2.0f;
        s.startColor = {1.0f, 0.86f, 0.35f, 1.0f};
        s.endColor = {1.0f, 0.55f, 0.1f, 0.0f};
        object->SetActive(false);
        systems.push_back(system);
    }
    return systems;
}

}  // namespace Visualization
