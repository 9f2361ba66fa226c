// The skeleton data of assets/Skeletons/ (written by tools/generate_skeletons.py):
// every figure of the battle loads without an error and carries the
// animations, events and skins its owner plays.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterSkinPath.h"
#include "combat/CharacterState.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/EngineFixture.h"

namespace {

using Data = std::shared_ptr<const engine::SkeletonData>;

// The Expect helpers use non-fatal checks, so one run reports every missing name or bad time with
// the name of its skeleton. Only Load returns data, and it may be null, so callers assert on it
// before they dereference it.
class AuthoredSkeletonsTest : public testsupport::EngineTest {
protected:
    Data Load(const std::string& name) {
        // The capture has to exist before the load, because the errors counted below are those
        // logged while it is open. Data that loads but logs an error is still returned, so the
        // test fails here yet goes on to check the content.
        engine::LogCapture log;
        Data data = engine::SkeletonData::Load(eng().assets(), name);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, ""), 0) << name;
        return data;
    }
    static void ExpectAnimations(const engine::SkeletonData& data, const std::vector<std::string>& names) {
        // A missing animation does not stop the loop; the remaining names are still looked up and
        // reported.
        for (const std::string& n : names) EXPECT_NE(data.FindAnimation(n), nullptr) << data.name << " lacks " << n;
    }
    static void ExpectSkins(const engine::SkeletonData& data, const std::vector<std::string>& names) {
        for (const std::string& n : names) EXPECT_NE(data.FindSkin(n), nullptr) << data.name << " lacks skin " << n;
    }
    // Events lie within their animation, and every animation lasts.
    static void ExpectSaneTiming(const engine::SkeletonData& data) {
        // An animation of zero length fails, while an event exactly at 0 or exactly at the end
        // passes. With a duration of 0.5, an event at 0.5 is accepted and one at 0.51 is not.
        for (const auto& [name, anim] : data.animations) {
            EXPECT_GT(anim.duration, 0.0f) << data.name << " " << name;
            for (const engine::SkeletonEvent& e : anim.events)
                EXPECT_TRUE(e.time >= 0 && e.time <= anim.duration) << data.name << " " << name << " " << e.name;
        }
    }
    // Asks the controller's own rule which events it passes on, so the tests keep no second list
    // of event names that could drift away from it.
    static int ForwardedEvents(const engine::SkeletonAnimationData& anim) {
        return static_cast<int>(std::count_if(anim.events.begin(), anim.events.end(), [](const engine::SkeletonEvent& e) {
            return CharacterAnimationController::IsForwardedEvent(e.name);
        }));
    }
};

TEST_F(AuthoredSkeletonsTest, EverySquadMemberHasItsAnimationsShootingEventsAndOneSkinPerRosterSkin) {
    struct Kind {
        std::string name;
        bool firesPerEvent;  // the flame and the witch's beams are switched on, not fired per event
    };
    // The names must equal the "nameCharater" values of CharacterConfig, since each roster entry
    // is looked up here by name.
    const std::vector<Kind> kinds = {
        {"Pistol", true},  {"Ak47", true},         {"TwoPistol", true}, {"Archer", true},  {"Bazoka", true},
        {"Gatling", true}, {"Flamethrower", false}, {"Shotgun", true},   {"Shuriken", true}, {"Witch", false},
    };
    // Every member needs the whole list, whatever its weapon: full-body idles as well as the
    // separate leg and gun clips, and the zombie death.
    std::vector<std::string> played = {CharacterState::Idle,   CharacterState::Idle2,     CharacterState::Idle3,
                                       CharacterState::Idle4,  CharacterState::Wait,      CharacterState::IdleLeg,
                                       CharacterState::RunLeg, CharacterState::RunBackLeg, CharacterState::RunGun,
                                       CharacterState::Shoot,  CharacterState::EscapeCage, CharacterState::ZombieDie};
    // The dances come from the list in CharacterState, so a dance added there is demanded of every
    // member without a change here.
    played.insert(played.end(), CharacterState::Dances.begin(), CharacterState::Dances.end());

    auto roster = eng().assets().LoadJson("CharacterConfig");
    ASSERT_TRUE(roster.has_value());
    // Together with the lookup by name below, this makes a character added to the roster fail the
    // test until it gets a row in the table above.
    ASSERT_EQ((*roster)["charConfig"].size(), kinds.size());
    for (const auto& entry : (*roster)["charConfig"]) {
        const std::string name = entry["nameCharater"].get<std::string>();
        SCOPED_TRACE(name);
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == name; });
        // Has to be fatal: kind is dereferenced further down, and the end iterator must not be.
        ASSERT_NE(kind, kinds.end());
        Data data = Load("Characters/" + name);
        ASSERT_NE(data, nullptr);
        ExpectAnimations(*data, played);
        ExpectSaneTiming(*data);

        // The roster's count fixes the skin names, numbered from 0. With skinCount 3 the skeleton
        // needs "Default" and the character path followed by 0, 1 and 2, and must not have the one
        // followed by 3.
        const int skinCount = entry["skinCount"].get<int>();
        std::vector<std::string> skins = {"Default"};
        for (int i = 0; i < skinCount; ++i) skins.push_back(CharacterSkinPath::CharacterPath + std::to_string(i));
        ExpectSkins(*data, skins);
        // The first number past the count must be missing, so a skin added to the data without
        // raising skinCount is noticed too.
        EXPECT_EQ(data->FindSkin(CharacterSkinPath::CharacterPath + std::to_string(skinCount)), nullptr);

        const engine::SkeletonAnimationData* shoot = data->FindAnimation(CharacterState::Shoot);
        ASSERT_NE(shoot, nullptr);
        // Compares both ways: a weapon that fires per event needs at least one forwarded event,
        // and the flame or the witch fails if its shoot animation has any.
        EXPECT_EQ(ForwardedEvents(*shoot) > 0, kind->firesPerEvent);
        // No event of the shoot animation may be one the controller ignores. For the two kinds
        // that do not fire per event the forwarded count is 0, so here their animation must hold
        // no events at all.
        EXPECT_EQ(ForwardedEvents(*shoot), static_cast<int>(shoot->events.size()));
        // The run overlay keeps step with the legs.
        EXPECT_FLOAT_EQ(data->FindAnimation(CharacterState::RunGun)->duration,
                        data->FindAnimation(CharacterState::RunLeg)->duration);
    }
}

TEST_F(AuthoredSkeletonsTest, TheCorpseHasADeadBodySkinForEveryKindAndClampedSkinId) {
    // These prefixes are spelled differently from the roster names ("2gun_" and "ninja_", for
    // example), so they are listed by hand and cannot be built from the character names.
    const std::vector<std::string> prefixes = {"pistol_", "ak47_",   "2gun_",    "archer_", "bazooka_",
                                               "gatling_", "flame_", "shotgun_", "ninja_",  "witch_"};
    Data data = Load("Characters/Dead");
    ASSERT_NE(data, nullptr);
    ExpectAnimations(*data, {"die_red"});
    for (const std::string& prefix : prefixes) {
        SCOPED_TRACE(prefix);
        std::vector<std::string> skins;
        // Four skins per prefix, ids 0 to 3: for "pistol_" the names end in pistol_0, pistol_1,
        // pistol_2 and pistol_3. Ten prefixes make forty skins.
        for (int id = 0; id <= 3; ++id) skins.push_back(CharacterSkinPath::CharacterDeadPath + prefix + std::to_string(id));
        ExpectSkins(*data, skins);
        EXPECT_EQ(data->FindSkin(CharacterSkinPath::CharacterDeadPath + prefix + "4"), nullptr);  // ids clamp to 3
    }
    // The shield is a skeleton of its own; only its two animations are required, no skins.
    Data shield = Load("Characters/Shield");
    ASSERT_NE(shield, nullptr);
    ExpectAnimations(*shield, {"spawn", "idle"});
}

TEST_F(AuthoredSkeletonsTest, EveryZombieHasItsMovesAttackEventsAndTheFiveLevelSkins) {
    struct Kind {
        std::string name;
        // Animations needed on top of the shared list; only JumpZombie has some, for going up and
        // coming down.
        std::vector<std::string> extra;
    };
    const std::vector<Kind> kinds = {
        {"Normal", {}},     {"Normal_2", {}},  {"SpeedZombie", {}},
        {"BoomZombie", {}}, {"TankZombie", {}}, {"JumpZombie", {CharacterState::JumpUp, CharacterState::JumpDown}},
        {"DogZombie", {}},  {"CoinZombie", {}}, {"ItemZombie", {}},
        {"AxitZombie", {}},
    };
    // The shared list holds the speed and boom attacks as well, so every kind must carry them and
    // not just the zombies they are named after.
    std::vector<std::string> played = {CharacterState::Idle, CharacterState::ZombieRun, CharacterState::ZombieSpawn,
                                       CharacterState::ZombieDie, CharacterState::ZombieSpeedAttack,
                                       CharacterState::ZombieBoomAttack};
    played.insert(played.end(), CharacterState::ZombieNormalAttack.begin(), CharacterState::ZombieNormalAttack.end());
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Data data = Load("Zombies/" + k.name);
        ASSERT_NE(data, nullptr);
        ExpectAnimations(*data, played);
        ExpectAnimations(*data, k.extra);
        ExpectSaneTiming(*data);
        ExpectSkins(*data, {"Z0", "Z1", "Z2", "Z3", "Z4"});
        // Each of the three attacks needs at least one event that the controller forwards; an
        // attack whose events are all ignored, or that has none, fails.
        for (const std::string& attack : {std::string("attack"), std::string("attack2"), std::string("attack1")})
            EXPECT_GE(ForwardedEvents(*data->FindAnimation(attack)), 1) << attack;
    }
}

TEST_F(AuthoredSkeletonsTest, EveryBossHasItsAttacksAndTheWingedOneItsWings) {
    // Unlike the zombies, bosses are not asked for a spawn animation; their attacks come from the
    // list in CharacterState.
    std::vector<std::string> played = {CharacterState::Idle, CharacterState::ZombieRun, CharacterState::ZombieDie};
    played.insert(played.end(), CharacterState::BossZombieAttack.begin(), CharacterState::BossZombieAttack.end());
    for (int boss = 1; boss <= 12; ++boss) {
        SCOPED_TRACE(boss);
        Data data = Load("Bosses/Boss_" + std::to_string(boss));
        ASSERT_NE(data, nullptr);
        ExpectAnimations(*data, played);
        ExpectSaneTiming(*data);
        // The bosses' skin is spelled in lower case, while the squad members' is "Default".
        EXPECT_NE(data->FindSkin("default"), nullptr);
        // An equality, so it holds in both directions: Boss_12 must have "wing" and the other
        // eleven must not.
        EXPECT_EQ(data->FindAnimation("wing") != nullptr, boss == 12);
    }
}

// The tables of the generator are the one place the data is edited.
TEST_F(AuthoredSkeletonsTest, EverySkeletonTheRosterNamesLoads) {
    struct Case {
        const char* asset;
        const char* list;
    };
    // Here the skeleton names are read from the configs themselves, so a row pointing to a
    // skeleton that the fixed lists above do not mention is loaded too.
    for (const Case& c : {Case{"CharacterConfig", "charConfig"}, Case{"ZombieConfig", "listZombieInfo"},
                          Case{"BossConfig", "listBossInfo"}}) {
        SCOPED_TRACE(c.asset);
        auto json = eng().assets().LoadJson(c.asset);
        ASSERT_TRUE(json);
        // With an empty list the loop below would pass without having checked anything.
        ASSERT_FALSE((*json)[c.list].empty());
        for (const auto& row : (*json)[c.list]) {
            const std::string name = row.at("skeletonDataAsset").get<std::string>();
            EXPECT_NE(Load(name), nullptr) << name;
        }
    }
}

// A plain test without the engine fixture, as it only runs the generator in a child process and
// looks at its exit status.
TEST(GeneratedSkeletons, CommittedFilesMatchTheGenerator) {
    // Tries to start the interpreter first, so a machine without python3 skips the test instead of
    // reporting a difference in the data.
    if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::filesystem::path script = std::filesystem::path(SQUADGAME_SOURCE_DIR) / "tools" / "generate_skeletons.py";
    // Both paths stand in single quotes so that a directory name with spaces reaches the script as
    // one argument.
    const std::string command = "python3 '" + script.string() + "' --check --assets '" +
                                testsupport::SourceAssets().string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "assets/Skeletons/ differs from the generator: edit it and run it";
}

}  // namespace
