// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tween/Ease.hpp"
#include "platform/tween/Values.hpp"

// Tweens and sequences. A tween animates any value through a getter and a setter: it reads the
// start value when it begins (after its delay) and writes eased values until it reaches the end
// value. A sequence owns tweens, intervals and callbacks laid out on its own time line and plays
// them as one. Both are reached through handles: a handle to a killed tween tests inactive and
// every operation on it is a harmless no-op.
//
// Everything here is main-thread only. The frame loop drives all tweens through Tweens::Update.
namespace Platform::Tweening {

enum class LoopType : int32_t {
    Restart,      // every loop starts again from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the previous one ended
};

// The frame phase a tween advances in: Normal runs after the routines, Late after LateUpdate.
enum class UpdateType : int32_t { Normal, Late };

enum class RotateMode : int32_t {
    Shortest,   // each angle turns the short way round (350 to 10 turns +20)
    Beyond360,  // the angle turns by exactly the difference asked (0 to 720 spins twice)
};

const char* ToString(LoopType type);
const char* ToString(UpdateType type);
const char* ToString(RotateMode mode);

using Callback = std::function<void()>;

class Tween;
class Sequence;

namespace Detail {

// One animated value. Startup reads the start value; Apply shows the value `eased` of the way from
// start to end, after `increments` whole changes (incremental loops).
class Driver {
public:
    virtual ~Driver() = default;
    virtual void Startup(bool relative) = 0;
    virtual void Apply(float eased, int increments) = 0;
};

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: the empty handle
    friend bool operator==(HandleId, HandleId) = default;
};

enum class CallbackKind { Start, Update, StepComplete, Complete, Kill };

HandleId CreateTween(std::unique_ptr<Driver> driver, float duration);
HandleId CreateSequence();

void SetEase(HandleId id, Ease ease, float overshootOrAmplitude, float period);
void SetEase(HandleId id, Ease ease);
void SetDelay(HandleId id, float delay);
void SetLoops(HandleId id, int loops, LoopType type);
void SetUpdate(HandleId id, UpdateType type, bool ignoreTimeScale);
void SetIgnoreTimeScale(HandleId id, bool ignoreTimeScale);
void SetAutoKill(HandleId id, bool autoKill);
void SetTarget(HandleId id, const void* target);
void SetId(HandleId id, int32_t value);
void SetRelative(HandleId id, bool relative);
void SetCallback(HandleId id, CallbackKind kind, Callback callback);

void Play(HandleId id);
void Pause(HandleId id);
void TogglePause(HandleId id);
void Restart(HandleId id, bool includeDelay);
void Goto(HandleId id, float time, bool andPlay);
void Complete(HandleId id, bool withCallbacks);
void Kill(HandleId id, bool complete);

bool IsActive(HandleId id);
bool IsPlaying(HandleId id);
bool IsComplete(HandleId id);
bool IsSequence(HandleId id);
bool IsNested(HandleId id);
float Elapsed(HandleId id, bool includeLoops);
float Duration(HandleId id, bool includeLoops);
int CompletedLoops(HandleId id);
float Delay(HandleId id);
int Loops(HandleId id);
const void* Target(HandleId id);
int32_t Id(HandleId id);

void Append(HandleId sequence, HandleId tween);
void Join(HandleId sequence, HandleId tween);
void Insert(HandleId sequence, float atTime, HandleId tween);
void AppendInterval(HandleId sequence, float interval);
void PrependInterval(HandleId sequence, float interval);
void AppendCallback(HandleId sequence, Callback callback);
void InsertCallback(HandleId sequence, float atTime, Callback callback);

// Settings, control and queries shared by tweens and sequences; setters return the handle so
// they chain.
template <class Self>
class Controls {
public:
    // Ease of the tween (a sequence's ease reshapes its whole time line; it defaults to Linear).
    // Without parameters the global default overshoot/amplitude and period are used.
    Self& SetEase(Ease ease) {
        Detail::SetEase(_id, ease);
        return Me();
    }
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = DefaultPeriod) {
        Detail::SetEase(_id, ease, overshootOrAmplitude, period);
        return Me();
    }
    // Seconds waited before the first loop starts; paid once, not per loop.
    Self& SetDelay(float delay) {
        Detail::SetDelay(_id, delay);
        return Me();
    }
    // Number of loops (-1: endless) and how each loop continues from the previous one.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Detail::SetLoops(_id, loops, type);
        return Me();
    }
    Self& SetUpdate(UpdateType type, bool ignoreTimeScale = false) {
        Detail::SetUpdate(_id, type, ignoreTimeScale);
        return Me();
    }
    // Advance by real (unscaled) time, keeping the update phase.
    Self& SetUpdate(bool ignoreTimeScale) {
        Detail::SetIgnoreTimeScale(_id, ignoreTimeScale);
        return Me();
    }
    // Kill on completion (the default) or stay alive, complete and queryable.
    Self& SetAutoKill(bool autoKill = true) {
        Detail::SetAutoKill(_id, autoKill);
        return Me();
    }
    // The object the tween animates, for Tweens::Kill(target) and Tweens::Complete(target).
    Self& SetTarget(const void* target) {
        Detail::SetTarget(_id, target);
        return Me();
    }
    Self& SetId(int32_t id) {
        Detail::SetId(_id, id);
        return Me();
    }
    // The end value is an offset from the start value read when the tween begins.
    Self& SetRelative(bool relative = true) {
        Detail::SetRelative(_id, relative);
        return Me();
    }

    // Once, when the tween begins after its delay.
    Self& OnStart(Callback callback) { return On(CallbackKind::Start, std::move(callback)); }
    // After every update that moved the tween.
    Self& OnUpdate(Callback callback) { return On(CallbackKind::Update, std::move(callback)); }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(Callback callback) {
        return On(CallbackKind::StepComplete, std::move(callback));
    }
    // When the last loop ends.
    Self& OnComplete(Callback callback) { return On(CallbackKind::Complete, std::move(callback)); }
    // When the tween is killed, whatever the cause.
    Self& OnKill(Callback callback) { return On(CallbackKind::Kill, std::move(callback)); }

    // Control. Tweens nested in a sequence are driven by it: control on them does nothing.
    void Play() const { Detail::Play(_id); }
    void Pause() const { Detail::Pause(_id); }
    void TogglePause() const { Detail::TogglePause(_id); }
    // Back to the start (start values shown again) and playing.
    void Restart(bool includeDelay = true) const { Detail::Restart(_id, includeDelay); }
    // Jump to a time (seconds after the delay, loops included) without firing callbacks; reaching
    // the end completes the tween. It then plays only when `andPlay`.
    void Goto(float time, bool andPlay = false) const { Detail::Goto(_id, time, andPlay); }
    // Jump to the end. With callbacks, everything passed on the way fires (sequence callbacks,
    // nested tweens' callbacks, step-complete) and then OnComplete; without, nothing fires.
    // An endless tween completes at the end of its current loop.
    void Complete(bool withCallbacks = true) const { Detail::Complete(_id, withCallbacks); }
    // Kill (OnKill fires); when `complete`, first complete it with callbacks.
    void Kill(bool complete = false) const { Detail::Kill(_id, complete); }

    bool IsActive() const { return Detail::IsActive(_id); }
    bool IsPlaying() const { return Detail::IsPlaying(_id); }
    bool IsComplete() const { return Detail::IsComplete(_id); }
    bool IsNested() const { return Detail::IsNested(_id); }
    // Seconds played after the delay: across loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const { return Detail::Elapsed(_id, includeLoops); }
    // One loop, or all loops (infinity when endless); the delay is not included.
    float Duration(bool includeLoops = true) const { return Detail::Duration(_id, includeLoops); }
    int CompletedLoops() const { return Detail::CompletedLoops(_id); }
    int Loops() const { return Detail::Loops(_id); }
    float Delay() const { return Detail::Delay(_id); }
    const void* Target() const { return Detail::Target(_id); }
    int32_t Id() const { return Detail::Id(_id); }

    explicit operator bool() const { return IsActive(); }
    HandleId Handle() const { return _id; }

protected:
    Controls() = default;
    explicit Controls(HandleId id) : _id(id) {}

    HandleId _id;

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& On(CallbackKind kind, Callback callback) {
        Detail::SetCallback(_id, kind, std::move(callback));
        return Me();
    }
};

}  // namespace Detail

// A handle to a tween or a sequence. Default-constructed, it refers to nothing.
class Tween : public Detail::Controls<Tween> {
public:
    Tween() = default;
    explicit Tween(Detail::HandleId id) : Controls(id) {}

    bool IsSequence() const { return Detail::IsSequence(_id); }
    friend bool operator==(const Tween& a, const Tween& b) { return a._id == b._id; }
};

// A handle to a sequence. Its layout may change only until it starts playing; tweens added to it
// must not have started on their own and belong to it from then on.
class Sequence : public Detail::Controls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(Detail::HandleId id) : Controls(id) {}
    // The handle as a general tween handle (for lists, nesting and comparison).
    operator Tween() const { return Tween(_id); }

    // After everything so far.
    Sequence& Append(const Tween& tween) {
        Detail::Append(_id, tween.Handle());
        return *this;
    }
    // In parallel with the most recently appended or inserted item.
    Sequence& Join(const Tween& tween) {
        Detail::Join(_id, tween.Handle());
        return *this;
    }
    Sequence& Insert(float atTime, const Tween& tween) {
        Detail::Insert(_id, atTime, tween.Handle());
        return *this;
    }
    Sequence& AppendInterval(float interval) {
        Detail::AppendInterval(_id, interval);
        return *this;
    }
    // Shifts everything so far later by `interval`.
    Sequence& PrependInterval(float interval) {
        Detail::PrependInterval(_id, interval);
        return *this;
    }
    Sequence& AppendCallback(Callback callback) {
        Detail::AppendCallback(_id, std::move(callback));
        return *this;
    }
    Sequence& InsertCallback(float atTime, Callback callback) {
        Detail::InsertCallback(_id, atTime, std::move(callback));
        return *this;
    }
};

}  // namespace Platform::Tweening

#include "platform/tween/TweenDrivers.hpp"

namespace Platform::Tweening {

// The tween manager. Tweens play as soon as they are created and advance from the next call of
// Update (one created during Update waits for the next call).
class Tweens {
public:
    template <class Get>
    using ValueOf = std::remove_cvref_t<std::invoke_result_t<Get&>>;

    // Any value with +, - and * float (float, Vec2, Vec3, Color...), from its current value to
    // `endValue` over `duration` seconds.
    template <class Get, class Set>
    static Tween To(Get getter, Set setter, const ValueOf<Get>& endValue, float duration) {
        using T = ValueOf<Get>;
        return Make(std::make_unique<Detail::ValueDriver<T, Get, Set>>(std::move(getter),
                                                                       std::move(setter), endValue),
                    duration);
    }

    // The reverse of To: the value jumps to `fromValue` at once and tweens back to the value it
    // had when this was called; with `relative`, `fromValue` is an offset from that value.
    template <class Get, class Set>
    static Tween From(Get getter, Set setter, const ValueOf<Get>& fromValue, float duration,
                      bool relative = false) {
        using T = ValueOf<Get>;
        auto driver = std::make_unique<Detail::FromDriver<T, Set>>(
            static_cast<T>(std::invoke(getter)), std::move(setter), fromValue, relative);
        driver->Prime();
        return Make(std::move(driver), duration);
    }

    // A float run from `from` to `to`, handed to `setter` on every update.
    template <class Set>
    static Tween Value(float from, float to, float duration, Set setter) {
        return To([from] { return from; }, std::move(setter), to, duration);
    }

    // Angles in degrees (a float, or Vec3 Euler angles), turned per `mode`.
    template <class Get, class Set>
    static Tween Rotate(Get getter, Set setter, const ValueOf<Get>& endValue, float duration,
                        RotateMode mode = RotateMode::Shortest) {
        using T = ValueOf<Get>;
        return Make(std::make_unique<Detail::RotationDriver<T, Get, Set>>(
                        std::move(getter), std::move(setter), endValue, mode),
                    duration);
    }

    // A punch: the value swings out by `punch`, oscillates back and forth with decreasing
    // amplitude and ends exactly at its start value. `vibrato` sets how many swings per second,
    // `elasticity` (0..1) how far each swing goes past the start (0: never past it).
    template <class Get, class Set>
    static Tween Punch(Get getter, Set setter, const ValueOf<Get>& punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f) {
        using T = ValueOf<Get>;
        return Make(std::make_unique<Detail::PunchDriver<T, Get, Set>>(
                        std::move(getter), std::move(setter), punch, duration, vibrato, elasticity),
                    duration);
    }

    // Text revealed character by character: the end text shown up to a growing number of
    // characters, the rest of the start text after it. Characters are UTF-8 code points; with
    // `richText`, markup tags (<...>) count as no characters and are always kept.
    template <class Get, class Set>
    static Tween Text(Get getter, Set setter, std::string endValue, float duration,
                      bool richText = true) {
        return Make(std::make_unique<Detail::TextDriver<Get, Set>>(
                        std::move(getter), std::move(setter), std::move(endValue), richText),
                    duration);
    }

    // Through `points` in order along straight segments at constant speed, starting from the
    // current value (with SetRelative, the points are offsets from it).
    template <class Get, class Set>
    static Tween Path(Get getter, Set setter, std::vector<Vec3> points, float duration) {
        return Make(std::make_unique<Detail::PathDriver<Get, Set>>(
                        std::move(getter), std::move(setter), std::move(points)),
                    duration);
    }

    // An empty sequence (ease Linear); fill it before it starts playing.
    static Sequence CreateSequence() { return Sequence(Detail::CreateSequence()); }

    // Advance every tween of `phase` that plays: by `deltaTime`, or by `unscaledDeltaTime` for
    // tweens that ignore the time scale. Negative or non-finite steps count as zero.
    static void Update(float deltaTime, float unscaledDeltaTime,
                       UpdateType phase = UpdateType::Normal);

    // Kill every tween (completing each first, with callbacks, when `complete`); returns how many.
    static int KillAll(bool complete = false);
    // Kill the tweens whose target is `target`, and the sequences that have that target or hold
    // a tween that has it; returns how many. A null target matches nothing.
    static int Kill(const void* target, bool complete = false);
    static int KillById(int32_t id, bool complete = false);
    static int CompleteAll(bool withCallbacks = true);
    static int Complete(const void* target, bool withCallbacks = true);
    static bool IsTweening(const void* target);

    // Handles of the top-level tweens and sequences that play / that do not (paused, or complete
    // and kept alive). The buffer overloads replace the buffer's contents.
    static void PlayingTweens(std::vector<Tween>& out);
    static std::vector<Tween> PlayingTweens();
    static void PausedTweens(std::vector<Tween>& out);
    static std::vector<Tween> PausedTweens();
    // Top-level tweens and sequences alive.
    static int TotalActive();
    static int TotalPlaying();

    // Pre-allocates room for this many tweens and sequences; more still work.
    static void SetCapacity(int tweens, int sequences);
    static int Capacity();

    // The ease given to new tweens (OutQuad unless set) and the default overshoot/amplitude and
    // period used when SetEase is called without them.
    static void SetDefaultEase(Ease ease, float overshootOrAmplitude = DefaultOvershootOrAmplitude,
                               float period = DefaultPeriod);
    static Ease DefaultEase();
    // Whether new tweens and sequences kill themselves on completion (true unless set).
    static void SetDefaultAutoKill(bool autoKill);

    // Kill everything without callbacks and restore the default settings.
    static void Reset();

private:
    static Tween Make(std::unique_ptr<Detail::Driver> driver, float duration) {
        return Tween(Detail::CreateTween(std::move(driver), duration));
    }
};

}  // namespace Platform::Tweening
