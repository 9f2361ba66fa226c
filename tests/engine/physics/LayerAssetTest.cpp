// The shipped "PhysicsLayers" asset: the layer numbers the battle's
// templates store and the pairs it keeps apart, as the physics world reads
// them when it is made.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"
#include "support/PhysicsWorlds.h"

namespace {

using testsupport::ContactLog;
using testsupport::kNoBody;
using testsupport::kStep;

class LayerAssetTest : public testsupport::EngineTest {};

TEST_F(LayerAssetTest, ShippedTableNamesTheBattleLayers) {
    engine::LogCapture log;
    auto& layers = engine::PhysicsWorld::Of(eng()).layers();
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "PhysicsLayers"), 0);
    struct Case {
        const char* name;
        int layer;
    };
    // Templates store these numbers; walls must be on 6.
    const std::vector<Case> cases = {
        {"Default", 0}, {"Wall", 6}, {"CharacterMain", 7}, {"Character", 8}, {"Bullet", 9}, {"Item", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layers.NameToLayer(c.name), c.layer);
        EXPECT_EQ(layers.LayerToName(c.layer), c.name);
    }
}

TEST_F(LayerAssetTest, ShippedMatrixKeepsOnlyProjectilesApart) {
    auto& layers = engine::PhysicsWorld::Of(eng()).layers();
    const std::vector<std::string> names = {"Default", "Wall", "CharacterMain", "Character", "Bullet", "Item"};
    for (const auto& a : names)
        for (const auto& b : names) {
            SCOPED_TRACE(a + " / " + b);
            const bool apart = a == "Bullet" && b == "Bullet";
            EXPECT_EQ(layers.Collide(layers.NameToLayer(a), layers.NameToLayer(b)), !apart);
        }
}

// The matrix reaches the contacts: two overlapping shots hear nothing of
// each other, while a shot over a zombie's body begins a contact.
TEST_F(LayerAssetTest, OverlappingShotsMakeNoContactButHitTargets) {
    auto& layers = engine::PhysicsWorld::Of(eng()).layers();
    const int bullet = layers.NameToLayer("Bullet");
    const int character = layers.NameToLayer("Character");
    auto* shotA = testsupport::MakeCircle(eng(), "shotA", {0, 0}, 0.3f, testsupport::kKinematic, true, bullet);
    auto* shotB = testsupport::MakeCircle(eng(), "shotB", {0.1f, 0}, 0.3f, testsupport::kKinematic, true, bullet);
    testsupport::MakeBox(eng(), "zombie", {0.2f, 0}, {1, 1}, kNoBody, false, character);
    auto* logA = shotA->AddComponent<ContactLog>();
    auto* logB = shotB->AddComponent<ContactLog>();
    Frames(2, kStep);
    EXPECT_EQ(logA->Text(), "B:zombie");
    EXPECT_EQ(logB->Text(), "B:zombie");
}

}  // namespace
