// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "visual/BaseVisualizationController.hpp"

namespace Core::Visualization {

// The visualization of the preview bake: no animation and no effects. The camera renders into
// a picture of a fixed size; fitting scales it so that the whole board, tile edges included,
// fills the picture with a small margin, and centres it on the board.
class PreviewBakerVisualizationController : public BaseVisualizationController {
public:
    static constexpr const char* TypeName = "PreviewBakerVisualizationController";

    // Room left around the board, as a fraction of the fitted size.
    static constexpr float Margin = 0.04f;

    void SetCamera(Platform::Render::Camera* camera);

    // The pixel size of the camera's picture.
    float Width() const override;
    float Height() const override;
    Platform::Render::Camera* Camera() const override { return _camera.Get(); }
    Platform::Vector3 StashPoint() override { return {0.0f, 0.0f, 0.0f}; }
    float StashScale() override { return 0.0f; }
    Platform::Vector3 ActualStashPoint() override { return {1.0f, 1.0f, 1.0f}; }

    // Both views are hidden at once.
    void RemoveTileViews(TileView& tileView0, TileView& tileView1) override;
    void ShowBlockingTileView(TileView& tileView) override;
    void ShowHint(TileView&, TileView&) override {}
    // Sets the camera's orthographic size at once.
    void ScaleCamera(float size, bool animated) override;
    // Sets the camera's local position at once.
    void MoveCamera(Platform::Vector3 position, bool animated) override;
    void ShowTile(TileView&, int32_t) override {}
    void HideTile(TileView&, int32_t, int32_t) override {}
    void UndoTiles(TileView&, TileView&) override {}
    void DisableEffects() override {}

    // The middle of the rectangle, at the camera depth.
    void PlaceCameraToCenter(float leftBorder, float rightBorder, float topBorder,
                             float bottomBorder, bool animated) override;

protected:
    void InitSingleton() override;
    // The borders are the tiles' centres: a tile's size is added so that the outer tiles are
    // whole, then the orthographic size that shows that rectangle in the picture's aspect.
    void ChangeSize(float leftBorder, float rightBorder, float topBorder, float bottomBorder,
                    bool animated) override;

private:
    Platform::Ref<Platform::Render::Camera> _camera;
    Platform::Transform* _cameraTransform = nullptr;
};

}  // namespace Core::Visualization
