// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/Tween.hpp"
#include "visual/BaseVisualizationController.hpp"

namespace Core::Visualization {

// The visualization the game draws with. A matched pair swings outwards, curves in to meet
// side by side between the two tiles, bursts into a match effect and flies into the HUD's
// stash panel, where it stays glued; an undone pair flies back from the stash to its places;
// a hint blinks an overlay on a pair; a blocked tile shakes; the board slides in and out layer
// by layer; the camera zooms and pans with tweens. Each tile runs one sequence at a time
// (TileView::ActivateSequence), so a new animation finishes the previous one first.
class MockVisualizationController : public BaseVisualizationController {
public:
    float Width() const override;
    float Height() const override;
    Platform::Render::Camera* Camera() const override { return _camera.Get(); }
    Platform::Vector3 StashPoint() override;
    float StashScale() override;
    Platform::Vector3 ActualStashPoint() override;

    void RemoveTileViews(TileView& tileView0, TileView& tileView1) override;
    void ShowBlockingTileView(TileView& tileView) override;
    void ShowHint(TileView& tile0, TileView& tile1) override;
    void ScaleCamera(float size, bool animated) override;
    float MinimumCameraSize() const override;
    void MoveCamera(Platform::Vector3 position, bool animated) override;
    void ShowTile(TileView& tileView, int32_t delta) override;
    void HideTile(TileView& tileView, int32_t delta, int32_t layerNumber) override;
    void UndoTiles(TileView& tileView0, TileView& tileView1) override;
    void DisableEffects() override;

    CameraView FitView() const override { return _home; }
    bool Zoomed() const override { return _zoom.Zoomed(); }
    float ZoomFactor() const override { return _zoom.Factor(); }
    void ZoomAbout(Platform::Vector2 screen, float scale, bool animated) override;
    void PanBy(Platform::Vector2 pixels) override;
    void ResetZoom(bool animated) override;
    void Reveal(const WorldRect& rect) override;
    void SetCameraHeld(bool held) override;
    // The view the camera is in or on its way to, zoom and pan applied.
    CameraView TargetView() const { return _zoom.View(); }

    // Looks up the HUD once; every stash value calls it first.
    void Init();

    // The pool of match effects, in the order they are tried; set by the scene's builder.
    void SetParticleSystems(std::vector<Platform::Render::ParticleSystem*> systems);
    const std::vector<Platform::Ref<Platform::Render::ParticleSystem>>& ParticleSystems() const {
        return _particleSystems;
    }

    // Samples the cubic Bezier P0..P3 at t = 0, step, 2 step, ... while t < 1 + step / 2 into
    // `line` (x and y from the curve, z = P0's z); returns how many points were written (at
    // most the buffer's length).
    static size_t GenerateBezierLine(Platform::Vector3 p0, Platform::Vector3 p1,
                                     Platform::Vector3 p2, Platform::Vector3 p3, float step,
                                     std::vector<Platform::Vector3>& line);
    // The flight paths of the left and right tile towards the pair's midpoint.
    size_t GenerateBezier0(Platform::Vector3 position, Platform::Vector3 middle);
    size_t GenerateBezier1(Platform::Vector3 position, Platform::Vector3 middle);
    const std::vector<Platform::Vector3>& BezierLine0() const { return _bezierLine0; }
    const std::vector<Platform::Vector3>& BezierLine1() const { return _bezierLine1; }

    const Platform::Tweening::Sequence& CameraScaleSequence() const { return _cameraScaleSequence; }
    const Platform::Tweening::Sequence& CameraMoveSequence() const { return _cameraMoveSequence; }

protected:
    void InitSingleton() override;
    void Update() override;
    void OnDisable() override;

private:
    // One tile's flight along `count` points of `path` and on into its stash slot.
    void Move(TileView& tileView, const std::vector<Platform::Vector3>& path, size_t count,
              int32_t delta);
    // Keeps the tile in its stash slot (side `fdelta`, -1 left, +1 right) while the panel
    // slides, for StashFollowDuration.
    Platform::Tweening::Tween FollowStash(Platform::GameObject& object, float fdelta);
    void ShowEffect(Platform::Vector3 point);
    Platform::Routine PlayEffect(Platform::Ref<Platform::Render::ParticleSystem> system,
                                 Platform::Vector3 point, float delay);
    void ShowHintTileView(TileView& tileView, Platform::Tweening::Sequence& slot);
    void UndoTile(TileView& tileView);
    // The zoom's home, picture and board bounds as they are now.
    void Rehome();
    // The camera's view now.
    CameraView Shown() const;
    // Takes the camera to the zoom's view over `duration` (0: at once), its size, its position
    // or both. The camera's own moves (`automatic`) wait while it is held.
    void ApplyView(float duration, bool size, bool position, bool automatic);
    void TweenSize(float size, float duration);
    void TweenPosition(Platform::Vector3 position, float duration);

    std::vector<Platform::Ref<Platform::Render::ParticleSystem>> _particleSystems;
    // The pending burst of each effect, by index.
    std::vector<Platform::RoutineHandle> _effectRoutines;
    Platform::Ref<Platform::Render::Camera> _camera;
    Platform::Transform* _cameraTransform = nullptr;
    Platform::Tweening::Sequence _cameraScaleSequence;
    Platform::Tweening::Sequence _cameraMoveSequence;
    // The fit's view (what ScaleCamera and MoveCamera were last asked for) and the player's
    // zoom over it.
    CameraView _home;
    float _cameraDepth = CameraDepth;
    BoardZoom _zoom;
    bool _held = false;
    // A move of the camera's own waits for the hold's release.
    bool _heldChange = false;
    std::vector<Platform::Vector3> _bezierLine0;
    std::vector<Platform::Vector3> _bezierLine1;
    Platform::Tweening::Sequence _firstHint;
    Platform::Tweening::Sequence _secondHint;
    bool _inited = false;
};

}  // namespace Core::Visualization
