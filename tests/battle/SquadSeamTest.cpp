// What the roster asks of the battle: whether a character stands in the
// squad, and bringing a newly owned character in at its hero slot.
#include <gtest/gtest.h>

#include <memory>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "support/SquadArena.h"

namespace {

using squadarena::StandInWeapon;

// Checks the two things a roster needs from the battle: a query whether a character is in the
// living squad, and a call that builds a new one from its template and adds it. The battle manager
// keeps members, living members and their objects in parallel lists, and the director's
// SpawnNewCharacter feeds the same lists. SetUp creates the manager after the base fixture has its
// world, and before any member joins.
class SquadSeamTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        battle_ = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
    }
    ZombieModeManager* battle_ = nullptr;
};

TEST_F(SquadSeamTest, OnlyLivingMembersCountAndEachListHoldsAMemberOnce) {
    StandInWeapon* archer = arena().SpawnMember(CharacterNameType::Archer, {0, 0});
    StandInWeapon* witch = arena().SpawnMember(CharacterNameType::Witch, {2, 0});
    ASSERT_TRUE(archer && witch);
    battle_->AddPlayerToList(archer);
    battle_->AddPlayerToList(archer);
    battle_->AddPlayerToList(witch);
    EXPECT_EQ(battle_->listPlayer.size(), 2u);
    EXPECT_EQ(battle_->listPlayerAlive.size(), 2u);
    ASSERT_EQ(battle_->listCharacterAliveTrans.size(), 2u);
    // The lists keep the order of joining, and the repeated archer took no second place, so the
    // witch is at index 1.
    EXPECT_EQ(battle_->listCharacterAliveTrans[1].get(), &witch->gameObject());
    EXPECT_TRUE(battle_->HasCharacterStartSpawn(archer->characterID));
    EXPECT_TRUE(battle_->HasCharacterStartSpawn(witch->characterID));
    EXPECT_FALSE(battle_->HasCharacterStartSpawn(static_cast<int>(CharacterNameType::Gatling)));

    battle_->RemovePlayerToList(archer);  // its death
    EXPECT_FALSE(battle_->HasCharacterStartSpawn(archer->characterID));
    EXPECT_EQ(battle_->listPlayer.size(), 1u);
    EXPECT_EQ(battle_->listCharacterAliveTrans.size(), 1u);
    // Read before the destroy, after which the member can no longer be asked.
    const int witchId = witch->characterID;
    eng().world().Destroy(&witch->gameObject());  // a destroyed member is gone at once
    EXPECT_FALSE(battle_->HasCharacterStartSpawn(witchId));
}

TEST_F(SquadSeamTest, SpawnNeedsARosterEntryAndATemplateWithASquadMember) {
    StartProgress();
    auto* director = eng().world().CreateObject("Level")->AddComponent<PhaseManager>();
    engine::LogCapture log;

    director->SpawnNewCharacter(42);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PhaseManager: no roster entry for character 42"), 1);

    // A template that builds an object without a squad member is refused.
    eng().templates().Register("Prefabs/Characters/Shotgun",
                               [](engine::World& world) { return world.CreateObject("Shotgun"); });
    director->SpawnNewCharacter(7);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PhaseManager: the template of character 7 carries no squad member"), 1);
    EXPECT_TRUE(battle_->listPlayerAlive.empty());
    // The frame lets the removal of the refused object finish; it must not stay behind in the
    // world.
    Frames(1);
    EXPECT_EQ(eng().world().FindObject("Shotgun"), nullptr);

    // The real recipe; without slots a character stands at (0, 0) lowered by 1.35.
    SquadMemberTemplate::RegisterSquadMemberTemplates(eng().templates());
    // The same call now succeeds, because the real template took the place of the one registered
    // above under the same character.
    director->SpawnNewCharacter(7);
    ASSERT_EQ(battle_->listPlayerAlive.size(), 1u);
    EXPECT_EQ(battle_->listPlayerAlive[0]->type, CharacterNameType::Shotgun);
    // 0 - 1.35 = -1.35.
    EXPECT_FLOAT_EQ(battle_->listPlayerAlive[0]->transform().position().y, -1.35f);
}

}  // namespace
