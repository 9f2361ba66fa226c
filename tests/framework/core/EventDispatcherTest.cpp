// The event bus: order, duplicates, re-entrancy, failing listeners and the
// exact warning texts.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/World.h"
#include "framework/core/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace {

// Drives the static event bus through small recording components and checks which of them hear a
// post and what is logged. A listener first writes its label into the running test's journal and
// then runs an optional hook, which is how a test changes the bus in the middle of a post. Because
// the bus is static, the fixture empties it before and after a test; otherwise registrations would
// leak from one test into the next. Expected journals spell out the order of calls, and expected
// logs depend on creating the capture just before the action under test.
class Listener : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "L";
    // Optional; an empty function means the listener just records itself. A hook left in place
    // runs again on the next post, so tests reset it when they want one effect.
    std::function<void()> during;
    void OnEvent(engine::Component*, const std::any&) {
        journal->push_back(label);
        // The label is already in the journal at this point, so a listener whose hook throws or
        // edits the bus still counts as called.
        if (during) during();
    }
    // Builds a new callback object per call. Removal by `a->Callback()` finds an earlier
    // registration because two callbacks made from the same object and method compare equal.
    EventCallback Callback() { return EventCallback(this, &Listener::OnEvent); }
};

class EventDispatcherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
    }
    void TearDown() override {
        // The bus is emptied before the base class takes its part down, so no callback into this
        // test's components stays registered afterwards.
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }
    Listener* Make(const std::string& label) {
        auto* l = eng().world().CreateObject(label)->AddComponent<Listener>();
        // Has to be set before the first post, as OnEvent dereferences the pointer without a
        // check. The world owns the component; the returned pointer is borrowed.
        l->journal = &journal;
        l->label = label;
        return l;
    }
    std::vector<std::string> journal;
};

TEST_F(EventDispatcherTest, CallsInRegistrationOrderAndOncePerRegistration) {
    auto* a = Make("a");
    auto* b = Make("b");
    EventDispatcher::RegisterListener(EventID::Win, a->Callback());
    EventDispatcher::RegisterListener(EventID::Win, b->Callback());
    EventDispatcher::RegisterListener(EventID::Win, a->Callback());
    EventDispatcher::PostEvent(EventID::Win, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));
    EventDispatcher::RemoveListener(EventID::Win, a->Callback());  // the first equal one only
    journal.clear();
    EventDispatcher::PostEvent(EventID::Win, nullptr);
    // From a, b, a the first a is gone. Taking the last one instead would leave a, b, and taking
    // both would leave just b.
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventDispatcherTest, WarningTextsNameTheEvent) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    // The remove case makes its listener inside `act`, while the capture is running, so creating
    // an object and a component must log nothing for the count of one to hold.
    const std::vector<Case> cases = {
        {"post without listener", [] { EventDispatcher::PostEvent(EventID::RewardAds, nullptr, std::vector<bool>{true}); },
         "PostEvent, event : RewardAds, no listener for this event"},
        {"remove from absent id", [this] { EventDispatcher::RemoveListener(EventID::UpdateCoin, Make("x")->Callback()); },
         "RemoveListener, event : UpdateCoin, no listener found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.act();
        // Fatal on purpose: the next two checks index the first line, which must exist.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, c.expected);
    }
    // Removing a callback that is not registered for a present id says nothing.
    auto* a = Make("a");
    EventDispatcher::RegisterListener(EventID::Win, a->Callback());
    engine::LogCapture log;
    // Win is present through a, so the id is found and merely the callback is missing. That is the
    // silent case, unlike UpdateCoin above, where the id itself has no entry.
    EventDispatcher::RemoveListener(EventID::Win, Make("b")->Callback());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventDispatcherTest, FailingListenerIsLoggedDroppedAndTheRestStillRun) {
    auto* bad = Make("bad");
    auto* good = Make("good");
    // The exception leaves the callback after "bad" was written to the journal, so the first post
    // still shows it.
    bad->during = [] { throw std::runtime_error("broken handler"); };
    EventDispatcher::RegisterListener(EventID::Lose, bad->Callback());
    EventDispatcher::RegisterListener(EventID::Lose, good->Callback());
    engine::LogCapture log;
    EXPECT_NO_THROW(EventDispatcher::PostEvent(EventID::Lose, nullptr));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error when PostEvent : Lose, message : broken handler"), 1);
    EventDispatcher::PostEvent(EventID::Lose, nullptr);
    // The first post gives bad, good. The failure took bad's registration away, so the second post
    // adds one more good and nothing else.
    EXPECT_EQ(journal, (std::vector<std::string>{"bad", "good", "good"}));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Lose), 1);
}

TEST_F(EventDispatcherTest, WrongParameterTypeCountsAsAFailure) {
    struct Typed : engine::Component {
        int seen = -1;
        // A by-value any_cast throws std::bad_any_cast when the held type is not exactly int, and
        // the bus handles that like an exception from the handler's own code.
        void OnStats(engine::Component*, const std::any& p) { seen = std::any_cast<int>(p); }
    };
    auto* t = eng().world().CreateObject("t")->AddComponent<Typed>();
    EventDispatcher::RegisterListener(EventID::UpdatePlayerStats, EventCallback(t, &Typed::OnStats));
    // The literal 4 is an int, which is what the handler casts to. A long with the same value
    // would fail the cast.
    EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr, 4);
    EXPECT_EQ(t->seen, 4);
    engine::LogCapture log;
    EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr, std::string("not an int"));
    // Compares just the start of the warning, because the text of std::bad_any_cast differs
    // between standard libraries.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Error when PostEvent : UpdatePlayerStats"), 1);
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::UpdatePlayerStats));  // its only listener was dropped
}

TEST_F(EventDispatcherTest, RemovalAndRegistrationDuringAPost) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    // Both changes happen while the post stands at a: b is registered but not yet reached, and c
    // was not registered when the post began.
    a->during = [&] {
        EventDispatcher::RemoveListener(EventID::Win, b->Callback());
        EventDispatcher::RegisterListener(EventID::Win, c->Callback());
    };
    EventDispatcher::RegisterListener(EventID::Win, a->Callback());
    EventDispatcher::RegisterListener(EventID::Win, b->Callback());
    EventDispatcher::PostEvent(EventID::Win, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));  // b removed, c waits for the next post
    // Without this reset the second post would register c once more and try to remove b again.
    a->during = nullptr;
    journal.clear();
    EventDispatcher::PostEvent(EventID::Win, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventDispatcherTest, ListenerPostingAnotherEventReentersTheBus) {
    auto* a = Make("a");
    auto* b = Make("b");
    // The inner post runs to its end inside a's callback. As a records itself before its hook, the
    // journal reads a, b.
    a->during = [] { EventDispatcher::PostEvent(EventID::UpdateData, nullptr); };
    EventDispatcher::RegisterListener(EventID::Win, a->Callback());
    EventDispatcher::RegisterListener(EventID::UpdateData, b->Callback());
    EventDispatcher::PostEvent(EventID::Win, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventDispatcherTest, ToggledComponentHoldsOneRegistrationWhileEnabled) {
    struct Toggled : engine::Component {
        // Showing and hiding build equal callbacks through Cb(), so the pair balances: one
        // registration while enabled, none while disabled.
        void OnShow() override { EventDispatcher::RegisterListener(EventID::UpdateItem, Cb()); }
        void OnHide() override { EventDispatcher::RemoveListener(EventID::UpdateItem, Cb()); }
        void Handle(engine::Component*, const std::any&) {}
        EventCallback Cb() { return EventCallback(this, &Toggled::Handle); }
    };
    auto* t = eng().world().CreateObject("t")->AddComponent<Toggled>();
    // The capture covers all ten rounds. Since removing from an absent id warns, the empty log
    // also shows that each disable found a registration to remove.
    engine::LogCapture log;
    for (int i = 0; i < 10; ++i) {
        t->SetEnabled(false);
        EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateItem), 0);
        t->SetEnabled(true);
        EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateItem), 1);
    }
    EXPECT_TRUE(log.Lines().empty());
    // Takes the last registration away, so the post below meets an id without listeners and must
    // warn.
    t->SetEnabled(false);
    EventDispatcher::PostEvent(EventID::UpdateItem, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PostEvent, event : UpdateItem, no listener for this event"), 1);
}

TEST_F(EventDispatcherTest, DestroyedTargetIsNeverCalledAndIsSweptByRemoveRedundancies) {
    auto* a = Make("a");
    auto* b = Make("b");
    EventDispatcher::RegisterListener(EventID::Win, a->Callback());
    EventDispatcher::RegisterListener(EventID::Win, b->Callback());
    EventDispatcher::RegisterListener(EventID::Lose, EventCallback());  // an empty callback
    // No frame is stepped between this call and the post, so the test covers the moment when the
    // object is marked dead but the bus still holds its registration.
    eng().world().Destroy(&a->gameObject());
    EventDispatcher::PostEvent(EventID::Win, nullptr);  // a is dead from the call on
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
    EventDispatcher::RemoveRedundancies();
    // The sweep drops a's dead registration and leaves b's, so the count goes to 1 and the id
    // stays present.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Win), 1);
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::Lose));
}

TEST_F(EventDispatcherTest, LambdaCallbacksCompareByTargetAndKey) {
    auto* a = Make("a");
    int calls = 0;
    auto make = [&](const char* key) {
        // Two lambdas cannot be compared with each other, so the key takes the part of the method
        // pointer: two calls with "one" give equal callbacks, while "two" on the same target is a
        // different one.
        return EventCallback(a, key, [&calls](engine::Component*, const std::any&) { ++calls; });
    };
    EventDispatcher::RegisterListener(EventID::Win, make("one"));
    // Same target, other key: nothing matches, and the count below stays at 1.
    EventDispatcher::RemoveListener(EventID::Win, make("two"));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Win), 1);
    EventDispatcher::RemoveListener(EventID::Win, make("one"));
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::Win));
}

TEST_F(EventDispatcherTest, ChangesDuringAPostApplyInPlace) {
    // a, b, c and a second b are registered for Win in that order; `act`
    // runs inside a's callback during the first post.
    struct Case {
        const char* name;
        std::function<void(Listener* a, Listener* b, Listener* c)> act;
        // The journal of the first post, including entries made by posts nested in it.
        std::vector<std::string> heard;
        // Registrations left for Win after that post; each case starts with four.
        int countAfter;
    };
    const std::vector<Case> cases = {
        {"removing one of two equal registrations skips only the first",
         [](Listener*, Listener* b, Listener*) { EventDispatcher::RemoveListener(EventID::Win, b->Callback()); },
         {"a", "c", "b"}, 3},
        {"a callback removing itself",
         [](Listener* a, Listener*, Listener*) { EventDispatcher::RemoveListener(EventID::Win, a->Callback()); },
         {"a", "b", "c", "b"}, 3},
        {"clearing every listener",
         [](Listener*, Listener*, Listener*) { EventDispatcher::ClearAllListener(); }, {"a"}, 0},
        {"many registrations added wait for the next post",
         [](Listener*, Listener*, Listener* c) {
             // The post under way still calls its four original registrations, while the count
             // becomes 4 + 100 = 104.
             for (int i = 0; i < 100; ++i) EventDispatcher::RegisterListener(EventID::Win, c->Callback());
         },
         {"a", "b", "c", "b"}, 104},
        {"a nested post of the same id removing c: the outer one skips it too",
         [](Listener*, Listener* b, Listener* c) {
             // Captures c by value because this hook still runs in the outer post, after `act` and
             // its parameters are gone.
             b->during = [c] { EventDispatcher::RemoveListener(EventID::Win, c->Callback()); };
             // The nested post calls a, whose hook now does nothing, then b, which removes c, then
             // the second b. The outer post resumes with b, passes over c and ends with b. That
             // gives a, a, b, b, b, b, and 4 - 1 = 3 registrations.
             EventDispatcher::PostEvent(EventID::Win, nullptr);
         },
         {"a", "a", "b", "b", "b", "b"}, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Objects from earlier cases stay in the world, but without a registration they no longer
        // hear anything.
        EventDispatcher::ClearAllListener();
        journal.clear();
        auto* a = Make("a");
        auto* b = Make("b");
        auto* c = Make("c");
        // Lets `act` run at a's first call only. Without it the nested-post case would post from
        // within a again and again and not end.
        bool once = true;
        a->during = [&] {
            if (!once) return;
            once = false;
            k.act(a, b, c);
        };
        // b is listed twice, which makes the two equal registrations the cases work with.
        for (Listener* l : {a, b, c, b}) EventDispatcher::RegisterListener(EventID::Win, l->Callback());
        EventDispatcher::PostEvent(EventID::Win, nullptr);
        EXPECT_EQ(journal, k.heard);
        EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Win), k.countAfter);
        // An id whose last listener is gone must also stop being present, so both queries have to
        // agree at zero.
        EXPECT_EQ(EventDispatcher::HasEvent(EventID::Win), k.countAfter > 0);
    }
}

TEST_F(EventDispatcherTest, EmptyCallbackIsReportedOnceAndNotRegistered) {
    engine::LogCapture log;
    EventDispatcher::RegisterListener(EventID::Lose, EventCallback());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "RegisterListener, event : Lose, empty callback ignored");
    // A refused callback must not leave an empty entry behind, or the post below would find the id
    // and skip its warning.
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::Lose));
    EventDispatcher::PostEvent(EventID::Lose, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PostEvent, event : Lose, no listener for this event"), 1);
    EXPECT_EQ(log.Lines().size(), 2u) << "posting says nothing more about the dropped callback";
}

}  // namespace
