// The level look components: sprites sorted by their height, and the area
// cover that lifts while the squad is inside; both also built from data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/LineToolTypes.h"
#include "battle/SetOrderLayerSpriteWithPos.h"
#include "battle/TriggerBlack.h"
#include "engine/Assets.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// Helpers shared by the sorting and the cover tests. Both return the component and not its object,
// since the sorter's list, the cover's field and the contact calls take components.
class LineToolsTest : public testsupport::EngineTest {
protected:
    engine::SpriteRenderer* Sprite(const std::string& name, Vec3 at) {
        engine::GameObject* go = eng().world().CreateObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<engine::SpriteRenderer>();
    }
    // A collider on an object of that tag, as the squad's members carry.
    engine::Collider* Walker(const std::string& tag) {
        engine::GameObject* go = eng().world().CreateObject("Walker");
        go->SetTag(tag);
        auto* c = go->AddComponent<engine::CircleCollider>();
        c->SetRadius(0.5f);
        return c;
    }
};

// The order is the base minus 100 times the height, rounded to a whole number with halves going to
// the even one. A base of 300 at height 2 gives 100, and a base of 5 at 0.004 gives 4.6, which
// becomes 5.
TEST_F(LineToolsTest, SpritesAreOrderedByTheirHeightWithHalvesToEven) {
    struct Case {
        float height;
        int base;
        int order;
    };
    const std::vector<Case> cases = {
        {0.125f, 0, -12},   // -12.5 -> the even -12
        {0.375f, 0, -38},   // -37.5 -> the even -38
        {0.135f, 0, -14},   // -13.5 -> -14
        {-0.125f, 0, 12},   // 12.5 -> 12
        {0.125f, 1, -12},   // -11.5 -> -12: the whole value is rounded
        {2.0f, 300, 100},
        {0.004f, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " base " << c.base);
        engine::GameObject* host = eng().world().CreateObject("Sorter");
        auto* sorter = host->AddComponent<SetOrderLayerSpriteWithPos>();
        // The height that counts here is the sprite's own; the host stays at its default place.
        engine::SpriteRenderer* s = Sprite("Tree", {3, c.height, 0});
        sorter->listSpriteRender = {s};
        sorter->valueInscrease = c.base;
        // Called directly, with no frame run, so the result comes from this call and the fields
        // set just before it.
        sorter->SetOrderLayer();
        EXPECT_EQ(s->sortingOrder(), c.order);
    }
}

TEST_F(LineToolsTest, SortingRunsBeforeTheFirstFrameAndCanUseTheHostsHeight) {
    engine::GameObject* host = eng().world().CreateObject("Sorter");
    host->transform().SetPosition({0, 0.375f, 0});
    auto* sorter = host->AddComponent<SetOrderLayerSpriteWithPos>();
    engine::SpriteRenderer* low = Sprite("Low", {0, -1, 0});
    engine::SpriteRenderer* high = Sprite("High", {0, 1, 0});
    engine::SpriteRenderer* gone = Sprite("Gone", {0, 0, 0});
    // The list holds an empty entry and a sprite that is destroyed before the first frame. Both
    // must be passed over, and the sprite after them must still be sorted.
    sorter->listSpriteRender = {low, nullptr, gone, high};
    eng().world().Destroy(&gone->gameObject());
    Frames(1);
    // A height of -1 gives 100 and a height of 1 gives -100. The larger order is drawn in front,
    // so the lower sprite covers the higher one.
    EXPECT_EQ(low->sortingOrder(), 100);
    EXPECT_EQ(high->sortingOrder(), -100);

    sorter->SetOrderLayerWithPosThis = true;
    sorter->SetValueInscrease(10);
    sorter->SetOrderLayer();
    // With the host's height of 0.375 the value is 10 - 37.5 = -27.5, which rounds to the even
    // -28. Both sprites get it, whatever their own heights.
    EXPECT_EQ(low->sortingOrder(), 10 - 38);
    EXPECT_EQ(high->sortingOrder(), 10 - 38);
}

// Puts a cover sprite under a trigger and counts the enter and exit events. Most tests call the
// contact methods directly, so no physics is needed to bring a collider in or out.
class TriggerBlackTest : public LineToolsTest {
protected:
    void SetUp() override {
        LineToolsTest::SetUp();
        cover = Sprite("Cover", {});
        trigger = eng().world().CreateObject("Area")->AddComponent<TriggerBlack>();
        trigger->spriteRenderer = cover;
        trigger->eventTriggerEnter.AddListener([this] { ++entered; });
        trigger->eventTriggerExit.AddListener([this] { ++exited; });
    }
    // How much of the area is covered: 1 hides it, 0 shows it.
    float alpha() const { return cover->color().a; }

    engine::SpriteRenderer* cover = nullptr;
    TriggerBlack* trigger = nullptr;
    int entered = 0;
    int exited = 0;
};

TEST_F(TriggerBlackTest, TheSquadUncoversInATenthAndTheCoverReturnsOverTwoSeconds) {
    engine::Collider* member = Walker("Player");
    trigger->OnContactBegin(*member);
    EXPECT_EQ(entered, 1);
    Frames(1, 0.05f);
    // The cover fades at 10 a second on entering, so 0.05 s takes it from 1 to 0.5 and a second
    // such frame to 0.
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(alpha(), 0);

    trigger->OnContactEnd(*member);
    EXPECT_EQ(exited, 1);
    Frames(10, 0.1f);
    // On leaving, it returns at 0.5 a second: ten frames of 0.1 s bring back 0.5, and ten more the
    // rest.
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_EQ(entered, 1);
}

TEST_F(TriggerBlackTest, ANewFadeStopsTheRunningOneAndStartsFromWhereItStands) {
    engine::Collider* member = Walker("Player");
    trigger->OnContactBegin(*member);
    Frames(1, 0.05f);  // half uncovered
    trigger->OnContactEnd(*member);
    Frames(10, 0.1f);  // 0.5 back at 0.5 a second: a whole second
    EXPECT_FLOAT_EQ(alpha(), 1);
    // Runs on past the end of the return. An uncovering fade that had only been paused would pull
    // the alpha down again here.
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(alpha(), 1);  // the first fade does not come back
}

TEST_F(TriggerBlackTest, OnlyThePlayerTagCounts) {
    // The tag is compared with its case, so "player" does not count as the squad.
    for (const char* tag : {"Enemy", "Wall", "Untagged", "player"}) {
        SCOPED_TRACE(tag);
        engine::Collider* other = Walker(tag);
        trigger->OnContactBegin(*other);
        // 0.15 s is longer than the whole uncovering takes, so a fade started by mistake would
        // have finished. The single frame after the exit would give back only 0.025, and the check
        // for 1 would fail.
        Frames(3, 0.05f);
        trigger->OnContactEnd(*other);
        Frames(1, 0.05f);
        EXPECT_FLOAT_EQ(alpha(), 1);
    }
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(exited, 0);
}

// The same behaviour through the physics world: the contact comes from moving a body into a
// trigger collider, not from a direct call.
TEST_F(TriggerBlackTest, ARealContactOfASquadMemberLiftsTheCover) {
    trigger->gameObject().AddComponent<engine::CircleCollider>()->SetRadius(2);
    trigger->GetComponent<engine::CircleCollider>()->SetIsTrigger(true);
    engine::Collider* member = Walker("Player");
    // The member gets a dynamic body, because two colliders without a moving body between them
    // would not produce a contact.
    member->gameObject().AddComponent<engine::PhysicsBody>()->SetBodyType(engine::BodyType::Dynamic);
    member->transform().SetPosition({10, 0, 0});
    Frames(2, 0.05f);
    EXPECT_EQ(entered, 0);
    // The radii of 2 and 0.5 touch within a distance of 2.5, so a member at x = 1 is inside and at
    // x = 10 far outside. Four frames give 0.2 s, enough for the contact to be found and the 0.1 s
    // fade to end.
    member->transform().SetPosition({1, 0, 0});
    Frames(4, 0.05f);
    EXPECT_EQ(entered, 1);
    EXPECT_FLOAT_EQ(alpha(), 0);
    member->transform().SetPosition({10, 0, 0});
    Frames(2, 0.05f);
    EXPECT_EQ(exited, 1);
    // Two frames can bring back at most 0.05, so the alpha is still low when the exit has been
    // counted.
    EXPECT_LT(alpha(), 0.2f);
}

// Level data carries the tools: fields by name, the cover's event lists as
// bound calls that reach objects and components of the same template.
TEST_F(LineToolsTest, DataBuildsTheCoverWithItsEventLists) {
    // Makes the type names in the data known, so it has to come before the template is built.
    RegisterLineToolTypes();
    // The asset is stored under "Templates/", while Instantiate takes the path without that part.
    eng().assets().Put("Templates/Levels/CoverArea", nlohmann::json::parse(R"({
        "name": "Area",
        "components": [
          {"type": "TriggerBlack", "fields": {
             "spriteRenderer": "Cover",
             "eventTriggerEnter": [{"target": "Hint", "operation": "SetActive", "argument": false}],
             "eventTriggerExit": [{"target": "Trees", "component": "SetOrderLayerSpriteWithPos",
                                   "operation": "SetValueInscrease", "argument": 7}]}}],
        "children": [
          {"name": "Cover", "components": [{"type": "SpriteRenderer"}]},
          {"name": "Hint"},
          {"name": "Trees", "components": [{"type": "SetOrderLayerSpriteWithPos", "fields": {
             "listSpriteRender": ["Cover"], "valueInscrease": 3, "SetOrderLayerWithPosThis": true}}]}]})"));
    engine::GameObject* area = eng().templates().Instantiate("Levels/CoverArea");
    ASSERT_TRUE(area);
    auto* t = area->GetComponent<TriggerBlack>();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->spriteRenderer);
    auto* trees = area->transform().Find("Trees")->gameObject().GetComponent<SetOrderLayerSpriteWithPos>();
    ASSERT_TRUE(trees);
    // The value from the data, checked before the exit event replaces it with 7.
    EXPECT_EQ(trees->valueInscrease, 3);
    EXPECT_TRUE(trees->SetOrderLayerWithPosThis);
    ASSERT_EQ(trees->listSpriteRender.size(), 1u);

    engine::Collider* member = Walker("Player");
    t->OnContactBegin(*member);
    // The enter list calls SetActive on the object itself, as it names no component. The exit list
    // names one and reaches that component's own operation with its argument.
    EXPECT_FALSE(area->transform().Find("Hint")->gameObject().activeSelf());
    t->OnContactEnd(*member);
    EXPECT_EQ(trees->valueInscrease, 7);
}

// Each case breaks the event list in a different way. A failed build must return null, log both
// the reason and the template's path, and leave no objects behind.
TEST_F(LineToolsTest, BrokenEventListsInDataAreRefusedByName) {
    RegisterLineToolTypes();
    struct Case {
        const char* list;
        const char* reason;
    };
    // An unknown component type and a known type that the target lacks are separate errors. The
    // last case is an object where a list is expected, so the error names the field and not a
    // call.
    const std::vector<Case> cases = {
        {R"([{"operation": "SetActive"}])", "call 0: a call needs a target and an operation"},
        {R"([{"target": "Hint", "operation": 3}])", "call 0: 'operation' is not a text"},
        {R"([{"target": "Hint", "operation": "SetActive", "colour": 1}])", "call 0: unknown member 'colour'"},
        {R"([{"target": "Hint", "component": "NoSuchType", "operation": "SetActive"}])",
         "call 0: unknown component type 'NoSuchType'"},
        {R"([{"target": "Hint", "component": "TriggerBlack", "operation": "SetActive"}])", "has no TriggerBlack"},
        {R"([{"target": "Nowhere", "operation": "SetActive"}])", "Nowhere"},
        {R"({"target": "Hint"})", "eventTriggerEnter"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Each case gets a path of its own, so no build can pick up the data of an earlier one and
        // the path in the log belongs to this case.
        const std::string path = "Levels/Broken" + std::to_string(n++);
        // In a json initializer, a list of pairs that start with a text becomes an object. The
        // extra pair of braces around "components" and "children" makes each an array with one
        // object in it.
        nlohmann::json area = {
            {"name", "Area"},
            {"components", {{{"type", "TriggerBlack"}, {"fields", {{"eventTriggerEnter", nlohmann::json::parse(c.list)}}}}}},
            {"children", {{{"name", "Hint"}}}}};
        eng().assets().Put("Templates/" + path, area);
        // Counted before the build, so the comparison after the frame finds half-built objects of
        // any kind, not only the area itself.
        const size_t objects = eng().world().ObjectCount();
        engine::LogCapture log;
        EXPECT_EQ(eng().templates().Instantiate(path), nullptr);
        EXPECT_GE(log.CountContaining(engine::LogLevel::Error, c.reason), 1);
        EXPECT_GE(log.CountContaining(engine::LogLevel::Error, path), 1);
        Frames(1);  // what a failed build made goes at the end of the frame
        EXPECT_EQ(eng().world().ObjectCount(), objects);
    }
}

}  // namespace
