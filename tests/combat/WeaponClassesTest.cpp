// The ten weapon classes firing in the arena: from their shooting events,
// with the damage the rolls give, criticals, the shotgun's shared roll, the
// two pistols' alternation, the flame and the witch's beams following
// Shoot and StopShoot, and the power-up's rescale of the shooting loop.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "combat/BulletBase.h"
#include "combat/ChainLightning.h"
#include "combat/FlameThrowerBulletController.h"
#include "combat/PlayerZombieAkController.h"
#include "combat/PlayerZombieFlamethrowerController.h"
#include "combat/PlayerZombieShotgunController.h"
#include "combat/PlayerZombieTwoPistolController.h"
#include "combat/PlayerZombieWitchController.h"
#include "combat/ShurikenController.h"
#include "combat/TriggerDamageEnemyController.h"
#include "combat/WeaponFiring.h"
#include "support/WeaponPools.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/SquadArena.h"

namespace {

using squadarena::StandInZombie;

class WeaponClassesTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        // The pools have to run before a member spawns: the flamethrower and the witch already
        // hold their pooled emitter and beams when Member returns.
        weapontest::StartWeaponPools(eng());
    }

    // A member of `kind` at (-4, 0), past its first frame, free to fire.
    CharacterZombieBase* Member(CharacterNameType kind, engine::Vec2 at = {-4, 0}) {
        CharacterZombieBase* m = arena().SpawnWeaponMember(kind, at);
        // An EXPECT and a null return, because ASSERT macros work only in functions returning
        // void. Callers therefore assert the pointer themselves.
        EXPECT_NE(m, nullptr) << ToString(kind);
        if (!m) return nullptr;
        m->ActiveStatus();
        m->CharacterCanMove(false);
        return m;
    }
    // A zombie tall enough that aim and rays meet its body.
    StandInZombie* Zombie(engine::Vec2 at = {2, 0}) { return arena().SpawnZombie(at, true, 0.8f); }

    static std::vector<engine::GameObject*> Active(NamePrefabPool key) { return weapontest::ActiveOf(key); }
};

// --- Every kind fires at a zombie and deals what the rolls give ------------

struct KindCase {
    CharacterNameType kind;
    bool hitsTwicePerShot = false;  // the rocket's direct hit and its blast
    float memberX = -4;             // the flame reaches 4 units
};

class EveryKindFires : public WeaponClassesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKindFires, HitsTheZombieWithRolledDamage) {
    const KindCase c = GetParam();
    // The zombie stands at x = 2, so the default -4 leaves 6 units between the two. The flame case
    // passes 0 and stands 2 units away, within its reach of 4.
    CharacterZombieBase* m = Member(c.kind, {c.memberX, 0});
    ASSERT_NE(m, nullptr);
    StandInZombie* z = Zombie();
    // Damage 10, no criticals: every hit rolls 7 to 10.
    m->SetDameShoot(10);
    // A critical would break the bounds below, since even the lowest roll of 7 doubles to 14.
    m->SetPercentCriticalDamage(0);
    arena().battle->shoot = true;
    // The capture has to exist before the arena runs, because the shots ask for their pools during
    // those frames.
    engine::LogCapture log;
    arena().Seconds(2.5);

    // Everything a shot takes (projectile, flash, smoke, hit) has a pool.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no pool for"), 0) << ToString(c.kind);
    ASSERT_FALSE(z->hits.empty()) << ToString(c.kind);
    std::set<int64_t> seen;
    for (const auto& hit : z->hits) {
        EXPECT_GE(hit.dame, 7) << ToString(c.kind);
        EXPECT_LE(hit.dame, 10) << ToString(c.kind);
        EXPECT_FALSE(hit.critical) << ToString(c.kind);
        seen.insert(hit.dame);
    }
    // Rolls, not one fixed value.
    if (z->hits.size() >= 8) {
        // A handful of equal rolls can be chance, so variety is asked for from eight hits on. If
        // 7, 8, 9 and 10 were equally likely, eight independent rolls would all agree once in 4^7
        // = 16384 runs.
        EXPECT_GE(seen.size(), 2u) << ToString(c.kind);
    }
    if (c.hitsTwicePerShot) {
        // Each rocket adds two hits, so three rockets make 6. An odd total means that a direct hit
        // or a blast went missing.
        EXPECT_EQ(z->hits.size() % 2, 0u) << ToString(c.kind);
    }
}

// The lambda turns the kind into the test's name. GoogleTest wants these names unique within the
// suite, which holds as long as a kind is listed once.
INSTANTIATE_TEST_SUITE_P(
    Weapons, EveryKindFires,
    ::testing::Values(KindCase{CharacterNameType::Pistol, false}, KindCase{CharacterNameType::Ak47, false},
                      KindCase{CharacterNameType::TwoPistol, false}, KindCase{CharacterNameType::Archer, false},
                      KindCase{CharacterNameType::Bazoka, true}, KindCase{CharacterNameType::Gatling, false},
                      KindCase{CharacterNameType::Flamethrower, false, 0}, KindCase{CharacterNameType::Shotgun, false},
                      KindCase{CharacterNameType::Shuriken, false}, KindCase{CharacterNameType::Witch, false}),
    [](const auto& info) { return std::string(ToString(info.param.kind)); });

// --- Shots come from the animation's shooting events -------------------------

TEST_F(WeaponClassesTest, ProjectileKindsFireOncePerShootingEvent) {
    // Shots per second at shoot speed 1 = events per loop / loop seconds.
    struct Case {
        CharacterNameType kind;
        NamePrefabPool bullet;
        double perSecond;
    };
    // The quotients are rates at shoot speed 1: the gatling's four events in a 0.4 s loop make 10
    // shots a second, the two pistols' two events in 0.5 s make 4.
    const Case cases[] = {
        {CharacterNameType::Ak47, NamePrefabPool::AKBullet0, 1 / 0.3},
        {CharacterNameType::Gatling, NamePrefabPool::GatlingBullet0, 4 / 0.4},
        {CharacterNameType::TwoPistol, NamePrefabPool::TwoPistolBullet0, 2 / 0.5},
        {CharacterNameType::Bazoka, NamePrefabPool::BazookaRocketBullet0, 1 / 1.0},
    };
    for (const Case& c : cases) {
        CharacterZombieBase* m = Member(c.kind, {-4, 5});
        ASSERT_NE(m, nullptr);
        // The table's rates hold at this speed only, so a kind's own shoot speed must not enter
        // the count.
        m->SetShootSpeed(1);
        const size_t before = weapontest::TakenCount(c.bullet);
        arena().battle->shoot = true;
        arena().Seconds(3);
        const int shots = static_cast<int>(weapontest::TakenCount(c.bullet) - before);
        // Three seconds should give about 10, 30, 12 and 3 shots in table order. One shot either
        // way is allowed for where the three seconds cut the loop, and the extra 0.01 absorbs
        // rounding.
        EXPECT_NEAR(shots, 3 * c.perSecond, 1.01) << ToString(c.kind);
        arena().battle->shoot = false;
        // Longer than the slowest loop, the rocket's 1 s, so a loop still under way can finish
        // before the member is destroyed.
        arena().Seconds(1.2);
        eng().world().Destroy(&m->gameObject());
        arena().Frames(1);
    }
}

TEST_F(WeaponClassesTest, PistolFiresOnlyWhileShootingOthersFinishTheirLoop) {
    CharacterZombieBase* pistol = Member(CharacterNameType::Pistol, {-4, 3});
    CharacterZombieBase* ak = Member(CharacterNameType::Ak47, {-4, -3});
    ASSERT_TRUE(pistol && ak);
    const size_t pistolBefore = weapontest::TakenCount(NamePrefabPool::PistolBullet0);
    const size_t akBefore = weapontest::TakenCount(NamePrefabPool::AKBullet0);
    pistol->SpawnBulletShoot();  // not shooting: nothing leaves
    ak->SpawnBulletShoot();      // the AK fires every event it gets
    EXPECT_EQ(weapontest::TakenCount(NamePrefabPool::PistolBullet0), pistolBefore);
    EXPECT_EQ(weapontest::TakenCount(NamePrefabPool::AKBullet0), akBefore + 1);

    // A stopped AK cannot start again until its loop has completed; a
    // stopped pistol can at once.
    pistol->Shoot();
    ak->Shoot();
    // Enough for the loop to begin but not to complete. A completed loop would set
    // endAnimShooting, and the AK's second Shoot below would then be accepted.
    arena().Frames(2);
    pistol->StopShoot();
    ak->StopShoot();
    EXPECT_FALSE(ak->endAnimShooting);
    ak->Shoot();
    pistol->Shoot();
    // Shoot was refused without any error: isShooting staying false is the only sign of it, so a
    // caller has to ask again once the loop is over.
    EXPECT_FALSE(ak->isShooting);
    EXPECT_TRUE(pistol->isShooting);
    // Waits on the flag instead of a fixed time, so the test doesn't depend on the AK's loop
    // length as long as that stays under a second.
    ASSERT_TRUE(arena().RunUntil([&] { return ak->endAnimShooting; }, 1.0));
    ak->Shoot();
    EXPECT_TRUE(ak->isShooting);
}

// --- Criticals ---------------------------------------------------------------

TEST_F(WeaponClassesTest, CriticalShotsDealTwiceOrThriceTheRoll) {
    CharacterZombieBase* m = Member(CharacterNameType::Ak47);
    ASSERT_NE(m, nullptr);
    StandInZombie* z = Zombie();
    // Damage 1 always rolls 1, so a critical hit is exactly 2 or 3.
    m->SetDameShoot(1);
    m->SetPercentCriticalDamage(100);
    arena().battle->shoot = true;
    arena().Seconds(4);
    // The set compared below needs both multipliers to turn up. With two and three equally likely,
    // six hits would all be alike in 2 of 64 runs, and more hits make that rarer.
    ASSERT_GE(z->hits.size(), 6u);
    std::set<int64_t> seen;
    for (const auto& hit : z->hits) {
        EXPECT_TRUE(hit.critical);
        seen.insert(hit.dame);
    }
    // Comparing the whole set also rejects a 1, which would be a hit flagged critical whose damage
    // was not multiplied.
    EXPECT_EQ(seen, (std::set<int64_t>{2, 3}));
}

TEST_F(WeaponClassesTest, CriticalRollStaysWithinTwoAndThreeTimesTheRange) {
    CharacterZombieBase* m = Member(CharacterNameType::Gatling);
    ASSERT_NE(m, nullptr);
    m->SetDameShoot(10);
    m->SetPercentCriticalDamage(100);
    // Rolls are drawn straight from RollDamage, without bullets or a zombie. Damage 10 rolls 7 to
    // 10, so the lowest critical is 2 x 7 = 14 and the highest 3 x 10 = 30.
    for (int i = 0; i < 200; ++i) {
        const WeaponFiring::Roll r = WeaponFiring::RollDamage(*m);
        EXPECT_TRUE(r.critical);
        EXPECT_GE(r.dame, 14);
        EXPECT_LE(r.dame, 30);
    }
    m->SetPercentCriticalDamage(0);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(WeaponFiring::RollDamage(*m).critical);
}

// --- The shotgun's pellets ---------------------------------------------------

TEST_F(WeaponClassesTest, ShotgunPelletsShareOneRollEachWithItsOwnSpread) {
    // A dynamic_cast of a null pointer gives null, so the one assertion below covers both a failed
    // spawn and a member of another class.
    auto* m = dynamic_cast<PlayerZombieShotgunController*>(Member(CharacterNameType::Shotgun));
    ASSERT_NE(m, nullptr);
    m->countBullet = 6;
    // At 50 percent a separate roll for each pellet would be noticed: six independent flags agree
    // in just 2 of 64 shots. At 0 or 100 percent the critical check would prove nothing.
    m->SetPercentCriticalDamage(50);
    m->aimTrans->transform().SetPosition({10, 1, 0});
    for (int shot = 0; shot < 4; ++shot) {
        const size_t before = weapontest::TakenCount(NamePrefabPool::ShotgunBullet0);
        m->SpawnBulletShoot();
        // The muzzle's place at the shot counts, not where it is later.
        const engine::Vec3 muzzleAtShot = m->posSpawnBullet->transform().position();
        // The member moves up before the arena runs again, so a pellet that took its start from
        // the live muzzle afterwards would appear about 4 units too high.
        m->transform().SetPosition({-4, 4, 0});
        arena().Seconds(0.12);
        EXPECT_EQ(weapontest::TakenCount(NamePrefabPool::ShotgunBullet0) - before, 6u);
        const auto pellets = weapontest::LastTaken(NamePrefabPool::ShotgunBullet0, 6);
        ASSERT_EQ(pellets.size(), 6u);
        std::set<float> angles;
        for (const weapontest::Launch& p : pellets) {
            EXPECT_EQ(p.dame, pellets[0].dame);
            EXPECT_EQ(p.critical, pellets[0].critical);
            EXPECT_NEAR(p.from.x, muzzleAtShot.x, 1e-4);
            EXPECT_NEAR(p.from.y, muzzleAtShot.y, 1e-4);
            // The aim lies far out in front, so the pellets spread around 0 degrees, by at most
            // angleInscreaseRandomBullet to either side. The added thousandth is for rounding.
            EXPECT_NEAR(p.angle, 0, m->angleInscreaseRandomBullet + 1e-3);
            angles.insert(p.angle);
        }
        // Equal angles would merge in the set, so six entries mean that each pellet got its own
        // spread.
        EXPECT_EQ(angles.size(), 6u);
        // Back to the start, or the next shot would be fired from y = 4 and slope down to the aim
        // point, away from the 0 degrees expected above.
        m->transform().SetPosition({-4, 0, 0});
        arena().Frames(1);
    }
}

// --- The two pistols ---------------------------------------------------------

TEST_F(WeaponClassesTest, TwoPistolsAlternateMuzzlesAndRestartFromTheFirst) {
    auto* m = dynamic_cast<PlayerZombieTwoPistolController*>(Member(CharacterNameType::TwoPistol));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->posSpawnBullet2);
    // Both places are read once and no frame runs in this test, so they can be compared with the
    // start of each shot below.
    const engine::Vec3 first = m->posSpawnBullet->transform().position();
    const engine::Vec3 second = m->posSpawnBullet2->transform().position();
    // The two muzzles must lie clearly further apart than the 1e-4 that near allows, or a shot
    // from the wrong hand would pass.
    ASSERT_GT(engine::Vec3::Distance(first, second), 0.05f);
    // at(0) throws when no bullet was launched, so a shot that never left fails the test instead
    // of reading past an empty list.
    auto lastFrom = [] { return weapontest::LastTaken(NamePrefabPool::TwoPistolBullet0, 1).at(0).from; };
    auto near = [](engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::Distance(a, b) < 1e-4f; };

    m->SpawnBulletShoot();
    EXPECT_TRUE(near(lastFrom(), first));
    m->SpawnBulletShoot();
    EXPECT_TRUE(near(lastFrom(), second));
    m->SpawnBulletShoot();
    EXPECT_TRUE(near(lastFrom(), first));
    // The flag tells which hand is next: false means the first muzzle, true the second. Three
    // shots take it from false to true, false and true again.
    EXPECT_TRUE(m->isShootHandLeft);

    m->Shoot();
    ASSERT_TRUE(m->isShooting);
    m->StopShoot();
    // Without this reset the next shot would be the fourth in the row and leave from the second
    // muzzle.
    EXPECT_FALSE(m->isShootHandLeft);
    m->SpawnBulletShoot();
    EXPECT_TRUE(near(lastFrom(), first));
}

// --- The shuriken's spin ------------------------------------------------------

TEST_F(WeaponClassesTest, ShurikenSpinsTheWayTheMemberFaces) {
    CharacterZombieBase* m = Member(CharacterNameType::Shuriken);
    ASSERT_NE(m, nullptr);
    auto lastStar = [] {
        // Searched from the newest launch backwards, because each pass of the loop below adds
        // another star to the same log.
        for (auto it = weapontest::Launches().rbegin(); it != weapontest::Launches().rend(); ++it)
            if (it->key == NamePrefabPool::Shuriken0) return dynamic_cast<ShurikenController*>(it->bullet.get());
        // The cast gives this return the same type as the one above; a bare nullptr would leave
        // the lambda with two different return types.
        return static_cast<ShurikenController*>(nullptr);
    };
    struct Case {
        float facing;  // the skeleton's x scale
        float spinEnd;
    };
    // Only a negative scale reverses the spin. Zero counts as facing right and ends at -360, just
    // as 0.6 does.
    for (const Case& c : {Case{0.6f, -360}, Case{-0.6f, 360}, Case{0, -360}}) {
        // The scale is set directly on the skeleton and the shot follows without a frame between,
        // so nothing can turn the member back first.
        m->mainSkeleton->transform().SetLocalScale({c.facing, 0.6f, 0.6f});
        m->SpawnBulletShoot();
        ShurikenController* star = lastStar();
        ASSERT_NE(star, nullptr);
        EXPECT_FLOAT_EQ(star->spinEndRotation(), c.spinEnd) << c.facing;
        EXPECT_TRUE(star->inFlight());
    }
}

// --- The flame ---------------------------------------------------------------

TEST_F(WeaponClassesTest, FlameBurnsOnlyBetweenShootAndStopShoot) {
    auto* m = dynamic_cast<PlayerZombieFlamethrowerController*>(Member(CharacterNameType::Flamethrower, {-1.5f, 0}));
    ASSERT_NE(m, nullptr);
    FlameThrowerBulletController* flame = m->flameThrowerBulletControl.get();
    ASSERT_NE(flame, nullptr);
    ASSERT_TRUE(flame->colliderFlame);
    // The emitter hangs below the muzzle, so it moves and turns with it and needs no aiming of its
    // own.
    EXPECT_TRUE(flame->gameObject().transform().IsChildOf(&m->posSpawnBullet->transform()));
    EXPECT_FALSE(flame->colliderFlame->activeSelf());
    StandInZombie* z = Zombie({0.5f, -0.3f});
    m->aimTrans->transform().SetPosition({0.5f, 0.7f, 0});
    // The zombie is 2 units away, inside the flame's reach, so half a second without a hit shows
    // that the emitter is off and not merely too far away.
    arena().Seconds(0.5);
    EXPECT_TRUE(z->hits.empty());

    arena().battle->shoot = true;
    arena().Frames(1);
    EXPECT_TRUE(flame->colliderFlame->activeSelf());
    arena().Seconds(1);
    const size_t burning = z->hits.size();
    EXPECT_GT(burning, 0u);
    // This test sets neither damage nor critical chance, so the bounds rest on what the arena
    // gives a new member.
    for (const auto& hit : z->hits) {
        EXPECT_FALSE(hit.critical);
        EXPECT_GE(hit.dame, 7);
        EXPECT_LE(hit.dame, 10);
    }
    arena().battle->shoot = false;
    arena().Frames(1);
    EXPECT_FALSE(m->isShooting);
    EXPECT_FALSE(flame->colliderFlame->activeSelf());
    arena().Seconds(0.5);
    // The count was taken before battle->shoot fell, so a burn during the frame that puts the
    // flame out would fail here as well.
    EXPECT_EQ(z->hits.size(), burning);
}

TEST_F(WeaponClassesTest, FlameSkinChangeSwapsTheEmitterSwitchedOff) {
    auto* m = dynamic_cast<PlayerZombieFlamethrowerController*>(Member(CharacterNameType::Flamethrower));
    ASSERT_NE(m, nullptr);
    FlameThrowerBulletController* old = m->flameThrowerBulletControl.get();
    ASSERT_NE(old, nullptr);
    arena().battle->shoot = true;
    // The old flame must be lit at the moment of the swap, or finding the new one dark would say
    // nothing.
    arena().Frames(1);
    ASSERT_TRUE(m->isShooting);
    ASSERT_TRUE(old->colliderFlame->activeSelf());
    m->skinID = 2;
    m->UpdateStatsWithChangeSkin();
    FlameThrowerBulletController* now = m->flameThrowerBulletControl.get();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(m->bulletNamePrefab, NamePrefabPool::FlameThrowerBullet2);
    EXPECT_FALSE(now->colliderFlame->activeSelf());
    // The old emitter is checked after two frames, not directly after the change, so its return to
    // the pool may take a moment.
    arena().Frames(2);
    EXPECT_FALSE(old->gameObject().activeSelf());  // back in its pool
    // Still shooting: Shoot does not light the new flame...
    arena().Seconds(0.5);
    EXPECT_TRUE(m->isShooting);
    EXPECT_FALSE(now->colliderFlame->activeSelf());
    // ...until the member stops and fires again.
    m->StopShoot();
    // Shoot lights the flame when it starts the shooting, not while isShooting is already true.
    // StopShoot has to clear that flag first.
    m->Shoot();
    EXPECT_TRUE(now->colliderFlame->activeSelf());
}

// --- The witch ---------------------------------------------------------------

TEST_F(WeaponClassesTest, WitchBeamsFollowShootAndOnlyTheFirstHurts) {
    auto* m = dynamic_cast<PlayerZombieWitchController*>(Member(CharacterNameType::Witch));
    ASSERT_NE(m, nullptr);
    ChainLightning* hurting = m->chainLightningController1.get();
    ChainLightning* harmless = m->chainLightningController2.get();
    ASSERT_TRUE(hurting && harmless);
    EXPECT_FALSE(hurting->enabled());
    EXPECT_FALSE(harmless->enabled());
    ASSERT_TRUE(harmless->triggerDamageEnemyController);
    // With canHit and canHitStay both off, the second beam hurts neither on entry nor while
    // touching, so the zombie's hits come from the first.
    EXPECT_FALSE(harmless->triggerDamageEnemyController->canHit);
    EXPECT_FALSE(harmless->triggerDamageEnemyController->canHitStay);
    EXPECT_TRUE(hurting->triggerDamageEnemyController->canHit);

    // Zombie gives the body a size of 0.8, so its near side lies at 3 - 0.8 = 2.2, where both
    // beams are expected to end within 0.3.
    StandInZombie* z = Zombie({3, 0});
    m->aimTrans->transform().SetPosition({3, 1, 0});
    arena().battle->shoot = true;
    arena().Frames(1);
    EXPECT_TRUE(hurting->enabled());
    EXPECT_TRUE(harmless->enabled());
    arena().Seconds(1);
    // Each hand's ray found the zombie: both ends moved onto it.
    EXPECT_NEAR(m->posEndLaser1->transform().position().x, 3 - 0.8f, 0.3f);
    EXPECT_NEAR(m->posEndLaser2->transform().position().x, 3 - 0.8f, 0.3f);
    const size_t hits = z->hits.size();
    EXPECT_GT(hits, 0u);
    for (const auto& hit : z->hits) {
        EXPECT_FALSE(hit.critical);
        EXPECT_GE(hit.dame, 7);
        EXPECT_LE(hit.dame, 10);
    }

    arena().battle->shoot = false;
    arena().Frames(1);
    EXPECT_FALSE(hurting->enabled());
    EXPECT_FALSE(harmless->enabled());
    arena().Seconds(0.5);
    EXPECT_EQ(z->hits.size(), hits);
}

TEST_F(WeaponClassesTest, WitchGoneHandsHerBeamsBackToThePool) {
    auto* m = dynamic_cast<PlayerZombieWitchController*>(Member(CharacterNameType::Witch));
    ASSERT_NE(m, nullptr);
    // Held as Ref, not as raw pointers, because the test asks after the Destroy whether the beams
    // still exist.
    engine::Ref<ChainLightning> first = m->chainLightningController1;
    engine::Ref<ChainLightning> second = m->chainLightningController2;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Active(NamePrefabPool::LightningChain).size(), 2u);
    eng().world().Destroy(&m->gameObject());
    arena().Frames(1);
    ASSERT_TRUE(first && second);  // pooled objects, not destroyed with her
    // That the beams survive is not enough: one left active would still count as taken here.
    EXPECT_TRUE(Active(NamePrefabPool::LightningChain).empty());
}

TEST_F(WeaponClassesTest, WitchRaysThatMissKeepTheLastEndPoints) {
    auto* m = dynamic_cast<PlayerZombieWitchController*>(Member(CharacterNameType::Witch));
    ASSERT_NE(m, nullptr);
    m->layerRaycastLaser = arena().MaskOf("Character");  // no walls: rays into the open miss
    m->aimTrans->transform().SetPosition({10, 1, 0});
    const engine::Vec3 end1 = m->posEndLaser1->transform().position();
    const engine::Vec3 end2 = m->posEndLaser2->transform().position();
    arena().battle->shoot = true;
    arena().Frames(5);
    // Makes sure that the member really fired. Otherwise unmoved end points could just mean that
    // no ray was cast.
    EXPECT_TRUE(m->isShooting);
    EXPECT_EQ(m->posEndLaser1->transform().position(), end1);
    EXPECT_EQ(m->posEndLaser2->transform().position(), end2);
}

// --- Skins and keys ----------------------------------------------------------

TEST_F(WeaponClassesTest, SkinPicksThePoolKeysAndTheAkHead) {
    struct Case {
        CharacterNameType kind;
        int skin;
        NamePrefabPool bullet;
    };
    // Skins a kind has no key for fall back to key 0, whether too high, like the archer's 7, or
    // negative, like the rocket's -1. The AK and the gatling use key 0 even for skins 3 and 2.
    const Case cases[] = {
        {CharacterNameType::Archer, 2, NamePrefabPool::Arrow2},
        {CharacterNameType::Archer, 7, NamePrefabPool::Arrow0},
        {CharacterNameType::Bazoka, 3, NamePrefabPool::BazookaRocketBullet3},
        {CharacterNameType::Bazoka, -1, NamePrefabPool::BazookaRocketBullet0},
        {CharacterNameType::Shuriken, 1, NamePrefabPool::Shuriken1},
        {CharacterNameType::Shuriken, 4, NamePrefabPool::Shuriken0},
        {CharacterNameType::Flamethrower, 5, NamePrefabPool::FlameThrowerBullet0},
        {CharacterNameType::Ak47, 3, NamePrefabPool::AKBullet0},
        {CharacterNameType::Gatling, 2, NamePrefabPool::GatlingBullet0},
    };
    for (const Case& c : cases) {
        CharacterZombieBase* m = Member(c.kind, {-4, 6});
        ASSERT_NE(m, nullptr);
        m->skinID = c.skin;
        m->SetBulletNamePrefab();
        EXPECT_EQ(m->bulletNamePrefab, c.bullet) << ToString(c.kind) << " skin " << c.skin;
        eng().world().Destroy(&m->gameObject());
        arena().Frames(1);
    }
    // The archer's flash follows the skin range too.
    CharacterZombieBase* archer = Member(CharacterNameType::Archer, {-4, 6});
    archer->skinID = 9;
    archer->SetBulletNamePrefab();
    EXPECT_EQ(archer->flashBulletNamePrefab, NamePrefabPool::PistolBulletMuzzleFlash0);

    auto* ak = dynamic_cast<PlayerZombieAkController*>(Member(CharacterNameType::Ak47));
    ASSERT_TRUE(ak && ak->akHead);
    EXPECT_FALSE(ak->akHead->activeSelf());
    // The head follows the skinID field and not the argument, so the field has to be set before
    // SetSkin is called.
    ak->SetSkin(3);
    EXPECT_FALSE(ak->akHead->activeSelf()) << "skinID is still 0";
    ak->skinID = 3;
    ak->SetSkin(3);
    EXPECT_TRUE(ak->akHead->activeSelf());
    // Goes back from 3 as well, since SetSkin must also hide a head that an earlier skin has
    // shown.
    ak->skinID = 1;
    ak->SetSkin(1);
    EXPECT_FALSE(ak->akHead->activeSelf());
}

// --- Aim through the muzzle --------------------------------------------------

TEST_F(WeaponClassesTest, AimInsideTheMuzzleFiresOutwardThroughIt) {
    CharacterZombieBase* m = Member(CharacterNameType::Ak47, {0, 0});
    ASSERT_NE(m, nullptr);
    engine::Transform& muzzle = m->posSpawnBullet->transform();
    const engine::Vec3 mz = muzzle.position();  // (0.6, 0.9)
    // Aim beyond the muzzle: straight along the line.
    m->aimTrans->transform().SetPosition({mz.x + 5, mz.y, 0});
    EXPECT_NEAR(WeaponFiring::FiringAngle(*m, muzzle), 0, 1e-3);
    // Aim between the body centre (0, 1) and the muzzle: the shot still
    // leaves outward, from the aim point through the muzzle.
    m->aimTrans->transform().SetPosition({0.3f, 0.9f, 0});
    // Seen from the muzzle at (0.6, 0.9), this aim point lies behind, at 180 degrees. Taking the
    // line from aim to muzzle turns that into 0.
    EXPECT_NEAR(WeaponFiring::FiringAngle(*m, muzzle), 0, 1e-3);
    m->aimTrans->transform().SetPosition({0.5f, 1.0f, 0});
    // From (0.5, 1.0) to the muzzle is 0.1 right and 0.1 down, hence -45. The opposite direction
    // would be 135, back through the body.
    EXPECT_NEAR(WeaponFiring::FiringAngle(*m, muzzle), -45, 1e-3);
}

// --- Power-up ------------------------------------------------------------------

TEST_F(WeaponClassesTest, PowerUpRescalesTheRunningLoopButNotTheFlameOrBeams) {
    struct Case {
        CharacterNameType kind;
        float loopScaleAfterPow;  // with powValue 2 and shoot speed 1
    };
    // The flame and the beams keep their loop at 1 although their shootSpeed doubles like the
    // others'.
    const Case cases[] = {
        {CharacterNameType::Ak47, 2},
        {CharacterNameType::Shotgun, 2},
        {CharacterNameType::Flamethrower, 1},
        {CharacterNameType::Witch, 1},
    };
    for (const Case& c : cases) {
        CharacterZombieBase* m = Member(c.kind, {-4, 5});
        ASSERT_NE(m, nullptr);
        m->powValue = 2;
        m->SetShootSpeed(1);
        arena().battle->shoot = true;
        arena().Frames(1);
        // The shooting loop plays on track 1. It exists only after the member has had a frame with
        // battle->shoot raised.
        engine::TrackEntry* loop = m->mainSkeleton->state.GetCurrent(1);
        ASSERT_NE(loop, nullptr) << ToString(c.kind);
        EXPECT_FLOAT_EQ(loop->timeScale, 1) << ToString(c.kind);
        m->Pow();
        EXPECT_FLOAT_EQ(m->shootSpeed, 2) << ToString(c.kind);
        // The track is asked again instead of reusing loop, so the check holds even if the
        // power-up puts a new entry in its place.
        EXPECT_FLOAT_EQ(m->mainSkeleton->state.GetCurrent(1)->timeScale, c.loopScaleAfterPow) << ToString(c.kind);
        m->DePow();
        EXPECT_FLOAT_EQ(m->mainSkeleton->state.GetCurrent(1)->timeScale, 1) << ToString(c.kind);
        // Lowered before the next member spawns, so that its loop doesn't start until its own
        // powValue and shoot speed are set.
        arena().battle->shoot = false;
        eng().world().Destroy(&m->gameObject());
        arena().Frames(1);
    }
}

}  // namespace

// --- Facing --------------------------------------------------------------------

namespace {

// Every firing point of every kind turns with the body: a member facing a
// wall fires from its front, never from behind itself.
TEST_F(WeaponClassesTest, FiringPointsTurnWithTheBody) {
    // Running over the whole enum takes in a newly added kind by itself, provided the values stay
    // consecutive from 0.
    for (int i = 0; i < kCharacterNameTypeCount; ++i) {
        const auto kind = static_cast<CharacterNameType>(i);
        SCOPED_TRACE(std::string(ToString(kind)));
        CharacterZombieBase* m = Member(kind);
        ASSERT_NE(m, nullptr);
        std::vector<engine::GameObject*> points{m->posSpawnBullet.get()};
        // The second hand of the two pistols and of the witch.
        if (auto* guns = dynamic_cast<PlayerZombieTwoPistolController*>(m)) points.push_back(guns->posSpawnBullet2.get());
        if (auto* witch = dynamic_cast<PlayerZombieWitchController*>(m)) points.push_back(witch->posSpawnBullet2.get());
        for (engine::GameObject* point : points) {
            ASSERT_NE(point, nullptr);
            const float centre = m->transform().position().x;
            m->SetScale(1);
            // Read directly after SetScale with no frame between, so the turn has to reach the
            // firing points at once.
            const engine::Vec3 right = point->transform().position();
            m->SetScale(-1);
            const engine::Vec3 left = point->transform().position();
            // Mirrored about the member, at the same height.
            EXPECT_NEAR(right.x - centre, centre - left.x, 1e-4f);
            EXPECT_NEAR(right.y, left.y, 1e-4f);
        }
        // The main muzzle sits in front.
        m->SetScale(1);
        // The mirror check would also pass for a muzzle on the body's axis or behind its back, so
        // the side is checked separately.
        EXPECT_GT(m->posSpawnBullet->transform().position().x, m->transform().position().x);
        m->SetScale(-1);
        EXPECT_LT(m->posSpawnBullet->transform().position().x, m->transform().position().x);
    }
}

}  // namespace
