// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "CoreFixture.hpp"
#include "platform/core/Log.hpp"

using namespace Platform;
using CoreTest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Steps the engine frame by frame and checks which callbacks components receive, in what order and
// in which frame. Recorders append their callbacks to the fixture's shared journal, Hooks inject
// actions such as destroying or deactivating objects into the middle of a callback, and Counters
// and Tagged components give the queries something to find. Creation and activation take effect
// inside the call, while Start, Update and destruction need a Frame. A test therefore arranges its
// objects, clears the journal, acts, runs frames where needed, and then compares the journal with
// the expected sequence.
class Lifecycle : public CoreTest::EngineTest {
protected:
    // Shared by the recorders of a test, so their entries interleave in call order. Tests clear it
    // between steps, and each check then covers only what happened since.
    std::vector<std::string> journal;
};

// Runs a function from its Update (or LateUpdate), once or every frame.
class Hook : public Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onAwake;
    // AddComponent on an active object has already run Awake and OnEnable when it returns. A
    // function set here afterwards is first called at the next enabling.
    std::function<void()> onEnable;
    std::function<void()> onDestroy;

protected:
    void Awake() override {
        if (onAwake) {
            onAwake();
        }
    }
    void OnEnable() override {
        if (onEnable) {
            onEnable();
        }
    }
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy();
        }
    }
};

class Counter : public Component {
public:
    // Counts frames in which Update ran; a component added during another's Update still shows 0
    // at the end of that frame.
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class Tagged : public Component {
public:
    // The arguments of AddComponent<Tagged>(n) arrive here; the id lets a test tell which of
    // several components a query returned.
    explicit Tagged(int id_) : id(id_) {}
    int id;
};

}  // namespace

TEST_F(Lifecycle, CallsComeInTheDocumentedOrder) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>(journal);
    EXPECT_THAT(journal, ElementsAre("A.Awake", "A.OnEnable"));

    journal.clear();
    Frame();
    Frame();
    EXPECT_THAT(journal,
                ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"));

    journal.clear();
    // Destroy only marks the object. The next frame still updates it and then, at its end,
    // disables and destroys it, which gives the four entries expected below.
    Destroy(object);
    EXPECT_THAT(journal, IsEmpty()) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_THAT(journal, ElementsAre("A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
    journal.clear();
    Frame();
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Lifecycle, ComponentsOfInactiveObjectsWakeWhenFirstActivated) {
    GameObject* object = GameObject::Create("A");
    // Deactivating comes before AddComponent on purpose: on an active object Awake and OnEnable
    // would already have run inside that call.
    object->SetActive(false);
    object->AddComponent<Recorder>(journal);
    Frame();
    EXPECT_THAT(journal, IsEmpty());

    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("A.Awake", "A.OnEnable"));
    journal.clear();
    Frame();
    EXPECT_THAT(journal, ElementsAre("A.Start", "A.Update", "A.LateUpdate"));

    // A component that never woke gets no OnDestroy.
    journal.clear();
    // Only A, still active from above, may write to the journal in the coming frame; S was never
    // activated, so its destruction must leave no entry.
    GameObject* sleeper = GameObject::Create("S");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>(journal);
    Destroy(sleeper);
    Frame();
    EXPECT_THAT(journal, ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, StartRunsOnceAndOnlyWhileEnabled) {
    GameObject* object = GameObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>(journal);
    recorder->SetEnabled(false);
    Frame();
    // Drops the Awake, OnEnable and OnDisable entries from the setup, so the next frame alone is
    // judged.
    journal.clear();
    Frame();
    EXPECT_THAT(journal, IsEmpty()) << "a disabled component is neither started nor updated";

    recorder->SetEnabled(true);
    Frame();
    // Off and on again between two frames gives OnDisable and OnEnable at once, but Start is not
    // repeated: the second frame goes straight to Update.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    Frame();
    EXPECT_THAT(journal, ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",
                                     "A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, AComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* object = GameObject::Create("A");
    auto* hook = object->AddComponent<Hook>();
    Recorder* added = nullptr;
    hook->onUpdate = [&] {
        // Without this check the second frame would create another B, whose Awake and OnEnable
        // would mix into the expected entries.
        if (added == nullptr) {
            added = GameObject::Create("B")->AddComponent<Recorder>(journal);
        }
    };
    Frame();
    EXPECT_THAT(journal, ElementsAre("B.Awake", "B.OnEnable"))
        << "no Update or LateUpdate before Start";
    journal.clear();
    Frame();
    EXPECT_THAT(journal, ElementsAre("B.Start", "B.Update", "B.LateUpdate"));
}

TEST_F(Lifecycle, DestroyingDuringUpdateIsSafeAndTakesEffectAtFrameEnd) {
    // Each of ten objects destroys the next one and adds a new object during its Update.
    std::vector<GameObject*> objects;
    // These raw pointers dangle once the frame below has ended, which is why the check afterwards
    // goes through a Ref.
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        objects.push_back(GameObject::Create(std::string("O").append(std::to_string(i))));
        counters.push_back(objects.back()->AddComponent<Counter>());
    }
    for (int i = 0; i < 10; ++i) {
        auto* hook = objects[i]->AddComponent<Hook>();
        // The index wraps round, so object 9 destroys object 0 and all ten are marked within one
        // frame. Being marked does not cancel an object's Update in that frame: all ten hooks run,
        // which is why ten late counters remain.
        GameObject* next = objects[(i + 1) % 10];
        hook->onUpdate = [next] {
            Destroy(next);
            GameObject::Create("late")->AddComponent<Counter>();
        };
    }
    Ref<Counter> firstCounter = counters[0];
    Frame();
    EXPECT_FALSE(firstCounter) << "destroyed at the end of the frame";
    EXPECT_TRUE(FindObjectsOfType<Counter>().size() == 10u) << "the ten added ones remain";
    Frame();
    for (Counter* counter : FindObjectsOfType<Counter>()) {
        EXPECT_EQ(counter->updates, 1) << "added during Update, started and updated next frame";
    }
}

TEST_F(Lifecycle, WeakReferencesTestFalseOnceTheTargetIsDestroyed) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Counter> component = child->AddComponent<Counter>();
    // A Ref to the base class made from a Ref to the derived one follows the same target and must
    // turn false with it.
    Ref<Component> asBase = component;
    GameObject* survivor = GameObject::Create("S");
    Ref<Counter> removed = survivor->AddComponent<Counter>();

    Destroy(parent);
    // The component alone is destroyed here; its object S survives and ends with a component count
    // of 0.
    Destroy(removed.Get());
    EXPECT_TRUE(parentRef && childRef && component && removed) << "alive until the frame ends";
    EXPECT_TRUE(child->IsDestroyPending());
    EXPECT_EQ(survivor->GetComponent<Counter>(), nullptr) << "a pending component counts as gone";
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(component);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(removed);
    EXPECT_EQ(survivor->ComponentCount(), 0u);
    EXPECT_TRUE(component == nullptr);
    // Access through a dead Ref throws before the counter is touched; an empty Ref, as in the next
    // line, behaves the same.
    EXPECT_THROW(component->updates++, std::logic_error);
    EXPECT_THROW((void)*Ref<GameObject>(), std::logic_error);
}

TEST_F(Lifecycle, ActivationPropagatesDownTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", middle);
    root->AddComponent<Recorder>(journal);
    middle->AddComponent<Recorder>(journal);
    leaf->AddComponent<Recorder>(journal);
    journal.clear();

    root->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("Root.OnDisable", "Mid.OnDisable", "Leaf.OnDisable"));
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    // ActiveSelf is the object's own switch and stays on; ActiveInHierarchy also depends on the
    // ancestors, so only that one turned false.
    EXPECT_TRUE(leaf->ActiveSelf());

    // A child switched off while its parent is off stays off when the parent comes back.
    journal.clear();
    // Mid is already inactive through Root, so this changes its own switch without a callback.
    // When Root returns, the walk down stops at Mid and Leaf stays off too.
    middle->SetActive(false);
    root->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("Root.OnEnable"));
    EXPECT_FALSE(leaf->ActiveInHierarchy());

    journal.clear();
    middle->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("Mid.OnEnable", "Leaf.OnEnable"));
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    // Moving under an inactive parent deactivates; moving out reactivates.
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    journal.clear();
    // Leaf's own switch stays on throughout, so the new parent alone decides: under Off it is
    // disabled, and as a root object it is enabled again, each within the SetParent call.
    leaf->GetTransform().SetParent(&off->GetTransform());
    leaf->GetTransform().SetParent(nullptr);
    EXPECT_THAT(journal, ElementsAre("Leaf.OnDisable", "Leaf.OnEnable"));
}

TEST_F(Lifecycle, ACallbackMayChangeActivationWhilePropagating) {
    // The child switches its parent off again while being enabled; the states stay consistent.
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* grandchild = GameObject::Create("Grand", child);
    grandchild->AddComponent<Recorder>(journal);
    auto* hook = child->AddComponent<Hook>();
    // Root goes off before the hook is set, so the SetActive(true) below has a real change to
    // propagate and calls the child's OnEnable.
    root->SetActive(false);
    journal.clear();
    hook->onEnable = [&] {
        // Runs while Root's activation is still on its way down. The walk must notice that Root is
        // off again before it reaches the grandchild, or the grandchild would be enabled under an
        // inactive root.
        root->SetActive(false);
    };
    root->SetActive(true);
    EXPECT_FALSE(root->ActiveInHierarchy());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_THAT(journal, IsEmpty()) << "the grandchild never became active";
    EXPECT_FALSE(hook->IsActiveAndEnabled());
}

TEST_F(Lifecycle, FindObjectsOfTypeSeesInactiveObjectsButNotDestroyedOnes) {
    GameObject* active = GameObject::Create("Active");
    active->AddComponent<Tagged>(1);
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->AddComponent<Tagged>(2);
    inactive->SetActive(false);
    GameObject* under = GameObject::Create("Under", inactive);
    under->AddComponent<Tagged>(3);
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Tagged>(4);
    // No frame follows, so the object still exists during the queries; being marked is enough to
    // hide it, and id 4 never shows up.
    Destroy(doomed);

    std::vector<int> ids;
    for (Tagged* tagged : FindObjectsOfType<Tagged>()) {
        ids.push_back(tagged->id);
    }
    EXPECT_THAT(ids, ElementsAre(1, 2, 3));
    // Passing false leaves out id 2, whose object is off, and id 3, whose object is itself on but
    // has an inactive parent.
    ASSERT_EQ(FindObjectsOfType<Tagged>(false).size(), 1u);
    EXPECT_EQ(FindObjectOfType<Tagged>(false)->id, 1);
    // A query by base class finds derived components, here the three Tagged ones that are not
    // marked for destruction.
    EXPECT_EQ(FindObjectsOfType<Component>().size(), 3u);
    EXPECT_EQ(FindObjectOfType<Counter>(), nullptr);

    std::vector<int> activeIds;
    ForEachObjectOfType<Tagged>([&](Tagged& tagged) { activeIds.push_back(tagged.id); }, false);
    EXPECT_THAT(activeIds, ElementsAre(1));
}

TEST_F(Lifecycle, GetComponentQueries) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* hidden = GameObject::Create("Hidden", child);
    root->AddComponent<Tagged>(1);
    root->AddComponent<Tagged>(2);
    child->AddComponent<Counter>();
    hidden->AddComponent<Tagged>(3);
    hidden->SetActive(false);

    // With several matches on one object, the one added first is returned.
    EXPECT_EQ(root->GetComponent<Tagged>()->id, 1);
    EXPECT_EQ(root->GetComponents<Tagged>().size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), child->GetComponent<Counter>());
    EXPECT_EQ(child->GetComponentInChildren<Tagged>(), nullptr) << "inactive skipped by default";
    EXPECT_EQ(child->GetComponentInChildren<Tagged>(true)->id, 3);
    // The search includes the starting object itself: ids 1 and 2 sit on Root, and id 3 on the
    // inactive Hidden is added by passing true.
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>(true).size(), 3u);
    EXPECT_EQ(hidden->GetComponentInParent<Counter>(), child->GetComponent<Counter>());
    // Called on a component, the query covers that component's own object only, so the Tagged on
    // Hidden below it is not found.
    EXPECT_EQ(child->GetComponent<Counter>()->GetComponent<Tagged>(), nullptr);
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedWithTheObjectNameAndTheFrameGoesOn) {
    GameObject* faulty = GameObject::Create("Faulty");
    faulty->AddComponent<Hook>()->onUpdate = [] {
        throw std::runtime_error("boom");
    };
    // Created after the faulty object, so it would miss its updates if the exception cut the frame
    // short.
    auto* counter = GameObject::Create("Healthy")->AddComponent<Counter>();
    Log::Capture capture;
    Frame();
    Frame();
    EXPECT_EQ(counter->updates, 2);
    // One error per frame: throwing does not disable the component, so its Update is called and
    // fails again in the second frame.
    EXPECT_EQ(capture.Count(Log::Severity::Error), 2u);
    EXPECT_TRUE(capture.Contains("Update of 'Faulty' threw: boom"));
}

TEST_F(Lifecycle, DestroyFromOnDestroyAndComponentsAddedToDyingObjects) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Recorder>(journal);
    auto* hook = first->AddComponent<Hook>();
    hook->onDestroy = [&] {
        // Runs during the frame's destruction phase, after Second has had its updates. That is why
        // the journal shows a complete frame for Second before its OnDisable and OnDestroy.
        Destroy(second);
        // A dying object takes no new components: the call returns null and logs the message
        // checked at the end.
        EXPECT_EQ(first->AddComponent<Counter>(), nullptr);
    };
    Destroy(first);
    journal.clear();
    Log::Capture capture;
    Frame();
    EXPECT_THAT(journal, ElementsAre("Second.Start", "Second.Update", "Second.LateUpdate",
                                     "Second.OnDisable", "Second.OnDestroy"))
        << "a destroy requested while destroying is carried out in the same frame end";
    EXPECT_TRUE(capture.Contains("being destroyed"));
}

TEST_F(Lifecycle, ApplicationPauseReachesAwokenComponentsOnActiveObjects) {
    GameObject::Create("A")->AddComponent<Recorder>(journal);
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    // Added while the object is off, so this recorder never woke and must hear of neither the
    // pause nor the resume.
    off->AddComponent<Recorder>(journal);
    journal.clear();
    Engine::SendApplicationPause(true);
    Engine::SendApplicationPause(false);
    EXPECT_THAT(journal, ElementsAre("A.Pause", "A.Resume"));
}

TEST_F(Lifecycle, ResetTearsEverythingDownWithCallbacks) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>(journal);
    // Surviving scene loads does not protect an object from Reset.
    DontDestroyOnLoad(object);
    journal.clear();
    // No frame runs in this test: Reset tears down within the call. Having woken is enough to
    // receive OnDestroy, even though Start never came.
    Engine::Reset();
    EXPECT_THAT(journal, ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}
