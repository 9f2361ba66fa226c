// What the roster asks of the battle today: whether a character stands in
// the squad, and bringing a newly owned character in at its hero slot.
#include <gtest/gtest.h>

#include <memory>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/save/SaveGameManager.h"
#include "support/EngineFixture.h"

namespace {

class SquadSeamTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SaveGameManager::I().mMandatory.clear();
        battle_ = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }
    ZombieModeManager* battle_ = nullptr;
};

TEST_F(SquadSeamTest, OnlyLivingMembersCount) {
    engine::GameObject* archer = eng().world().CreateObject("Archer");
    engine::GameObject* witch = eng().world().CreateObject("Witch");
    battle_->AddPlayerToList(archer, 3);
    battle_->AddPlayerToList(archer, 3);
    battle_->AddPlayerToList(witch, 9);
    EXPECT_EQ(battle_->listPlayerAlive().size(), 2u);
    EXPECT_TRUE(battle_->HasCharacterStartSpawn(3));
    EXPECT_TRUE(battle_->HasCharacterStartSpawn(9));
    EXPECT_FALSE(battle_->HasCharacterStartSpawn(0));

    battle_->RemovePlayerToList(archer);  // its death
    EXPECT_FALSE(battle_->HasCharacterStartSpawn(3));
    eng().world().Destroy(witch);  // a destroyed member is gone at once
    EXPECT_FALSE(battle_->HasCharacterStartSpawn(9));
}

TEST_F(SquadSeamTest, SpawnNeedsARosterEntryAndATemplate) {
    GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
    data->LoadConfigAssets();
    auto* director = eng().world().CreateObject("Level")->AddComponent<PhaseManager>();
    engine::LogCapture log;

    director->SpawnNewCharacter(42);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PhaseManager: no roster entry for character 42"), 1);
    director->SpawnNewCharacter(7);  // no template registered for the Shotgun
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Template 'Prefabs/Characters/Shotgun' not found"), 1);
    EXPECT_TRUE(battle_->listPlayerAlive().empty());

    // Without slots, a character stands at (0, 0) lowered by 1.35.
    eng().templates().Register("Prefabs/Characters/Shotgun",
                               [](engine::World& world) { return world.CreateObject("Shotgun"); });
    director->SpawnNewCharacter(7);
    ASSERT_EQ(battle_->listPlayerAlive().size(), 1u);
    EXPECT_EQ(battle_->listPlayerAlive()[0].characterID, 7);
    EXPECT_FLOAT_EQ(battle_->listPlayerAlive()[0].member->transform().position().y, -1.35f);
}

}  // namespace
