// SPDX-License-Identifier: MIT
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"

namespace Platform::Tweening {
namespace {

constexpr uint32_t NoNode = std::numeric_limits<uint32_t>::max();
// More loops than this in one step (a tiny endless loop after a long frame) are skipped over
// silently instead of being played one by one.
constexpr int MaxLoopsPerStep = 1000;

void Warn(const std::string& message) {
    Log::Write(Log::Severity::Warning, "Tweens: " + message);
}

// Times given by callers: negative, NaN and infinite values count as zero.
float Sanitize(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

// Entries of a sequence's time line a recycled node keeps room for (see System::Recycle).
constexpr size_t KeptItemRoom = 8;

// One entry on a sequence's time line: a nested tween or a callback.
struct Item {
    float time = 0.0f;       // start on the sequence's time line
    float length = 0.0f;     // a nested tween's delay plus all its loops; 0 for a callback
    uint32_t node = NoNode;  // the nested tween, or NoNode for a callback
    Callback callback;
    bool fired = false;  // the callback already ran in this pass of the sequence
};

// A tween or a sequence. Nodes live at fixed addresses and are reused; a handle names a node
// and the generation it had when the handle was made.
struct Node {
    uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    bool nested = false;

    Ease ease = Ease::OutQuad;
    float overshoot = DefaultOvershootOrAmplitude;
    float period = DefaultPeriod;
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool relative = false;
    const void* target = nullptr;
    int32_t id = 0;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    bool playing = true;
    bool started = false;  // start values read, OnStart fired
    bool complete = false;
    float delayElapsed = 0.0f;
    int loop = 0;              // loops completed so far
    float position = 0.0f;     // time within the current loop
    float duration = 0.0f;     // one loop
    float seqPosition = 0.0f;  // last position rendered on a sequence's own time line
    float lastInsertTime = 0.0f;
    // Changes whenever the node is killed, rewound or jumped; a pass that sees it change after
    // running user code stops touching the node.
    uint32_t epoch = 0;

    std::unique_ptr<Detail::Driver> driver;
    std::vector<Item> items;  // sorted by time, insertion order among equal times
};

// Where a pass should bring a node.
struct Target {
    int loop = 0;
    float position = 0.0f;
    bool completing = false;
};

// Runs a tween's callback. While it runs it is held outside its slot, so the callback may
// replace itself (the old one is released once it returns) and does not run again re-entrantly
// (a tween completed from its own OnUpdate does not call that OnUpdate a second time).
void Invoke(Callback& slot) {
    if (!slot) {
        return;
    }
    struct Hold {
        Callback& slot;
        Callback running;
        ~Hold() {
            if (!slot) {
                slot = std::move(running);
            }
        }
    } hold{slot, std::move(slot)};
    slot = nullptr;
    hold.running();
}

class System {
public:
    Ease defaultEase = Ease::OutQuad;
    float defaultOvershoot = DefaultOvershootOrAmplitude;
    float defaultPeriod = DefaultPeriod;
    bool defaultAutoKill = true;

    // Marks a stretch in which user code may run: nodes killed meanwhile are recycled only
    // once the outermost stretch ends, so nothing a running pass holds is ever reused.
    class Guard {
    public:
        explicit Guard(System& system) : _system(system) { ++_system._depth; }
        ~Guard() {
            if (--_system._depth == 0 && _system._needsCompaction) {
                _system.Compact();
            }
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        System& _system;
    };

    Node& At(uint32_t index) { return *_nodes[index]; }

    Node* Find(Detail::HandleId id) {
        if (id.generation == 0 || id.index >= _nodes.size()) {
            return nullptr;
        }
        Node& node = *_nodes[id.index];
        return node.alive && node.generation == id.generation ? &node : nullptr;
    }

    // A live node that is not nested in a sequence: the ones callers may control.
    Node* FindTopLevel(Detail::HandleId id) {
        Node* node = Find(id);
        return node != nullptr && !node->nested ? node : nullptr;
    }

    Detail::HandleId HandleOf(uint32_t index) { return {index, At(index).generation}; }

    Detail::HandleId Allocate(bool sequence) {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_nodes.size());
            _nodes.push_back(std::make_unique<Node>());
        }
        Node& n = At(index);
        n.alive = true;
        n.isSequence = sequence;
        n.nested = false;
        n.ease = sequence ? Ease::Linear : defaultEase;
        n.overshoot = defaultOvershoot;
        n.period = defaultPeriod;
        n.delay = 0.0f;
        n.loops = 1;
        n.loopType = LoopType::Restart;
        n.updateType = UpdateType::Normal;
        n.ignoreTimeScale = false;
        n.autoKill = defaultAutoKill;
        n.relative = false;
        n.target = nullptr;
        n.id = 0;
        n.playing = true;
        n.started = false;
        n.complete = false;
        n.delayElapsed = 0.0f;
        n.loop = 0;
        n.position = 0.0f;
        n.duration = 0.0f;
        n.seqPosition = 0.0f;
        n.lastInsertTime = 0.0f;
        _active.push_back(index);
        return {index, n.generation};
    }

    void Kill(Node& n, bool withCallbacks) {
        if (!n.alive) {
            return;
        }
        Guard guard(*this);
        n.alive = false;
        n.playing = false;
        ++n.epoch;
        if (++n.generation == 0) {
            n.generation = 1;
        }
        _needsCompaction = true;
        for (Item& item : n.items) {
            if (item.node != NoNode) {
                Kill(At(item.node), withCallbacks);
            }
        }
        if (withCallbacks) {
            Invoke(n.onKill);
        }
    }

    // Every live top-level node, by index, as they stand now (nodes created while the caller
    // works through the list are not in it).
    template <class Visit>
    void ForEachTopLevel(Visit&& visit) {
        Guard guard(*this);
        const size_t count = _active.size();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t index = _active[i];
            const Node& n = At(index);
            if (n.alive && !n.nested) {
                visit(index);
            }
        }
    }

    void Update(float deltaTime, float unscaledDeltaTime, UpdateType phase) {
        if (_updating) {
            Warn("Update called from inside a tween callback; ignored");
            return;
        }
        const float scaled = Sanitize(deltaTime);
        const float unscaled = Sanitize(unscaledDeltaTime);
        Guard guard(*this);
        _updating = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{_updating};
        const size_t count = _active.size();  // tweens created from here on wait a frame
        for (size_t i = 0; i < count; ++i) {
            Node& n = At(_active[i]);
            if (n.alive && !n.nested && n.updateType == phase) {
                Advance(n, n.ignoreTimeScale ? unscaled : scaled);
            }
        }
    }

    void Complete(Node& n, bool withCallbacks) {
        if (n.complete) {
            return;
        }
        Guard guard(*this);
        ++n.epoch;
        n.delayElapsed = n.delay;
        const Target target{n.loops > 0 ? n.loops - 1 : n.loop, n.duration, true};
        if (Walk(n, target, withCallbacks) && n.autoKill) {
            Kill(n, true);
        }
    }

    void Goto(Node& n, float time, bool andPlay) {
        Guard guard(*this);
        ++n.epoch;
        const float current =
            n.started ? static_cast<float>(n.loop) * n.duration + n.position : 0.0f;
        if (n.started && time < current) {
            Rewind(n);
        }
        n.delayElapsed = n.delay;
        bool reached = true;
        if (!n.complete) {
            reached = Walk(n, Absolute(n, time), false);
        }
        if (!reached) {
            return;
        }
        n.playing = andPlay && !n.complete;
        if (n.complete && n.autoKill) {
            Kill(n, true);
        }
    }

    void Restart(Node& n, bool includeDelay) {
        Guard guard(*this);
        Rewind(n);
        if (!includeDelay) {
            n.delayElapsed = n.delay;
        }
        n.playing = true;
    }

    void AddItem(Node& sequence, Item item) {
        sequence.duration = std::max(sequence.duration, item.time + item.length);
        auto at = std::upper_bound(sequence.items.begin(), sequence.items.end(), item.time,
                                   [](float time, const Item& other) { return time < other.time; });
        sequence.items.insert(at, std::move(item));
    }

    void SetCapacity(size_t total) {
        _nodes.reserve(total);
        _free.reserve(total);
        _active.reserve(total);
        _dead.reserve(total);
        while (_nodes.size() < total) {
            _free.push_back(static_cast<uint32_t>(_nodes.size()));
            _nodes.push_back(std::make_unique<Node>());
        }
        _capacity = std::max(_capacity, total);
    }

    size_t Capacity() const { return std::max(_capacity, _nodes.size()); }

    void Reset() {
        {
            Guard guard(*this);
            ForEachTopLevel([this](uint32_t index) { Kill(At(index), false); });
        }
        defaultEase = Ease::OutQuad;
        defaultOvershoot = DefaultOvershootOrAmplitude;
        defaultPeriod = DefaultPeriod;
        defaultAutoKill = true;
    }

private:
    // One frame's step for a top-level node.
    void Advance(Node& n, float step) {
        if (!n.playing || n.complete) {
            return;
        }
        if (n.delayElapsed < n.delay) {
            n.delayElapsed += step;
            if (n.delayElapsed < n.delay) {
                return;
            }
            step = n.delayElapsed - n.delay;
            n.delayElapsed = n.delay;
        }
        Target target;
        if (!(n.duration > 0.0f)) {
            target = n.loops > 0 ? Target{n.loops - 1, n.duration, true}
                                 : Target{n.started ? n.loop + 1 : 0, 0.0f, false};
        } else {
            const float along = n.position + step;
            const float whole = std::min(std::floor(along / n.duration), 1.0e6f);
            const int loops = static_cast<int>(whole);
            const float position = std::clamp(along - whole * n.duration, 0.0f, n.duration);
            if (n.loops > 0 && n.loop + loops >= n.loops) {
                target = {n.loops - 1, n.duration, true};
            } else {
                target = {n.loop + loops, position, false};
            }
        }
        if (Walk(n, target, true) && n.complete && n.autoKill) {
            Kill(n, true);
        }
    }

    // Where `time` (after the delay, loops included) falls in a node's loops.
    static Target Absolute(const Node& n, float time) {
        time = Sanitize(time);
        if (n.loops > 0 && time >= n.duration * static_cast<float>(n.loops)) {
            return {n.loops - 1, n.duration, true};
        }
        if (!(n.duration > 0.0f)) {
            return {n.loop, 0.0f, false};
        }
        const float whole = std::min(std::floor(time / n.duration), 1.0e6f);
        const int loops = static_cast<int>(whole);
        if (n.loops > 0 && loops >= n.loops) {
            return {n.loops - 1, n.duration, true};
        }
        return {loops, std::clamp(time - whole * n.duration, 0.0f, n.duration), false};
    }

    // Moves a node forward to `target`, rendering and firing callbacks (when asked) on the way.
    // Returns false when user code killed, rewound or jumped the node meanwhile: the caller must
    // then leave it alone.
    bool Walk(Node& n, Target target, bool callbacks) {
        const uint32_t epoch = n.epoch;
        auto still = [&] {
            return n.alive && n.epoch == epoch;
        };
        auto fire = [&](Callback& callback) {
            if (callbacks) {
                Invoke(callback);
            }
            return still();
        };
        if (!n.started) {
            n.started = true;
            if (n.driver) {
                n.driver->Startup(n.relative);
                if (!still()) {
                    return false;
                }
            }
            if (!fire(n.onStart)) {
                return false;
            }
        }
        // Passes only move forward; rounding must not turn a step into a small jump back.
        if (target.loop < n.loop || (target.loop == n.loop && target.position < n.position)) {
            target.loop = n.loop;
            target.position = n.position;
        }
        if (target.loop - n.loop > MaxLoopsPerStep) {
            n.loop = target.loop - 1;
            n.position = 0.0f;
            if (!BeginLoop(n, epoch)) {
                return false;
            }
        }
        while (n.loop < target.loop) {
            if (!Render(n, n.loop, n.duration, callbacks, epoch)) {
                return false;
            }
            n.position = n.duration;
            if (!fire(n.onStepComplete)) {
                return false;
            }
            ++n.loop;
            n.position = 0.0f;
            if (!BeginLoop(n, epoch)) {
                return false;
            }
        }
        if (!Render(n, n.loop, target.position, callbacks, epoch)) {
            return false;
        }
        n.position = target.position;
        if (!fire(n.onUpdate)) {
            return false;
        }
        if (target.completing) {
            n.complete = true;
            n.playing = false;
            if (!fire(n.onStepComplete) || !fire(n.onComplete)) {
                return false;
            }
        }
        return true;
    }

    static bool Backwards(const Node& n, int loop) {
        return n.loopType == LoopType::Yoyo && loop % 2 == 1;
    }

    bool Render(Node& n, int loop, float position, bool callbacks, uint32_t epoch) {
        float time = Backwards(n, loop) ? n.duration - position : position;
        if (n.isSequence) {
            if (n.ease != Ease::Linear && n.duration > 0.0f) {
                time =
                    Evaluate(ResolvedEase(n), time, n.duration, n.overshoot, n.period) * n.duration;
            }
            return SequenceGoto(n, time, callbacks && !Backwards(n, loop), epoch);
        }
        float eased = 1.0f;
        if (n.duration > 0.0f) {
            eased = Evaluate(ResolvedEase(n), time, n.duration, n.overshoot, n.period);
        } else if (Backwards(n, loop)) {
            eased = 0.0f;
        }
        if (n.driver) {
            n.driver->Apply(eased, n.loopType == LoopType::Incremental ? loop : 0);
        }
        return n.alive && n.epoch == epoch;
    }

    Ease ResolvedEase(const Node& n) const { return n.ease == Ease::Unset ? defaultEase : n.ease; }

    // Brings every item of a sequence to `time` on its time line. Moving forward, each callback
    // passed runs once, in time order: the tweens before it are first brought to its time, so
    // however far one step jumps, everything happens in the order it would frame by frame.
    // Moving backward (yoyo passes, eased time lines) runs no callbacks.
    bool SequenceGoto(Node& n, float time, bool callbacks, uint32_t epoch) {
        const bool forward = time >= n.seqPosition;
        n.seqPosition = time;
        const size_t count = n.items.size();
        if (forward) {
            for (size_t i = 0; i < count; ++i) {
                Item& item = n.items[i];
                if (item.node != NoNode || item.fired || item.time > time) {
                    continue;
                }
                if (!ItemsGoto(n, 0, i, item.time, callbacks, epoch)) {
                    return false;
                }
                item.fired = true;
                if (callbacks && item.callback) {
                    item.callback();
                    if (!n.alive || n.epoch != epoch) {
                        return false;
                    }
                }
            }
            return ItemsGoto(n, 0, count, time, callbacks, epoch);
        }
        for (size_t k = count; k-- > 0;) {
            if (!ItemsGoto(n, k, k + 1, time, callbacks, epoch)) {
                return false;
            }
        }
        return true;
    }

    // Brings the nested tweens among items [first, last) to `time` on the sequence's line.
    bool ItemsGoto(Node& n, size_t first, size_t last, float time, bool callbacks, uint32_t epoch) {
        for (size_t i = first; i < last; ++i) {
            const Item& item = n.items[i];
            if (item.node == NoNode) {
                continue;
            }
            Node& child = At(item.node);
            if (item.time > time && !child.started && child.delayElapsed == 0.0f) {
                continue;  // not reached yet: its start value is read only when it is
            }
            ChildGoto(child, std::clamp(time - item.time, 0.0f, item.length), callbacks);
            if (!n.alive || n.epoch != epoch) {
                return false;
            }
        }
        return true;
    }

    // Brings a nested tween to `time` of its own (delay included).
    void ChildGoto(Node& c, float time, bool callbacks) {
        const float current = c.started
                                  ? c.delay + static_cast<float>(c.loop) * c.duration + c.position
                                  : c.delayElapsed;
        if (c.started && time == current) {
            return;
        }
        if (c.started && time < current) {
            Rewind(c);
        }
        if (time < c.delay) {
            c.delayElapsed = time;
            return;
        }
        c.delayElapsed = c.delay;
        if (!c.complete) {
            Walk(c, Absolute(c, time - c.delay), callbacks);
        }
    }

    // At the start of each loop after the first: a restarting sequence puts every nested tween
    // back to its start; a yoyo sequence re-arms its callbacks for each forward pass.
    bool BeginLoop(Node& n, uint32_t epoch) {
        if (!n.isSequence) {
            return true;
        }
        if (n.loopType == LoopType::Yoyo) {
            if (!Backwards(n, n.loop)) {
                for (Item& item : n.items) {
                    item.fired = false;
                }
            }
            return true;
        }
        RewindItems(n);
        return n.alive && n.epoch == epoch;
    }

    // Back to the state before the first update (start values shown again), without callbacks.
    void Rewind(Node& n) {
        ++n.epoch;
        if (n.started) {
            if (n.isSequence) {
                RewindItems(n);
            } else if (n.driver) {
                n.driver->Apply(0.0f, 0);
            }
        }
        n.loop = 0;
        n.position = 0.0f;
        n.delayElapsed = 0.0f;
        n.complete = false;
    }

    // Later items first, so where two tweens animate one value the earlier one's start wins.
    void RewindItems(Node& n) {
        for (size_t k = n.items.size(); k-- > 0;) {
            Item& item = n.items[k];
            item.fired = false;
            if (item.node != NoNode) {
                Rewind(At(item.node));
            }
        }
        n.seqPosition = 0.0f;
    }

    void Compact() {
        ++_depth;
        _needsCompaction = false;
        size_t kept = 0;
        for (const uint32_t index : _active) {
            const Node& n = At(index);
            if (!n.alive) {
                if (!n.nested) {
                    _dead.push_back(index);  // nested ones go with their sequence
                }
            } else if (!n.nested) {
                _active[kept++] = index;
            }
        }
        _active.resize(kept);
        // Releasing callbacks and values may run destructors of what they captured, which may in
        // turn use tweens: that is safe from here on.
        for (size_t i = 0; i < _dead.size(); ++i) {
            Recycle(_dead[i]);
        }
        _dead.clear();
        --_depth;
        if (_depth == 0 && _needsCompaction) {
            Compact();
        }
    }

    void Recycle(uint32_t index) {
        Node& n = At(index);
        for (const Item& item : n.items) {
            if (item.node != NoNode) {
                Recycle(item.node);
            }
        }
        if (n.items.capacity() > KeptItemRoom) {
            // Nodes are reused for whatever comes next: a node that once held a long sequence
            // gives its room back, or over a long session every node would come to keep the
            // room of the longest sequence it ever was.
            std::vector<Item>().swap(n.items);
        } else {
            n.items.clear();
        }
        n.driver.reset();
        n.onStart = nullptr;
        n.onUpdate = nullptr;
        n.onStepComplete = nullptr;
        n.onComplete = nullptr;
        n.onKill = nullptr;
        n.nested = false;
        _free.push_back(index);
    }

    std::vector<std::unique_ptr<Node>> _nodes;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;  // top-level nodes in creation order (plus stale entries)
    std::vector<uint32_t> _dead;
    size_t _capacity = 0;
    int _depth = 0;
    bool _needsCompaction = false;
    bool _updating = false;
};

System& Sys() {
    // Never destroyed: objects torn down at exit may still kill their tweens.
    static System* system = new System;
    return *system;
}

// A sequence that may still change its layout, or null (with a warning).
Node* EditableSequence(Detail::HandleId id) {
    Node* s = Sys().FindTopLevel(id);
    if (s == nullptr || !s->isSequence) {
        if (Sys().Find(id) != nullptr) {
            Warn("only a top-level sequence can take new items");
        }
        return nullptr;
    }
    if (s->started) {
        Warn("a sequence cannot change once it has started");
        return nullptr;
    }
    return s;
}

// Adds `tween` to `sequence` at `time`; false (with a warning) when it cannot be nested.
bool Nest(Detail::HandleId sequence, Detail::HandleId tween, float time, bool setsInsertTime) {
    Node* s = EditableSequence(sequence);
    if (s == nullptr) {
        return false;
    }
    Node* c = Sys().Find(tween);
    if (c == nullptr) {
        return false;
    }
    if (c == s) {
        Warn("a sequence cannot contain itself");
        return false;
    }
    if (c->nested) {
        Warn("the tween already belongs to a sequence");
        return false;
    }
    if (c->started || c->delayElapsed > 0.0f) {
        Warn("the tween is already playing on its own and cannot join a sequence");
        return false;
    }
    if (c->loops < 0) {
        Warn("endless loops inside a sequence play once");
        c->loops = 1;
    }
    c->nested = true;
    c->playing = true;
    Item item;
    item.time = Sanitize(time);
    item.length = c->delay + c->duration * static_cast<float>(c->loops);
    item.node = tween.index;
    if (setsInsertTime) {
        s->lastInsertTime = item.time;
    }
    Sys().AddItem(*s, std::move(item));
    return true;
}

// A node whose timing may still be set: top-level (a sequence lays out its items when they join).
Node* Timable(Detail::HandleId id, const char* what) {
    Node* n = Sys().Find(id);
    if (n != nullptr && n->nested) {
        Warn(std::string(what) + " of a tween inside a sequence is fixed by the sequence");
        return nullptr;
    }
    return n;
}

}  // namespace

const char* ToString(LoopType type) {
    switch (type) {
        case LoopType::Restart:
            return "Restart";
        case LoopType::Yoyo:
            return "Yoyo";
        case LoopType::Incremental:
            return "Incremental";
    }
    return "Restart";
}

const char* ToString(UpdateType type) {
    return type == UpdateType::Late ? "Late" : "Normal";
}

const char* ToString(RotateMode mode) {
    return mode == RotateMode::Beyond360 ? "Beyond360" : "Shortest";
}

namespace Detail {

HandleId CreateTween(std::unique_ptr<Driver> driver, float duration) {
    const HandleId id = Sys().Allocate(false);
    Node& n = Sys().At(id.index);
    n.driver = std::move(driver);
    n.duration = Sanitize(duration);
    return id;
}

HandleId CreateSequence() {
    return Sys().Allocate(true);
}

void SetEase(HandleId id, Ease ease, float overshootOrAmplitude, float period) {
    if (Node* n = Sys().Find(id)) {
        n->ease = ease;
        n->overshoot = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude
                                                           : DefaultOvershootOrAmplitude;
        n->period = std::isfinite(period) ? period : DefaultPeriod;
    }
}

void SetEase(HandleId id, Ease ease) {
    SetEase(id, ease, Sys().defaultOvershoot, Sys().defaultPeriod);
}

void SetDelay(HandleId id, float delay) {
    if (Node* n = Timable(id, "the delay")) {
        if (n->started) {
            Warn("the delay of a tween that has started cannot change");
            return;
        }
        n->delay = Sanitize(delay);
    }
}

void SetLoops(HandleId id, int loops, LoopType type) {
    if (Node* n = Timable(id, "the loops")) {
        n->loops = loops < 0 ? -1 : std::max(loops, 1);
        n->loopType = type;
    }
}

void SetUpdate(HandleId id, UpdateType type, bool ignoreTimeScale) {
    if (Node* n = Timable(id, "the update")) {
        n->updateType = type;
        n->ignoreTimeScale = ignoreTimeScale;
    }
}

void SetIgnoreTimeScale(HandleId id, bool ignoreTimeScale) {
    if (Node* n = Timable(id, "the update")) {
        n->ignoreTimeScale = ignoreTimeScale;
    }
}

void SetAutoKill(HandleId id, bool autoKill) {
    if (Node* n = Sys().Find(id)) {
        n->autoKill = autoKill;
    }
}

void SetTarget(HandleId id, const void* target) {
    if (Node* n = Sys().Find(id)) {
        n->target = target;
    }
}

void SetId(HandleId id, int32_t value) {
    if (Node* n = Sys().Find(id)) {
        n->id = value;
    }
}

void SetRelative(HandleId id, bool relative) {
    if (Node* n = Sys().Find(id)) {
        n->relative = relative;
    }
}

void SetCallback(HandleId id, CallbackKind kind, Callback callback) {
    Node* n = Sys().Find(id);
    if (n == nullptr) {
        return;
    }
    switch (kind) {
        case CallbackKind::Start:
            n->onStart = std::move(callback);
            break;
        case CallbackKind::Update:
            n->onUpdate = std::move(callback);
            break;
        case CallbackKind::StepComplete:
            n->onStepComplete = std::move(callback);
            break;
        case CallbackKind::Complete:
            n->onComplete = std::move(callback);
            break;
        case CallbackKind::Kill:
            n->onKill = std::move(callback);
            break;
    }
}

void Play(HandleId id) {
    if (Node* n = Sys().FindTopLevel(id); n != nullptr && !n->complete) {
        n->playing = true;
    }
}

void Pause(HandleId id) {
    if (Node* n = Sys().FindTopLevel(id)) {
        n->playing = false;
    }
}

void TogglePause(HandleId id) {
    if (Node* n = Sys().FindTopLevel(id); n != nullptr && !n->complete) {
        n->playing = !n->playing;
    }
}

void Restart(HandleId id, bool includeDelay) {
    if (Node* n = Sys().FindTopLevel(id)) {
        Sys().Restart(*n, includeDelay);
    }
}

void Goto(HandleId id, float time, bool andPlay) {
    if (Node* n = Sys().FindTopLevel(id)) {
        Sys().Goto(*n, time, andPlay);
    }
}

void Complete(HandleId id, bool withCallbacks) {
    if (Node* n = Sys().FindTopLevel(id)) {
        Sys().Complete(*n, withCallbacks);
    }
}

void Kill(HandleId id, bool complete) {
    Node* n = Sys().FindTopLevel(id);
    if (n == nullptr) {
        return;
    }
    System::Guard guard(Sys());
    if (complete && !n->complete) {
        Sys().Complete(*n, true);
        n = Sys().Find(id);  // completing may have killed it already
        if (n == nullptr) {
            return;
        }
    }
    Sys().Kill(*n, true);
}

bool IsActive(HandleId id) {
    return Sys().Find(id) != nullptr;
}

bool IsPlaying(HandleId id) {
    const Node* n = Sys().FindTopLevel(id);
    return n != nullptr && n->playing && !n->complete;
}

bool IsComplete(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr && n->complete;
}

bool IsSequence(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr && n->isSequence;
}

bool IsNested(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr && n->nested;
}

float Elapsed(HandleId id, bool includeLoops) {
    const Node* n = Sys().Find(id);
    if (n == nullptr || !n->started) {
        return 0.0f;
    }
    return includeLoops ? static_cast<float>(n->loop) * n->duration + n->position : n->position;
}

float Duration(HandleId id, bool includeLoops) {
    const Node* n = Sys().Find(id);
    if (n == nullptr) {
        return 0.0f;
    }
    if (!includeLoops) {
        return n->duration;
    }
    if (n->loops < 0) {
        return std::numeric_limits<float>::infinity();
    }
    return n->duration * static_cast<float>(n->loops);
}

int CompletedLoops(HandleId id) {
    const Node* n = Sys().Find(id);
    if (n == nullptr) {
        return 0;
    }
    return n->complete ? n->loop + 1 : n->loop;
}

float Delay(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr ? n->delay : 0.0f;
}

int Loops(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr ? n->loops : 0;
}

const void* Target(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr ? n->target : nullptr;
}

int32_t Id(HandleId id) {
    const Node* n = Sys().Find(id);
    return n != nullptr ? n->id : 0;
}

void Append(HandleId sequence, HandleId tween) {
    if (Node* s = Sys().Find(sequence)) {
        Nest(sequence, tween, s->duration, true);
    }
}

void Join(HandleId sequence, HandleId tween) {
    if (Node* s = Sys().Find(sequence)) {
        Nest(sequence, tween, s->lastInsertTime, true);
    }
}

void Insert(HandleId sequence, float atTime, HandleId tween) {
    Nest(sequence, tween, atTime, true);
}

void AppendInterval(HandleId sequence, float interval) {
    if (Node* s = EditableSequence(sequence)) {
        s->duration += Sanitize(interval);
    }
}

void PrependInterval(HandleId sequence, float interval) {
    if (Node* s = EditableSequence(sequence)) {
        const float shift = Sanitize(interval);
        for (Item& item : s->items) {
            item.time += shift;
        }
        s->duration += shift;
        s->lastInsertTime += shift;
    }
}

void AppendCallback(HandleId sequence, Callback callback) {
    if (Node* s = EditableSequence(sequence)) {
        Item item;
        item.time = s->duration;
        item.callback = std::move(callback);
        Sys().AddItem(*s, std::move(item));
    }
}

void InsertCallback(HandleId sequence, float atTime, Callback callback) {
    if (Node* s = EditableSequence(sequence)) {
        Item item;
        item.time = Sanitize(atTime);
        item.callback = std::move(callback);
        Sys().AddItem(*s, std::move(item));
    }
}

}  // namespace Detail

void Tweens::Update(float deltaTime, float unscaledDeltaTime, UpdateType phase) {
    Sys().Update(deltaTime, unscaledDeltaTime, phase);
}

namespace {

bool HasTarget(System& system, const Node& n, const void* target) {
    if (n.target == target) {
        return true;
    }
    for (const Item& item : n.items) {
        if (item.node != NoNode && HasTarget(system, system.At(item.node), target)) {
            return true;
        }
    }
    return false;
}

template <class Match>
int KillWhere(bool complete, Match&& match) {
    System& system = Sys();
    int count = 0;
    system.ForEachTopLevel([&](uint32_t index) {
        if (match(system.At(index))) {
            Detail::Kill(system.HandleOf(index), complete);
            ++count;
        }
    });
    return count;
}

template <class Match>
int CompleteWhere(bool withCallbacks, Match&& match) {
    System& system = Sys();
    int count = 0;
    system.ForEachTopLevel([&](uint32_t index) {
        Node& n = system.At(index);
        if (!n.complete && match(n)) {
            system.Complete(n, withCallbacks);
            ++count;
        }
    });
    return count;
}

void Collect(std::vector<Tween>& out, bool playing) {
    out.clear();
    System& system = Sys();
    system.ForEachTopLevel([&](uint32_t index) {
        const Node& n = system.At(index);
        if ((n.playing && !n.complete) == playing) {
            out.emplace_back(system.HandleOf(index));
        }
    });
}

}  // namespace

int Tweens::KillAll(bool complete) {
    return KillWhere(complete, [](const Node&) { return true; });
}

int Tweens::Kill(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    return KillWhere(complete, [&](const Node& n) { return HasTarget(Sys(), n, target); });
}

int Tweens::KillById(int32_t id, bool complete) {
    return KillWhere(complete, [id](const Node& n) { return n.id == id; });
}

int Tweens::CompleteAll(bool withCallbacks) {
    return CompleteWhere(withCallbacks, [](const Node&) { return true; });
}

int Tweens::Complete(const void* target, bool withCallbacks) {
    if (target == nullptr) {
        return 0;
    }
    return CompleteWhere(withCallbacks, [&](const Node& n) { return HasTarget(Sys(), n, target); });
}

bool Tweens::IsTweening(const void* target) {
    if (target == nullptr) {
        return false;
    }
    bool found = false;
    System& system = Sys();
    system.ForEachTopLevel([&](uint32_t index) {
        const Node& n = system.At(index);
        found = found || (n.playing && !n.complete && HasTarget(system, n, target));
    });
    return found;
}

void Tweens::PlayingTweens(std::vector<Tween>& out) {
    Collect(out, true);
}

std::vector<Tween> Tweens::PlayingTweens() {
    std::vector<Tween> out;
    Collect(out, true);
    return out;
}

void Tweens::PausedTweens(std::vector<Tween>& out) {
    Collect(out, false);
}

std::vector<Tween> Tweens::PausedTweens() {
    std::vector<Tween> out;
    Collect(out, false);
    return out;
}

int Tweens::TotalActive() {
    int count = 0;
    Sys().ForEachTopLevel([&](uint32_t) { ++count; });
    return count;
}

int Tweens::TotalPlaying() {
    int count = 0;
    System& system = Sys();
    system.ForEachTopLevel([&](uint32_t index) {
        const Node& n = system.At(index);
        count += n.playing && !n.complete ? 1 : 0;
    });
    return count;
}

void Tweens::SetCapacity(int tweens, int sequences) {
    Sys().SetCapacity(static_cast<size_t>(std::max(tweens, 0)) +
                      static_cast<size_t>(std::max(sequences, 0)));
}

int Tweens::Capacity() {
    return static_cast<int>(Sys().Capacity());
}

void Tweens::SetDefaultEase(Ease ease, float overshootOrAmplitude, float period) {
    System& system = Sys();
    system.defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
    system.defaultOvershoot =
        std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : DefaultOvershootOrAmplitude;
    system.defaultPeriod = std::isfinite(period) ? period : DefaultPeriod;
}

Ease Tweens::DefaultEase() {
    return Sys().defaultEase;
}

void Tweens::SetDefaultAutoKill(bool autoKill) {
    Sys().defaultAutoKill = autoKill;
}

void Tweens::Reset() {
    Sys().Reset();
}

}  // namespace Platform::Tweening
