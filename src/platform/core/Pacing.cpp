#include "platform/core/Pacing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/detail/World.hpp"

namespace Platform::Pacing {

using Detail::TheWorld;
using Detail::World;

namespace {

double Span(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

void Due(double realTime) {
    World& world = TheWorld();
    world.pacing.deadline = std::min(world.pacing.deadline, realTime);
}

}  // namespace

void RequestFrame() {
    World& world = TheWorld();
    world.pacing.requested = true;
    world.pacing.draw = true;
}

void RequestFrameIn(float gameSeconds) {
    const World& world = TheWorld();
    if (!(world.timeScale > 0.0f)) {
        return;
    }
    Due(world.realTime + Span(gameSeconds) / static_cast<double>(world.timeScale));
}

void RequestFrameInRealtime(float seconds) {
    Due(TheWorld().realTime + Span(seconds));
}

std::optional<double> NextFrameDue() {
    const World& world = TheWorld();
    if (world.pacing.requested || !world.pendingStart.empty() || !world.pendingDestroy.empty() ||
        world.pendingScene) {
        return 0.0;
    }
    double due = world.pacing.deadline;
    const double scale = static_cast<double>(world.timeScale);
    for (const Routine::Handle& handle : world.routines) {
        if (!handle) {
            continue;
        }
        const Detail::RoutineState& state = handle.promise().own;
        if (state.finished || state.stopRequested) {
            continue;
        }
        switch (state.wait) {
            case Detail::RoutineWait::NextFrame:
            case Detail::RoutineWait::EndOfFrame:
                return 0.0;
            case Detail::RoutineWait::GameTime:
                if (scale > 0.0) {
                    due = std::min(due, world.realTime + (state.until - world.gameTime) / scale);
                }
                break;
            case Detail::RoutineWait::RealTime:
                due = std::min(due, state.until);
                break;
            case Detail::RoutineWait::None:
                break;
        }
    }
    if (!std::isfinite(due)) {
        return std::nullopt;
    }
    return std::max(0.0, due - world.realTime);
}

void Invalidate() {
    TheWorld().pacing.draw = true;
}

bool FrameNeedsDrawing() {
    return TheWorld().pacing.draw;
}

}  // namespace Platform::Pacing
