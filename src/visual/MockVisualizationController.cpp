// SPDX-License-Identifier: MIT
#include "visual/MockVisualizationController.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Pacing.hpp"
#include "platform/core/Templates.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Display.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "play/GameHud.hpp"
#include "services/AudioManager.hpp"
#include "visual/TileView.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Core::Visualization {

using Platform::Vector2;
using Platform::Vector3;
using Platform::Tweening::Sequence;
using Platform::Tweening::Tweens;
using Platform::Tweening::UpdateType;
using Platform::Tweening::Vec3;

namespace {

// How long a tile keeps to its stash slot while the panel finishes sliding.
constexpr float StashFollowDuration = 0.25f;
// The stash panel's height maps to this many tile heights' worth of scale.
constexpr float StashScaleDivisor = 1.7f;

Vec3 ToVec3(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 ToVector3(Vec3 v) {
    return {v.x, v.y, v.z};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Getter and setter of an object's world position, safe against its destruction.
auto WorldPosition(Platform::GameObject& object) {
    // A tween can outlive the object it moves, so both lambdas hold a Ref and look the object up
    // on each call. Once it is gone, the getter answers a zero vector and the setter does nothing.
    Platform::Ref<Platform::GameObject> ref(&object);
    auto getter = [ref] {
        Platform::GameObject* target = ref.Get();
        return target != nullptr ? ToVec3(target->GetTransform().Position()) : Vec3{};
    };
    auto setter = [ref](const Vec3& value) {
        if (Platform::GameObject* target = ref.Get()) {
            target->GetTransform().SetPosition(ToVector3(value));
        }
    };
    return std::pair{getter, setter};
}

// A board drawn without the app's services (tools, bare tests) stays silent.
void PlaySfx(const char* name) {
    // An existing manager is enough; the template lookup, with its string building, runs only when
    // there is none yet.
    if (Tessaro::AudioManager::Instantiated() ||
        Platform::Templates::Exists(std::string("Singletons/") +
                                    Tessaro::AudioManager::TemplateName)) {
        Tessaro::AudioManager::Instance().PlaySfx(name);
    }
}

// The end point is fixed when the tween is built, which suits board positions. Goals that may
// move, such as the stash slot, are followed by value tweens that ask for the point on each update
// instead.
Platform::Tweening::Tween MoveTo(Platform::GameObject& object, Vector3 end, float duration) {
    auto [getter, setter] = WorldPosition(object);
    return Tweens::To(getter, setter, ToVec3(end), duration).SetTarget(&object);
}

Platform::Tweening::Tween ScaleTo(Platform::GameObject& object, float end, float duration) {
    return Platform::Tweening::Scale(object, Vector3(end, end, end), duration);
}

}  // namespace

void MockVisualizationController::InitSingleton() {
    // The camera has to be found before Shown() is called, since Shown() reads the size and
    // position from it. Without a camera Shown() hands back _home itself, so the home view keeps
    // its defaults.
    _camera = Platform::Render::Camera::Main();
    _cameraTransform = _camera ? &_camera->GetGameObject().GetTransform() : nullptr;
    _home = Shown();
    if (_cameraTransform != nullptr) {
        _cameraDepth = _cameraTransform->LocalPosition().z;
    }
    _zoom.SetMaxFactor(Links::Settings().CameraZoomMax);
    const float step = Links::Settings().BezierStep;
    // One sample per step plus the one at t = 0: a step of 0.05 gives lround(20) + 1 = 21 points.
    // A step that is not positive would divide by zero or give a negative count, so two points are
    // reserved instead.
    const size_t points =
        step > 0.0f ? static_cast<size_t>(std::lround(1.0f / step)) + 1 : static_cast<size_t>(2);
    // These lengths cap what GenerateBezierLine writes later. The step is read again from the
    // settings for each match, but the buffers are sized only here.
    _bezierLine0.assign(points, Vector3::Zero());
    _bezierLine1.assign(points, Vector3::Zero());
}

void MockVisualizationController::OnDisable() {
    if (_cameraMoveSequence.IsPlaying()) {
        _cameraMoveSequence.Kill(false);
    }
    if (_cameraScaleSequence.IsPlaying()) {
        _cameraScaleSequence.Kill(false);
    }
}

float MockVisualizationController::Width() const {
    return static_cast<float>(Platform::Render::Display::PixelWidth());
}

float MockVisualizationController::Height() const {
    return static_cast<float>(Platform::Render::Display::PixelHeight());
}

void MockVisualizationController::Init() {
    // Checked anew on each call, so the flag turns true as soon as a HUD layout exists. The stash
    // methods still test the layout for null themselves.
    _inited = HudLayout() != nullptr;
}

float MockVisualizationController::StashScale() {
    Init();
    const IHudLayout* hud = HudLayout();
    const float height = Height();
    // Written as a negated comparison so that a NaN height is refused along with zero and negative
    // ones, before it is used as a divisor. Callers then get a scale of 0, which also removes the
    // offset in the stash points.
    if (hud == nullptr || !(height > 0.0f)) {
        return 0.0f;
    }
    // Half the panel's share of the screen height, turned into world units and divided by the
    // divisor. A 170 pixel panel on a 1000 pixel screen with a camera height of 10 gives 10 *
    // 0.085 / 1.7 = 0.5.
    return CameraHeight() * (hud->StashSizeUnscaled().y / height * 0.5f) / StashScaleDivisor;
}

Vector3 MockVisualizationController::StashPoint() {
    Init();
    const IHudLayout* hud = HudLayout();
    // This is where the panel rests when visible, whereas ActualStashPoint takes where it is now.
    // The flight in Move aims here, and FollowStash then tracks the actual point.
    const Vector3 visible = hud != nullptr ? hud->StashVisiblePosition() : Vector3::Zero();
    const float k = StashScale();
    // The configured offset is multiplied by the stash scale, so it shrinks and grows together
    // with the tiles lying on the panel.
    const Vector2 offset = Links::Settings().StashOffset;
    return {visible.x + offset.x * k, visible.y + offset.y * k, 0.0f};
}

Vector3 MockVisualizationController::ActualStashPoint() {
    Init();
    const IHudLayout* hud = HudLayout();
    const Vector3 actual = hud != nullptr ? hud->StashActualPosition() : Vector3::Zero();
    const float k = StashScale();
    const Vector2 offset = Links::Settings().StashOffset;
    return {actual.x + offset.x * k, actual.y + offset.y * k, actual.z};
}

void MockVisualizationController::SetParticleSystems(
    std::vector<Platform::Render::ParticleSystem*> systems) {
    // Replaces the whole pool. Its indexes pair up with _effectRoutines, which ShowEffect resizes
    // to match before using it.
    _particleSystems.clear();
    for (auto* system : systems) {
        _particleSystems.emplace_back(system);
    }
}

// ---- Match ----

size_t MockVisualizationController::GenerateBezierLine(Vector3 p0, Vector3 p1, Vector3 p2,
                                                       Vector3 p3, float step,
                                                       std::vector<Vector3>& line) {
    // With a step of zero, a negative one or NaN the loop below would not advance towards 1, so
    // only the start point is written. An empty buffer yields 0 points, a case the callers check
    // for.
    if (!(step > 0.0f)) {
        if (!line.empty()) {
            line[0] = p0;
        }
        return line.empty() ? 0 : 1;
    }
    // The four weights add up to 1 for any t, so the curve starts at p0 and ends at p3. At t = 0.5
    // they are 0.125, 0.375, 0.375 and 0.125.
    const auto at = [&](float t) {
        const float u = 1.0f - t;
        const float a = u * u * u;
        const float b = 3.0f * t * u * u;
        const float c = 3.0f * t * t * u;
        const float d = t * t * t;
        return Vector3(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                       a * p0.y + b * p1.y + c * p2.y + d * p3.y, p0.z);
    };
    size_t i = 0;
    // The extra half step keeps the last sample when rounding pushes the sum slightly past 1. A
    // step of 0.25 gives t = 0, 0.25, 0.5, 0.75 and 1, and stops at 1.25 because the limit is
    // 1.125.
    for (float t = 0.0f; t < 1.0f + step / 2.0f && i < line.size(); t += step) {
        line[i++] = at(t);
    }
    // The last sample is the curve's end, exactly: the summed steps drift, and a step that does
    // not divide 1 would otherwise stop short of the meeting point or overshoot it.
    if (i > 1) {
        line[i - 1] = at(1.0f);
    }
    return i;
}

// The first control point lies further left, which swings the tile outwards, and the last one
// makes it arrive moving right. It stops half a tile short of the middle: with tile width 2,
// middle x 5 and space 3, the path ends at x 4, coming from the control point at x 1.
size_t MockVisualizationController::GenerateBezier0(Vector3 position, Vector3 middle) {
    const float b = Links::Settings().BezierSpace;
    const float half = Links::TileWidth() / 2.0f;
    return GenerateBezierLine(position, {position.x - b, position.y, position.z},
                              {middle.x - half - b, middle.y, position.z},
                              {middle.x - half, middle.y, position.z}, Links::Settings().BezierStep,
                              _bezierLine0);
}

// Mirror image of GenerateBezier0, written to the other buffer. With the same numbers the path
// ends at x 6, so the two tiles meet edge to edge, their centres one tile width apart.
size_t MockVisualizationController::GenerateBezier1(Vector3 position, Vector3 middle) {
    const float b = Links::Settings().BezierSpace;
    const float half = Links::TileWidth() / 2.0f;
    return GenerateBezierLine(position, {position.x + b, position.y, position.z},
                              {middle.x + half + b, middle.y, position.z},
                              {middle.x + half, middle.y, position.z}, Links::Settings().BezierStep,
                              _bezierLine1);
}

void MockVisualizationController::RemoveTileViews(TileView& tileView0, TileView& tileView1) {
    const Vector3 p0 = tileView0.Transform().Position();
    const Vector3 p1 = tileView1.Transform().Position();
    const Vector3 middle = (p0 + p1) * 0.5f;
    // Sides follow the positions and not the argument order, which keeps the two paths from
    // crossing. For equal x, as in a vertical pair, tileView0 counts as the right tile.
    const bool firstIsLeft = p0.x < p1.x;
    TileView& left = firstIsLeft ? tileView0 : tileView1;
    TileView& right = firstIsLeft ? tileView1 : tileView0;

    // The undo count lifts the pair above the board's top order. With a top order of 100 and 4
    // entries, the left tile gets 105 and the right one 106.
    const int32_t undo = Links::UndoStackCount();
    left.SetSortingOrder(_topSortingOrder + undo + 1);
    right.SetSortingOrder(_topSortingOrder + undo + 2);

    const size_t count0 = GenerateBezier0(left.Transform().Position(), middle);
    const size_t count1 = GenerateBezier1(right.Transform().Position(), middle);

    // tileView0 first, then tileView1, each on its own side's path.
    if (firstIsLeft) {
        Move(tileView0, _bezierLine0, count0, -1);
        Move(tileView1, _bezierLine1, count1, +1);
    } else {
        Move(tileView0, _bezierLine1, count1, +1);
        Move(tileView1, _bezierLine0, count0, -1);
    }

    // An empty path has no last point, so the middle stands in for it. Otherwise the burst is
    // centred between the two path ends, which is where the tiles touch.
    const Vector3 end0 = count0 > 0 ? _bezierLine0[count0 - 1] : middle;
    const Vector3 end1 = count1 > 0 ? _bezierLine1[count1 - 1] : middle;
    ShowEffect((end0 + end1) * 0.5f);

    tileView0.Disable();
    tileView1.Disable();
}

Platform::Tweening::Tween MockVisualizationController::FollowStash(Platform::GameObject& object,
                                                                   float fdelta) {
    const float w = Links::TileWidth();
    Platform::Ref<Platform::GameObject> ref(&object);
    Platform::Ref<MockVisualizationController> self(this);
    // Filled with the tile's depth on the first update and not here, because this tween is built
    // before the earlier parts of its sequence have run. The value is shared so that it survives
    // from one update to the next, even if the callback is copied.
    auto held = std::make_shared<std::optional<float>>();
    return Tweens::Value(0.0f, 1.0f, StashFollowDuration,
                         [ref, self, held, w, fdelta](float) {
                             Platform::GameObject* target = ref.Get();
                             if (target == nullptr || !self) {
                                 return;
                             }
                             Platform::Transform& t = target->GetTransform();
                             if (!*held) {
                                 *held = t.Position().z;
                             }
                             // The tween's own value is ignored: it serves as a timer that calls
                             // this on each update, and the position comes fresh from the panel
                             // every time.
                             const Vector3 stash = self->ActualStashPoint();
                             // Half a scaled tile to the side given by fdelta. With tile width 2
                             // and scale 0.5 the pair sits at -0.5 and +0.5 from the stash point,
                             // so the shrunken tiles touch.
                             t.SetPosition({stash.x + w * fdelta * 0.5f * self->StashScale(),
                                            stash.y, **held});
                         })
        .SetEase(Platform::Tweening::Ease::Linear);
}

void MockVisualizationController::Move(TileView& tileView, const std::vector<Vector3>& path,
                                       size_t count, int32_t delta) {
    const auto& settings = Links::Settings();
    const float d = settings.PairRemovingEffectDuration;
    const auto ease = settings.RemovingTilesEase;
    const float w = Links::TileWidth();
    Platform::GameObject& object = tileView.GetGameObject();
    Platform::Ref<Platform::GameObject> ref(&object);
    Platform::Ref<TileView> view(&tileView);

    if (count > 0) {
        tileView.Transform().SetPosition(path[0]);
    }
    // The points are copied because `path` is one of the two buffers that the next match
    // overwrites, possibly while this flight is still running.
    std::vector<Vec3> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        points.push_back(ToVec3(path[i]));
    }

    Sequence sequence = Tweens::CreateSequence();
    auto [getter, setter] = WorldPosition(object);
    sequence.Append(Tweens::Path(getter, setter, std::move(points), d).SetEase(ease));

    // From the meeting point on, the pair is drawn over the HUD: it flies onto the stash panel
    // (and over the tab bar it may cross), not behind them.
    sequence.AppendCallback([view] {
        if (TileView* tile = view.Get()) {
            tile->DrawOverHud(true);
        }
    });
    // Into the stash slot, whose point is asked again on every update: the panel may move.
    Platform::Ref<MockVisualizationController> self(this);
    // The flight's second leg starts wherever the first one leaves the tile. That is unknown while
    // the sequence is being built, so the start is taken on the leg's first update and kept for
    // the rest.
    auto start = std::make_shared<std::optional<Vector3>>();
    const float fdelta = static_cast<float>(delta);
    sequence.Append(Tweens::Value(0.0f, 1.0f, d, [ref, self, start, w, fdelta](float v) {
                        Platform::GameObject* target = ref.Get();
                        if (target == nullptr || !self) {
                            return;
                        }
                        Platform::Transform& t = target->GetTransform();
                        if (!*start) {
                            *start = t.Position();
                        }
                        const Vector3 stash =
                            self->StashPoint() +
                            Vector3(w * fdelta * 0.5f * self->StashScale(), 0.0f, 0.0f);
                        // Both ends are blended with the eased value, so a panel that moves bends
                        // the flight instead of making it miss: at v = 1 the tile is in the slot
                        // as it is then. The depth is left alone.
                        t.SetPosition({Lerp((*start)->x, stash.x, v), Lerp((*start)->y, stash.y, v),
                                       t.Position().z});
                    }).SetEase(ease));
    // Joined to the leg above, so the tile shrinks while it flies. Unlike the slot's position, the
    // target scale is worked out once, when the sequence is built.
    sequence.Join(ScaleTo(object, StashScale(), d).SetEase(ease));

    // On the panel while it finishes sliding in.
    sequence.Append(FollowStash(object, fdelta));
    sequence.SetUpdate(UpdateType::Late);
    // Only the tile's own step depends on the tile still existing; the camera fit and the shadow
    // are handled either way. UndoTile stops a flight with StopSequence(false) to keep these steps
    // from running.
    sequence.OnComplete([view] {
        if (TileView* tile = view.Get()) {
            tile->MarkInStash();
        }
        Links::FitCameraAfterMove();
        Links::HideShadowInStash();
    });

    // The side is stored on the tile because UndoTile reads it back to hold the tile in the same
    // slot before flying it home.
    tileView.SetDelta(delta);
    tileView.ActivateSequence(sequence);
}

void MockVisualizationController::ShowEffect(Vector3 point) {
    // Kept as long as the pool, so that a routine and its system share an index. The first free
    // system is used; if all are taken, this match gets neither burst nor sound, since PlayEffect
    // plays both.
    _effectRoutines.resize(_particleSystems.size());
    for (size_t i = 0; i < _particleSystems.size(); ++i) {
        Platform::Render::ParticleSystem* system = _particleSystems[i].Get();
        // A system whose object is active is already taken by a burst still waiting.
        if (system != nullptr && system->IsStopped() && !system->GetGameObject().ActiveSelf()) {
            system->GetGameObject().SetActive(true);
            // The same duration drives the first leg in Move, so the burst goes off as the two
            // tiles meet.
            const float delay = Links::Settings().PairRemovingEffectDuration;
            _effectRoutines[i] = StartRoutine(PlayEffect(_particleSystems[i], point, delay));
            return;
        }
    }
}

Platform::Routine MockVisualizationController::PlayEffect(
    Platform::Ref<Platform::Render::ParticleSystem> system, Vector3 point, float delay) {
    co_await Platform::WaitForSeconds{delay};
    // During the wait the system may have been destroyed or switched off, for example by
    // DisableEffects. Either way the burst and its sound are dropped.
    if (!system || !system->GetGameObject().ActiveSelf()) {
        co_return;
    }
    PlaySfx("Match");
    // Only x and y come from the match; the system keeps its own depth, and with it its place in
    // front of or behind other things.
    system->GetGameObject().GetTransform().SetPosition(
        {point.x, point.y, system->GetGameObject().GetTransform().Position().z});
    system->Play();
    co_await Platform::WaitForSeconds{system->Duration()};
    if (system) {
        // Deactivating the object returns the system to the pool, because ShowEffect picks only
        // inactive ones.
        system->GetGameObject().SetActive(false);
    }
}

void MockVisualizationController::DisableEffects() {
    // Routines go first, so that no waiting burst or late deactivation acts on a system after the
    // reset. Switching the objects off below then makes the whole pool free again.
    for (auto& handle : _effectRoutines) {
        if (handle) {
            StopRoutine(handle);
        }
        handle = {};
    }
    for (const auto& ref : _particleSystems) {
        if (Platform::Render::ParticleSystem* system = ref.Get()) {
            system->GetGameObject().SetActive(false);
        }
    }
}

// ---- Blocked tile and hint ----

void MockVisualizationController::ShowBlockingTileView(TileView& tileView) {
    Sequence sequence = Tweens::CreateSequence();
    // The punch turns the tile around the z axis alone, so it wobbles within the plane of the
    // board.
    sequence.Append(Platform::Tweening::PunchRotation(tileView.GetGameObject(),
                                                      Vector3(0.0f, 0.0f, 10.0f), 1.0f, 5, 1.0f));
    tileView.ActivateSequence(sequence);
}

void MockVisualizationController::ShowHint(TileView& tile0, TileView& tile1) {
    // Both slots are filled together below with equally long sequences, so the first one's state
    // stands for the pair. The old hint has to be finished before the slots are overwritten, as
    // its handles are lost after that.
    if (_firstHint.IsActive() && !_firstHint.IsComplete()) {
        _firstHint.Complete(true);
        _secondHint.Complete(true);
    }
    ShowHintTileView(tile0, _firstHint);
    ShowHintTileView(tile1, _secondHint);
}

void MockVisualizationController::ShowHintTileView(TileView& tileView, Sequence& slot) {
    // Whatever the tile was doing is ended with its completion steps before the hint is built, so
    // the overlay starts from a settled tile.
    tileView.StopSequence(true);
    Platform::Ref<TileView> view(&tileView);
    Sequence sequence = Tweens::CreateSequence();
    sequence.AppendCallback([view] {
        if (TileView* tile = view.Get()) {
            tile->ShowHint();
        }
    });
    sequence.AppendInterval(Links::Settings().HintDuration);
    sequence.AppendCallback([view] {
        if (TileView* tile = view.Get()) {
            tile->HideHint();
        }
    });
    tileView.ActivateSequence(sequence);
    // The slot keeps a handle to the running sequence, which lets the next ShowHint call finish
    // this one early.
    slot = sequence;
}

// ---- Camera ----

float MockVisualizationController::MinimumCameraSize() const {
    const auto& settings = Links::Settings();
    return Links::CurrentOrientation() == Tessaro::UI::Orientation::Landscape
               ? settings.MinCameraSizeLandscape
               : settings.MinCameraSizePortrait;
}

void MockVisualizationController::ScaleCamera(float size, bool animated) {
    // The clamped size becomes the home: a request for 4 with a minimum of 5 stores 5. It is
    // stored even if ApplyView puts the camera move off, so FitView reports it at once.
    _home.size = std::max(size, MinimumCameraSize());
    Rehome();
    // Unzoomed, the size alone changes; zoomed, the view over the new home does.
    ApplyView(animated ? Links::Settings().CameraScaleDuration : 0.0f, true, _zoom.Zoomed(), true);
}

void MockVisualizationController::MoveCamera(Vector3 position, bool animated) {
    // A view holds only x and y, so the depth is kept apart and added again in ApplyView. Both
    // must be set before Rehome and ApplyView, which read them.
    _home.position = position.XY();
    _cameraDepth = position.z;
    Rehome();
    ApplyView(animated ? Links::Settings().CameraScaleDuration : 0.0f, _zoom.Zoomed(), true, true);
}

void MockVisualizationController::TweenSize(float size, float duration) {
    // The running tween is killed even when the new size is set at once; otherwise it would go on
    // and overwrite that size on its next update.
    if (_cameraScaleSequence.IsActive()) {
        _cameraScaleSequence.Kill(false);
    }
    if (!_camera) {
        return;
    }
    if (!(duration > 0.0f)) {
        _camera->SetOrthographicSize(size);
        return;
    }
    Platform::Ref<Platform::Render::Camera> camera = _camera;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Tweens::To([camera] { return camera ? camera->OrthographicSize() : 0.0f; },
                               [camera](float value) {
                                   if (camera) {
                                       camera->SetOrthographicSize(value);
                                   }
                               },
                               size, duration)
                        .SetTarget(camera.Get()));
    // Without auto-kill the finished sequence stays behind its handle until the next call kills
    // it, so CameraScaleSequence() can still be asked about it. TweenPosition does the same for
    // moves.
    sequence.SetAutoKill(false);
    _cameraScaleSequence = sequence;
}

void MockVisualizationController::TweenPosition(Vector3 position, float duration) {
    if (_cameraMoveSequence.IsActive()) {
        _cameraMoveSequence.Kill(false);
    }
    if (!_camera || _cameraTransform == nullptr) {
        return;
    }
    if (!(duration > 0.0f)) {
        _cameraTransform->SetLocalPosition(position);
        return;
    }
    Sequence sequence = Tweens::CreateSequence();
    // Tweened in local space to match Shown(), which reads the local position, and the immediate
    // branch above.
    sequence.Append(Platform::Tweening::LocalMove(_camera->GetGameObject(), position, duration));
    sequence.SetAutoKill(false);
    _cameraMoveSequence = sequence;
}

// ---- Zoom ----

void MockVisualizationController::Rehome() {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    // Stays empty when there are no board borders to report, so the zoom gets no bounds instead of
    // a rectangle of zeros.
    std::optional<WorldRect> board;
    if (Links::BoardBorders(left, right, top, bottom)) {
        board = WithMargins(left, right, top, bottom);
    }
    _zoom.SetHome(_home, FreeFrame(), board);
}

// Reads the camera as it stands, possibly halfway through a tween, whereas TargetView() tells
// where it is heading. Gestures pass this view to the zoom so that they start from what is on
// screen.
CameraView MockVisualizationController::Shown() const {
    if (!_camera) {
        return _home;
    }
    return {_camera->OrthographicSize(), _camera->GetTransform().LocalPosition().XY()};
}

void MockVisualizationController::ApplyView(float duration, bool size, bool position,
                                            bool automatic) {
    // Only animated moves of the camera's own are held back; immediate ones and the player's
    // gestures pass. No view is stored, just the flag: on release the zoom's latest view is
    // applied, so several delayed moves become one.
    if (automatic && duration > 0.0f && _held && Platform::Input::PrimaryHeld()) {
        _heldChange = true;
        return;
    }
    const CameraView view = _zoom.View();
    if (size) {
        TweenSize(view.size, duration);
    }
    if (position) {
        TweenPosition({view.position.x, view.position.y, _cameraDepth}, duration);
    }
    if (!automatic && !(duration > 0.0f)) {
        // The player's gesture moved the board in this frame's input: draw all of it.
        Platform::Pacing::Invalidate();
    }
}

void MockVisualizationController::ZoomAbout(Vector2 screen, float scale, bool animated) {
    // Home, free frame and board bounds may have changed since the last gesture, so they are
    // refreshed before the zoom works with them.
    Rehome();
    _zoom.ZoomAbout(screen, scale, Shown());
    ApplyView(animated ? Links::Settings().CameraZoomDuration : 0.0f, true, true, false);
}

void MockVisualizationController::PanBy(Vector2 pixels) {
    // At the fitted view a drag is ignored, which leaves the board where the fit put it.
    if (!_zoom.Zoomed()) {
        return;
    }
    Rehome();
    _zoom.PanBy(pixels, Shown());
    ApplyView(0.0f, true, true, false);
}

void MockVisualizationController::ResetZoom(bool animated) {
    // Has to be read before Reset(), which clears the zoom. If there was none, the camera is left
    // alone and a running fit tween is not restarted.
    const bool zoomed = _zoom.Zoomed();
    _zoom.Reset();
    if (zoomed) {
        ApplyView(animated ? Links::Settings().CameraZoomDuration : 0.0f, true, true, false);
    }
}

void MockVisualizationController::Reveal(const WorldRect& rect) {
    Rehome();
    // The camera moves only if the zoom reports that its view changed for this rectangle.
    if (_zoom.Reveal(rect)) {
        ApplyView(Links::Settings().CameraScaleDuration, true, true, true);
    }
}

void MockVisualizationController::SetCameraHeld(bool held) {
    // The hold must be cleared before ApplyView is called below, or that call could find the
    // camera still held and put the move off again.
    _held = held;
    if (!held && _heldChange) {
        _heldChange = false;
        ApplyView(Links::Settings().CameraScaleDuration, true, true, true);
    }
}

void MockVisualizationController::Update() {
    // A hold whose press ended without a word from the board's input (play stopped meanwhile).
    if (_held && !Platform::Input::PrimaryHeld()) {
        // Goes through SetCameraHeld instead of clearing the flag directly, so that a camera move
        // waiting for the release is carried out too.
        SetCameraHeld(false);
    }
}

// ---- Board entry and exit ----

void MockVisualizationController::ShowTile(TileView& tileView, int32_t delta) {
    const auto& settings = Links::Settings();
    const float d = settings.LayerShowDuration;
    // The tile must already stand in its final place when this is called, since that position is
    // taken as the end of the slide.
    const Vector3 rest = tileView.Transform().Position();
    const int32_t layer = tileView.TileDescription.LayerIndex;
    const float fdelta = static_cast<float>(delta);
    // Odd layers enter sideways and even ones vertically, each from one camera extent away. With
    // delta 1, camera width 20 and height 10, a tile resting at (3, 2) starts at (23, 2) in layer
    // 1 and at (3, -8) in layer 2.
    const Vector3 from = layer % 2 != 0 ? Vector3(rest.x + CameraWidth() * fdelta, rest.y, rest.z)
                                        : Vector3(rest.x, rest.y - CameraHeight() * fdelta, rest.z);
    tileView.Transform().SetPosition(from);
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(MoveTo(tileView.GetGameObject(), rest, d).SetEase(settings.LayerShowEase));
    // Each layer waits for the ones below it: with a duration of 0.3, layer 2 starts at 0.6, just
    // as layer 1 arrives.
    sequence.SetDelay(d * static_cast<float>(layer));
    tileView.ActivateSequence(sequence);
}

void MockVisualizationController::HideTile(TileView& tileView, int32_t delta, int32_t layerNumber) {
    const auto& settings = Links::Settings();
    const float d = settings.LayerShowDuration;
    // Finishing the old sequence first puts the tile where it belongs; the exit is measured from
    // that position, not from a point in mid-flight.
    tileView.StopSequence(true);
    const Vector3 from = tileView.Transform().Position();
    const int32_t layer = tileView.TileDescription.LayerIndex;
    const float fdelta = static_cast<float>(delta);
    const Vector3 to = layer % 2 != 0 ? Vector3(from.x + CameraWidth() * fdelta, from.y, from.z)
                                      : Vector3(from.x, from.y - CameraHeight() * fdelta, from.z);
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(MoveTo(tileView.GetGameObject(), to, d).SetEase(settings.LayerHideEase));
    // The order of ShowTile reversed, top layer first. With 4 layers and a duration of 0.3, layer
    // 3 leaves at once and layer 0 after 0.9. The max keeps the delay from going negative if a
    // layer index lies beyond the given number.
    sequence.SetDelay(d * static_cast<float>(std::max(0, layerNumber - 1 - layer)));
    tileView.ActivateSequence(sequence);
}

// ---- Undo ----

void MockVisualizationController::UndoTiles(TileView& tileView0, TileView& tileView1) {
    const float k = StashScale();
    const Vector3 stash = ActualStashPoint();
    const float w = Links::TileWidth();
    tileView0.Transform().SetLocalScale({k, k, k});
    tileView1.Transform().SetLocalScale({k, k, k});
    // The sides must be settled before either tile is moved, because the lines below overwrite the
    // positions being compared.
    const bool firstIsLeft =
        tileView0.Transform().Position().x < tileView1.Transform().Position().x;
    TileView& left = firstIsLeft ? tileView0 : tileView1;
    TileView& right = firstIsLeft ? tileView1 : tileView0;
    // The same half-tile offset that FollowStash uses, so the tiles already lie in their slots
    // when it takes over. Each keeps its own depth.
    left.Transform().SetPosition({stash.x - w * 0.5f * k, stash.y, left.Transform().Position().z});
    right.Transform().SetPosition(
        {stash.x + w * 0.5f * k, stash.y, right.Transform().Position().z});
    UndoTile(tileView0);
    UndoTile(tileView1);
}

void MockVisualizationController::UndoTile(TileView& tileView) {
    if (tileView.IfSequenceNotCompleted()) {
        // Still flying to the stash: straight back, without the flight's completion steps.
        tileView.StopSequence(false);
        tileView.MarkOutStash();
        tileView.RestorePosition();
        tileView.RemoveInUndo();
        Links::UpdateFade();
        return;
    }
    // The panel is brought up first, and FollowStash then holds the tile on it for a moment before
    // the flight home begins.
    Core::GameHud::ShowStash();
    tileView.MarkOutStash();

    const auto& settings = Links::Settings();
    Platform::GameObject& object = tileView.GetGameObject();
    Platform::Ref<TileView> view(&tileView);
    const float fdelta = static_cast<float>(tileView.Delta());

    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(FollowStash(object, fdelta));
    const Vector3 origin = tileView.OriginPosition();
    // The origin supplies x and y, while the depth stays the one the tile has now, so the flight
    // runs in a single plane.
    const Vector3 home(origin.x, origin.y, tileView.Transform().Position().z);
    sequence.Append(MoveTo(object, home, settings.UndoDuration).SetEase(settings.UndoEase));
    sequence.Join(ScaleTo(object, 1.0f, settings.UndoDuration).SetEase(settings.UndoEase));
    // Here RemoveInUndo waits until the tile has landed; in the branch above, which has no flight
    // back, it is called straight away.
    sequence.OnComplete([view] {
        if (TileView* tile = view.Get()) {
            tile->RemoveInUndo();
        }
    });
    sequence.SetUpdate(UpdateType::Late);
    tileView.ActivateSequence(sequence);
}

}  // namespace Core::Visualization
