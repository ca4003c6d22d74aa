// SPDX-License-Identifier: MIT
#include "platform/core/Pacing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/detail/World.hpp"

namespace Platform::Pacing {

using Detail::TheWorld;
using Detail::World;

namespace {

// Collects requests for coming frames and for redrawing in the pacing state of the shared World,
// and works out from them how long the loop may sleep. Requests for a later moment are stored as
// absolute real time, either in one shared deadline or, with a region, in a list of changes. What
// the frame draws only widens here, from Nothing through Part to Whole. NextFrameDue weighs the
// stored moments against pending work and the waits of routines.
double Span(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

// Only the earliest deadline is kept: with 10.0 stored, 10.5 changes nothing and 9.8 replaces it.
void Due(double realTime) {
    World& world = TheWorld();
    world.pacing.deadline = std::min(world.pacing.deadline, realTime);
}

}  // namespace

Region Region::United(const Region& other) const {
    // Empty regions are sorted out first because their corner would still count below: an empty
    // one at 0,0 would stretch a 10 by 10 region at 100,100 to 110 by 110.
    if (other.Empty()) {
        return *this;
    }
    if (Empty()) {
        return other;
    }
    // In 64 bits: the corners of two valid regions can lie beyond the range of int.
    const int64_t left = std::min<int64_t>(x, other.x);
    const int64_t top = std::min<int64_t>(y, other.y);
    const int64_t right =
        std::max(static_cast<int64_t>(x) + width, static_cast<int64_t>(other.x) + other.width);
    const int64_t bottom =
        std::max(static_cast<int64_t>(y) + height, static_cast<int64_t>(other.y) + other.height);
    // Edges at -2,000,000,000 and 2,000,000,000 lie further apart than an int can hold, so the
    // size is capped.
    constexpr int64_t most = std::numeric_limits<int>::max();
    return {static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(std::min(right - left, most)),
            static_cast<int>(std::min(bottom - top, most))};
}

Region Region::Covering(float x, float y, float width, float height, int margin) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height) ||
        !(width > 0.0f) || !(height > 0.0f)) {
        return {};
    }
    // Far beyond any frame: kept within int so the conversion is defined.
    static constexpr double limit = 1 << 29;
    // A negative margin counts as 0, so the result never shrinks below the rectangle.
    const double grow = std::max(0, margin);
    const auto clamp = [](double value) {
        return std::clamp(value, -limit, limit);
    };
    // Near edges round down and far edges up, so partly covered pixels are included: x 10.4, width
    // 5.2 and margin 1 give 9 to 17, a width of 8.
    const double left = clamp(std::floor(static_cast<double>(x)) - grow);
    const double top = clamp(std::floor(static_cast<double>(y)) - grow);
    const double right = clamp(std::ceil(static_cast<double>(x) + width) + grow);
    const double bottom = clamp(std::ceil(static_cast<double>(y) + height) + grow);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

void RequestFrame() {
    World& world = TheWorld();
    world.pacing.requested = true;
    world.pacing.drawing = Drawing::Whole;
}

void RequestFrameIn(float gameSeconds) {
    const World& world = TheWorld();
    // Written as a negation so that a NaN scale also returns here, before the division.
    if (!(world.timeScale > 0.0f)) {
        return;
    }
    // Converts with the scale of this moment: one game second at scale 0.5 is due in two real
    // seconds. A later change of scale does not move the stored deadline.
    Due(world.realTime + Span(gameSeconds) / static_cast<double>(world.timeScale));
}

void RequestFrameIn(float gameSeconds, const Region& region) {
    World& world = TheWorld();
    if (!(world.timeScale > 0.0f)) {
        return;
    }
    const double due = world.realTime + Span(gameSeconds) / static_cast<double>(world.timeScale);
    // One entry per moment: a clock asking again in the same frame widens its region.
    for (World::PacingState::Change& change : world.pacing.changes) {
        if (change.due == due) {
            change.region = change.region.United(region);
            return;
        }
    }
    world.pacing.changes.push_back({due, region});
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
    for (const World::PacingState::Change& change : world.pacing.changes) {
        due = std::min(due, change.due);
    }
    const double scale = static_cast<double>(world.timeScale);
    for (const Routine::Handle& handle : world.routines) {
        // A released routine leaves an empty slot until the list is compacted.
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
                    // With 2 game seconds left at scale 2, the routine is due 1 real second after
                    // realTime.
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
    // A moment already past gives 0, not a negative wait.
    return std::max(0.0, due - world.realTime);
}

void Invalidate() {
    TheWorld().pacing.drawing = Drawing::Whole;
}

void InvalidateRegion(const Region& region) {
    World& world = TheWorld();
    if (region.Empty()) {
        return;
    }
    switch (world.pacing.drawing) {
        case Drawing::Whole:
            return;
        case Drawing::Nothing:
            world.pacing.drawing = Drawing::Part;
            // While nothing was to be drawn the stored region had no meaning, so it is replaced,
            // not united.
            world.pacing.region = region;
            return;
        case Drawing::Part:
            world.pacing.region = world.pacing.region.United(region);
            return;
    }
}

Drawing FrameDrawing() {
    return TheWorld().pacing.drawing;
}

Region FrameRegion() {
    const World& world = TheWorld();
    // The stored region counts only for a Part. Whole also yields an empty region, so callers need
    // FrameDrawing to tell it from Nothing.
    return world.pacing.drawing == Drawing::Part ? world.pacing.region : Region{};
}

bool FrameNeedsDrawing() {
    return TheWorld().pacing.drawing != Drawing::Nothing;
}

}  // namespace Platform::Pacing
