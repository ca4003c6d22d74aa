// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/StateMachine.hpp"

using Quillon::Staff::StateMachineSystem::StateMachine;

namespace {

// Records every callback as "<id>.<callback>" in the order the machine runs them.
class StateMachineTest : public ::testing::Test {
protected:
    // Registers a state whose three callbacks are all present.
    void AddRecorded(int32_t id) {
        // Captured by value below, because the callbacks run long after this function has
        // returned.
        const std::string name = std::to_string(id);
        // AddState takes Update before Begin and End, which is not the order in which they run.
        _machine.AddState(
            id, [this, name] { _log.push_back(name + ".Update"); },
            [this, name] { _log.push_back(name + ".Begin"); },
            [this, name] { _log.push_back(name + ".End"); });
    }

    StateMachine _machine;
    std::vector<std::string> _log;
};

// Stands for a call of Update within a list of steps, so it must differ from the state ids used
// there.
constexpr int32_t Tick = -100;

struct TransitionCase {
    const char* name;
    std::vector<int32_t> steps;  // a state id to enter, or Tick
    std::vector<std::string> expected;
    int32_t finalState;
};

TEST_F(StateMachineTest, RunsCallbacksInTransitionOrder) {
    const std::vector<TransitionCase> cases = {
        {"first entry runs only Begin", {1}, {"1.Begin"}, 1},
        {"a change ends the old state first", {1, 2}, {"1.Begin", "1.End", "2.Begin"}, 2},
        {"the same id ends and begins again", {1, 1}, {"1.Begin", "1.End", "1.Begin"}, 1},
        {"ticks run the current Update",
         {1, Tick, Tick, 2, Tick},
         {"1.Begin", "1.Update", "1.Update", "1.End", "2.Begin", "2.Update"},
         2},
        {"a state without Update ticks as a no-op",
         {3, Tick, Tick, 1},
         {"3.Begin", "3.End", "1.Begin"},
         1},
        {"a state without callbacks is entered and left silently",
         {1, 4, Tick, 1},
         {"1.Begin", "1.End", "1.Begin"},
         1},
        {"ids need not be small or in order", {70000, 0, Tick}, {"0.Begin", "0.Update"}, 0},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the machine and the log start afresh for each; otherwise
        // the first step would also log the End of the previous case's last state.
        _machine = StateMachine();
        _log.clear();
        AddRecorded(0);
        AddRecorded(1);
        AddRecorded(2);
        // States 3, 4 and 70000 leave out some or all callbacks. The machine must skip a null one,
        // and the log then shows just the neighbours: 1, 4, Tick, 1 gives 1.Begin, 1.End, 1.Begin.
        _machine.AddState(
            3, nullptr, [this] { _log.push_back("3.Begin"); }, [this] { _log.push_back("3.End"); });
        _machine.AddState(4, nullptr, nullptr, nullptr);
        _machine.AddState(70000, nullptr, nullptr, nullptr);
        for (int32_t step : c.steps) {
            if (step == Tick) {
                _machine.Update();
            } else {
                _machine.SetState(step);
            }
        }
        EXPECT_EQ(_log, c.expected);
        EXPECT_EQ(_machine.State(), c.finalState);
    }
}

TEST_F(StateMachineTest, AFreshMachineHasNoStateAndTicksNothing) {
    AddRecorded(0);
    AddRecorded(1);
    // -1 is the value for no state, and Update has to accept it without looking up a description.
    EXPECT_EQ(_machine.State(), -1);
    _machine.Update();
    _machine.Update();
    EXPECT_TRUE(_log.empty());
}

TEST_F(StateMachineTest, ACallbackMayChangeTheStateWhileItRuns) {
    // The callbacks capture text by value and use it after the change, which replaces the
    // description they belong to: the running callback must outlive that.
    const std::string tail(64, 'x');
    // At 64 characters the text is too long for the usual small-string buffer, so each capture
    // owns heap memory and using it after destruction is likelier to show.
    _machine.AddState(
        1,
        [this, tail] {
            _machine.SetState(2);
            _log.push_back("1.Update returns " + tail.substr(0, 3));
        },
        [this] { _log.push_back("1.Begin"); }, [this] { _log.push_back("1.End"); });
    _machine.AddState(
        2, [this] { _log.push_back("2.Update"); },
        [this, tail] {
            _log.push_back("2.Begin");
            // A change nested two deep: Update of 1 enters 2, whose Begin enters 3 before it has
            // returned.
            _machine.SetState(3);
            _log.push_back("2.Begin returns " + tail.substr(0, 3));
        },
        [this] { _log.push_back("2.End"); });
    AddRecorded(3);

    _machine.SetState(1);
    _machine.Update();
    // The id must be stored before Begin runs. Stored afterwards, the outer change would overwrite
    // 3 with 2 once the inner one returned.
    EXPECT_EQ(_machine.State(), 3);
    _machine.Update();
    // The End and Begin calls run at once, inside the callback that asked for them, and the
    // interrupted callbacks finish afterwards, innermost first.
    EXPECT_EQ(_log, (std::vector<std::string>{"1.Begin", "1.End", "2.Begin", "2.End", "3.Begin",
                                              "2.Begin returns xxx", "1.Update returns xxx",
                                              "3.Update"}));
}

TEST_F(StateMachineTest, ReRegisteringTheCurrentStateTakesEffectAtTheNextEntry) {
    AddRecorded(1);
    AddRecorded(2);
    _machine.SetState(1);
    // The machine goes on with the callbacks it took at entry, so the old Update and End still run
    // for this visit. The new set is first used when 1 is entered again.
    _machine.AddState(
        1, [this] { _log.push_back("new.Update"); }, [this] { _log.push_back("new.Begin"); },
        [this] { _log.push_back("new.End"); });
    _machine.Update();
    _machine.SetState(2);
    _machine.SetState(1);
    _machine.Update();
    EXPECT_EQ(_log, (std::vector<std::string>{"1.Begin", "1.Update", "1.End", "2.Begin", "2.End",
                                              "new.Begin", "new.Update"}));
}

TEST_F(StateMachineTest, AnUnregisteredIdThrowsAfterLeavingTheOldState) {
    AddRecorded(1);
    AddRecorded(2);
    // With no state entered before, there is nothing to end, so the log stays empty although the
    // id has already moved to 5.
    EXPECT_THROW(_machine.SetState(5), std::out_of_range);
    EXPECT_EQ(_machine.State(), 5);
    EXPECT_TRUE(_log.empty());

    _machine.SetState(1);
    // The old state is ended before the lookup fails, so the machine is left with an id but no
    // callbacks to run.
    EXPECT_THROW(_machine.SetState(7), std::out_of_range);
    EXPECT_EQ(_machine.State(), 7);
    EXPECT_EQ(_log, (std::vector<std::string>{"1.Begin", "1.End"}));

    // The state that was left is not ticked or ended a second time.
    _machine.Update();
    // The machine recovers from the failed change by entering a registered state, and no End is
    // logged since none is pending.
    _machine.SetState(2);
    _machine.Update();
    EXPECT_EQ(_log, (std::vector<std::string>{"1.Begin", "1.End", "2.Begin", "2.Update"}));
}

TEST(StateMachineErrorTest, TheErrorNamesTheId) {
    StateMachine machine;
    try {
        machine.SetState(42);
        FAIL() << "no error for an unregistered id";
    } catch (const std::out_of_range& error) {
        // Only the id is looked for, so the rest of the wording may change.
        EXPECT_NE(std::string(error.what()).find("42"), std::string::npos) << error.what();
    }
}

}  // namespace
