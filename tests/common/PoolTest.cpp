// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CommonFixture.hpp"
#include "common/Pool.hpp"
#include "common/StaffPool.hpp"

using namespace Platform;

namespace {

// Stands for a tile view or a list cell: counts how often copies wake.
class Cell : public Component {
public:
    // Static, so it counts over all cells and survives from one test to the next; the Pools
    // fixture sets it back to 0.
    static inline int awakeCalls = 0;

protected:
    void Awake() override { ++awakeCalls; }
};

// The placement differs from the defaults in position, rotation and scale, so a test can tell
// whether a copy kept the template's value or had it reset.
constexpr Vector3 TemplatePosition{5.0f, 6.0f, 0.0f};
constexpr Vector3 TemplateEuler{0.0f, 0.0f, 30.0f};
constexpr Vector3 TemplateScale{2.0f, 2.0f, 1.0f};

// Compares with a tolerance, since angles may pass through another representation and come back
// slightly off.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Runs the same tests against both pool classes. Poolable is taken from what the pool's Pop()
// returns, so the fixture needs no second type parameter.
template <class PoolType>
class Pools : public CommonTest::EngineTest {
protected:
    using Poolable = std::remove_reference_t<decltype(std::declval<PoolType&>().Pop())>;

    void SetUp() override {
        // The engine reset must come first: it empties the template registry and removes objects,
        // so doing it later would undo the set-up below.
        EngineTest::SetUp();
        Cell::awakeCalls = 0;
        Templates::Register("Test/Cell", [](GameObject& root) {
            root.AddComponent<Poolable>();
            root.AddComponent<Cell>();
            Transform& transform = root.GetTransform();
            transform.SetLocalPosition(TemplatePosition);
            transform.SetLocalEulerAngles(TemplateEuler);
            transform.SetLocalScale(TemplateScale);
        });
        holder = GameObject::Create("Board");
        holder->GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
        poolComponent = holder->AddComponent<PoolType>("Test/Cell");
    }

    // Counts inactive copies too: after a single Pop() it reports 20, of which 19 are still
    // asleep.
    static size_t CopyCount() { return FindObjectsOfType<Poolable>().size(); }

    GameObject* holder = nullptr;
    PoolType* poolComponent = nullptr;
};

using PoolTypes = ::testing::Types<Tessaro::Pool, Staff::Pool::Pool>;
TYPED_TEST_SUITE(Pools, PoolTypes);

}  // namespace

// The growth step starts at 10 and is doubled before an empty pool builds. The first Pop() makes
// it 20 and builds 20 copies; the twenty-first makes it 40 and builds 40 more, 60 in total.
// PoolSize() reports the step, not the number of copies.
TYPED_TEST(Pools, TwentyOnePopsBuildTwentyCopiesThenFortyMore) {
    auto& pool = *this->poolComponent;
    std::set<std::string> names;
    pool.Pop();
    EXPECT_EQ(this->CopyCount(), 20u);
    EXPECT_EQ(pool.AvailableCount(), 19u);
    EXPECT_EQ(pool.PoolSize(), 20);
    for (int i = 1; i < 20; ++i) {
        pool.Pop();
    }
    EXPECT_EQ(this->CopyCount(), 20u) << "no growth while copies are left";
    EXPECT_EQ(pool.AvailableCount(), 0u);

    auto& twentyFirst = pool.Pop();
    EXPECT_EQ(this->CopyCount(), 60u);
    EXPECT_EQ(pool.AvailableCount(), 39u);
    EXPECT_EQ(pool.PoolSize(), 40);
    // Numbering runs on across steps, so the second batch is #21 to #60, and the pool hands out
    // from the end.
    EXPECT_EQ(twentyFirst.Name(), "Cell #60") << "the last copy built is handed out first";

    for (auto* copy : FindObjectsOfType<typename TestFixture::Poolable>()) {
        names.insert(copy->Name());
    }
    // A set drops duplicates, so 60 entries prove that no two copies share a name.
    EXPECT_EQ(names.size(), 60u);
    EXPECT_TRUE(names.contains("Cell #1"));
    EXPECT_TRUE(names.contains("Cell #60"));
}

// Copies are built inactive, which keeps their Awake() from running until Pop() activates them.
TYPED_TEST(Pools, CopiesWakeOnlyWhenHandedOut) {
    auto& pool = *this->poolComponent;
    auto& first = pool.Pop();
    EXPECT_EQ(Cell::awakeCalls, 1) << "the 19 copies left in the pool have not woken";
    EXPECT_TRUE(first.GetGameObject().ActiveInHierarchy());
    for (auto* copy : FindObjectsOfType<typename TestFixture::Poolable>()) {
        if (copy != &first) {
            EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << copy->Name();
        }
    }
    // Destruction takes effect at the end of a frame, so only now would copies still attached to
    // the temporary parent disappear.
    this->Frame();
    EXPECT_EQ(this->CopyCount(), 20u) << "the object they were built under is gone, they are not";
}

TYPED_TEST(Pools, ReturnedCopiesAreHandedOutAgainLastReturnedFirst) {
    auto& pool = *this->poolComponent;
    auto& a = pool.Pop();
    auto& b = pool.Pop();
    auto& c = pool.Pop();
    const size_t available = pool.AvailableCount();

    // Returns a and then c, so c lies on top and must come out first.
    pool.Dispose(a);
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());
    c.Deactivate();  // the same as Dispose
    EXPECT_EQ(pool.AvailableCount(), available + 2);
    // Switching the object off directly does not tell the pool, so b stays out and is not handed
    // out below.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(pool.AvailableCount(), available + 2) << "deactivated without Deactivate: kept out";

    EXPECT_EQ(&pool.Pop(), &c);
    EXPECT_EQ(&pool.Pop(), &a);
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
    EXPECT_NE(&pool.Pop(), &b);

    c.Deactivate();
    c.Deactivate();
    EXPECT_EQ(&pool.Pop(), &c);
    // If the repeated call had queued c again, two callers would now hold the same copy.
    EXPECT_NE(&pool.Pop(), &c) << "a second Deactivate does not put it back twice";
}

// The caller may work with another component of the copy: Pop<Cell>() returns the Cell on the
// copy's object, and Dispose() finds the poolable component from it.
TYPED_TEST(Pools, PopAndDisposeThroughAComponentOfTheCopy) {
    auto& pool = *this->poolComponent;
    Cell* cell = pool.template Pop<Cell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsActiveAndEnabled());
    const size_t available = pool.AvailableCount();
    pool.Dispose(*cell);
    EXPECT_FALSE(cell->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.AvailableCount(), available + 1);
    EXPECT_EQ(pool.template Pop<Cell>(), cell);

    GameObject* stranger = GameObject::Create("Stranger");
    // The stranger has a Cell but no poolable component, so there is nothing to return to the
    // pool.
    EXPECT_THROW(pool.Dispose(*stranger->AddComponent<Cell>()), std::logic_error);
}

// Initialize() builds the current step of 10 without doubling it. Ten pops use these up; the
// eleventh doubles the step to 20, giving 10 + 20 = 30 copies.
TYPED_TEST(Pools, InitializeBuildsOneStepWithoutGrowing) {
    auto& pool = *this->poolComponent;
    pool.Initialize();
    EXPECT_EQ(this->CopyCount(), 10u);
    EXPECT_EQ(pool.PoolSize(), 10);
    EXPECT_EQ(Cell::awakeCalls, 0);
    for (int i = 0; i < 10; ++i) {
        pool.Pop();
    }
    EXPECT_EQ(this->CopyCount(), 10u);
    pool.Pop();
    EXPECT_EQ(this->CopyCount(), 30u);
}

TYPED_TEST(Pools, AMissingTemplateOrAnEmptyStepIsAProgrammingError) {
    GameObject* object = GameObject::Create("Other");
    auto* missing = object->AddComponent<TypeParam>("Test/Nothing");
    // An unknown template name is accepted when the component is added; the error comes with the
    // first attempt to build copies.
    EXPECT_THROW(missing->Pop(), std::logic_error);
    auto* empty = object->AddComponent<TypeParam>();
    EXPECT_THROW(empty->Pop(), std::logic_error);
    // A step of 0 would stay 0 when doubled, so the pool could never grow. The rejected call
    // leaves the step at 10.
    EXPECT_THROW(this->poolComponent->SetPoolSize(0), std::invalid_argument);
    EXPECT_EQ(this->poolComponent->PoolSize(), 10);
}

TYPED_TEST(Pools, ATemplateWithoutThePoolableComponentGetsOne) {
    Templates::Register("Test/Bare", [](GameObject& root) { root.AddComponent<Cell>(); });
    auto* bare = this->holder->template AddComponent<TypeParam>("Test/Bare");
    Cell* cell = bare->template Pop<Cell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->template GetComponent<typename TestFixture::Poolable>(), nullptr);
    // Copies are named after the last part of the template path. This new pool builds 20 on its
    // first Pop() and hands out the last.
    EXPECT_EQ(cell->Name(), "Bare #20");
}

TYPED_TEST(Pools, ACopyHandedOutOutlivesItsPoolSafely) {
    auto& copy = this->poolComponent->Pop();
    // A Ref turns empty once its object is destroyed, so it can be tested after the frame where a
    // plain pointer could not.
    Ref<GameObject> copyObject = &copy.GetGameObject();
    // Take it out of the pool's tree, as a list view does with its cells.
    copy.GetTransform().SetParent(nullptr);
    Destroy(this->holder);
    this->Frame();
    ASSERT_TRUE(copyObject);
    copy.Deactivate();
    EXPECT_FALSE(copyObject->ActiveSelf());
    // No handler of the destroyed pool may remain on the copy, or a later Deactivate() would call
    // into it.
    EXPECT_TRUE(copy.Disabled.Empty());
}

// ---- placement: where the two pools differ ----

class PoolPlacement : public CommonTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The template has no poolable component, so both pools add theirs to the copies.
        Templates::Register("Test/Tile", [](GameObject& root) {
            Transform& transform = root.GetTransform();
            transform.SetLocalPosition(TemplatePosition);
            transform.SetLocalEulerAngles(TemplateEuler);
            transform.SetLocalScale(TemplateScale);
        });
        holder = GameObject::Create("Board");
        holder->GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
        other = GameObject::Create("List");
    }

    GameObject* holder = nullptr;
    GameObject* other = nullptr;
};

// This pool resets a copy's local position and rotation when building it but leaves the scale
// alone. Dispose() takes the copy back under the pool's object.
TEST_F(PoolPlacement, TessaroCopiesLiveUnderThePoolAtItsOriginAndComeBackThere) {
    auto* pool = holder->AddComponent<Tessaro::Pool>("Test/Tile");
    Tessaro::PoolableObject& copy = pool->Pop();
    Transform& transform = copy.GetTransform();
    EXPECT_EQ(transform.Parent(), &holder->GetTransform());
    EXPECT_EQ(holder->GetTransform().ChildCount(), 20u);
    ExpectNear(transform.LocalPosition(), {}, "at the pool's origin");
    ExpectNear(transform.LocalEulerAngles(), {}, "with no rotation");
    ExpectNear(transform.LocalScale(), TemplateScale, "keeping the template's scale");

    transform.SetParent(&other->GetTransform(), false);
    transform.SetLocalPosition({1.0f, 2.0f, 0.0f});
    pool->Dispose(copy);
    EXPECT_EQ(transform.Parent(), &holder->GetTransform()) << "back under the pool";
    // Returning keeps the local values, not the world ones: (1, 2, 0) under the list stays (1, 2,
    // 0) under the board, which itself stands at x = 100.
    ExpectNear(transform.LocalPosition(), {1.0f, 2.0f, 0.0f}, "local placement kept");
}

// These copies have no parent, so the board's offset of 100 does not shift them and their world
// position equals the template's.
TEST_F(PoolPlacement, StaffCopiesAreRootsWithTheTemplatesPlacementAndStayWhereTheyAre) {
    auto* pool = holder->AddComponent<Staff::Pool::Pool>("Test/Tile");
    Staff::Pool::PoolableObject& copy = pool->Pop();
    Transform& transform = copy.GetTransform();
    EXPECT_EQ(transform.Parent(), nullptr);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0u);
    ExpectNear(transform.Position(), TemplatePosition, "the template's position");
    ExpectNear(transform.EulerAngles(), TemplateEuler, "the template's rotation");
    ExpectNear(transform.LocalScale(), TemplateScale, "the template's scale");

    transform.SetParent(&other->GetTransform(), false);
    pool->Dispose(copy);
    EXPECT_EQ(transform.Parent(), &other->GetTransform()) << "returned where it is";
    EXPECT_EQ(&pool->Pop(), &copy);
}

// The holder survives the scene change but its copies, being separate roots, do not. The pool must
// skip the dead entries it still lists: ten copies are lost, the step doubles to 20, and numbering
// continues from #11 to #30.
TEST_F(PoolPlacement, CopiesDestroyedWithTheirSceneAreNotHandedOutByAPoolThatStays) {
    SceneManager::Register("Game", [] { GameObject::Create("GameRoot"); });
    auto* pool = holder->AddComponent<Staff::Pool::Pool>("Test/Tile");
    DontDestroyOnLoad(holder);
    pool->Initialize();
    Staff::Pool::PoolableObject& kept = pool->Pop();
    pool->Dispose(kept);
    Load("Game");  // the root copies go with the scene
    ASSERT_TRUE(Ref<Component>(pool));

    Staff::Pool::PoolableObject& fresh = pool->Pop();
    EXPECT_TRUE(fresh.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(fresh.Name(), "Tile #30") << "a new step was built";
}
