// SPDX-License-Identifier: MIT
#include "tools/preview/PreviewBakerVisualizationController.hpp"

#include <algorithm>

#include "flow/GameController.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/Tween.hpp"
#include "visual/TileView.hpp"

namespace Core::Visualization {

// Fits an orthographic camera to a rectangle of board coordinates and reduces most tile effects to
// immediate changes. SetCamera stores the camera with its transform, and Width and Height read the
// picture size from it. ChangeSize turns that size and the borders into an orthographic size for
// ScaleCamera, while PlaceCameraToCenter sends the middle of the borders to MoveCamera. Neither
// camera setter animates, so the result is in place when the call returns. Without a camera the
// sizes are 0 and the camera calls do nothing, so the camera must be set before the fitting.
void PreviewBakerVisualizationController::SetCamera(Platform::Render::Camera* camera) {
    _camera = camera;
    _cameraTransform = camera != nullptr ? &camera->GetTransform() : nullptr;
}

// Derives the transform again from the camera reference; without a camera the pointer keeps the
// value it had.
void PreviewBakerVisualizationController::InitSingleton() {
    if (Platform::Render::Camera* camera = _camera.Get()) {
        _cameraTransform = &camera->GetTransform();
    }
}

// A result of 0 stands for "no camera"; ChangeSize then returns before it divides.
float PreviewBakerVisualizationController::Width() const {
    const Platform::Render::Camera* camera = _camera.Get();
    return camera != nullptr ? static_cast<float>(camera->PixelWidth()) : 0.0f;
}

float PreviewBakerVisualizationController::Height() const {
    const Platform::Render::Camera* camera = _camera.Get();
    return camera != nullptr ? static_cast<float>(camera->PixelHeight()) : 0.0f;
}

void PreviewBakerVisualizationController::RemoveTileViews(TileView& tileView0,
                                                          TileView& tileView1) {
    tileView0.Hide();
    tileView1.Hide();
}

void PreviewBakerVisualizationController::ShowBlockingTileView(TileView& tileView) {
    Platform::Tweening::Sequence sequence = Platform::Tweening::Tweens::CreateSequence();
    // Only the z component is set, so the tile wobbles within the plane of the board. The sequence
    // is handed to the view, which takes it from there.
    sequence.Append(Platform::Tweening::PunchRotation(
        tileView.GetGameObject(), Platform::Vector3(0.0f, 0.0f, 10.0f), 1.0f, 5, 1.0f));
    tileView.ActivateSequence(sequence);
}

void PreviewBakerVisualizationController::ScaleCamera(float size, bool /*animated*/) {
    if (Platform::Render::Camera* camera = _camera.Get()) {
        camera->SetOrthographicSize(size);
    }
}

void PreviewBakerVisualizationController::MoveCamera(Platform::Vector3 position,
                                                     bool /*animated*/) {
    // The raw transform pointer does not change when the camera goes away, so the camera reference
    // is tested along with it.
    if (_cameraTransform != nullptr && _camera) {
        _cameraTransform->SetLocalPosition(position);
    }
}

void PreviewBakerVisualizationController::PlaceCameraToCenter(float leftBorder, float rightBorder,
                                                              float topBorder, float bottomBorder,
                                                              bool animated) {
    // Each axis takes the mean of its two borders: -3 and 5 give 1.
    MoveCamera({(leftBorder + rightBorder) * 0.5f, (topBorder + bottomBorder) * 0.5f, CameraDepth},
               animated);
}

void PreviewBakerVisualizationController::ChangeSize(float leftBorder, float rightBorder,
                                                     float topBorder, float bottomBorder,
                                                     bool animated) {
    const float width = Width();
    const float height = Height();
    // The negated comparisons also catch a value that is not a number, and the division by the
    // height below needs it above 0.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return;
    }
    // A tile reaches half its size beyond its centre, and its side one border further.
    const GameController* game = GameController::Instance();
    // Without a game controller a tile counts as having no size, so only the tile centres and the
    // margin are fitted.
    const float tileWidth = game != nullptr ? game->TileWidth() : 0.0f;
    const float tileHeight = game != nullptr ? game->TileHeight() : 0.0f;
    // Centres from -4 to 4 with tiles 1 wide give 8 + 1.2 = 9.2.
    const float boardWidth = rightBorder - leftBorder + tileWidth * 1.2f;
    const float boardHeight = topBorder - bottomBorder + tileHeight * 1.2f;
    // Both needs are compared as view heights, so the width is divided by the aspect. In a 360 by
    // 264 picture a board of 12 by 6 needs 12 / 1.364 = 8.8 for its width, which beats 6.
    const float size = std::max(boardWidth / (width / height), boardHeight);
    // The orthographic size is half the visible height, hence the 0.5: 8.8 becomes 4.4, and 4.576
    // with the margin.
    _actualHeight = 0.5f * size * (1.0f + Margin);
    ScaleCamera(_actualHeight, animated);
}

}  // namespace Core::Visualization
