// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/tween/TransformTweens.hpp"

using namespace Platform;
using namespace Platform::Tweening;

namespace {

// Runs the tween helpers for game objects inside a headless frame loop, which updates the tweens
// at 60 frames per second. The tests start helpers on fresh objects, step a number of frames and
// compare the transforms, allowing for small rounding through this check; its label tells which
// comparison failed. They also cover the link between a tween and its object, both when tweens are
// killed by object and when the object is destroyed under a running tween.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace

TEST(TransformTweens, MoveScaleAndRotateReachTheirEnds) {
    Testing::HeadlessRunner runner;  // 60 frames per second, tweens in the frame loop
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    GameObject* child = GameObject::Create("Child", parent);
    GameObject* spinner = GameObject::Create("Spinner");

    // The target is a world position. With the parent at x = 10, the child's local x has to become
    // 2, so a helper that wrote local values would end at 22.
    Move(*child, {12, 3, 0}, 0.5f).SetEase(Ease::Linear);
    Scale(*child, 2.0f, 0.5f);
    Rotate(*spinner, {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    runner.Step(30);
    ExpectNear(child->GetTransform().Position(), {12, 3, 0}, "world position");
    ExpectNear(child->GetTransform().LocalScale(), {2, 2, 2}, "scale");
    // 30 of 60 frames give half of 720. The angle is read back as 360 and not wrapped to 0.
    EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().z, 360.0f, 1.0f);  // half way
    runner.Step(30);
    EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().z, 720.0f, 1e-3f);
}

TEST(TransformTweens, PunchesComeBackAndKillByObjectStopsThem) {
    Testing::HeadlessRunner runner;
    GameObject* tile = GameObject::Create("Tile");
    tile->GetTransform().SetLocalPosition({1, 2, 0});
    PunchPosition(*tile, {0.3f, 0, 0}, 0.4f, 12, 0.5f);
    PunchScale(*tile, {0.2f, 0.2f, 0}, 0.4f);
    runner.Step(5);
    EXPECT_NE(tile->GetTransform().LocalPosition().x, 1.0f);  // swinging
    // 35 frames in all are about 0.58 s, past the 0.4 s of both punches.
    runner.Step(30);
    ExpectNear(tile->GetTransform().LocalPosition(), {1, 2, 0}, "position after the punch");
    ExpectNear(tile->GetTransform().LocalScale(), {1, 1, 1}, "scale after the punch");

    LocalMove(*tile, {5, 5, 0}, 1.0f);
    runner.Step(10);
    // The object serves as the tweens' target. Passing false leaves it where the tween had brought
    // it instead of moving it to the end.
    Tweens::Kill(tile, false);
    const Vector3 stopped = tile->GetTransform().LocalPosition();
    runner.Step(10);
    ExpectNear(tile->GetTransform().LocalPosition(), stopped, "no change after the kill");
}

TEST(TransformTweens, ADestroyedObjectIsLeftAlone) {
    Testing::HeadlessRunner runner;
    GameObject* tile = GameObject::Create("Tile");
    Tween move = LocalMove(*tile, {5, 0, 0}, 1.0f);
    runner.Step(5);
    Destroy(tile);
    // 75 frames are 1.25 s, longer than the tween's 1 s, so its end also falls after the object is
    // gone.
    runner.Step(70);  // the tween runs out without touching the freed object
    EXPECT_FALSE(move.IsActive());
}
