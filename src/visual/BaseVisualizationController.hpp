// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "common/SceneSingleton.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Camera.hpp"
#include "visual/BoardZoom.hpp"

namespace Visualization {
class TileView;
}

namespace Core::Visualization {

// The interface between the level logic and what the player sees of the board. It owns the
// board camera (orthographic, looking along +z from z = CameraDepth), fits and centres it on
// the tiles while keeping clear of the HUD's bars and the display's safe-area insets, turns
// drawing orders into depths, and declares the animations of the tiles that an implementation
// carries out. One implementation sits in each game scene; everyone reaches it through
// BaseVisualizationController::Instance().
class BaseVisualizationController
    : public Staff::Singleton::SceneSingleton<BaseVisualizationController> {
public:
    using TileView = ::Visualization::TileView;

    static constexpr float CameraDepth = -20.0f;

    // Screen size in pixels.
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // The board camera (may be none in an inert implementation).
    virtual Platform::Render::Camera* Camera() const = 0;
    // World point where a matched pair rests in the stash, and a stashed tile's scale.
    virtual Platform::Vector3 StashPoint() = 0;
    virtual float StashScale() = 0;

    // A matched pair flies to the stash.
    virtual void RemoveTileViews(TileView& tileView0, TileView& tileView1) = 0;
    // A tile that blocks the touched one shakes.
    virtual void ShowBlockingTileView(TileView& tileView) = 0;
    virtual void ShowHint(TileView& tile0, TileView& tile1) = 0;
    // The camera's orthographic size and local position.
    virtual void ScaleCamera(float size, bool animated) = 0;
    virtual void MoveCamera(Platform::Vector3 position, bool animated) = 0;
    // A tile slides into its place when the board is shown (delta: +1 or -1).
    virtual void ShowTile(TileView& tileView, int32_t delta) = 0;
    // A tile slides out when the board is hidden.
    virtual void HideTile(TileView& tileView, int32_t delta, int32_t layerNumber) = 0;
    // An undone pair flies back from the stash.
    virtual void UndoTiles(TileView& tileView0, TileView& tileView1) = 0;
    // Switches off every match effect.
    virtual void DisableEffects() = 0;
    // The stash point following the panel while it slides.
    virtual Platform::Vector3 ActualStashPoint() = 0;

    // Centres the camera on the rectangle (world units) within the area the bars and the
    // insets leave free.
    virtual void PlaceCameraToCenter(float leftBorder, float rightBorder, float topBorder,
                                     float bottomBorder, bool animated);

    // Full visible height and width of the camera, world units.
    float CameraHeight() const;
    float CameraWidth() const;

    // Fits (when automatic fitting is on, or ignoreSettings) and centres the camera on the
    // rectangle; with automatic fitting off the camera keeps its size.
    void FitCamera(float leftBorder, float rightBorder, float topBorder, float bottomBorder,
                   bool animated, bool ignoreSettings);

    // The orthographic size a fit of the rectangle would take (before the implementation's
    // minimum), or none when the bars and insets leave no room to fit in.
    std::optional<float> FittedSize(float leftBorder, float rightBorder, float topBorder,
                                    float bottomBorder) const;
    // The smallest orthographic size the implementation's ScaleCamera takes (0: none).
    virtual float MinimumCameraSize() const { return 0.0f; }
    // Whether the camera as it is shows the rectangle with the fit's margins whole in the
    // area the bars and the insets leave free.
    bool ShowsWhole(float leftBorder, float rightBorder, float topBorder, float bottomBorder) const;
    // The same for the view the fit chose, whatever the player's zoom.
    bool FitShowsWhole(float leftBorder, float rightBorder, float topBorder,
                       float bottomBorder) const;
    // The rectangle of tile positions with the margins a fit keeps around it.
    WorldRect WithMargins(float leftBorder, float rightBorder, float topBorder,
                          float bottomBorder) const;
    // The screen in pixels and the strips of it the HUD's bars and the insets cover.
    ViewFrame FreeFrame() const;

    // ---- The player's zoom over the fitted board (an implementation without one never zooms)
    //
    // The fit (FitCamera, ScaleCamera, MoveCamera) chooses the home view; the player zooms in
    // from it, up to GameSettings' CameraZoomMax, and pans the zoomed board within it. A new
    // fit while zoomed (the window resized or turned) keeps the zoom's factor and its middle.

    // The view the fit chose (the camera's own where nothing zooms).
    virtual CameraView FitView() const;
    // The player has zoomed in from the fit; by this factor (1: the fit).
    virtual bool Zoomed() const { return false; }
    virtual float ZoomFactor() const { return 1.0f; }
    // Zooms by `scale` (above 1: in) about a screen point (pixels, origin bottom left), the
    // board's point under it staying there: animated briefly (the wheel, the keys) or at once
    // (a pinch, following the fingers).
    virtual void ZoomAbout(Platform::Vector2 /*screen*/, float /*scale*/, bool /*animated*/) {}
    // Moves the zoomed board with a pointer that dragged it by `pixels` (y up), at once.
    virtual void PanBy(Platform::Vector2 /*pixels*/) {}
    // Back to the fit.
    virtual void ResetZoom(bool /*animated*/) {}
    // Pans the zoomed board (and zooms out, as far as it must) to show the rectangle (world
    // units) whole where the bars leave it free.
    virtual void Reveal(const WorldRect& /*rect*/) {}
    // While a press on the board may still be a tap, the camera's own moves (a fit after a
    // move, a reveal) wait for its release, so that the board never moves under the finger;
    // the player's zoom and pan do not wait. Released, what waited follows.
    virtual void SetCameraHeld(bool /*held*/) {}

    // The depth of a drawing order: a higher order lies nearer to the camera.
    static float SortingOrderToDepth(int32_t sortingOrder);

    // One more than the highest drawing order on the board; set by the level controller.
    int32_t TopSortingOrder() const { return _topSortingOrder; }
    void SetTopSortingOrder(int32_t order) { _topSortingOrder = order; }

    // Orthographic size and half width as last computed by a fit.
    float ActualHeight() const { return _actualHeight; }
    float ActualWidth() const { return _actualWidth; }

protected:
    // Computes the orthographic size that shows the rectangle with its margins in the free
    // area and asks ScaleCamera for it.
    virtual void ChangeSize(float leftBorder, float rightBorder, float topBorder,
                            float bottomBorder, bool animated);

    float _actualHeight = 0.0f;
    float _actualWidth = 0.0f;
    int32_t _topSortingOrder = 0;
};

}  // namespace Core::Visualization
