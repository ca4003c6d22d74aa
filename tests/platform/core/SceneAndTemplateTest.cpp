// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Templates.hpp"

using namespace Platform;
using CoreTest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives scene loading and template building through the engine and reads most outcomes from a
// journal of callback names that Recorder components write. Tests register builders by name, ask
// for a load or an instantiation, step with Frame() and compare the journal in exact order. A
// test's recorders share one journal, so its order also shows how objects interleave, and tests
// clear it to look at one step alone. Settings and OnlyOne cover what the journal can't show:
// field values at Awake and objects that remove themselves.
class Scenes : public CoreTest::EngineTest {
protected:
    std::vector<std::string> journal;
};

// Stands for a component with editor-set fields: what Awake sees is what the builder set.
class Settings : public Component {
public:
    bool persistent = false;
    int volume = 0;
    // Starts at -1 so that an Awake that never ran differs from one that saw the default volume of
    // 0.
    int volumeSeenByAwake = -1;

protected:
    void Awake() override {
        volumeSeenByAwake = volume;
        if (persistent) {
            // Runs inside Awake, so an object must be able to become persistent while its own tree
            // is still waking.
            DontDestroyOnLoad(&GetGameObject());
        }
    }
};

}  // namespace

TEST_F(Scenes, LoadingReplacesTheSceneAtFrameEndAndKeepsPersistentObjects) {
    std::vector<std::string> loaded;
    SceneManager::SceneLoaded().Add([&](const std::string& name) { loaded.push_back(name); });
    SceneManager::Register("Menu", [this] {
        GameObject::Create("MenuRoot")->AddComponent<Recorder>(journal);
        journal.push_back("menu built");
    });
    SceneManager::Register(
        "Game", [this] { GameObject::Create("GameRoot")->AddComponent<Recorder>(journal); });

    // LoadScene only queues the request, so the active name stays empty until the frame ends.
    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(SceneManager::IsLoadPending());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_THAT(journal, ElementsAre("menu built", "MenuRoot.Awake", "MenuRoot.OnEnable"))
        << "the scene's objects wake once its builder has returned";

    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>(journal);
    // Never marked itself: it must survive and report persistent through its parent alone.
    GameObject* child = GameObject::Create("KeeperChild", keeper);
    DontDestroyOnLoad(keeper);
    GameObject* detached = GameObject::Create("Detached", GameObject::Create("Doomed"));
    DontDestroyOnLoad(detached);
    EXPECT_EQ(detached->GetTransform().Parent(), nullptr) << "moved out to the persistent root";
    // A Ref turns false once its object is destroyed, so survival can be tested after the load
    // without touching a dangling pointer.
    Ref<GameObject> keeperRef = keeper;
    Ref<GameObject> childRef = child;
    Ref<GameObject> detachedRef = detached;

    // Drops the keeper's own wake-up entries, leaving only what the next frame does.
    journal.clear();
    SceneManager::LoadScene("Game");
    Frame();
    // MenuRoot was built at the end of the previous frame, so it starts only now. The old scene is
    // torn down before the new one wakes, and GameRoot's Start has to wait for another frame.
    EXPECT_THAT(journal,
                ElementsAre("MenuRoot.Start", "Keeper.Start", "MenuRoot.Update", "Keeper.Update",
                            "MenuRoot.LateUpdate", "Keeper.LateUpdate", "MenuRoot.OnDisable",
                            "MenuRoot.OnDestroy", "GameRoot.Awake", "GameRoot.OnEnable"));
    EXPECT_TRUE(keeperRef && childRef && detachedRef);
    EXPECT_TRUE(child->IsPersistent());
    EXPECT_THAT(loaded, ElementsAre("Menu", "Game"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");

    // Reloading the same scene builds it afresh.
    journal.clear();
    SceneManager::LoadScene("Game");
    Frame();
    // Keeper does not start a second time, and it updates before GameRoot because it is older. The
    // GameRoot that leaves and the one that wakes are different objects with the same name.
    EXPECT_THAT(journal,
                ElementsAre("GameRoot.Start", "Keeper.Update", "GameRoot.Update",
                            "Keeper.LateUpdate", "GameRoot.LateUpdate", "GameRoot.OnDisable",
                            "GameRoot.OnDestroy", "GameRoot.Awake", "GameRoot.OnEnable"));
}

// A program's first scene is built before its first frame, which then starts and draws it; the
// scene it replaces goes at once. Inside a frame the load waits for the frame's end as always.
TEST_F(Scenes, LoadingNowBetweenFramesBuildsAtOnceAndInAFrameAtItsEnd) {
    SceneManager::Register(
        "Menu", [this] { GameObject::Create("MenuRoot")->AddComponent<Recorder>(journal); });
    SceneManager::Register(
        "Game", [this] { GameObject::Create("GameRoot")->AddComponent<Recorder>(journal); });
    SceneManager::LoadSceneNow("Menu");
    EXPECT_FALSE(SceneManager::IsLoadPending());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_THAT(journal, ElementsAre("MenuRoot.Awake", "MenuRoot.OnEnable"));
    journal.clear();
    Frame();
    // Building at once brings Awake and OnEnable only; Start still belongs to the first frame.
    EXPECT_THAT(journal, ElementsAre("MenuRoot.Start", "MenuRoot.Update", "MenuRoot.LateUpdate"))
        << "the first frame is the scene's";

    journal.clear();
    SceneManager::LoadSceneNow("Game");
    EXPECT_THAT(journal, ElementsAre("MenuRoot.OnDisable", "MenuRoot.OnDestroy", "GameRoot.Awake",
                                     "GameRoot.OnEnable"));

    // From inside a frame (a component asks for it), the scene changes at the frame's end.
    static std::string seenDuringFrame;
    // A local class can't use the test's automatic variables, which is why the name it sees goes
    // into a static string.
    class Changer : public Component {
    protected:
        void Update() override {
            SceneManager::LoadSceneNow("Menu");
            seenDuringFrame = SceneManager::ActiveSceneName();
        }
    };
    // The changer belongs to the "Game" scene, so the load it asks for destroys it too. Holding it
    // by Ref lets the test check that afterwards.
    Ref<Changer> changer = GameObject::Create("Changer")->AddComponent<Changer>();
    Frame();
    EXPECT_EQ(seenDuringFrame, "Game");
    EXPECT_FALSE(changer);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
    SceneManager::Register("Menu", [] { GameObject::Create("MenuRoot"); });
    SceneManager::LoadScene("Menu");
    Frame();
    Log::Capture capture;
    SceneManager::LoadScene("Nowhere");
    // Steps a whole frame so that a wrongly queued load would have had its chance to replace
    // "Menu".
    Frame();
    EXPECT_TRUE(capture.Contains("scene 'Nowhere' is not registered"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_FALSE(SceneManager::IsRegistered("Nowhere"));
}

TEST_F(Scenes, TemplatesBuildTreesThatWakeWithTheirFieldsSet) {
    Templates::Register("Singletons/AudioManager", [](GameObject& root) {
        auto* settings = root.AddComponent<Settings>();
        // These fields are set after AddComponent has returned, so the test passes only if Awake
        // is held back until the builder is done; otherwise it would record volume 0.
        settings->persistent = true;
        settings->volume = 7;
        GameObject::Create("Music", &root)->AddComponent<Settings>()->volume = 3;
    });
    EXPECT_TRUE(Templates::Exists("Singletons/AudioManager"));
    EXPECT_FALSE(Templates::Exists("Singletons/Player"));

    GameObject* root = Templates::Instantiate("Singletons/AudioManager");
    ASSERT_NE(root, nullptr);
    // The object takes the part of the template's name after the last slash.
    EXPECT_EQ(root->Name(), "AudioManager");
    EXPECT_EQ(root->GetComponent<Settings>()->volumeSeenByAwake, 7);
    EXPECT_TRUE(root->IsPersistent());
    Transform* music = root->GetTransform().Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetGameObject().GetComponent<Settings>()->volumeSeenByAwake, 3);
    EXPECT_TRUE(music->GetGameObject().ActiveInHierarchy());

    // Under a parent, keeping the template's local placement.
    Templates::Register("UI/Cell", [](GameObject& cellRoot) {
        // This is relative to whatever parent is given: (1,2,0) under a holder at (10,0,0) ends up
        // at (11,2,0) in the world.
        cellRoot.GetTransform().SetLocalPosition({1, 2, 0});
        cellRoot.AddComponent<Settings>();
    });
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetLocalPosition({10, 0, 0});
    GameObject* cell = Templates::Instantiate("UI/Cell", holder);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(cell->GetTransform().Position(), (Vector3{11, 2, 0}));
    // One each on AudioManager, its Music child and the cell.
    EXPECT_EQ(FindObjectsOfType<Settings>().size(), 3u);
}

TEST_F(Scenes, UnknownOrFailingTemplatesYieldNothing) {
    Log::Capture capture;
    EXPECT_EQ(Templates::Instantiate("Singletons/Player"), nullptr);
    EXPECT_TRUE(capture.Contains("template 'Singletons/Player' is not registered"));

    Templates::Register("Broken", [this](GameObject& root) {
        // Added before the throw, so there is a component that could wake if the broken tree were
        // kept.
        root.AddComponent<Recorder>(journal);
        throw std::runtime_error("missing sprite");
    });
    // The builder's exception stops inside Instantiate: the caller gets null and the exception's
    // text goes to the log.
    EXPECT_EQ(Templates::Instantiate("Broken"), nullptr);
    EXPECT_TRUE(capture.Contains("template 'Broken' failed to build: missing sprite"));
    Frame();
    EXPECT_THAT(journal, IsEmpty()) << "a half-built tree never wakes and is removed";
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Scenes, ATemplateInstantiatedWhileASceneIsBuiltWakesWithTheScene) {
    Templates::Register("Panel", [](GameObject& root) { root.AddComponent<Settings>(); });
    int seen = -1;
    SceneManager::Register("Menu", [&] {
        // Instantiating inside a scene builder must not wake the panel yet, or the 5 set on the
        // next line would come too late for Awake.
        GameObject* panel = Templates::Instantiate("Panel");
        panel->GetComponent<Settings>()->volume = 5;  // the scene's own value for it
    });
    SceneManager::SceneLoaded().Add(
        [&](const std::string&) { seen = FindObjectOfType<Settings>()->volumeSeenByAwake; });
    SceneManager::LoadScene("Menu");
    Frame();
    EXPECT_EQ(seen, 5);
}

namespace {
// Removes itself when another one already exists, as a duplicate singleton does.
class OnlyOne : public Component {
public:
    // Static, so the count outlives each test and has to be set to zero before use.
    static inline int destroyed = 0;

protected:
    void Awake() override {
        // Relies on the older instance coming first in the list; the first one finds itself at the
        // front and stays.
        if (FindObjectsOfType<OnlyOne>().front() != this) {
            Destroy(&GetGameObject());
        }
    }
    void OnDestroy() override { ++destroyed; }
};
}  // namespace

TEST_F(Scenes, ADuplicateThatDestroysItselfWhileTheSceneWakesIsGoneByTheNextFrame) {
    OnlyOne::destroyed = 0;
    GameObject* first = GameObject::Create("First");
    // Wakes alone, before the scene exists, and so becomes the instance that is kept.
    first->AddComponent<OnlyOne>();
    DontDestroyOnLoad(first);
    SceneManager::Register("Game", [this] {
        GameObject* duplicate = GameObject::Create("Duplicate");
        duplicate->AddComponent<OnlyOne>();
        duplicate->AddComponent<Recorder>(journal);
    });
    SceneManager::LoadScene("Game");
    Frame();
    EXPECT_EQ(OnlyOne::destroyed, 1);
    EXPECT_EQ(FindObjectsOfType<OnlyOne>().size(), 1u);
    // Destroy does not act at once: OnlyOne is added first and asks for removal in its Awake, yet
    // the recorder beside it still wakes and is enabled before both are taken down in the same
    // frame.
    EXPECT_THAT(journal, ElementsAre("Duplicate.Awake", "Duplicate.OnEnable", "Duplicate.OnDisable",
                                     "Duplicate.OnDestroy"));
    Frame();
    EXPECT_EQ(journal.size(), 4u) << "it never starts";
}
