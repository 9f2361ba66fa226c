/*
 * Checks the table of layer names and ignored pairs, first parsed straight from JSON and then as
 * the physics world loads it. A parse yields either a complete table or nothing plus a reason; the
 * world turns such a failure into a log entry and keeps its defaults. The world reads the asset
 * when it is first requested, so those tests store the asset before asking for the world.
 */
#include "engine/physics/PhysicsLayers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using engine::PhysicsLayers;

class LayersTest : public testsupport::EngineTest {};

TEST_F(LayersTest, TableReadsNamesAndIgnoredPairs) {
    // A name's place in the array is its layer number, so Wall is 6 and Last is 31. Empty strings
    // and null both leave a number unnamed.
    const auto json = nlohmann::json::parse(R"({
        "layers": ["Default", "", "", "", "", "UI", "Wall", null, "Character", "Enemy", "Item", "", "", "", "", "",
                   "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Last"],
        "ignore": [["Item", "Enemy"], ["Wall", "Wall"], ["Last", "Character"]]
    })");
    std::string error;
    auto table = PhysicsLayers::FromJson(json, &error);
    // Stops the test on failure, because the table is dereferenced from here on.
    ASSERT_TRUE(table) << error;
    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    // A pair is listed once but holds in both directions, and a layer can ignore itself. Last
    // ignores Character and still collides with itself.
    const std::vector<Case> cases = {
        {"Item", "Enemy", false}, {"Enemy", "Item", false}, {"Wall", "Wall", false},
        {"Wall", "Enemy", true},  {"Last", "Character", false}, {"Last", "Last", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(table->Collide(table->NameToLayer(c.a), table->NameToLayer(c.b)), c.collide);
    }
    EXPECT_EQ(table->NameToLayer("Wall"), 6);
    EXPECT_EQ(table->NameToLayer("Last"), 31);
    EXPECT_EQ(table->NameToLayer("Nope"), -1);
    EXPECT_EQ(table->LayerToName(8), "Character");
    EXPECT_EQ(table->LayerToName(40), "");
    // An unknown name adds no bit to the mask, although looking it up alone gives -1, which would
    // be no valid shift.
    EXPECT_EQ(table->GetMask({"Wall", "Item", "Nope"}), (1u << 6) | (1u << 10));
    // Item is 10 and Enemy is 9, so the mask of layer 10 lacks bit 9.
    EXPECT_EQ(table->CollisionMask(10) & (1u << 9), 0u);
    EXPECT_TRUE(table->Collide(1, 2)) << "unnamed layers collide by default";
}

TEST_F(LayersTest, FaultyTablesAreRefusedWithAReason) {
    struct Case {
        const char* json;
        // Only a part of the message, so the wording around it may change.
        const char* reason;
    };
    // Each table has one fault. The long list holds 33 names, one more than the limit.
    const std::vector<Case> cases = {
        {R"([1, 2])", "not an object"},
        {R"({"layers": "Wall"})", "not an array"},
        {R"({"layers": ["A","B","C","D","E","F","G","H","I","J","K","L","M","N","O","P","Q","R","S","T","U","V","W","X","Y","Z","a","b","c","d","e","f","g"]})",
         "more than 32"},
        {R"({"layers": ["Default", "Wall", "Wall"]})", "used twice"},
        {R"({"layers": ["Default", 3]})", "no text name"},
        {R"({"layers": ["Default"], "ignore": [["Default", "Ghost"]]})", "unknown layer \"Ghost\""},
        {R"({"layers": ["Default"], "ignore": [["Default"]]})", "not a pair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(PhysicsLayers::FromJson(nlohmann::json::parse(c.json), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(LayersTest, WorldReadsTheLayerAssetWhenMade) {
    // Must come before the first PhysicsWorld::Of. The pair is given as Water, Default and asked
    // below as 0, 1.
    eng().assets().Put("PhysicsLayers", nlohmann::json::parse(R"({"layers": ["Default", "Water"], "ignore": [["Water", "Default"]]})"));
    auto& world = engine::PhysicsWorld::Of(eng());
    EXPECT_EQ(world.layers().NameToLayer("Water"), 1);
    EXPECT_FALSE(world.layers().Collide(0, 1));
}

TEST_F(LayersTest, FaultyLayerAssetIsLoggedAndDefaultsHold) {
    engine::LogCapture log;
    eng().assets().Put("PhysicsLayers", nlohmann::json::parse(R"({"layers": ["Default", "Default"]})"));
    auto& world = engine::PhysicsWorld::Of(eng());
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Asset 'PhysicsLayers'"), 1);
    // The faulty table is dropped as a whole, and the defaults also name layer 0 Default and let
    // layers collide.
    EXPECT_EQ(world.layers().LayerToName(0), "Default");
    EXPECT_TRUE(world.layers().Collide(0, 1));
}

}  // namespace
