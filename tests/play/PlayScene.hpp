// SPDX-License-Identifier: MIT
#pragma once

// A game scene for tests: the game controller, the level controller with a pool of bare tile
// views, the input controller, the skin controller and a visualization double that records
// every animation request and finishes it at once, plus a HUD double that records what play
// tells it. Shared by the play and flow tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/CardsDatabase.hpp"
#include "board/LayoutFile.hpp"
#include "board/LevelTileBaker.hpp"
#include "common/StaffPool.hpp"
#include "flow/GameController.hpp"
#include "flow/GameSettings.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Templates.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "platform/testing/Headless.hpp"
#include "play/GameHud.hpp"
#include "play/GameScreens.hpp"
#include "play/InputController.hpp"
#include "play/LevelController.hpp"
#include "play/PlayerPlace.hpp"
#include "progress/Settings.hpp"
#include "services/AnalyticsController.hpp"
#include "services/AudioManager.hpp"
#include "support/Fixtures.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/SkinController.hpp"
#include "visual/TileView.hpp"

namespace PlayTest {

using Visualization::TileView;

// Every animation is recorded and ends at once, as its end callbacks would leave the tile.
class RecordingVisualization : public Core::Visualization::BaseVisualizationController {
public:
    struct Call {
        std::string op;
        const TileView* a = nullptr;
        const TileView* b = nullptr;
        int32_t delta = 0;
        int32_t layers = 0;
    };
    std::vector<Call> calls;
    Platform::Render::Camera* camera = nullptr;

    std::vector<const Call*> Named(const std::string& op) const {
        std::vector<const Call*> out;
        for (const Call& call : calls) {
            if (call.op == op)
                out.push_back(&call);
        }
        return out;
    }
    size_t Count(const std::string& op) const { return Named(op).size(); }

    float Width() const override { return 1080.0f; }
    float Height() const override { return 1920.0f; }
    Platform::Render::Camera* Camera() const override { return camera; }
    Platform::Vector3 StashPoint() override { return {0.0f, -6.0f, 0.0f}; }
    float StashScale() override { return 0.5f; }
    Platform::Vector3 ActualStashPoint() override { return StashPoint(); }

    void RemoveTileViews(TileView& a, TileView& b) override {
        calls.push_back({"RemoveTileViews", &a, &b});
        a.Disable();
        b.Disable();
        a.SetDelta(-1);
        b.SetDelta(1);
        a.MarkInStash();
        b.MarkInStash();
    }
    void ShowBlockingTileView(TileView& view) override {
        calls.push_back({"ShowBlockingTileView", &view});
    }
    void ShowHint(TileView& a, TileView& b) override { calls.push_back({"ShowHint", &a, &b}); }
    void ScaleCamera(float size, bool) override {
        if (camera != nullptr)
            camera->SetOrthographicSize(size);
    }
    void MoveCamera(Platform::Vector3 position, bool) override {
        if (camera != nullptr)
            camera->GetTransform().SetLocalPosition(position);
    }
    void ShowTile(TileView& view, int32_t delta) override {
        calls.push_back({"ShowTile", &view, nullptr, delta});
        view.Restore();
    }
    void HideTile(TileView& view, int32_t delta, int32_t layerNumber) override {
        calls.push_back({"HideTile", &view, nullptr, delta, layerNumber});
        view.Hide();
    }
    void UndoTiles(TileView& a, TileView& b) override {
        calls.push_back({"UndoTiles", &a, &b});
        for (TileView* view : {&a, &b}) {
            view->MarkOutStash();
            view->RemoveInUndo();
        }
    }
    void DisableEffects() override { calls.push_back({"DisableEffects"}); }
    void PlaceCameraToCenter(float l, float r, float t, float b, bool animated) override {
        calls.push_back({"PlaceCameraToCenter"});
        BaseVisualizationController::PlaceCameraToCenter(l, r, t, b, animated);
    }

protected:
    void InitSingleton() override {}
    void ChangeSize(float l, float r, float t, float b, bool animated) override {
        calls.push_back({"ChangeSize"});
        BaseVisualizationController::ChangeSize(l, r, t, b, animated);
    }
};

class RecordingHud : public Core::IGameHud {
public:
    std::vector<std::string> calls;
    std::vector<int32_t> tileCounts;
    std::vector<float> timers;
    std::vector<bool> shuffling;

    size_t Count(const std::string& name) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
    }
    void UpdateLevelTitle() override { calls.push_back("UpdateLevelTitle"); }
    void ShowPreloader() override { calls.push_back("ShowPreloader"); }
    void HidePreloader() override { calls.push_back("HidePreloader"); }
    void ShufflingVisible(bool visible) override {
        calls.push_back("ShufflingVisible");
        shuffling.push_back(visible);
    }
    void UpdateTilesCount(int32_t count) override { tileCounts.push_back(count); }
    void ShowStash() override { calls.push_back("ShowStash"); }
    void UpdateTimer(float seconds) override { timers.push_back(seconds); }
};

inline constexpr const char* TileTemplate = "Test/TileView";

// A tile view with a hit box, a front renderer (its colour shows selection and fading) and a
// shadow child.
inline void BuildTestTile(Platform::GameObject& root) {
    auto* view = root.AddComponent<TileView>();
    // The hit box rides on the bone, at the tile's depth, so a higher tile is hit first.
    Platform::GameObject* bone = Platform::GameObject::Create("Bone", &root);
    auto* collider = bone->AddComponent<Platform::Input::BoxCollider>();
    collider->Size = {1.0f, 1.25f, 0.001f};
    auto* front = bone->AddComponent<Platform::Render::SpriteRenderer>();
    Platform::GameObject* shadow = Platform::GameObject::Create("Shadow", bone);
    TileView::Parts parts;
    parts.collider = collider;
    parts.bone = front;
    parts.shadowObject = shadow;
    parts.boneTransform = &bone->GetTransform();
    view->SetParts(parts);
}

struct SceneOptions {
    std::shared_ptr<Data::Level::LevelLayout> layout;
    Tessaro::GameType gameType = Tessaro::GameType::Standard;
    // Tuning overrides; the content's asset otherwise.
    std::shared_ptr<DefaultNamespace::Data::GameSettings> settings;
    bool highlight = true;
};

// One test's scene. The runner steps frames at 1/60 s.
class Scene {
public:
    explicit Scene(std::shared_ptr<Data::Level::LevelLayout> layout,
                   Tessaro::GameType gameType = Tessaro::GameType::Standard,
                   std::shared_ptr<DefaultNamespace::Data::GameSettings> settings = nullptr)
        : Scene(SceneOptions{std::move(layout), gameType, std::move(settings), true}) {}

    explicit Scene(SceneOptions options) {
        runner = std::make_unique<Platform::Testing::HeadlessRunner>();
        Core::LevelController::CurrentLevel = options.layout;
        Core::LevelTileBaker::Finished = false;
        Core::GameScreens::Requests().clear();
        Core::PlayerPlace::SetSource({});
        Tessaro::AnalyticsController::ClearRecorded();
        Platform::Audio::ClearPlayed();
        Tessaro::Settings::SetGameType(options.gameType);
        Tessaro::Settings::SetIsHighlightFreeTilesOn(options.highlight);
        Tessaro::RegisterAudioManagerTemplate();
        Core::GameHud::Set(&hud);
        if (!Platform::Templates::Exists(TileTemplate)) {
            Platform::Templates::Register(TileTemplate, BuildTestTile);
        }

        Platform::GameObject* cameraObject = Platform::GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        camera = cameraObject->AddComponent<Platform::Render::Camera>();

        Platform::GameObject* root = Platform::GameObject::Create("Game");
        root->SetActive(false);
        game = root->AddComponent<Core::GameController>();
        if (options.settings) {
            game->GameSettings = options.settings;
        }
        level = root->AddComponent<Core::LevelController>();
        pool = root->AddComponent<Staff::Pool::Pool>(TileTemplate);
        level->_pool = pool;
        input = root->AddComponent<Core::InputController>();
        root->AddComponent<Core::SkinController>();
        visual = root->AddComponent<RecordingVisualization>();
        visual->camera = camera;
        root->SetActive(true);
        // First use of each, in the scene's order.
        Core::GameController::Instance();
        Core::LevelController::Instance();
        Tessaro::AudioManager::Instance();
    }

    ~Scene() {
        Core::GameHud::Set(nullptr);
        runner.reset();
        Platform::Tasks::MainThreadQueue::Clear();
    }

    // Runs frames until the posted build of a bake has run.
    void WaitForBoard() {
        ASSERT_TRUE(RunUntil([] { return Core::LevelTileBaker::Finished; }));
    }

    // Steps frames until the condition holds; between frames a bake on its worker is let
    // finish, so the frames a wait takes do not depend on the machine's speed.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition())
                return true;
            runner->Step();
            Platform::Tasks::WorkerPool::Shared().WaitIdle();
        }
        return condition();
    }

    // Enters the level as the HUD does and runs until it is being played.
    void StartAndPlay(int maxFrames = 10000) {
        game->Initialize();
        ASSERT_TRUE(RunUntil([this] { return game->State() == Core::GameController::PlayingState; },
                             maxFrames));
    }

    void Step(int frames = 1) { runner->Step(frames); }

    // The view of the tile at this anchor and layer, or nullptr.
    TileView* At(int32_t x, int32_t y, int32_t layer = 0) const {
        for (TileView* view : level->Tiles()) {
            const auto& d = view->TileDescription;
            if (d.Coords.x == x && d.Coords.y == y && d.LayerIndex == layer)
                return view;
        }
        return nullptr;
    }

    size_t EffectsPlayed(const std::string& name) const {
        size_t n = 0;
        for (const auto& record : Platform::Audio::Played()) {
            if (record.kind == Platform::Audio::PlayKind::Effect && record.name == name)
                ++n;
        }
        return n;
    }

    std::unique_ptr<Platform::Testing::HeadlessRunner> runner;
    RecordingHud hud;
    Platform::Render::Camera* camera = nullptr;
    Core::GameController* game = nullptr;
    Core::LevelController* level = nullptr;
    Core::InputController* input = nullptr;
    Staff::Pool::Pool* pool = nullptr;
    RecordingVisualization* visual = nullptr;
};

// A layout whose faces are kept as authored (the bake leaves daily layouts alone), so a test
// knows which tiles match. Game type stays the scene's choice.
inline std::shared_ptr<Data::Level::LevelLayout> Authored(
    int32_t width, int32_t height, const std::vector<std::vector<Staff::CoordsInt>>& layers,
    const std::vector<int32_t>& faces, float timeLimit = 120.0f) {
    auto layout = std::make_shared<Data::Level::LevelLayout>(
        TestSupport::MakeLayout(width, height, layers, faces));
    layout->SetDaily(true);
    layout->SetTimeLimit(timeLimit);
    return layout;
}

}  // namespace PlayTest
