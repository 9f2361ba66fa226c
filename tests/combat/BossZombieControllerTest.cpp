// The generic boss, and what all three boss classes share: the appear sound
// at each spawn, the attacks and their sounds by BossType, the end of the
// battle, and a death that records the defeat, tells the room, hides the
// boss notice, sets the boss's achievement and goes back to the pool.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/BossProfile.h"
#include "combat/CharacterAnimationController.h"
#include "engine/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/combat/BossFixture.h"

namespace {

using bossfixture::BossTest;
using bossfixture::Clip;

// Gives the name of the animation now on the given track. A boss without a skeleton or a track
// without an entry yields an empty string, so a comparison with a named animation simply fails and
// nothing is dereferenced. An EXPECT_NE check, on the other hand, passes on that empty string.
std::string Track(ZombieBase& boss, int track) {
    const engine::TrackEntry* e = boss.mainSkeleton ? boss.mainSkeleton->state.GetCurrent(track) : nullptr;
    return e ? e->name() : std::string();
}

// Used for death sounds, where neither the order nor further entries in the list matter. The
// attack and laugh checks compare the whole list instead, so there an extra sound fails the test.
bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(BossTest, TheAppearSoundPlaysAtEachSpawnIntoTheRoomNotWhenThePoolMakesTheBoss) {
    StartProgress();
    struct Case {
        BossType type;
        const char* appear;
    };
    const Case cases[] = {
        {BossType::Boss_1, "Boss1ZombieAppear"},  {BossType::Boss_2, "Boss2ZombieAppear"},
        {BossType::Boss_3, "Boss3ZombieAppear"},  {BossType::Boss_4, "Boss4ZombieAppear"},
        {BossType::Boss_6, "Boss1ZombieAppear"},  {BossType::Boss_10, "Boss1ZombieAppear"},
        {BossType::Boss_11, "Boss1ZombieAppear"}, {BossType::Boss_12, "Boss1ZombieAppear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        arena().Frames(6);  // past the sound manager's same-name window
        // Several types share Boss_1's clip. Without clearing, Boss_6 would find the start left by
        // Boss_1 and count 2 instead of 1, and the silence check below would fail from the second
        // case on.
        audio().ClearStarts();
        // Takes the object straight from the pool instead of through SpawnBoss, so that being
        // made, being activated and being spawned into the room can be told apart.
        engine::GameObject* go = pools->GetObject(BossTemplates::PoolKey(c.type), engine::Vec3{4, 0, 0});
        ASSERT_NE(go, nullptr);
        // One frame gives anything that plays on activation or on a first update the chance to
        // show up before the silence is checked.
        arena().Frames(1);
        EXPECT_TRUE(audio().Starts().empty()) << "made and taken from the pool: still silent";
        go->GetComponent<ZombieBase>()->SpawInRoom(&room, 1, false, false, 0);
        EXPECT_EQ(Starts(c.appear), 1);
        go->SetActive(false);  // back to the pool
    }
}

TEST_F(BossTest, GenericAttacksDrawTheirAnimationAndPlayTheBosssAttackSound) {
    StartProgress();
    // Boss_5 to Boss_10 and Boss_12 borrow the third boss's voice; Boss_11
    // has a voice of its own for "attack2".
    struct Case {
        BossType type;
        const char* attack;
        const char* attack2;
    };
    const Case cases[] = {
        {BossType::Boss_1, "Boss1ZombieAttack1", "Boss1ZombieAttack2"},
        {BossType::Boss_2, "Boss2ZombieAttack1", "Boss2ZombieAttack2"},
        {BossType::Boss_3, "Boss3ZombieAttack1", "Boss3ZombieAttack2"},
        {BossType::Boss_4, "Boss4ZombieAttack1", "Boss4ZombieAttack2"},
        {BossType::Boss_5, "Boss3ZombieAttack1", "Boss3ZombieAttack2"},
        {BossType::Boss_9, "Boss3ZombieAttack1", "Boss3ZombieAttack2"},
        {BossType::Boss_11, "Boss2ZombieAttack2", "Boss11ZombieAttack2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        auto* boss = SpawnBoss<BossZombieController>(c.type, 1, &room);
        ASSERT_NE(boss, nullptr);
        // Two scripted draws from opposite ends of the unit range: 0.0 must pick "attack" and 0.99
        // must pick "attack2", so both strikes are covered for each type in the table.
        for (const auto& [unit, animation, sound] :
             {std::tuple{0.0, "attack", c.attack}, std::tuple{0.99, "attack2", c.attack2}}) {
            audio().ClearStarts();
            // Must be set before Attack, which takes its draw during the call. Left to real
            // chance, the expected animation and sound could not be known.
            engine::Random::Script({unit});
            boss->Attack();
            EXPECT_EQ(boss->lastAttack(), animation);
            EXPECT_EQ(Track(*boss, 0), animation);
            // Comparing the whole list shows that exactly one sound of the boss started; this is
            // why the list is cleared before each strike, which also drops the appear sound of the
            // spawn.
            EXPECT_EQ(OwnSounds(), std::vector<std::string>{Clip(sound)});
            // Wait for the strike to end before the next one.
            ASSERT_TRUE(arena().RunUntil([&] { return Track(*boss, 0) == "idle"; }, 3));
        }
        // Deactivating sends the boss back to its pool, so the next case does not run with earlier
        // bosses still standing in the room.
        boss->gameObject().SetActive(false);
    }
}

TEST_F(BossTest, AfterAnAttackTheBossStandsThenChasesAgainAFifthOfASecondLater) {
    StartProgress();
    // The squad member stands 12 units from the boss, at x -6 against 6, and gives it someone to
    // follow.
    auto* member = arena().SpawnMember(CharacterNameType::Pistol, {-6, 0});
    ASSERT_NE(member, nullptr);
    member->ActiveStatus();
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_2, 1, &room, {6, 0});
    ASSERT_NE(boss, nullptr);
    arena().Frames(2);
    // The chase has to be on before the attack; otherwise the check that attacking stops it would
    // pass without proving anything.
    ASSERT_TRUE(boss->isFollowPlayer);

    engine::Random::Script({0.0});  // "attack", 1.2 s
    boss->Attack();
    EXPECT_TRUE(boss->IsAttacking());
    EXPECT_FALSE(boss->isFollowPlayer);
    // The limit of 1.3 s leaves a small margin over the 1.2 s strike. The moment "idle" appears is
    // the zero point for the two waits below.
    ASSERT_TRUE(arena().RunUntil([&] { return Track(*boss, 0) == "idle"; }, 1.3));
    arena().Seconds(0.1);
    EXPECT_FALSE(boss->isFollowPlayer) << "still standing within the 0.2 s";
    // Together with the 0.1 s before, this makes about 0.25 s since "idle" began, just past the
    // 0.2 s pause, so the chase must have resumed.
    arena().Seconds(0.15);
    EXPECT_TRUE(boss->isFollowPlayer);
}

TEST_F(BossTest, AtALossTheBossLaughsAndWandersAtAWinItStopsLookingForTheSquad) {
    StartProgress();
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_1, 1, &room);
    ASSERT_NE(boss, nullptr);
    // Drops the appear sound of the spawn, since the check below allows the laugh and nothing
    // else.
    audio().ClearStarts();
    EventDispatcher::PostEvent(EventID::Lose, nullptr);
    EXPECT_EQ(OwnSounds(), std::vector<std::string>{Clip("BossZombieLaugh")});
    arena().Frames(2);
    EXPECT_TRUE(boss->moveRandom);
    EXPECT_FALSE(boss->isFollowPlayer);

    EventDispatcher::PostEvent(EventID::Win, nullptr);
    EXPECT_FALSE(boss->canFindPlayer);

    // Every boss class laughs; a dead one does not.
    auto* charging = SpawnBoss<Boss10ZombieController>(BossType::Boss_10, 1, &room);
    auto* winged = SpawnBoss<Boss12ZombieController>(BossType::Boss_12, 1, &room);
    ASSERT_NE(charging, nullptr);
    ASSERT_NE(winged, nullptr);
    // A hit for the whole remaining health kills in one blow, whatever health the type and spawn
    // arguments gave the boss.
    boss->Hit(boss->currentHealth, false);
    ASSERT_TRUE(boss->isDead);
    // Clears the first laugh, the two appear sounds and whatever the death played, so only sounds
    // answering the second Lose are counted.
    audio().ClearStarts();
    EventDispatcher::PostEvent(EventID::Lose, nullptr);
    // Three bosses were spawned and one is dead, so two laughs are due; a laugh from the dead one
    // would make three.
    EXPECT_EQ(OwnSounds().size(), 2u);
}

TEST_F(BossTest, ADeathRecordsTheDefeatTellsTheRoomHidesTheNoticeAndReturnsAfterTheFade) {
    GameData& data = StartProgress();
    AchievementManager& store = StartAchievements();
    struct Case {
        BossType type;
        const char* key;
        const char* dieSound;
        int missionFlourish;  // only the generic class shows it
    };
    const Case cases[] = {
        {BossType::Boss_3, "23", "Boss3ZombieDie", 1},
        {BossType::Boss_6, "27", "Boss2ZombieDie", 1},
        {BossType::Boss_11, "32", "Boss4ZombieDie", 1},
        {BossType::Boss_10, "31", "Boss4ZombieDie", 0},
        {BossType::Boss_12, "33", "Boss4ZombieDie", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        // The room and the display outlive each case, so their records are reset here; otherwise
        // the exact counts below would add up from boss to boss.
        room.bossesRemoved.clear();
        display->missionsCompleted = display->noticesHidden = 0;
        const int id = data.GetConfigBossByType(c.type)->id;
        // This form of SpawnBoss returns the common base, which lets one loop run the generic
        // class and the two special ones through the same checks.
        ZombieBase* boss = SpawnBoss(c.type, 3, &room);
        ASSERT_NE(boss, nullptr);
        // Makes sure the defeat found later was recorded by this death and was not there before
        // it.
        ASSERT_FALSE(data.IsBossInLevelDefeated(id));
        audio().ClearStarts();

        boss->Hit(boss->currentHealth, false);
        ASSERT_TRUE(boss->isDead);
        EXPECT_TRUE(data.IsBossInLevelDefeated(id));
        EXPECT_EQ(room.bossesRemoved, std::vector<ZombieBase*>{boss});
        EXPECT_EQ(display->noticesHidden, 1);
        EXPECT_EQ(display->missionsCompleted, c.missionFlourish);
        EXPECT_TRUE(store.AchievementUnlocked(c.key));
        EXPECT_TRUE(Contains(OwnSounds(), Clip(c.dieSound)));
        EXPECT_EQ(Track(*boss, 0), "die");

        // "die" lasts 1.6 s, then the shadow fades for 1 s.
        arena().Seconds(2.3);
        // At 2.3 s the boss is 0.7 s into the fade: 1.6 s of "die" plus 1 s of fade end at about
        // 2.6 s.
        EXPECT_TRUE(boss->gameObject().activeSelf()) << "still fading";
        // Waits until 3.3 s after the hit at the latest, which takes in the expected end at 2.6 s
        // with room to spare.
        EXPECT_TRUE(arena().RunUntil([&] { return !boss->gameObject().activeSelf(); }, 1.0));
        // A second hit on the dead boss changes nothing.
        boss->Hit(10, false);
        EXPECT_EQ(room.bossesRemoved.size(), 1u);
    }
}

TEST_F(BossTest, ABossFromThePoolAgainStartsAfresh) {
    StartProgress();
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_1, 2, &room);
    ASSERT_NE(boss, nullptr);
    // Kept for comparison with the second life, which is spawned with the same type and arguments
    // and so must begin with the same health.
    const int64_t full = boss->health;
    boss->Hit(full, false);
    // Four seconds cover the death animation and the fade. The boss has to be inactive before the
    // pool can hand it out again.
    ASSERT_TRUE(arena().RunUntil([&] { return !boss->gameObject().activeSelf(); }, 4));
    auto* again = SpawnBoss<BossZombieController>(BossType::Boss_1, 2, &room);
    ASSERT_EQ(again, boss) << "the pool hands the same object back";
    EXPECT_FALSE(again->isDead);
    EXPECT_EQ(again->currentHealth, full);
    EXPECT_TRUE(again->lastAttack().empty());
    // A "die" entry left on the track would show that the skeleton kept the pose of the last life.
    EXPECT_NE(Track(*again, 0), "die");
}

TEST_F(BossTest, WithoutARoomOrARosterEntryTheRestOfTheDeathStillRuns) {
    // No progress owner: no roster entry, nothing recorded.
    AchievementManager& store = StartAchievements();
    // Spawned with a null room. The fixture's own room still exists, and its empty list below
    // shows that the death did not reach it by another way.
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_2, 1, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->bossInfoConfig);
    audio().ClearStarts();
    boss->Hit(boss->currentHealth, false);
    EXPECT_TRUE(room.bossesRemoved.empty());
    EXPECT_EQ(display->noticesHidden, 1);
    EXPECT_TRUE(store.AchievementUnlocked("25"));
    EXPECT_TRUE(Contains(OwnSounds(), Clip("Boss2ZombieDie")));
    EXPECT_TRUE(backend->events.empty());
    EXPECT_TRUE(arena().RunUntil([&] { return !boss->gameObject().activeSelf(); }, 4));
}

TEST_F(BossTest, ABossTypeOutsideTheTwelveIsSilentSetsNoAchievementButIsStillRecorded) {
    GameData& data = StartProgress();
    AchievementManager& store = StartAchievements();
    auto* boss = SpawnBoss<BossZombieController>(BossType::Boss_1, 1, &room);
    ASSERT_NE(boss, nullptr);
    // Read while the boss still has its real type. The defeat is expected under this id, from the
    // roster entry held since the spawn, even though the type changes next.
    const int id = boss->bossInfoConfig->id;
    // Changed only after the spawn, because SpawnBoss needs a type that has a pool. From here on,
    // whatever is chosen by type meets a value outside the enum's twelve bosses.
    boss->bossType = static_cast<BossType>(40);
    audio().ClearStarts();
    engine::Random::Script({0.0});
    boss->Attack();
    EXPECT_TRUE(OwnSounds().empty());
    boss->Hit(boss->currentHealth, false);
    EXPECT_TRUE(OwnSounds().empty());
    EXPECT_EQ(store.GetAchievedCount(), 0);
    EXPECT_TRUE(backend->events.empty());
    EXPECT_TRUE(data.IsBossInLevelDefeated(id));
    EXPECT_EQ(room.bossesRemoved.size(), 1u);
    EXPECT_EQ(display->noticesHidden, 1);
}

TEST_F(BossTest, OnTheFirstPlayTheGenericBossReportsOnlyItsFirstDefeatTheOthersEveryDefeat) {
    struct Case {
        BossType type;
        bool firstPlay;
        bool defeatedBefore;
        bool eventSent;
    };
    // An event needs the first play in every row. The generic Boss_2 also needs a boss not
    // defeated before, while Boss_10 and Boss_12 report again: with first play and an earlier
    // defeat, Boss_2 sends nothing and Boss_10 sends its event.
    const Case cases[] = {
        {BossType::Boss_2, true, false, true},  {BossType::Boss_2, true, true, false},
        {BossType::Boss_2, false, false, false}, {BossType::Boss_10, true, false, true},
        {BossType::Boss_10, true, true, true},   {BossType::Boss_10, false, false, false},
        {BossType::Boss_12, true, true, true},   {BossType::Boss_12, false, true, false},
    };
    GameData& data = StartProgress();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + (c.firstPlay ? " first play" : " later play") +
                     (c.defeatedBefore ? ", defeated before" : ", never defeated"));
        // A fresh record for each case.
        data.Data.ListBossDefeatInLevel.clear();
        data.SetFirstPlay(c.firstPlay);
        const int id = data.GetConfigBossByType(c.type)->id;
        if (c.defeatedBefore) data.SetBossDefeatInLevel(id);
        // Cleared after the record is prepared, so nothing sent during the setup can be taken for
        // the event of this death.
        backend->events.clear();
        ZombieBase* boss = SpawnBoss(c.type, 1, &room);
        ASSERT_NE(boss, nullptr);
        boss->Hit(boss->currentHealth, false);
        // Building the string from data() reads up to a terminating zero, so the name in the
        // profile must be zero-terminated.
        const std::string event = BossProfile::Of(c.type)->defeatEvent.data();
        EXPECT_EQ(backend->events, c.eventSent ? std::vector<std::string>{event} : std::vector<std::string>{});
        // The defeat is recorded in every case, including those that send no event.
        EXPECT_TRUE(data.IsBossInLevelDefeated(id));
        // Lets the death finish and the boss return to its pool before the next case, which often
        // asks for the same type.
        ASSERT_TRUE(arena().RunUntil([&] { return !boss->gameObject().activeSelf(); }, 4));
    }
}

}  // namespace
