// SPDX-License-Identifier: MIT
#include "visual/VisualizationController.hpp"

#include "platform/render/Display.hpp"

namespace Core {

float VisualizationController::Width() const {
    return static_cast<float>(Platform::Render::Display::PixelWidth());
}

float VisualizationController::Height() const {
    return static_cast<float>(Platform::Render::Display::PixelHeight());
}

void VisualizationController::InitSingleton() {
    // The tween engine is ready from start-up with its default settings; resetting it here
    // would kill the tweens other objects already run.
}

}  // namespace Core

namespace DefaultNamespace {

void LayerCamera::LateUpdate() {
    Platform::Render::Camera* own = _camera.Get();
    auto* visualization = Core::Visualization::BaseVisualizationController::Instance();
    Platform::Render::Camera* board = visualization != nullptr ? visualization->Camera() : nullptr;
    if (own == nullptr || board == nullptr || own == board) {
        return;
    }
    own->SetOrthographicSize(board->OrthographicSize());
    own->GetGameObject().GetTransform().SetPosition(
        board->GetGameObject().GetTransform().Position());
}

}  // namespace DefaultNamespace
