// SPDX-License-Identifier: MIT
#pragma once

#include "visual/BaseVisualizationController.hpp"

namespace Core {

// A visualization that shows nothing: every animation does nothing, there is no camera, the
// stash is a fixed point. For scenes and tools that run the board logic without pictures.
class VisualizationController : public Visualization::BaseVisualizationController {
public:
    float Width() const override;
    float Height() const override;
    Platform::Render::Camera* Camera() const override { return nullptr; }
    Platform::Vector3 StashPoint() override { return Platform::Vector3::Zero(); }
    float StashScale() override { return 0.0f; }
    Platform::Vector3 ActualStashPoint() override { return Platform::Vector3::One(); }

    void RemoveTileViews(TileView&, TileView&) override {}
    void ShowBlockingTileView(TileView&) override {}
    void ShowHint(TileView&, TileView&) override {}
    void ScaleCamera(float, bool) override {}
    void MoveCamera(Platform::Vector3, bool) override {}
    void ShowTile(TileView&, int32_t) override {}
    void HideTile(TileView&, int32_t, int32_t) override {}
    void UndoTiles(TileView&, TileView&) override {}
    void DisableEffects() override {}

protected:
    void InitSingleton() override;
};

}  // namespace Core

namespace DefaultNamespace {

// Keeps a second camera aligned with the board camera: each frame it takes the board camera's
// orthographic size and world position.
class LayerCamera : public Platform::Component {
public:
    void SetCamera(Platform::Render::Camera* camera) { _camera = camera; }

protected:
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Render::Camera> _camera;
};

}  // namespace DefaultNamespace
