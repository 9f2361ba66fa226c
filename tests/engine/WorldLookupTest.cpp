// World-wide look-ups by type stay right while components come and go
// between queries (the world keeps its per-type lists between changes).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

// Base and Derived stand for a queried type and its subclass, so a look-up by Base has to return
// both, while Other is there to be left out of it.
class Base : public engine::Component {};
class Derived : public Base {};
class Other : public engine::Component {};

class WorldLookupTest : public testsupport::EngineTest {
protected:
    // Keeps the order in which the world returns the components, so comparing the result with a
    // vector checks order as well as membership.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (Base* b : eng().world().FindObjectsOfType<Base>()) out.push_back(b->name());
        return out;
    }
};

TEST_F(WorldLookupTest, FindObjectsOfTypeFollowsEveryChangeBetweenQueries) {
    auto& world = eng().world();
    auto* a = world.CreateObject("a");
    a->AddComponent<Base>();
    auto* b = world.CreateObject("b");
    b->AddComponent<Derived>();
    world.CreateObject("c")->AddComponent<Other>();
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The first step fills this in and later steps read it through their reference captures, so
    // the steps only work in the listed order.
    engine::GameObject* d = nullptr;
    const std::vector<Step> steps = {
        {"a new derived component", [&] { (d = world.CreateObject("d"))->AddComponent<Derived>(); }, {"a", "b", "d"}},
        {"one switched off", [&] { b->SetActive(false); }, {"a", "d"}},
        {"back on", [&] { b->SetActive(true); }, {"a", "b", "d"}},
        {"one destroyed: gone at once", [&] { world.Destroy(a); }, {"b", "d"}},
        {"freed at the end of the frame", [&] { Frames(1); }, {"b", "d"}},
        {"a component of it removed", [&] { world.Destroy(d->GetComponent<Derived>()); }, {"b"}},
        {"a base one added to an old object", [&] { d->AddComponent<Base>(); }, {"b", "d"}},
        {"frames pass", [&] { Frames(2); }, {"b", "d"}},
    };
    // Each step starts from the state the last one left, and the query after it would expose a
    // list kept from before the change. Switching b back on, for instance, must give a, b, d
    // again, not a, d, b.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Names(), s.expected);
        // The single look-up must agree with the head of the list; front() is valid because no
        // step expects an empty list.
        EXPECT_EQ(world.FindObjectOfType<Base>() ? world.FindObjectOfType<Base>()->name() : "", s.expected.front());
    }
    EXPECT_EQ(world.FindObjectsOfType<Other>().size(), 1u);
    // The Derived on d was destroyed and replaced by a plain Base, so only b's is left.
    EXPECT_EQ(world.FindObjectsOfType<Derived>().size(), 1u);
}

}  // namespace
