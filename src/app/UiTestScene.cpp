#include "app/UiTestScene.hpp"

#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/tween/TransformTweens.hpp"

namespace App {
namespace {

using namespace Platform;

// Bursts particles over the tile under a tap and gives the tile a small punch.
class TapBurst : public Component {
public:
    Render::ParticleSystem* particles = nullptr;

protected:
    void Update() override {
        if (!Input::PrimaryPressedThisFrame() || Render::Camera::Main() == nullptr) {
            return;
        }
        const auto hit = Input::Pick(*Render::Camera::Main(), Input::PrimaryPosition());
        if (!hit) {
            return;
        }
        GameObject& tile = hit->collider->GetGameObject();
        Tweening::PunchScale(tile, {0.15f, 0.15f, 0.0f}, 0.3f);
        if (particles != nullptr) {
            const Vector3 at = tile.GetTransform().Position();
            particles->GetTransform().SetPosition({at.x, at.y, -5.0f});
            particles->Play();
        }
    }
};

GameObject* Tile(const Render::SpriteAtlas& atlas, const std::string& face, Vector3 at,
                 int sortingOrder) {
    GameObject* tile = GameObject::Create("Tile " + face);
    tile->GetTransform().SetPosition(at);
    auto* front = tile->AddComponent<Render::SpriteRenderer>();
    front->SetSprite(atlas.GetSprite("tile"));
    front->SetSortingOrder(sortingOrder);
    GameObject* picture = GameObject::Create("Face", tile);
    auto* faceRenderer = picture->AddComponent<Render::SpriteRenderer>();
    faceRenderer->SetSprite(atlas.GetSprite(face));
    faceRenderer->SetSortingOrder(sortingOrder + 1);
    auto* box = tile->AddComponent<Input::BoxCollider>();
    box->Size = {1.0f, 1.25f, 0.1f};
    return tile;
}

void Build() {
    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 0, -20});
    auto* camera = eye->AddComponent<Render::Camera>();
    camera->SetOrthographicSize(6.0f);
    camera->SetClearColor(Render::Color{0.16f, 0.36f, 0.42f, 1.0f});

    const char* skins[] = {"Default", "Farm", "Flower", "Modern", "Poker", "Letters"};
    int order = 0;
    for (int row = 0; row < 6; ++row) {
        const auto atlas = Render::SpriteAtlas::Request(skins[row], false);
        if (!atlas) {
            continue;
        }
        for (int column = 0; column < 5; ++column) {
            char face[16];
            std::snprintf(face, sizeof face, "face_%02d", (row * 7 + column * 5) % 42);
            // Overlapping tiles: later columns lie over earlier ones.
            Tile(*atlas, face,
                 {-2.0f + static_cast<float>(column) * 0.95f + static_cast<float>(row % 2) * 0.1f,
                  3.6f - static_cast<float>(row) * 1.35f, -0.01f * static_cast<float>(column)},
                 order);
            order += 2;
        }
    }

    GameObject* burst = GameObject::Create("Burst");
    auto* particles = burst->AddComponent<Render::ParticleSystem>();
    auto& settings = particles->Settings();
    settings.bursts = {{0.0f, 24}};
    settings.lifetime = {0.4f, 0.8f};
    settings.speed = {1.5f, 3.5f};
    settings.size = {0.08f, 0.16f};
    settings.gravity = 4.0f;
    settings.sizeAtEnd = 0.2f;
    settings.startColor = Render::Color{1.0f, 0.85f, 0.3f, 1.0f};
    settings.endColor = Render::Color{1.0f, 0.4f, 0.2f, 0.0f};
    particles->SetSortingOrder(1000);
    GameObject::Create("Input")->AddComponent<TapBurst>()->particles = particles;
}

}  // namespace

void RegisterUiTestScene() {
    SceneManager::Register("uitest", [] { Build(); });
}

}  // namespace App
