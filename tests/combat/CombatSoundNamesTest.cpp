// Every sound the zombies, bosses, weapons, shots and pickups play by name
// is in the shipped sound list; a name missing there plays nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "combat/BossProfile.h"
#include "engine/Assets.h"
#include "support/EngineFixture.h"

namespace {

class CombatSoundNamesTest : public testsupport::EngineTest {
protected:
    std::set<std::string, std::less<>> Shipped() {
        std::set<std::string, std::less<>> names;
        auto list = eng().assets().LoadJson("SoundList");
        if (!list || !list->contains("sounds")) return names;
        for (const auto& sound : (*list)["sounds"]) names.insert(sound.value("name", std::string()));
        return names;
    }
};

// The names the combat code and the pickups pass to the sound players.
constexpr std::string_view kPlayed[] = {
    // zombie kinds
    "NormalZombieAttack", "NormalZombieAttack2", "RunZombieAttack", "TankZombieAttack", "CoinZombieAttack",
    "JumpZombieAttack", "PoisonZombieAttack", "ThrowPoison", "ZombieAttackOneHand", "ZombieAttackTwoHand",
    "ZombieDie", "DynamicExplosion",
    // bosses with their own classes, and every boss's laugh
    "BossZombieLaugh", "Boss10ZombieAttack1", "Boss10ZombieAttack2", "Boss1ZombieAppear", "Boss4ZombieDie",
    "Boss1ZombieAttack1",
    // weapons, shots and the drone
    "Ak47GunShot", "BowArrowShot", "RocketShot", "PlasmaGunShot", "GatlingGunShot", "ShotgunShot", "ShotgunPump",
    "ShurikenThrow", "BulletHitBody", "BulletHitWall", "BulletImpactMetal", "Explosion",
    // squad members
    "DodgeHit", "ShieldBattle", "DestroyShield", "Blood", "Die", "TeleportCharacter", "Yeah",
    // pickups and the battle
    "CollectCoin", "LevelUpgrade", "Cheer",
};

TEST_F(CombatSoundNamesTest, EveryPlayedNameIsInTheShippedList) {
    const auto shipped = Shipped();
    ASSERT_FALSE(shipped.empty());
    for (std::string_view name : kPlayed) EXPECT_TRUE(shipped.contains(name)) << name;
}

TEST_F(CombatSoundNamesTest, EveryBossProfileSoundIsInTheShippedList) {
    const auto shipped = Shipped();
    int rows = 0;
    for (int v = 0; v < kBossTypeCount; ++v) {
        const BossProfile* p = BossProfile::Of(static_cast<BossType>(v));
        if (!p) continue;
        ++rows;
        for (std::string_view name : {p->dieSound, p->appearSound, p->attackSound, p->attack2Sound})
            EXPECT_TRUE(shipped.contains(name)) << "boss " << v << ": " << name;
    }
    EXPECT_EQ(rows, kBossTypeCount);
}

}  // namespace
