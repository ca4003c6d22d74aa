// SPDX-License-Identifier: MIT
#include "platform/core/Routine.hpp"

#include <cmath>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/detail/World.hpp"

namespace Platform {
namespace Detail {
namespace {

// Clock comparisons allow for the rounding of summed frame steps.
constexpr double TimeTolerance = 1e-6;

// Starts, resumes, stops and destroys the routines held in the World's list. Start runs a routine
// up to its first wait, which SetRoutineWait records in the routine's state; ResumeRoutines later
// runs those whose wait is over. A routine that ends or is stopped leaves an empty slot, so
// indexes stay valid while routines start and stop one another. CompactRoutines removes these
// slots and must not run while a loop over the list is under way.
RoutineState& StateOf(Routine::Handle handle) {
    return handle.promise().own;
}

}  // namespace

// Keeps each owner's _routineCount in step with its slots in the list: Start adds one, Release
// takes one away.
struct Routines {
    // The slot must hold a routine, as its state is read through the handle. The owner is read
    // before destroy(), because the state lives inside the coroutine frame.
    static void Release(size_t index) {
        World& world = TheWorld();
        Routine::Handle handle = world.routines[index];
        world.routines[index] = {};
        ++world.releasedRoutines;
        if (Component* owner = StateOf(handle).owner) {
            --owner->_routineCount;
        }
        // May run destructors of the routine's locals; the slot is already free.
        handle.destroy();
    }

    static void Run(size_t index) {
        // The handle is copied because the routine may start others, and the growing list can move
        // its elements. The state reference stays valid, since it points into the coroutine frame.
        Routine::Handle handle = TheWorld().routines[index];
        RoutineState& state = StateOf(handle);
        // While this is set, Stop only leaves a request instead of destroying a frame that is
        // still executing.
        state.running = true;
        // Resumes the innermost coroutine, not the outer one: a parent awaiting a child continues
        // only when the child ends.
        state.leaf.resume();
        state.running = false;
        if (state.finished || state.stopRequested) {
            Release(index);
        }
    }

    static bool Due(const RoutineState& state, bool endOfFrame) {
        const World& world = TheWorld();
        if (world.frameCount < state.minFrame) {
            return false;
        }
        switch (state.wait) {
            case RoutineWait::NextFrame:
                return !endOfFrame;
            case RoutineWait::GameTime:
                // Ten steps of 0.1 add up to slightly less than 1.0; the tolerance lets a
                // one-second wait end on that step, not one frame later.
                return !endOfFrame && world.gameTime + TimeTolerance >= state.until;
            case RoutineWait::RealTime:
                return !endOfFrame && world.realTime + TimeTolerance >= state.until;
            case RoutineWait::EndOfFrame:
                return endOfFrame;
            case RoutineWait::None:
                return false;
        }
        return false;
    }

    static RoutineHandle Start(Component& owner, Routine routine) {
        if (!routine) {
            return {};
        }
        if (!owner.CanRunRoutines()) {
            Log::Write(Log::Severity::Warning, "a routine of '" + owner.Name() +
                                                   "' was not started: the component is not "
                                                   "active and enabled");
            // The parameter still owns the coroutine here, so returning destroys it.
            return {};
        }
        World& world = TheWorld();
        // From here the list owns the coroutine frame, and Release must destroy it.
        Routine::Handle handle = routine.Release();
        RoutineState& state = StateOf(handle);
        state.owner = &owner;
        state.id = ++world.lastRoutineId;
        state.leaf = handle;
        world.routines.push_back(handle);
        ++owner._routineCount;
        // The id is copied before Run, which may finish the routine and destroy its state. The
        // returned handle can therefore name a routine that has already ended.
        const RoutineHandle started{state.id};
        Run(world.routines.size() - 1);
        return started;
    }

    // An onlyId of 0 stops all of the owner's routines. The loop goes by index and rereads the
    // size, since destructors run by Release may change the list.
    static void Stop(Component& owner, uint64_t onlyId) {
        if (owner._routineCount == 0) {
            return;
        }
        World& world = TheWorld();
        for (size_t i = 0; i < world.routines.size(); ++i) {
            Routine::Handle handle = world.routines[i];
            if (!handle) {
                continue;
            }
            RoutineState& state = StateOf(handle);
            if (state.owner != &owner || (onlyId != 0 && state.id != onlyId)) {
                continue;
            }
            if (state.running) {
                // It is on the call stack: it ends when it next suspends.
                state.stopRequested = true;
            } else {
                Release(i);
            }
            if (onlyId != 0) {
                return;
            }
        }
    }
};

// Negative or non-finite spans count as 0, but still wait a frame: WaitForSeconds{0} awaited in
// frame 7 gets minFrame 8.
void SetRoutineWait(RoutineState& state, RoutineWait wait, float seconds) {
    const World& world = TheWorld();
    const double span = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    state.wait = wait;
    switch (wait) {
        case RoutineWait::GameTime:
            state.until = world.gameTime + span;
            break;
        case RoutineWait::RealTime:
            state.until = world.realTime + span;
            break;
        default:
            break;
    }
    // Every wait lasts into a later frame, except the end of a frame not yet ended.
    state.minFrame = wait == RoutineWait::EndOfFrame && !world.inEndOfFrame ? world.frameCount
                                                                            : world.frameCount + 1;
}

void ReportRoutineFailure(const RoutineState& state, std::exception_ptr error) {
    const std::string who = state.owner != nullptr ? state.owner->Name() : std::string("?");
    try {
        // Rethrowing is how the stored exception's type is found, so that what() can be logged
        // where there is one.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Write(Log::Severity::Error, "a routine of '" + who + "' threw: " + e.what());
    } catch (...) {
        Log::Write(Log::Severity::Error, "a routine of '" + who + "' threw");
    }
}

void ResumeRoutines(bool endOfFrame) {
    World& world = TheWorld();
    // Routines started during the step are in the list too; their waits keep them for later.
    for (size_t i = 0; i < world.routines.size(); ++i) {
        Routine::Handle handle = world.routines[i];
        if (!handle) {
            continue;
        }
        RoutineState& state = StateOf(handle);
        if (state.running || !Routines::Due(state, endOfFrame)) {
            continue;
        }
        // Cleared before the run, so the old wait cannot count again; the next co_await sets a new
        // one.
        state.wait = RoutineWait::None;
        // A routine resuming changes what the frame shows, as far as the loop can tell.
        Pacing::Invalidate();
        Routines::Run(i);
    }
}

void StopRoutinesOf(Component& owner, uint64_t onlyId) {
    Routines::Stop(owner, onlyId);
}

// Releases every slot without looking at `running`, so no routine may be on the call stack when
// this is called.
void DestroyAllRoutines() {
    World& world = TheWorld();
    for (size_t i = 0; i < world.routines.size(); ++i) {
        if (world.routines[i]) {
            Routines::Release(i);
        }
    }
    world.routines.clear();
    world.releasedRoutines = 0;
}

void CompactRoutines() {
    World& world = TheWorld();
    if (world.releasedRoutines > 0) {
        // Moves the remaining handles to lower indexes, which would mislead a Run or Stop still
        // holding one.
        std::erase(world.routines, Routine::Handle{});
        world.releasedRoutines = 0;
    }
}

}  // namespace Detail

RoutineHandle Component::StartRoutine(Routine routine) {
    return Detail::Routines::Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // An empty handle has id 0, which StopRoutinesOf would take as a request to stop everything.
    if (handle) {
        Detail::StopRoutinesOf(*this, handle.id);
    }
}

void Component::StopAllRoutines() {
    Detail::StopRoutinesOf(*this, 0);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle || _routineCount == 0) {
        return false;
    }
    for (const Routine::Handle& routine : Detail::TheWorld().routines) {
        if (routine && Detail::StateOf(routine).owner == this &&
            Detail::StateOf(routine).id == handle.id) {
            // A routine asked to stop while executing still has its slot, but no longer counts as
            // running.
            return !Detail::StateOf(routine).stopRequested;
        }
    }
    return false;
}

size_t ActiveRoutineCount() {
    const auto& world = Detail::TheWorld();
    size_t count = 0;
    // Empty slots are skipped, so the list's size alone would count too many.
    for (const auto& handle : world.routines) {
        count += handle ? 1 : 0;
    }
    return count;
}

}  // namespace Platform
