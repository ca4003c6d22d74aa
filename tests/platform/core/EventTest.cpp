// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.hpp"

using Platform::Event;
using Platform::EventToken;
using ::testing::ElementsAre;

namespace {

// Its methods differ only in what they write, so the journal shows which object and which method
// was called. Peek is const, to cover binding of const methods as well.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnValue(int value) { journal->push_back(name + ":" + std::to_string(value)); }
    void OnValueAgain(int value) { journal->push_back(name + " again:" + std::to_string(value)); }
    void Peek(int value) const { journal->push_back(name + " peek:" + std::to_string(value)); }
};

}  // namespace

TEST(Event, HandlersRunInRegistrationOrderAndAreRemovedByIdentity) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    Event<int> event;
    event.Raise(0);  // nobody listening: nothing happens

    event.Add(&a, &Listener::OnValue);
    EventToken lambda = event.Add([&](int v) { journal.push_back("lambda:" + std::to_string(v)); });
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValueAgain);
    event.Add(&b, &Listener::Peek);
    event.Raise(1);
    EXPECT_THAT(journal, ElementsAre("a:1", "lambda:1", "b:1", "a again:1", "b peek:1"));

    // The identity is the object and the method together.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    // The second removal finds nothing and says so by returning false.
    EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));
    EXPECT_TRUE(event.Remove(&b, &Listener::Peek));
    EXPECT_TRUE(event -= lambda);
    EXPECT_FALSE(event.Remove(lambda));
    // A default token stands for no handler, so removing it must not hit a real one.
    EXPECT_FALSE(event.Remove(EventToken{}));
    journal.clear();
    // The call operator raises the event just as Raise does.
    event(2);
    EXPECT_THAT(journal, ElementsAre("b:2", "a again:2"));
    // Five handlers were added and three removed, leaving OnValue of b and OnValueAgain of a.
    EXPECT_EQ(event.Count(), 2u);

    event.RemoveAllOf(&a);
    EXPECT_FALSE(event.Contains(&a, &Listener::OnValueAgain));
    EXPECT_TRUE(event.Contains(&b, &Listener::OnValue));
}

namespace {
// Adds one method of its own to the inherited ones, so that both kinds can be bound through the
// same object.
struct Screen : Listener {
    void OnOwn(int value) { journal->push_back("own:" + std::to_string(value)); }
};
}  // namespace

TEST(Event, MethodsOfABaseClassBindThroughADerivedObject) {
    std::vector<std::string> journal;
    Screen screen;
    screen.journal = &journal;
    screen.name = "screen";
    Event<int> event;
    event.Add(&screen, &Screen::OnValue);  // declared in the base
    EventToken own = event.Add(&screen, &Screen::OnOwn);
    event.Raise(4);
    EXPECT_THAT(journal, ElementsAre("screen:4", "own:4"));
    // Added as Screen::OnValue and removed as Listener::OnValue: in C++ both expressions name the
    // same base class member, so they must give the same identity.
    EXPECT_TRUE(event.Remove(&screen, &Listener::OnValue));
    EXPECT_TRUE(event.Remove(own)) << "a bound method can be removed by its token too";
    EXPECT_TRUE(event.Empty());
}

TEST(Event, AHandlerMayRemoveItselfAndOthersWhileRaised) {
    std::vector<std::string> journal;
    Event<int> event;
    EventToken self;
    EventToken later;
    event.Add([&](int) { journal.push_back("first"); });
    // The token is captured by reference because it is assigned only once Add has returned, which
    // is still before the first Raise.
    self = event.Add([&](int) {
        journal.push_back("remover");
        // The handler removes itself and then goes on to read its captures for the next removal.
        // Its closure must therefore stay alive until the call returns.
        event.Remove(self);
        event.Remove(later);
    });
    event.Add([&](int) { journal.push_back("third"); });
    // Registered last, so it is removed before the raise gets to it and must be skipped in that
    // same raise.
    later = event.Add([&](int) { journal.push_back("removed before its turn"); });
    event.Raise(1);
    EXPECT_THAT(journal, ElementsAre("first", "remover", "third"));

    journal.clear();
    event.Raise(2);
    EXPECT_THAT(journal, ElementsAre("first", "third"));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, HandlersAddedWhileRaisedWaitForTheNextRaise) {
    std::vector<std::string> journal;
    Event<> event;
    bool added = false;
    event.Add([&] {
        journal.push_back("adder");
        if (!added) {
            added = true;
            // Enough to make the handler list grow while this handler runs.
            for (int i = 0; i < 32; ++i) {
                // Each Add may move the list, yet the running handler goes on using its captures
                // for the next one, so it must not be destroyed or moved away under itself.
                event.Add([&journal, i] { journal.push_back("new" + std::to_string(i)); });
            }
        }
    });
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("adder"));
    journal.clear();
    event.Raise();
    // The adder and its 32 additions; the flag stops it from adding more on this second raise.
    EXPECT_EQ(journal.size(), 33u);
    EXPECT_EQ(journal[1], "new0");
}

TEST(Event, NestedRaisesAndRemovalsStayConsistent) {
    std::vector<int> seen;
    Event<int> event;
    EventToken outerToken;
    outerToken = event.Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            event.Raise(1);
            event.Remove(outerToken);
        }
    });
    event.Add([&](int depth) { seen.push_back(10 + depth); });
    event.Raise(0);
    // Raise(0) writes 0, the nested Raise(1) writes 1 and 11, then the first handler is removed,
    // and the outer raise still goes on to the second handler, which writes 10.
    EXPECT_THAT(seen, ElementsAre(0, 1, 11, 10));
    EXPECT_EQ(event.Count(), 1u);
}
