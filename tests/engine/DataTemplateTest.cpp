// Templates from data: an object tree with components by registered type
// name and their fields, instantiated by the same call as code recipes;
// refused descriptions name the file and the entry, and a failed build
// leaves nothing in the scene.
#include "engine/DataTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// Templates give an enum as its number, so the order matters: the 2 in LevelJson has to mean Dark.
enum class GateKind { Normal, Bonus, Dark };

// A base with fields of its own, taken over by the derived type.
class LevelPart : public engine::Component {
public:
    std::string label;
};

// Has a field of each sort the data reader must convert: text, numbers, an enum, a vector, a
// colour, a list, and references to objects and to a component. The initial values differ from
// those in LevelJson, so a field that was skipped shows.
class Gate : public LevelPart {
public:
    int count = 0;
    float speed = 1;
    GateKind kind = GateKind::Normal;
    engine::Vec3 point{};
    engine::Color tint{};
    std::vector<int> waves;
    // In the data a reference is a path below the template's root. The field's type decides what
    // is taken there: the object itself, or its component of that type.
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::SpriteRenderer> sprite;
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;

    // Reached from the data through a property, since the value is private. The exception stands
    // for a setter that refuses its value, and the builder must turn it into an error line and a
    // clean failure.
    void SetLimit(int limit) {
        if (limit < 0) throw std::invalid_argument("a limit below 0");
        limit_ = limit;
    }
    int limit() const { return limit_; }
    void OnCreate() override {
        // Stores the count as it is at this moment, which shows whether the fields were set before
        // the callback ran.
        seen.push_back(name() + " count " + std::to_string(count));
        ++createdCount;
    }
    // Static, so it is shared by the instances and outlives a test; the fixture's SetUp resets it
    // together with the list below.
    static inline int createdCount = 0;
    static inline std::vector<std::string> seen;  // what each OnCreate saw

private:
    int limit_ = 0;
};

void RegisterTypes() {
    // A local static is initialised once per process, so calling this from each test's SetUp
    // registers the types a single time.
    static const bool once = [] {
        // A type registered as a base only lends its fields to others. Gate takes them over by the
        // name "LevelPart", and a template that uses the base as a component is refused.
        engine::ComponentTypes::RegisterBase<LevelPart>("LevelPart").Field("label", &LevelPart::label);
        engine::ComponentTypes::Register<Gate>("Gate")
            .Fields("LevelPart")
            .Field("count", &Gate::count)
            .Field("speed", &Gate::speed)
            .Field("kind", &Gate::kind)
            .Field("point", &Gate::point)
            .Field("tint", &Gate::tint)
            .Field("waves", &Gate::waves)
            .Field("arrow", &Gate::arrow)
            .Field("sprite", &Gate::sprite)
            .Field("spawnPoints", &Gate::spawnPoints)
            .Property("limit", &Gate::SetLimit);
        return true;
    }();
    (void)once;
}

// A level with one of everything: a layer by name and by number, an inactive object with a
// disabled component, and references by path. Paths start below the root and leave out its name,
// so the arrow is "Gate/Arrow" and the root itself is ".".
json LevelJson() {
    return json::parse(R"({
        "name": "Level_T", "tag": "Level",
        "components": [{"type": "Gate", "fields": {
            "label": "exit", "count": 3, "speed": 2.5, "kind": 2, "point": [1, 2], "tint": [1, 0, 0, 0.5],
            "waves": [4, 5], "arrow": "Gate/Arrow", "sprite": "Gate/Arrow", "spawnPoints": ["Spawns/A", "Spawns/B", "."],
            "limit": 7}}],
        "children": [
            {"name": "Gate", "layer": "Wall", "position": [5, 6, 0], "rotation": 90, "scale": [-1, 1],
             "children": [{"name": "Arrow", "active": false,
                           "components": [{"type": "SpriteRenderer", "enabled": false,
                                           "fields": {"sprite": "Arrow", "sortingLayer": "AboveWall", "sortingOrder": 3}}]}]},
            {"name": "Spawns", "layer": 8, "children": [{"name": "A"}, {"name": "B"}]}
        ]})");
}

// Each test starts with a new engine and cleared Gate counters, and supplies its templates as JSON
// trees in memory.
class DataTemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTypes();
        Gate::createdCount = 0;
        Gate::seen.clear();
    }
    // The tree goes straight into the asset cache, so no file is needed. Templates are stored
    // below "Templates/", but are asked for without that prefix.
    void Put(const std::string& path, json j) { eng().assets().Put(std::string("Templates/") + path, std::move(j)); }
    // Gives null for a missing child, so that tests can assert on it before they use it.
    engine::GameObject* Child(engine::GameObject* go, const char* name) {
        engine::Transform* t = go->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(DataTemplateTest, BuildsTheTreeComponentsFieldsAndReferencesOfEachInstance) {
    Put("Levels/Level_T", LevelJson());
    ASSERT_TRUE(eng().templates().Has("Levels/Level_T"));
    engine::GameObject* first = eng().templates().Instantiate("Levels/Level_T");
    // The second instance comes from the same description but starts inactive, which shows that
    // instances share no objects and that callbacks wait for activation.
    engine::InstantiateOptions inactive;
    inactive.active = false;
    engine::GameObject* second = eng().templates().Instantiate("Levels/Level_T", nullptr, inactive);
    ASSERT_TRUE(first && second);

    EXPECT_EQ(first->tag(), "Level");
    engine::GameObject* gateObject = Child(first, "Gate");
    ASSERT_TRUE(gateObject);
    EXPECT_EQ(gateObject->layer(), 6) << "layer by its name in the physics layer table";
    EXPECT_EQ(Child(first, "Spawns")->layer(), 8);
    EXPECT_EQ(gateObject->transform().localPosition(), (engine::Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(gateObject->transform().localRotation(), 90);
    // The data gives two numbers for the scale, and the third becomes 0, as it does for positions
    // and other vectors.
    EXPECT_EQ(gateObject->transform().localScale(), (engine::Vec3{-1, 1, 0}));
    engine::GameObject* arrow = Child(gateObject, "Arrow");
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->activeSelf());
    auto* sprite = arrow->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_EQ(sprite->sprite(), "Arrow");
    EXPECT_EQ(sprite->sortingLayerName(), "AboveWall");
    EXPECT_EQ(sprite->sortingOrder(), 3);

    auto* gate = first->GetComponent<Gate>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->label, "exit") << "a field of the registered base";
    EXPECT_EQ(gate->count, 3);
    EXPECT_FLOAT_EQ(gate->speed, 2.5f);
    EXPECT_EQ(gate->kind, GateKind::Dark);
    EXPECT_EQ(gate->point, (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(gate->tint, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(gate->waves, (std::vector<int>{4, 5}));
    EXPECT_EQ(gate->limit(), 7);
    // Both fields name the same path, "Gate/Arrow", and still hold different things: one the
    // object, the other its renderer.
    EXPECT_TRUE(gate->arrow == arrow);
    EXPECT_TRUE(gate->sprite == sprite);
    // Asserted, because the lines below index the list.
    ASSERT_EQ(gate->spawnPoints.size(), 3u);
    EXPECT_TRUE(gate->spawnPoints[0] == Child(Child(first, "Spawns"), "A"));
    EXPECT_TRUE(gate->spawnPoints[1] == Child(Child(first, "Spawns"), "B"));
    EXPECT_TRUE(gate->spawnPoints[2] == first) << "\".\" is the root";

    // The second instance refers to its own objects and stayed inactive.
    auto* other = second->GetComponent<Gate>();
    EXPECT_FALSE(second->activeSelf());
    // Paths are resolved anew for each instance. If they were resolved once for the template, this
    // would point at the first instance's arrow.
    EXPECT_TRUE(other->arrow == Child(Child(second, "Gate"), "Arrow"));
    EXPECT_FALSE(other->arrow == arrow);
    // Two Gates exist, but only the one in the active instance has had its OnCreate.
    EXPECT_EQ(Gate::createdCount, 1) << "an inactive root's components wait for their activation";
}

TEST_F(DataTemplateTest, FieldsAreSetBeforeAnyCallback) {
    Put("WithFields", json::parse(R"({"name": "Data", "components": [{"type": "Gate", "fields": {"count": 9}}]})"));
    ASSERT_TRUE(eng().templates().Instantiate("WithFields"));
    // A field set after the callback would leave "count 0" here. The recorded text also shows that
    // the object already has its name from the data.
    EXPECT_EQ(Gate::seen, (std::vector<std::string>{"Data count 9"}));
}

TEST_F(DataTemplateTest, RefusedDescriptionsNameTheFileAndTheEntryAndBuildNothing) {
    struct Case {
        const char* json;
        const char* line;
    };
    // Components count from 1 in the messages, while unnamed children and list elements count from
    // 0: "#1" is the second child, and element 1 of [1, "2"] is the text. The number 3000000000 is
    // whole but larger than a 32-bit int can hold, so it is refused and not wrapped.
    const std::vector<Case> cases = {
        {R"({"name": "L", "components": [{"type": "Gaet"}]})", "object 'L', component 1 'Gaet': unknown component type 'Gaet'"},
        {R"({"name": "L", "children": [{"name": "Room", "components": [{"type": "SpriteRenderer"}, {"type": "Gate", "fields": {"cuont": 1}}]}]})",
         "object 'L/Room', component 2 'Gate': unknown field 'cuont'"},
        {R"({"name": "L", "components": [{"type": "Gate", "fields": {"count": 1.5}}]})", "field 'count' expects an integer"},
        {R"({"name": "L", "components": [{"type": "Gate", "fields": {"count": 3000000000}}]})", "expects an integer (out of range)"},
        {R"({"name": "L", "components": [{"type": "Gate", "fields": {"waves": [1, "2"]}}]})",
         "field 'waves' expects an array of an integer (element 1 is not an integer)"},
        {R"({"name": "L", "components": [{"type": "Gate", "fields": {"point": [1]}}]})", "field 'point' expects [x, y] or [x, y, z]"},
        {R"({"name": "L", "components": [{"type": "Gate", "fields": {"arrow": "Nowhere"}}]})",
         "component 1 'Gate': field 'arrow': refers to 'Nowhere', which the template does not have"},
        {R"({"name": "L", "components": [{"type": "LevelPart"}]})", "registered for its fields only"},
        {R"({"name": "L", "components": [{"type": "Gate", "feilds": {}}]})", "component 1 'Gate': unknown member \"feilds\""},
        {R"({"name": "L", "layer": "Water"})", "object 'L': unknown layer 'Water'"},
        {R"({"name": "L", "layer": 32})", "layer 32 is not within 0..31"},
        {R"({"name": "L", "children": [{"name": "A"}, {"nmae": "B"}]})", "object 'L/#1': needs a text \"name\""},
        {R"({"name": "L", "postion": [0, 0]})", "object 'L': unknown member \"postion\""},
        {R"({"name": "L", "components": [{"type": "Animator", "fields": {"states": {"Dark": {"loop": true}}}}]})",
         "field 'states' expects an object of state names to clips (state 'Dark'"},
    };
    // Taken once before the loop: none of the cases may add an object, so the number has to hold
    // for all of them.
    const size_t objects = eng().world().ObjectCount();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case has its own path, so a description already read under another case cannot
        // answer for it.
        const std::string path = "Bad/T" + std::to_string(n++);
        Put(path, json::parse(c.json));
        engine::LogCapture log;
        // The fault is found when the description is read, before anything is built. Both counts
        // below are taken before Instantiate, so they cover this first reading alone.
        EXPECT_EQ(eng().templates().Find(path), nullptr);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Templates/" + path + ": "), 1) << "refused once, when read";
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.line), 1);
        // Asking to build a refused template gives null and one more line, which says that it
        // cannot be built.
        EXPECT_EQ(eng().templates().Instantiate(path), nullptr);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "cannot be built"), 1);
        EXPECT_EQ(eng().world().ObjectCount(), objects);
    }
}

// These descriptions pass the reading, and their faults show only while values are applied to real
// objects. By then part of the tree exists and has to be taken down again.
TEST_F(DataTemplateTest, AFailingBuildLeavesNothingInTheScene) {
    struct Case {
        const char* what;
        const char* json;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a setter that throws",
         R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Gate", "fields": {"limit": -1}}]}]})",
         "object 'L/A', component 1 'Gate': field 'limit': a limit below 0"},
        {"a reference to a component the object lacks",
         R"({"name": "L", "components": [{"type": "Gate", "fields": {"sprite": "Plain"}}], "children": [{"name": "Plain"}]})",
         "field 'sprite': the object at 'Plain' has no component of the field's type"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "Broken/T" + std::to_string(n++);
        Put(path, json::parse(c.json));
        // Compared after the failed build. The name check below adds that no object "L" can be
        // found, even before a frame has run.
        const size_t roots = eng().world().RootObjects(eng().world().activeScene()).size();
        engine::LogCapture log;
        EXPECT_EQ(eng().templates().Instantiate(path), nullptr);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.line), 1);
        EXPECT_EQ(eng().world().RootObjects(eng().world().activeScene()).size(), roots);
        EXPECT_EQ(eng().world().FindObject("L"), nullptr);
        EXPECT_EQ(Gate::createdCount, 0) << "no callback reached the half-built tree";
        // Gives anything still pending a frame to run. The counter is not cleared between cases,
        // so a late callback from the first case would fail the check in the second.
        Frames(1);
    }
}

TEST_F(DataTemplateTest, AThrowingRecipeLeavesNothingEither) {
    // The recipe fails after creating two roots and a child, and it never returns any of them. The
    // cleanup therefore has to track what was created during the build and cannot rely on a
    // returned root.
    eng().templates().Register("Half", [](engine::World& w) -> engine::GameObject* {
        engine::GameObject* root = w.CreateObject("HalfRoot");
        w.CreateObject("Child", &root->transform())->AddComponent<Gate>();
        // Not attached to the first root, so destroying that one alone would leave this object
        // behind.
        w.CreateObject("SecondRoot")->AddComponent<Gate>();
        throw std::runtime_error("no pool");
    });
    const size_t roots = eng().world().RootObjects(eng().world().activeScene()).size();
    engine::LogCapture log;
    EXPECT_EQ(eng().templates().Instantiate("Half"), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Template 'Half' failed while building: no pool"), 1);
    EXPECT_EQ(eng().world().RootObjects(eng().world().activeScene()).size(), roots);
    EXPECT_EQ(eng().world().FindObject("SecondRoot"), nullptr);
    // Run before the counter is checked, so a Gate that only waited for its first frame would be
    // noticed.
    Frames(1);
    EXPECT_EQ(Gate::createdCount, 0);
}

TEST_F(DataTemplateTest, ACodeRecipeWinsOverDataOfTheSamePath) {
    Put("Prefabs/Thing", json::parse(R"({"name": "FromData"})"));
    // Built from data first, so the recipe registered next has to win even over a template that
    // was already read and used.
    EXPECT_EQ(eng().templates().Instantiate("Prefabs/Thing")->name(), "FromData");
    eng().templates().Register("Prefabs/Thing", [](engine::World& w) { return w.CreateObject("FromCode"); });
    EXPECT_EQ(eng().templates().Instantiate("Prefabs/Thing")->name(), "FromCode");
    EXPECT_FALSE(eng().templates().Has("Prefabs/Nothing"));
}

// The engine's own components by their data names: each field reaches the
// setter it names.
TEST_F(DataTemplateTest, EngineComponentsTakeTheirFieldsFromData) {
    struct Case {
        const char* type;
        const char* fields;
        // Casts nothing and asserts nothing: it returns whether all values arrived, and the trace
        // with the type name tells which case failed.
        std::function<bool(engine::GameObject&)> holds;
    };
    // Enum fields are numbers here too: direction 1 is Horizontal, bodyType 0 is Static,
    // constraints 4 is FreezeRotation and updateMode 1 is UnscaledTime. The expected values are
    // the ones written in the data, so a name wired to the wrong setter fails its case.
    const std::vector<Case> cases = {
        {"CapsuleCollider", R"({"size": [1, 2], "direction": 1, "offset": [0, 0.5], "isTrigger": true})",
         [](engine::GameObject& go) {
             auto* c = go.GetComponent<engine::CapsuleCollider>();
             return c->size() == engine::Vec2{1, 2} && c->direction() == engine::CapsuleDirection::Horizontal &&
                    c->offset() == engine::Vec2{0, 0.5f} && c->isTrigger();
         }},
        {"EdgeCollider", R"({"points": [[0, 0], [1, 1], [2, 0]]})",
         [](engine::GameObject& go) { return go.GetComponent<engine::EdgeCollider>()->points().size() == 3; }},
        {"PolygonCollider", R"({"paths": [[[0, 0], [1, 0], [0, 1]], [[2, 2], [3, 2], [2, 3]]]})",
         [](engine::GameObject& go) { return go.GetComponent<engine::PolygonCollider>()->pathCount() == 2; }},
        {"PhysicsBody", R"({"bodyType": 0, "mass": 3, "linearDamping": 2, "constraints": 4})",
         [](engine::GameObject& go) {
             auto* b = go.GetComponent<engine::PhysicsBody>();
             return b->bodyType() == engine::BodyType::Static && b->mass() == 3 && b->linearDamping() == 2 &&
                    b->constraints() == engine::BodyConstraints::FreezeRotation;
         }},
        {"LineRenderer", R"({"positions": [[0, 0], [1, 0, 0]], "loop": true, "startWidth": 0.2, "sortingOrder": 4})",
         [](engine::GameObject& go) {
             auto* l = go.GetComponent<engine::LineRenderer>();
             // JSON reads 0.2 as a double, and narrowing that to float gives the same value as
             // 0.2f, so an exact comparison holds. The two positions have two and three
             // coordinates; both forms are accepted.
             return l->positions().size() == 2 && l->loop() && l->startWidth() == 0.2f && l->sortingOrder() == 4;
         }},
        {"SkeletonAnimation", R"({"timeScale": 0.5, "unscaledTime": true, "sortingLayer": "Character", "sortingOrder": 2})",
         [](engine::GameObject& go) {
             auto* s = go.GetComponent<engine::SkeletonAnimation>();
             // The data names the sorting fields directly on the component, while the code keeps
             // them in its renderer member.
             return s->timeScale == 0.5f && s->unscaledTime && s->renderer.sortingLayer == "Character" &&
                    s->renderer.sortingOrder == 2;
         }},
        {"Animator", R"({"updateMode": 1, "speed": 2, "defaultState": "Idle",
                         "states": {"Idle": {"duration": 1, "loop": true}}})",
         [](engine::GameObject& go) {
             auto* a = go.GetComponent<engine::Animator>();
             // No frame has run yet, so the default state has to be entered by the time
             // Instantiate returns.
             return a->updateMode() == engine::AnimatorUpdateMode::UnscaledTime && a->speed() == 2 &&
                    a->IsInState("Idle") && a->FindClip("Idle")->loop;
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string path = "Engine/T" + std::to_string(n++);
        // In the JSON library, a braced list whose elements are all pairs starting with a text
        // becomes an object. The components need a list around such an object, so json::array is
        // spelled out.
        Put(path, json{{"name", c.type}, {"components", json::array({{{"type", c.type}, {"fields", json::parse(c.fields)}}})}});
        engine::GameObject* go = eng().templates().Instantiate(path);
        ASSERT_TRUE(go);
        EXPECT_TRUE(c.holds(*go));
    }
}

// Levels place other templates: data or code recipes, with their root's
// members and component fields overridden, more components added, and
// references reaching into them.
class InstanceTest : public DataTemplateTest {
protected:
    // The base SetUp comes first, as it creates the engine that holds these templates.
    // "Prefabs/Wall" is data with a child, and "Prefabs/Spawn" is a code recipe, so placing and
    // overriding are tested on both kinds.
    void SetUp() override {
        DataTemplateTest::SetUp();
        Put("Prefabs/Wall", json::parse(R"({"name": "Wall", "tag": "Wall", "layer": "Wall",
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1]}}],
            "children": [{"name": "Shadow", "position": [0, -0.5],
                          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Shadow"}}]}]})"));
        eng().templates().Register("Prefabs/Spawn", [](engine::World& w) {
            engine::GameObject* go = w.CreateObject("Spawn");
            // Set by the recipe itself, so an override has an earlier value to replace: the placed
            // copy must end at 4, not 1.
            go->AddComponent<Gate>()->count = 1;
            return go;
        });
    }
};

TEST_F(InstanceTest, InstancesTakeOverridesExtraComponentsAndReferences) {
    // The root's Gate refers to an object inside one instance and to the roots of two others.
    // Wall1 changes its components through three overrides, Wall2 changes only its tag, and Spawn1
    // adds a component and a child of its own.
    Put("Levels/Placed", json::parse(R"({"name": "Level",
        "components": [{"type": "Gate", "fields": {"spawnPoints": ["Wall1/Shadow", "Spawn1", "Wall2"]}}],
        "children": [
            {"name": "Wall1", "template": "Prefabs/Wall", "position": [4, 2],
             "overrides": [{"type": "Collider", "fields": {"isTrigger": true}},
                           {"type": "BoxCollider", "fields": {"size": [8, 1]}},
                           {"path": "Shadow", "type": "SpriteRenderer", "enabled": false, "fields": {"sortingOrder": 2}}]},
            {"name": "Wall2", "template": "Prefabs/Wall", "tag": "Untagged"},
            {"name": "Spawn1", "template": "Prefabs/Spawn", "active": false,
             "overrides": [{"type": "Gate", "fields": {"count": 4, "arrow": "Wall1/Shadow"}}],
             "components": [{"type": "CircleCollider", "fields": {"radius": 2}}],
             "children": [{"name": "Marker"}]}]})"));
    engine::GameObject* level = eng().templates().Instantiate("Levels/Placed");
    ASSERT_TRUE(level);
    engine::GameObject* wall1 = Child(level, "Wall1");
    engine::GameObject* wall2 = Child(level, "Wall2");
    engine::GameObject* spawn = Child(level, "Spawn1");
    ASSERT_TRUE(wall1 && wall2 && spawn);
    // The placed template's own members stay unless the placing entry gives them: Wall1 takes a
    // new name and position but keeps tag and layer.
    EXPECT_EQ(wall1->tag(), "Wall") << "kept from the placed template";
    EXPECT_EQ(wall1->layer(), 6);
    EXPECT_EQ(wall2->tag(), "Untagged") << "overridden";
    EXPECT_EQ(wall1->transform().localPosition(), (engine::Vec3{4, 2, 0}));
    auto* box = wall1->GetComponent<engine::BoxCollider>();
    // Two overrides reach this one collider, the first through its base type "Collider" and the
    // second through "BoxCollider". The second must not undo the trigger flag set by the first.
    EXPECT_EQ(box->size(), (engine::Vec2{8, 1}));
    EXPECT_TRUE(box->isTrigger()) << "an override by a registered base type";
    // Overrides change the instance and never the template; otherwise each wall placed later would
    // be 8 wide.
    EXPECT_EQ(wall2->GetComponent<engine::BoxCollider>()->size(), (engine::Vec2{1, 1})) << "other instances untouched";
    engine::GameObject* shadow = Child(wall1, "Shadow");
    auto* shadowSprite = shadow->GetComponent<engine::SpriteRenderer>();
    // The "path" of an override starts at the instance's root, so "Shadow" means the child of
    // Wall1 and leaves the one in Wall2 enabled.
    EXPECT_EQ(shadowSprite->sortingOrder(), 2);
    EXPECT_FALSE(shadowSprite->enabled());
    EXPECT_TRUE(Child(wall2, "Shadow")->GetComponent<engine::SpriteRenderer>()->enabled());

    EXPECT_FALSE(spawn->activeSelf());
    auto* spawnGate = spawn->GetComponent<Gate>();
    EXPECT_EQ(spawnGate->count, 4);
    // The reference in this override is a path from the level's root, not from the placed
    // instance: "Wall1/Shadow" lies outside Spawn1.
    EXPECT_TRUE(spawnGate->arrow == shadow);
    EXPECT_FLOAT_EQ(spawn->GetComponent<engine::CircleCollider>()->radius(), 2);
    EXPECT_TRUE(Child(spawn, "Marker"));

    auto* gate = level->GetComponent<Gate>();
    // Wall1 and Spawn1 are built from different kinds of template, yet paths lead into both alike.
    ASSERT_EQ(gate->spawnPoints.size(), 3u);
    EXPECT_TRUE(gate->spawnPoints[0] == shadow);
    EXPECT_TRUE(gate->spawnPoints[1] == spawn);
    EXPECT_TRUE(gate->spawnPoints[2] == wall2);
}

TEST_F(InstanceTest, FaultyInstancesAreRefusedOrLeaveNothing) {
    struct Case {
        const char* what;
        const char* json;
        const char* line;
    };
    // The last case depends on its place in the list: it is number 5 counted from 0, so it is
    // stored as "Loop/T5", the very template it places. A case added before it would break the
    // loop. The depth limit of 16 is what ends the nesting.
    const std::vector<Case> cases = {
        {"a template nobody has", R"({"name": "L", "children": [{"name": "W", "template": "Prefabs/Nope"}]})",
         "object 'L/W': no template 'Prefabs/Nope'"},
        {"overrides without a template", R"({"name": "L", "overrides": []})", "\"overrides\" needs a \"template\""},
        {"an override of a component the instance lacks",
         R"({"name": "L", "children": [{"name": "W", "template": "Prefabs/Wall",
             "overrides": [{"type": "CircleCollider", "fields": {"radius": 1}}]}]})",
         "object 'L/W', override 1 'CircleCollider': the instance has no such component there"},
        {"an override below an object the instance lacks",
         R"({"name": "L", "children": [{"name": "W", "template": "Prefabs/Wall",
             "overrides": [{"path": "Light", "type": "SpriteRenderer"}]}]})",
         "the instance has no object 'Light'"},
        {"a reference into an instance that is not there",
         R"({"name": "L", "components": [{"type": "Gate", "fields": {"arrow": "W/Light"}}],
             "children": [{"name": "W", "template": "Prefabs/Wall"}]})",
         "field 'arrow': no object at 'W/Light'"},
        {"a template that contains itself", R"({"name": "L", "children": [{"name": "Again", "template": "Loop/T5"}]})",
         "nests more than 16 templates deep"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "Loop/T" + std::to_string(n++);
        Put(path, json::parse(c.json));
        const size_t roots = eng().world().RootObjects(eng().world().activeScene()).size();
        engine::LogCapture log;
        EXPECT_EQ(eng().templates().Instantiate(path), nullptr);
        // At least one line and not exactly one: a template that contains itself fails inside many
        // nested builds, and this test leaves open how many of them report it.
        EXPECT_GE(log.CountContaining(engine::LogLevel::Error, c.line), 1);
        EXPECT_EQ(eng().world().RootObjects(eng().world().activeScene()).size(), roots);
        EXPECT_EQ(eng().world().FindObject("L"), nullptr);
        // The wall was already placed in some of these cases, so its child has to disappear along
        // with the level around it.
        EXPECT_EQ(eng().world().FindObject("Shadow"), nullptr);
        Frames(1);
        // Checked after a frame, so a callback that was only delayed would be counted as well.
        EXPECT_EQ(Gate::createdCount, 0);
    }
}

// The darkness overlay as data: a sprite whose animator states and triggers
// come from the template.
TEST_F(DataTemplateTest, DarknessOverlayFromData) {
    // Track keys are pairs of time and value, so "Dark" takes alpha from 0 to 1 within 0.5 s and
    // "CloseDark" takes it back. Neither transition names a state to come from. The sprite starts
    // with alpha 0, which keeps the overlay invisible until it is triggered.
    Put("Prefabs/Darkness", json::parse(R"({
        "name": "Darkness", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Dark", "color": [0, 0, 0, 0], "sortingLayer": "AboveWall"}},
            {"type": "Animator", "fields": {
                "states": {"Dark": {"duration": 0.5, "tracks": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]}]},
                           "CloseDark": {"duration": 0.5, "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}},
                "transitions": [{"trigger": "dark", "to": "Dark"}, {"trigger": "close dark", "to": "CloseDark"}]}}]})"));
    engine::GameObject* go = eng().templates().Instantiate("Prefabs/Darkness");
    ASSERT_TRUE(go);
    auto* sprite = go->GetComponent<engine::SpriteRenderer>();
    go->GetComponent<engine::Animator>()->SetTrigger("dark");
    // One frame of 0.25 s is half of the clip, so alpha is halfway between its keys.
    Frames(1, 0.25f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4f);
    // 0.75 s in all, beyond the clip's 0.5 s: without a loop the last value stays instead of
    // starting over.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);
    go->GetComponent<engine::Animator>()->SetTrigger("close dark");
    // Two frames bring the closing clip exactly to its last key, where alpha is 0 again.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.0f);
}

}  // namespace
