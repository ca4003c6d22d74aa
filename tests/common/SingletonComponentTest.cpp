// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CommonFixture.hpp"
#include "common/SingletonComponent.hpp"
#include "platform/core/Log.hpp"

using namespace Platform;
using Tessaro::SingletonComponent;

namespace {

// Creates itself from nothing: no template.
class Counter : public SingletonComponent<Counter> {
public:
    // Lets a test tell one instance from another; a newly made one starts at 0.
    int value = 0;
};

// Created from "Singletons/Music", whose builder marks it persistent.
class MusicBox : public SingletonComponent<MusicBox> {
public:
    // The singleton adds the "Singletons/" prefix itself when it looks the template up.
    static constexpr const char* TemplateName = "Music";
    int awakeCalls = 0;

protected:
    void Awake() override {
        // Needed for persistent copies: the base Awake() makes the first one the instance and
        // removes later ones.
        SingletonComponent::Awake();
        ++awakeCalls;
    }
};

// Names a template that nobody registers.
class Orphan : public SingletonComponent<Orphan> {
public:
    static constexpr const char* TemplateName = "Nowhere";
};

// Its template builds a plain object; the component is added when the instance is made.
class Atlas : public SingletonComponent<Atlas> {
public:
    static constexpr const char* TemplateName = "Atlas";
};

class Singletons : public CommonTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Templates::Register("Singletons/Music", [](GameObject& root) {
            // The flag is set after AddComponent() but still in time, because an object under
            // construction wakes only when its builder has finished.
            root.AddComponent<MusicBox>()->Persistent = true;
        });
    }
};

}  // namespace

// Instantiated() only reports and creates nothing, whereas Instance() creates on demand. With no
// template, the new object takes its name from the type.
TEST_F(Singletons, WithoutATemplateAnObjectNamedAfterTheTypeIsCreatedOnce) {
    EXPECT_FALSE(Counter::Instantiated());
    Counter& instance = Counter::Instance();
    EXPECT_TRUE(Counter::Instantiated());
    EXPECT_EQ(instance.Name(), "Counter");
    instance.value = 7;
    EXPECT_EQ(&Counter::Instance(), &instance);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);

    Destroy(&instance.GetGameObject());
    // Destroy() only marks the object. Making a replacement now would leave two instances alive
    // within one frame.
    EXPECT_EQ(&Counter::Instance(), &instance) << "still the instance until the frame ends";
    Frame();
    EXPECT_FALSE(Counter::Instantiated());
    Counter& next = Counter::Instance();
    // A value of 0 and not 7 shows that this is a new component, not the old one returned again.
    EXPECT_EQ(next.value, 0) << "a destroyed instance counts as absent: a new one is made";
    EXPECT_TRUE(Counter::Instantiated());
}

// Copies that are not persistent do not check for each other on waking. The first Instance() call
// settles it: it keeps the first one found and destroys the rest.
TEST_F(Singletons, TwoPlacedCopiesInOneSceneLeaveTheFirstFoundAsTheInstance) {
    SceneManager::Register("Menu", [] {
        GameObject::Create("First")->AddComponent<Counter>()->value = 1;
        GameObject::Create("Second")->AddComponent<Counter>()->value = 2;
    });
    Load("Menu");
    ASSERT_EQ(FindObjectsOfType<Counter>().size(), 2u) << "neither removes itself on waking";

    Counter& instance = Counter::Instance();
    EXPECT_EQ(instance.value, 1);
    EXPECT_EQ(instance.Name(), "First");
    // Objects marked for destruction are already left out of the search, before the frame ends.
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u) << "the other is being destroyed";
    Frame();
    const auto left = FindObjectsOfType<Counter>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), &instance);
    // A component clears the shared instance on its way out only if it is that instance; otherwise
    // the duplicate's end would unset the one that was kept.
    EXPECT_TRUE(Counter::Instantiated()) << "the duplicate's end does not unset the instance";
    EXPECT_EQ(&Counter::Instance(), &instance);
}

// Here the duplicate shares its object with the instance, so only the component may be destroyed;
// removing the whole object would take the instance with it.
TEST_F(Singletons, ADuplicateOnTheInstancesOwnObjectGoesAlone) {
    GameObject* object = GameObject::Create("Both");
    object->AddComponent<Counter>()->value = 1;
    object->AddComponent<Counter>()->value = 2;

    Counter& instance = Counter::Instance();
    Frame();
    EXPECT_TRUE(Ref<GameObject>(object)) << "the instance's object stays";
    EXPECT_EQ(object->GetComponents<Counter>().size(), 1u);
    EXPECT_EQ(instance.value, 1);
}

// The component has never woken, so the search must include inactive objects. Otherwise a second
// counter would be created beside the placed one.
TEST_F(Singletons, AnInactivePlacedCopyBecomesTheInstanceAndIsActivated) {
    GameObject* object = GameObject::Create("Hidden");
    object->SetActive(false);
    Counter* placed = object->AddComponent<Counter>();

    EXPECT_EQ(&Counter::Instance(), placed);
    EXPECT_TRUE(object->ActiveInHierarchy());
}

// Covers the whole life of a persistent instance: built from its template on the first request,
// kept across two scene changes, and defended against a copy placed in a later scene, which
// destroys itself on waking.
TEST_F(Singletons, APersistentTemplateSurvivesSceneChangesAndLaterCopiesRemoveThemselves) {
    SceneManager::Register("Menu", [] { GameObject::Create("MenuRoot"); });
    SceneManager::Register("Game", [] {
        // A copy placed in a later scene, persistent as its template would make it.
        GameObject* placed = GameObject::Create("PlacedMusic");
        placed->AddComponent<MusicBox>()->Persistent = true;
    });
    Load("Menu");

    MusicBox& music = MusicBox::Instance();
    EXPECT_EQ(music.Name(), "Music");
    EXPECT_TRUE(music.GetGameObject().IsPersistent());
    // One wake-up only: building from the template must not wake the component a second time.
    EXPECT_EQ(music.awakeCalls, 1);
    EXPECT_TRUE(MusicBox::Instantiated());

    Load("Game");
    EXPECT_EQ(&MusicBox::Instance(), &music);
    EXPECT_EQ(FindObjectsOfType<MusicBox>().size(), 1u) << "the placed copy is going";
    // Lets the marked copy really go, to check that its end leaves the original in place.
    Frame();
    const auto left = FindObjectsOfType<MusicBox>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), &music);

    Load("Menu");
    EXPECT_EQ(&MusicBox::Instance(), &music);
    EXPECT_TRUE(MusicBox::Instantiated());
}

// The placed copy claims the role while waking, so the template is never used: the name is
// PlacedMusic, where the template would have given Music.
TEST_F(Singletons, APersistentCopyPlacedInTheFirstSceneMakesItselfTheInstanceOnWaking) {
    SceneManager::Register("Menu", [] {
        GameObject::Create("PlacedMusic")->AddComponent<MusicBox>()->Persistent = true;
    });
    SceneManager::Register("Game", [] { GameObject::Create("GameRoot"); });
    Load("Menu");

    EXPECT_TRUE(MusicBox::Instantiated()) << "created while waking, before anyone asked";
    MusicBox& music = MusicBox::Instance();
    EXPECT_EQ(music.Name(), "PlacedMusic");
    EXPECT_TRUE(music.GetGameObject().IsPersistent());
    Load("Game");
    EXPECT_EQ(&MusicBox::Instance(), &music);
}

// The instance dies with its scene, and the shared reference must not keep pointing at it.
TEST_F(Singletons, ANonPersistentInstanceGoesWithItsSceneAndTheNextScenesCopyTakesOver) {
    SceneManager::Register("Menu",
                           [] { GameObject::Create("MenuCounter")->AddComponent<Counter>(); });
    SceneManager::Register("Game",
                           [] { GameObject::Create("GameCounter")->AddComponent<Counter>(); });
    Load("Menu");
    Ref<Counter> menuCounter = &Counter::Instance();
    EXPECT_EQ(menuCounter->Name(), "MenuCounter");

    Load("Game");
    EXPECT_FALSE(menuCounter);
    // The new scene already holds a Counter, but Instantiated() tells whether an instance has been
    // chosen, not whether a candidate exists. The next Instance() call picks GameCounter.
    EXPECT_FALSE(Counter::Instantiated());
    EXPECT_EQ(Counter::Instance().Name(), "GameCounter");
}

// The builder makes only a child object and no Atlas. The singleton adds the component to the
// root, which is named after the template.
TEST_F(Singletons, ATemplateWithoutTheComponentGetsItAdded) {
    Templates::Register("Singletons/Atlas",
                        [](GameObject& root) { GameObject::Create("Sheet", &root); });
    Atlas& atlas = Atlas::Instance();
    EXPECT_EQ(atlas.Name(), "Atlas");
    EXPECT_EQ(atlas.GetTransform().ChildCount(), 1u) << "the template's tree was built";
    // Persistence is off unless the template or the placing code turns it on.
    EXPECT_FALSE(atlas.Persistent);
    EXPECT_FALSE(atlas.GetGameObject().IsPersistent());
}

// Both failures must reach the caller as a std::logic_error naming the template path and the type,
// and neither may leave an instance behind.
TEST_F(Singletons, AMissingOrFailingTemplateIsAnErrorNamingTemplateAndType) {
    try {
        Orphan::Instance();
        FAIL() << "a missing template must not yield an instance";
    } catch (const std::logic_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Singletons/Nowhere"), std::string::npos) << message;
        EXPECT_NE(message.find("Orphan"), std::string::npos) << message;
    }
    EXPECT_FALSE(Orphan::Instantiated());

    Log::Capture capture;
    // The name now resolves but building throws a std::runtime_error. This must be turned into a
    // std::logic_error, as the catch below would not match the original type.
    Templates::Register("Singletons/Nowhere",
                        [](GameObject&) { throw std::runtime_error("broken template"); });
    try {
        Orphan::Instance();
        FAIL() << "a failing template must not yield an instance";
    } catch (const std::logic_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Singletons/Nowhere"), std::string::npos) << message;
        EXPECT_NE(message.find("Orphan"), std::string::npos) << message;
    }
    // Gives anything marked for destruction the frame it needs to go, so that a half-built object
    // left behind would be noticed.
    Frame();
    EXPECT_TRUE(FindObjectsOfType<Orphan>().empty());
}
