// SPDX-License-Identifier: MIT
#include "visual/TileView.hpp"

#include "visual/BaseVisualizationController.hpp"
#include "visual/SkinController.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Visualization {

using Platform::Vector3;
namespace Links = Core::Visualization::Links;

// Drives one tile's look and place through the parts its builder supplied. Initialize sets a
// resting place and drawing order and stores both as the origin, which Restore applies again; in
// between, tints, hint, shadow and a single tween sequence change the tile. While _inStash is set,
// LateUpdate takes over the root's position and scale. Part pointers may be null, and the methods
// skip those they lack, so SetParts has to come before Initialize for depth and sprites to take
// effect. The root transform is looked up on first use and cached here.
Platform::Transform& TileView::Transform() {
    if (_transform == nullptr) {
        _transform = &GetGameObject().GetTransform();
    }
    return *_transform;
}

void TileView::Initialize(int32_t sortingOrder, Vector3 position) {
    // A view the pool hands out again may come from the stash, shrunk, or from a shake cut
    // short, turned: a new place starts from rest. The depth below is a world z, so it must be
    // taken at rest too: set on a shrunk view it would stay wrong by the stash's scale once the
    // view is full size, and the tile would be drawn and picked in front of the tiles that
    // cover it.
    Transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Transform().SetPosition(position);
    SetSortingOrder(sortingOrder);
    _originSortingOrder = sortingOrder;
    _originPosition = Transform().Position();
    _inStash = false;
    DrawOverHud(false);
    UpdateSprite();
}

void TileView::SetSortingOrder(int32_t sortingOrder) {
    SetDepth(Core::Visualization::BaseVisualizationController::SortingOrderToDepth(sortingOrder));
    _sortingOrder = sortingOrder;
}

void TileView::SetDepth(float depth) {
    if (_parts.boneTransform == nullptr) {
        return;
    }
    // World x and y are read and written back unchanged, so only the depth of the bone and its
    // children moves, not the root.
    Vector3 position = _parts.boneTransform->Position();
    position.z = depth;
    _parts.boneTransform->SetPosition(position);
}

bool TileView::IfSequenceNotCompleted() const {
    return _sequence.IsActive() && !_sequence.IsComplete();
}

void TileView::UpdateSprite() {
    if (_parts.previewBone) {
        return;
    }
    const auto& skin = Core::SkinController::Skin();
    if (skin == nullptr) {
        return;
    }
    if (_parts.face != nullptr) {
        // An id without a face gives nullptr, which replaces the old picture, so a reused view
        // does not keep the previous tile's face. Front and side are changed only when the skin
        // has them.
        _parts.face->SetSprite(skin->GetSprite(TileDescription.CardDescriptionId));
    }
    if (_parts.bone != nullptr && skin->Tile != nullptr) {
        _parts.bone->SetSprite(skin->Tile);
    }
    if (_parts.side != nullptr && skin->Side != nullptr) {
        _parts.side->SetSprite(skin->Side);
    }
    if (_parts.shadow != nullptr) {
        _parts.shadow->SetSprite(skin->Shadow);
    }
    if (_parts.hint != nullptr) {
        _parts.hint->SetSprite(skin->Hint);
    }
}

void TileView::LateUpdate() {
    if (!_inStash) {
        return;
    }
    auto* visualization = Core::Visualization::BaseVisualizationController::Instance();
    if (visualization == nullptr) {
        return;
    }
    const Vector3 stash = visualization->ActualStashPoint();
    const float k = visualization->StashScale();
    const Vector3 current = Transform().Position();
    // The pair sits side by side around the stash point: with a tile width of 1 and k of 0.5,
    // delta -1 gives x - 0.25 and delta 1 gives x + 0.25, one shrunken width apart. The depth is
    // kept.
    Transform().SetPosition(
        {stash.x + Links::TileWidth() * static_cast<float>(_delta) * 0.5f * k, stash.y, current.z});
    Transform().SetLocalScale({k, k, k});
}

void TileView::OnDestroy() {
    // Auto-kill is off for installed sequences, so a finished one is still alive and has to be
    // ended with its view.
    _sequence.Kill(false);
}

void TileView::MarkInStash() {
    _inStash = true;
    DrawOverHud(true);
}

void TileView::DrawOverHud(bool over) {
    const int layer = over ? OverHudLayer : 0;
    for (Platform::Render::SpriteRenderer* renderer :
         {_parts.bone, _parts.face, _parts.side, _parts.shadow, _parts.hint}) {
        if (renderer != nullptr) {
            renderer->SetRenderLayer(layer);
        }
    }
}

bool TileView::DrawnOverHud() const {
    return _parts.bone != nullptr && _parts.bone->RenderLayer() == OverHudLayer;
}

void TileView::Restore() {
    DrawOverHud(false);
    SetSortingOrder(_originSortingOrder);
    if (_parts.collider != nullptr) {
        _parts.collider->SetEnabled(true);
    }
    RestorePosition();
    Show();
}

void TileView::RestorePosition() {
    Transform().SetPosition(_originPosition);
    Transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void TileView::Show() {
    GetGameObject().SetActive(true);
    UnFade();
}

void TileView::Hide() {
    GetGameObject().SetActive(false);
}

void TileView::Disable() {
    if (_parts.collider != nullptr) {
        _parts.collider->SetEnabled(false);
    }
}

// Leaves the side out; Fade and UnFade colour it themselves where needed.
void TileView::SetColor(Platform::Render::Color color) {
    if (_parts.bone != nullptr) {
        _parts.bone->SetColor(color);
    }
    if (_parts.face != nullptr) {
        _parts.face->SetColor(color);
    }
}

Platform::Render::Color TileView::TileColor() const {
    return _parts.bone != nullptr ? _parts.bone->GetColor() : Platform::Render::Colors::White();
}

void TileView::UnFade() {
    SetColor(Platform::Render::Colors::White());
    if (_parts.side != nullptr) {
        _parts.side->SetColor(Platform::Render::Colors::White());
    }
}

void TileView::Fade() {
    if (_parts.previewBone) {
        return;
    }
    // High contrast takes precedence over highlighting. With neither on, the tile keeps whatever
    // tint it has.
    if (Links::IsHighContrast()) {
        // The whole tile, its side too, goes dark: the free tiles stand out bright against
        // it.
        const Platform::Render::Color dark = Links::Settings().TileHighContrastFadeColor;
        SetColor(dark);
        if (_parts.side != nullptr) {
            _parts.side->SetColor(dark);
        }
    } else if (Links::IsHighLight()) {
        SetColor(Links::Settings().TileFadeColor);
    }
}

void TileView::Select() {
    SetColor(Links::Settings().TileSelectColor);
}

void TileView::Unselect() {
    // Goes back to white, not to a tint that Fade may have set before the selection.
    UnFade();
}

bool TileView::EqualTileView(const TileView& other) const {
    return TileDescription.CardDescription().EqualCard(other.TileDescription.CardDescriptionId);
}

void TileView::ActivateSequence(Platform::Tweening::Sequence sequence) {
    if (_sequence.IsActive()) {
        // The old animation is brought to its end first, so that what its callbacks do is not
        // lost. It is then killed even when already complete, because without auto-kill it would
        // stay alive after being replaced.
        if (!_sequence.IsComplete()) {
            _sequence.Complete(true);
        }
        _sequence.Kill(false);
    }
    _sequence = sequence;
    _sequence.SetAutoKill(false);
}

void TileView::StopSequence(bool withCallback) {
    // A sequence that is already complete is left alone, so its callbacks are not asked for a
    // second time.
    if (IfSequenceNotCompleted()) {
        _sequence.Complete(withCallback);
    }
}

void TileView::RemoveInUndo() {
    // The flag is cleared and the tile restored before the camera and the fading are worked out,
    // so that both find it back on the board.
    _inUndo = false;
    Restore();
    Links::FitCameraAfterMove();
    Links::UpdateFade();
}

void TileView::ShowShadow() {
    if (_parts.shadowObject != nullptr && !_parts.shadowObject->ActiveSelf()) {
        _parts.shadowObject->SetActive(true);
    }
}

void TileView::HideShadow() {
    if (_parts.shadowObject != nullptr && _parts.shadowObject->ActiveSelf()) {
        _parts.shadowObject->SetActive(false);
    }
}

bool TileView::ShadowShown() const {
    return _parts.shadowObject != nullptr && _parts.shadowObject->ActiveSelf();
}

void TileView::ShowHint() {
    if (_parts.hint == nullptr) {
        return;
    }
    _parts.hint->GetGameObject().SetActive(true);
    // UnmarkTutorial leaves the hint transparent, so the colour has to be set back to white here.
    _parts.hint->SetColor(Platform::Render::Colors::White());
    const Platform::Vector2 size = Links::Settings().HintSize;
    const auto& sprite = _parts.hint->GetSprite();
    const Platform::Vector2 spriteSize =
        sprite != nullptr ? sprite->WorldSize() : Platform::Vector2{1.0f, 1.0f};
    // The scale stretches the sprite to HintSize: a size of 2 by 3 and a sprite of 1 by 1.5 give 2
    // and 2. Without a sprite 1 by 1 is assumed. A sprite with a zero side would mean dividing by
    // zero, so the old scale stays.
    if (spriteSize.x > 0.0f && spriteSize.y > 0.0f) {
        _parts.hint->GetGameObject().GetTransform().SetLocalScale(
            {size.x / spriteSize.x, size.y / spriteSize.y, 1.0f});
    }
}

void TileView::HideHint() {
    if (_parts.hint != nullptr) {
        _parts.hint->GetGameObject().SetActive(false);
    }
}

bool TileView::HintShown() const {
    return _parts.hint != nullptr && _parts.hint->GetGameObject().ActiveSelf();
}

void TileView::MarkTutorial() {
    ShowHint();
}

void TileView::UnmarkTutorial() {
    if (_parts.hint != nullptr) {
        _parts.hint->GetGameObject().SetActive(false);
        _parts.hint->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
}

}  // namespace Visualization
