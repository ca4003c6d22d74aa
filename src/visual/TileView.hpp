// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "board/TileDescription.hpp"
#include "common/PoolableObject.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/tween/Tween.hpp"

namespace Visualization {

// The component on every visible tile of the board. It shows the tile's face from the current
// skin with its side, drop shadow and hint overlay; keeps the tile's resting place and drawing
// order (a higher order lies nearer to the camera); tints the tile for selection and for
// free-tile highlighting; runs at most one animation sequence at a time; and, once matched,
// glues itself to the stash panel of the HUD.
//
// The object tree is built by BuildTileView (TileViewTemplate.hpp):
//
//     TileView root     TileView, PoolableObject
//       Bone            carries the depth (world z); draws the tile front; the hit box
//         Side          the visible side, behind the front
//         Shadow        the drop shadow, behind the side (shown or hidden as a whole)
//         Face          the face picture over the front
//         Hint          the hint overlay over everything
class TileView : public Platform::Component {
public:
    // The parts of the tile's object tree; set once by the builder.
    struct Parts {
        Platform::Input::BoxCollider* collider = nullptr;
        Platform::Render::SpriteRenderer* bone = nullptr;
        Platform::Render::SpriteRenderer* face = nullptr;
        Platform::Render::SpriteRenderer* side = nullptr;
        Platform::GameObject* shadowObject = nullptr;
        Platform::Render::SpriteRenderer* shadow = nullptr;
        Platform::Render::SpriteRenderer* hint = nullptr;
        Platform::Transform* boneTransform = nullptr;
        Tessaro::PoolableObject* poolableObject = nullptr;
        // The preview tool's tile: never changes its sprites and is never faded.
        bool previewBone = false;
    };

    // Which tile this view shows.
    Data::Level::TileDescription TileDescription;

    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    Platform::Transform& Transform();

    // Places the view at `position` (world) with that drawing order, remembers both as its
    // origin, takes it out of the stash and refreshes its sprites.
    void Initialize(int32_t sortingOrder, Platform::Vector3 position);

    int32_t SortingOrder() const { return _sortingOrder; }
    // Stores the order and moves the bone to the depth that order belongs to.
    void SetSortingOrder(int32_t sortingOrder);
    // Moves the bone to world z = depth, keeping its x and y.
    void SetDepth(float depth);

    Platform::Vector3 OriginPosition() const { return _originPosition; }
    void SetOriginPosition(Platform::Vector3 position) { _originPosition = position; }
    // Which half of the stash the tile occupies: -1 left, +1 right.
    int32_t Delta() const { return _delta; }
    void SetDelta(int32_t delta) { _delta = delta; }
    // The tile is flying back from the stash after an undo.
    bool InUndo() const { return _inUndo; }
    void SetInUndo(bool inUndo) { _inUndo = inUndo; }
    bool InStash() const { return _inStash; }
    Tessaro::PoolableObject* PoolableObject() const { return _parts.poolableObject; }

    // True while a sequence is installed, alive and not complete.
    bool IfSequenceNotCompleted() const;
    // The installed sequence (possibly complete: it is kept until replaced).
    const Platform::Tweening::Sequence& CurrentSequence() const { return _sequence; }

    // Face, shadow and hint sprites from the current skin (not on a preview tile).
    void UpdateSprite();

    // Back to the origin order, position and scale, touchable and shown untinted.
    void Restore();
    void RestorePosition();
    void Show();
    void Hide();
    // The tile can no longer be touched.
    void Disable();

    // Back to its own colours (white), side included.
    void UnFade();
    // Tints the tile as blocked: with high-contrast tiles, front, face and side darkly, also
    // while highlighting is off; otherwise the front and face, while free-tile highlighting
    // is on.
    void Fade();
    void Select();
    void Unselect();
    // Whether the two tiles' faces may be matched.
    bool EqualTileView(const TileView& other) const;
    // The tile's colour (front and face share it).
    Platform::Render::Color TileColor() const;

    // Installs a new animation: a running previous one is completed first, with its callbacks.
    // The sequence stays alive after completion so that it can still be asked about.
    void ActivateSequence(Platform::Tweening::Sequence sequence);
    // Completes a running sequence at once, with or without its callbacks.
    void StopSequence(bool withCallback);

    // The undo flight has ended: the tile is back on the board, the camera refits and the
    // fading is refreshed.
    void RemoveInUndo();
    // In the stash the tile is drawn over the HUD (see OverHudLayer); taken out, it stays
    // there until it is restored to the board.
    void MarkInStash();
    void MarkOutStash() { _inStash = false; }

    // The render layer of a tile on its way to, in, or back from the stash: the board camera
    // leaves it out, and the HUD draws it over its own bars and stash panel, so the pair is
    // seen landing on the panel instead of behind it. Restore and Initialize put the tile back
    // on the board's layer (0).
    static constexpr int OverHudLayer = 2;
    static constexpr uint32_t OverHudMask = 1u << OverHudLayer;
    void DrawOverHud(bool over);
    bool DrawnOverHud() const;

    void ShowShadow();
    void HideShadow();
    bool ShadowShown() const;
    void ShowHint();
    void HideHint();
    bool HintShown() const;
    void MarkTutorial();
    void UnmarkTutorial();

protected:
    // While in the stash the tile follows the stash panel, after the panel's own tweens ran
    // this frame.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetColor(Platform::Render::Color color);

    Platform::Transform* _transform = nullptr;
    Parts _parts;
    int32_t _originSortingOrder = 0;
    Platform::Vector3 _originPosition{};
    bool _inUndo = false;
    bool _inStash = false;
    int32_t _sortingOrder = 0;
    int32_t _delta = 1;
    Platform::Tweening::Sequence _sequence;
};

// The tile description of a view, for the board code that works on descriptions and views.
inline const Data::Level::TileDescription& DescriptionOf(const TileView& view) {
    return view.TileDescription;
}

}  // namespace Visualization
