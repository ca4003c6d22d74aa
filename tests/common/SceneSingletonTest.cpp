// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonFixture.hpp"
#include "common/SceneSingleton.hpp"
#include "platform/core/Log.hpp"

using namespace Platform;
using Staff::Singleton::SceneSingleton;

namespace {

// Shared record of wake-ups and initialisations in the order they happen. It is global, so the
// fixture clears it before each test.
std::vector<std::string> journal;

class Controller : public SceneSingleton<Controller> {
public:
    int initCalls = 0;

protected:
    void InitSingleton() override {
        ++initCalls;
        journal.push_back(Name() + ".InitSingleton");
    }
    void Awake() override {
        // The base call registers and initialises the instance if that has not happened yet, so it
        // has to come first for InitSingleton to be recorded ahead of Awake.
        SceneSingleton::Awake();
        journal.push_back(Name() + ".Awake");
    }
};

// Asks for the controller while waking.
class Asker : public Component {
public:
    Controller* seen = nullptr;

protected:
    void Awake() override {
        // Recorded before asking, so an initialisation caused by the request appears after this
        // entry.
        journal.push_back(Name() + ".Awake");
        seen = Controller::Instance();
    }
};

// A controller declaring the name used in its messages.
class NamedController : public SceneSingleton<NamedController> {
public:
    static constexpr const char* TypeName = "LevelController";

protected:
    void InitSingleton() override {}
};

class SceneSingletons : public CommonTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

}  // namespace

// Hud is created first and wakes first, at which point the controller is still asleep. Instance()
// finds it anyway and initialises it on the spot; its own Awake() must then neither initialise it
// again nor report a duplicate.
TEST_F(SceneSingletons, AskedForBeforeItsOwnWakeUpItInitialisesOnceAtTheFirstRequest) {
    Log::Capture capture;
    SceneManager::Register("Game", [] {
        GameObject::Create("Hud")->AddComponent<Asker>();
        GameObject::Create("Game")->AddComponent<Controller>();
    });
    Load("Game");

    auto* controller = FindObjectOfType<Controller>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(FindObjectOfType<Asker>()->seen, controller);
    EXPECT_EQ(controller->initCalls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Hud.Awake", "Game.InitSingleton", "Game.Awake"}));
    // Further requests return the registered object without running InitSingleton again.
    EXPECT_EQ(Controller::Instance(), controller);
    EXPECT_EQ(controller->initCalls, 1);
    EXPECT_TRUE(capture.Lines().empty()) << "its own wake-up finds itself already registered";
}

// Nobody asks beforehand, so the component's own Awake() does the initialising, and the later
// Instance() call adds nothing to initCalls.
TEST_F(SceneSingletons, WithoutAnEarlierRequestItInitialisesWhenItWakes) {
    GameObject::Create("Game")->AddComponent<Controller>();
    EXPECT_EQ(journal, (std::vector<std::string>{"Game.InitSingleton", "Game.Awake"}));
    EXPECT_EQ(Controller::Instance()->initCalls, 1);
}

TEST_F(SceneSingletons, AfterASceneChangeTheNewScenesObjectIsTheInstanceOnFirstRequest) {
    SceneManager::Register("First", [] { GameObject::Create("One")->AddComponent<Controller>(); });
    SceneManager::Register("Second", [] { GameObject::Create("Two")->AddComponent<Controller>(); });
    Load("First");
    Ref<Controller> first = Controller::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "One");

    // Drops the entries of the first scene, so the final comparison covers only the second.
    journal.clear();
    Load("Second");
    EXPECT_FALSE(first) << "the previous scene's instance is gone";
    Controller* second = Controller::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Two");
    EXPECT_EQ(second->initCalls, 1);
    // InitSingleton stands before Awake, so the new object registered itself while waking; a
    // leftover reference to the old instance would have made it count as a duplicate.
    EXPECT_EQ(journal, (std::vector<std::string>{"Two.InitSingleton", "Two.Awake"}));
}

// Unlike a component that creates itself on demand, a missing scene singleton yields null plus one
// error line per request. The message uses the declared TypeName where there is one, hence
// LevelController and not NamedController.
TEST_F(SceneSingletons, AMissingInstanceIsLoggedAndYieldsNone) {
    Log::Capture capture;
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_EQ(NamedController::Instance(), nullptr);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].severity, Log::Severity::Error);
    EXPECT_EQ(lines[0].message, "You don't have instance of Controller");
    EXPECT_EQ(lines[1].message, "You don't have instance of LevelController");

    GameObject::Create("Late")->AddComponent<Controller>();
    // The earlier failure is not remembered.
    EXPECT_NE(Controller::Instance(), nullptr) << "a later object is found";
}

// One wakes first and becomes the instance. Two finds the place taken and logs an error; its
// Awake() still runs to the end, but InitSingleton is skipped.
TEST_F(SceneSingletons, ASecondInstanceIsLoggedAndIgnored) {
    Log::Capture capture;
    SceneManager::Register("Game", [] {
        GameObject::Create("One")->AddComponent<Controller>();
        GameObject::Create("Two")->AddComponent<Controller>();
    });
    Load("Game");

    EXPECT_EQ(Controller::Instance()->Name(), "One");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, Log::Severity::Error);
    EXPECT_EQ(lines[0].message, "Instance of Controller already exist");
    EXPECT_EQ(journal, (std::vector<std::string>{"One.InitSingleton", "One.Awake", "Two.Awake"}))
        << "the second one is not initialised";
    // A destroyed object would vanish only at the end of a frame, so one has to pass before the
    // count proves anything.
    Frame();
    EXPECT_EQ(FindObjectsOfType<Controller>().size(), 2u) << "and not destroyed";
}
