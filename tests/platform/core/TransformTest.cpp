// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.hpp"
#include "platform/core/Transform.hpp"

using namespace Platform;

namespace {

// Checks how transforms combine through their parents, how reparenting and sibling order work, and
// how rotations convert to Euler angles and back. Each test builds a small tree of game objects,
// changes local values and compares the world values, or the reverse. Expected numbers are worked
// out by hand, and computed vectors are mostly compared with a small tolerance because they pass
// through floating-point rotations.
class Transforms : public CoreTest::EngineTest {};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

TEST_F(Transforms, WorldValuesComeThroughTheParents) {
    Transform& parent = GameObject::Create("P")->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 3, 1});
    parent.SetLocalEulerAngles({0, 0, 90});
    Transform& child = GameObject::Create("C", &parent.GetGameObject())->GetTransform();
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalScale({0.5f, 2, 1});

    // Scaled by 2 along the parent's x, then turned 90 degrees: (1,0) -> (2,0) -> (0,2).
    ExpectNear(child.Position(), {10, 2, 0}, "position");
    // Scales multiply per axis: 0.5 x 2, 2 x 3 and 1 x 1.
    ExpectNear(child.LossyScale(), {1, 6, 1}, "scale");
    EXPECT_NEAR(child.EulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0}, "round trip");

    Transform& grandchild = GameObject::Create("G", &child.GetGameObject())->GetTransform();
    grandchild.SetLocalEulerAngles({0, 0, -30});
    grandchild.SetLocalPosition({0, 1, 0});
    // Turns about the same axis add up: 90 - 30.
    EXPECT_NEAR(grandchild.EulerAngles().z, 60.0f, 1e-3f);
    // (0,1) scaled by the child (0,2), offset by its x 1, then the parent: (1,2) -> (2,6) ->
    // (-6,2).
    ExpectNear(grandchild.Position(), {4, 2, 0}, "grandchild position");

    // Takes a world position, so the setter has to undo both parents' scale, turn and offset to
    // find the local one.
    grandchild.SetPosition({3, 3, 3});
    ExpectNear(grandchild.Position(), {3, 3, 3}, "set world position");
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalPlacementAsAsked) {
    Transform& parent = GameObject::Create("P")->GetTransform();
    parent.SetLocalPosition({5, 5, 0});
    parent.SetLocalScale({2, 2, 2});
    parent.SetLocalEulerAngles({0, 0, 45});

    Transform& kept = GameObject::Create("Kept")->GetTransform();
    kept.SetLocalPosition({1, 2, 3});
    kept.SetLocalScale({4, 4, 4});
    kept.SetLocalEulerAngles({0, 0, 10});
    // With true, the local values are recomputed so that the object does not move in the world.
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 2, 3}, "world position kept");
    ExpectNear(kept.LossyScale(), {4, 4, 4}, "world scale kept");
    EXPECT_NEAR(kept.EulerAngles().z, 10.0f, 1e-3f);
    // 10 - 45 is -35, reported in the range from 0 up to 360 as 325.
    EXPECT_NEAR(kept.LocalEulerAngles().z, 325.0f, 1e-3f);
    // The world scale of 4 divided by the parent's 2.
    ExpectNear(kept.LocalScale(), {2, 2, 2}, "local scale adjusted");

    Transform& local = GameObject::Create("Local")->GetTransform();
    local.SetLocalPosition({1, 0, 0});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {1, 0, 0}, "local position kept");
    // With false the local values stay and the world ones change: (1,0) scaled by 2 is (2,0),
    // turned 45 degrees is (1.414, 1.414), then moved by (5,5).
    ExpectNear(local.Position(), {5 + 1.41421356f, 5 + 1.41421356f, 0}, "moved with the parent");

    kept.SetParent(nullptr, true);
    ExpectNear(kept.Position(), {1, 2, 3}, "back to the root");
    // Moving kept back to the root also took it out of the parent's list, so local is now at index
    // 0 and index 1 is out of range.
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(parent.GetChild(0), &local);
    EXPECT_THROW(parent.GetChild(1), std::out_of_range);
}

TEST_F(Transforms, HierarchyEditing) {
    Transform& root = GameObject::Create("Root")->GetTransform();
    Transform& a = GameObject::Create("A", &root.GetGameObject())->GetTransform();
    Transform& b = GameObject::Create("B", &root.GetGameObject())->GetTransform();
    Transform& title = GameObject::Create("Title", &b.GetGameObject())->GetTransform();

    // The title sits below root through b, so this would make root its own ancestor.
    EXPECT_THROW(root.SetParent(&title), std::logic_error) << "no cycles";
    EXPECT_THROW(root.SetParent(&root), std::logic_error);
    EXPECT_EQ(root.Find("B/Title"), &title);
    EXPECT_EQ(root.Find("Title"), nullptr) << "paths go through direct children";
    EXPECT_EQ(&title.Root(), &root);
    EXPECT_TRUE(title.IsChildOf(root));
    EXPECT_FALSE(a.IsChildOf(b));

    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    // Moving b to the front pushes a from index 0 to 1.
    EXPECT_EQ(a.GetSiblingIndex(), 1u);
    b.SetAsLastSibling();
    EXPECT_EQ(b.GetSiblingIndex(), 1u);
}

TEST_F(Transforms, EulerAnglesRoundTripThroughRotations) {
    const Vector3 cases[] = {{0, 0, 0},  {0, 0, 270},  {30, 0, 0},
                             {0, 45, 0}, {10, 20, 30}, {80, 200, 350}};
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        for (Vector3 probe : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
            // Compares turned vectors and not angles, because different Euler triples can describe
            // the same rotation. Agreement on the three axes is enough to fix a rotation.
            ExpectNear(back.Rotate(probe), q.Rotate(probe), "same rotation");
        }
    }
    // Z first, then X: a unit x vector turned 90 about z lands on y, then 90 about x on z.
    ExpectNear(Quaternion::Euler({90, 0, 90}).Rotate({1, 0, 0}), {0, 0, 1}, "order Z, X, Y");
}

namespace {
class Rectangle : public Transform {
public:
    using Transform::Transform;
    Vector2 size{100, 50};
};
}  // namespace

TEST_F(Transforms, ATransformCanBeReplacedBySubclassKeepingItsPlace) {
    GameObject* parent = GameObject::Create("P");
    GameObject* object = GameObject::Create("O", parent);
    GameObject* child = GameObject::Create("C", object);
    object->GetTransform().SetLocalPosition({3, 4, 0});
    // The object has a new transform from here on, so a reference taken earlier no longer stands
    // for it. Parent and child links must both point to the new one.
    Rectangle& rect = object->UseTransform<Rectangle>();
    EXPECT_EQ(&object->GetTransform(), &rect);
    EXPECT_EQ(rect.Parent(), &parent->GetTransform());
    EXPECT_EQ(parent->GetTransform().GetChild(0), &rect);
    EXPECT_EQ(child->GetTransform().Parent(), &rect);
    EXPECT_EQ(rect.LocalPosition(), (Vector3{3, 4, 0}));
    EXPECT_EQ(rect.size.x, 100.0f);
}
