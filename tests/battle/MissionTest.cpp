// Missions in a level: a squad member walking into an active mission's zone
// does it, completes it, and the completion is counted by the room, the
// battle and the display; each kind's own consequences (a freed hero joins,
// the darkness comes and goes); cancelling; the popup on or off; bad kinds.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/BuffHealthItemController.h"
#include "battle/CoinIngameController.h"
#include "battle/LevelFixture.h"
#include "battle/PickupTemplates.h"
#include "battle/MissionInLevelController.h"
#include "battle/MissionIngameManager.h"
#include "data/CharacterConfig.h"
#include "data/MissionIngameInfo.h"
#include "engine/EventList.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "framework/pool/PoolingManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/TrackingManager.h"
#include "support/RecordingAnalytics.h"

namespace missiontest {

using engine::Vec2;

// SetUp registers the popup under this path and OpenPopup looks it up by the same one, so the "no
// popup" checks mean something only while this is the path the controller itself opens.
constexpr const char* kPopup = "Popup/MissionIngamePopup";

// Builds skeleton data that holds just the named animations, without bones. Each one lasts 0.2 s,
// short enough for the captive's dance and exit to end inside the 2 s that Until allows by
// default.
std::shared_ptr<engine::SkeletonData> Skeleton(std::initializer_list<const char*> animations) {
    auto data = std::make_shared<engine::SkeletonData>();
    for (const char* name : animations) {
        data->animations[name].name = name;
        data->animations[name].duration = 0.2f;
    }
    return data;
}

// Fixture for a level that holds missions and no zombies. A test joins members and adds missions
// first and calls Start afterwards, because the manager gathers the missions when play starts. The
// waiting test skips Start and drives the activation by hand.
class MissionTest : public battletest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // GoogleTest calls SetUp on the finished object, so this virtual call reaches the derived
        // fixture's answer. Called from a constructor it would give the base class's true.
        if (WithPopup()) RegisterPopup(kPopup);
        manager = eng().world().CreateObject("MissionIngameManager")->AddComponent<MissionIngameManager>();
        room = MakeRoom(0);  // no zombies: the missions decide the level
        // With an empty room this level type leaves the missions to finish the level. The first
        // test relies on it: isCompletedAll stays false until the completion has been counted.
        director->levelType = LevelType::Mission;
        MakeGate({0, 12});
    }

    // A mission object at `at` with its zone (radius 1) and every part the
    // controller shows or hides, listed in the room, past its first frame.
    MissionInLevelController* AddMission(MissionType type, Vec2 at,
                                         CharacterNameType captive = CharacterNameType::Archer) {
        engine::World& w = eng().world();
        // The number is the list's size before this mission goes in, so the first is Mission0 and
        // the second Mission1.
        engine::GameObject* go = w.CreateObject("Mission" + std::to_string(room->listMissionInRoom.size()));
        go->transform().SetPosition({at.x, at.y, 0});
        go->SetLayer(engine::PhysicsWorld::Of(eng()).layers().NameToLayer("Item"));
        // The object stays off while its parts are put on and is switched on at the end, so
        // whatever the controller does on becoming active finds its fields filled.
        go->SetActive(false);
        auto* zone = go->AddComponent<engine::CircleCollider>();
        zone->SetRadius(1);
        zone->SetIsTrigger(true);
        auto* m = go->AddComponent<MissionInLevelController>();
        m->colliderTriggerCharacter = zone;
        m->missionType = type;
        m->missionIngameName = MissionIngameName::LaptopLabRoom;
        auto data = std::make_shared<MissionIngameData>();
        // This entry has the same MissionIngameName as the controller, which ties the two
        // together. The popup's second parameter is later recognised as this entry by the name
        // "Laptop".
        data->missionIngameInfo.push_back({"Laptop", MissionIngameName::LaptopLabRoom, "off", "on", "done", false, nullptr});
        m->missionIngameData = data;
        m->characterNameType = captive;
        m->progressObj = w.CreateObject("Progress", &go->transform());
        m->fillProgressDoingMissionImage = w.CreateObject("Fill", &m->progressObj->transform())
                                               ->AddComponent<engine::SpriteRenderer>();
        // Progress shows in the width. The cancelling test reads it above 0.2 after 1 s of a 5 s
        // mission and at 0 once the mission is cancelled.
        m->fillProgressDoingMissionImage->SetSize({2, 0.3f});
        m->displayRangeCharacterTriggerMissionSpriterender =
            w.CreateObject("ZoneMark", &go->transform())->AddComponent<engine::SpriteRenderer>();
        m->waypoint = w.CreateObject("Waypoint", &go->transform());
        m->arrowObj = w.CreateObject("Arrow", &go->transform());
        engine::GameObject* rescue = w.CreateObject("Rescue", &go->transform());
        engine::GameObject* fix = w.CreateObject("Object", &go->transform());
        // Two display roots: the captive and its cage hang below the first, and the mission's own
        // sprite sits on the second.
        m->missionObjects = {rescue, fix};
        m->missionDisplaySpriteRender = fix->AddComponent<engine::SpriteRenderer>();
        auto* captiveSkeleton = w.CreateObject("Captive", &rescue->transform())->AddComponent<engine::SkeletonAnimation>();
        captiveSkeleton->SetSkeletonData(Skeleton({"escape", "idle", "dance_1", "dance_2", "dance_3", "dance_4",
                                                   "dance_5", "dance_6"}),
                                         "");
        m->characterSkeleton = captiveSkeleton;
        // Lists the same animation names as the captive's first skeleton, so the dances and the
        // escape are found whichever of the two data sets is worn.
        m->botSkeletonDataAsset = Skeleton({"escape", "idle", "dance_1", "dance_2", "dance_3", "dance_4", "dance_5",
                                            "dance_6"});
        auto* cage = w.CreateObject("Cage", &rescue->transform())->AddComponent<engine::SkeletonAnimation>();
        cage->SetSkeletonData(Skeleton({"destroyed"}), "");
        m->cageSkeleton = cage;
        go->SetActive(true);
        room->listMissionInRoom.emplace_back(m);
        // The count is a field of its own and does not follow the list, so it is brought up to
        // date with every mission added.
        room->totalMissionInRoom = static_cast<int>(room->listMissionInRoom.size());
        Frames(1);  // its set-up
        return m;
    }

    // Play starts: the manager finds the missions, the room's first is active.
    void Start() {
        // The index is put before the first entry, so that moving on by one at the start of play
        // lands on mission 0.
        room->currentMissionIndex = -1;
        Play();
    }

    virtual bool WithPopup() const { return true; }

    // Steps until `done` (at most `seconds`).
    bool Until(const std::function<bool()>& done, double seconds = 2) { return arena().RunUntil(done, seconds); }

    // Puts `member` on `at` and steps until the physics has seen it there.
    void Walk(CharacterZombieBase* member, Vec2 at) {
        member->transform().SetPosition({at.x, at.y, 0});
        // At 60 frames a second this is three frames. A mission whose doing time is 0 can begin
        // and complete within them, so a test that wants to see it under way must not use Walk.
        arena().Seconds(0.05);
    }

    // Both pointers belong to the world of the current SetUp. A test that runs TearDown and SetUp
    // again gets new ones and must not keep the old.
    MissionIngameManager* manager = nullptr;
    RoomController* room = nullptr;
};

using ProbePopup = battletest::ProbePopup;

// What a completion leaves behind, per kind, with the popup on: the popup's
// parameters, the squad, the darkness; and the count, which comes only once
// the popup runs the completion list.
TEST_F(MissionTest, EachKindIsDoneByWalkingIntoItsZoneAndCountedWhenThePopupRunsItsList) {
    struct Case {
        const char* name;
        MissionType type;
        bool ownCaptive;      // the captive's character is already owned
        size_t params;        // elements the popup is opened with
        bool joins;           // a hero joins the squad
        bool darkensAndLifts; // an Electronic mission's darkness
    };
    // Rescue rows open the popup with a fourth parameter, the freed hero's config. It is present
    // for an owned hero too, but then holds null, which is why params is 4 while joins is false.
    const Case cases[] = {
        {"rescue of a new hero", MissionType::Rescue, false, 4, true, false},
        {"rescue of an owned hero (generic captive)", MissionType::Rescue, true, 4, false, false},
        {"electronic", MissionType::Electronic, false, 3, false, true},
        {"normal fixer", MissionType::NormalFixer, false, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a level of its own. The framework has already run SetUp once and runs
        // TearDown after the last row, so starting with TearDown keeps the calls paired: five of
        // each for four rows.
        TearDown();
        SetUp();
        DarkModeControl* dark = MakeDarkness();
        if (c.ownCaptive) {
            data->SetCharacterAvailable(static_cast<int>(CharacterNameType::Archer));
            data->UnlockCharacter(static_cast<int>(CharacterNameType::Archer));
        }
        // The member starts 14 units from the zone's centre, whose radius is 1, so nothing is
        // triggered while the level starts and the darkness settles.
        auto* member = Join({-8, 0});
        MissionInLevelController* m = AddMission(c.type, {6, 0}, CharacterNameType::Archer);
        Start();
        ASSERT_TRUE(m->isMissionActivate);
        EXPECT_TRUE(m->waypoint->activeSelf());
        EXPECT_EQ(manager->totalMissionLevel, 1);
        arena().Seconds(0.5);
        EXPECT_EQ(dark->isInDark, c.darkensAndLifts);
        // Taken before the walk, since a freed hero joins during it: with one member here, the
        // rescue of a new hero must end at two.
        const size_t squad = battle->listPlayer.size();

        Walk(member, {6, 0});
        ASSERT_TRUE(Until([m] { return m->isMissionCompeted; }));
        EXPECT_EQ(display->missionsDisabled, 1);
        // A finished mission switches off its controller and its zone, so another entry cannot
        // begin it again.
        EXPECT_FALSE(m->enabled());
        EXPECT_FALSE(m->colliderTriggerCharacter->enabled());
        EXPECT_FALSE(m->progressObj->activeSelf());
        ProbePopup* popup = OpenPopup(kPopup);
        ASSERT_NE(popup, nullptr);
        // An assertion that stops the test, because the elements are read by index below. The
        // casts also check the order and exact type of the parameters, as std::any_cast by value
        // throws on a mismatch.
        ASSERT_EQ(popup->params.size(), c.params);
        EXPECT_EQ(std::any_cast<MissionType>(popup->params[0]), c.type);
        EXPECT_EQ(std::any_cast<MissionIngameInfo>(popup->params[1]).name, "Laptop");
        if (c.params == 4) {
            const CharConfig* freed = std::any_cast<const CharConfig*>(popup->params[3]);
            EXPECT_EQ(freed != nullptr, c.joins);
        }
        // The freed hero is in the squad as a bot, and the battle remembers it.
        EXPECT_EQ(battle->listPlayer.size(), squad + (c.joins ? 1 : 0));
        if (c.joins) {
            // The newcomer is appended to the squad, so it is the last element; the member the
            // test joined stays in front.
            EXPECT_TRUE(battle->listPlayer.back()->isBot);
            EXPECT_TRUE(battle->newCharacterAvailable);
            EXPECT_EQ(battle->idNewCharacterRescue, static_cast<int>(CharacterNameType::Archer));
        }
        if (c.type == MissionType::Rescue) {
            // The cage breaks and the captive dances; a generic one leaves.
            ASSERT_TRUE(Until([m] { return !m->characterSkeleton->gameObject().activeSelf(); }));
        }
        arena().Seconds(0.5);
        EXPECT_FALSE(dark->isInDark);

        // Not counted until the popup runs the list it was given.
        EXPECT_EQ(room->missionCompletedInRoom, 0);
        EXPECT_EQ(battle->usedMissionCount, 0);
        EXPECT_FALSE(director->isCompletedAll);
        // The probe popup keeps its parameters and does not run them, so the test plays the
        // popup's part here. This one call must raise the room, battle and display counts and
        // finish the level.
        std::any_cast<engine::EventList<>>(popup->params[2]).Invoke();
        EXPECT_EQ(room->missionCompletedInRoom, 1);
        EXPECT_EQ(battle->usedMissionCount, 1);
        EXPECT_EQ(display->missionsCompleted, 1);
        EXPECT_TRUE(manager->AllMissionCompleted());
        EXPECT_EQ(manager->currentMissionDoingControl(), nullptr);
        EXPECT_TRUE(director->isCompletedAll);  // the gate opens
    }
}

// A doing time of 0 still passes through the doing state: one frame begins the mission and the
// next completes it. Code that reacts to the start, such as the progress bar and the tracking
// event, therefore runs for instant missions too.
TEST_F(MissionTest, WithADoingTimeOfZeroTheMissionCompletesOnTheFrameAfterTheZoneIsEntered) {
    auto* tracking = eng().world().CreateObject("TrackingManager")->AddComponent<Brelvo::Analytics::TrackingManager>();
    auto* member = Join({-8, 0});  // a frame: the tracking's own start
    auto backend = std::make_shared<testsupport::RecordingAnalytics>();
    tracking->Analytics = {backend};
    const bool started = Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted;
    // The flag is static and outlives this test, so its earlier value is held in started and put
    // back once the event has been read.
    Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
    MissionInLevelController* m = AddMission(MissionType::NormalFixer, {6, 0});
    m->showPopupTaskCompleted = false;
    Start();
    EXPECT_FLOAT_EQ(m->timeCompleteMission, 0);
    // Placed directly instead of through Walk, whose three frames could run past the single frame
    // in which the mission is under way.
    member->transform().SetPosition({6, 0, 0});
    // Waits for either state, so a mission that skipped the doing state would stop here and fail
    // the next check instead of running out the time.
    ASSERT_TRUE(Until([m] { return m->isMissionDoing || m->isMissionCompeted; }));
    EXPECT_TRUE(m->isMissionDoing);
    EXPECT_FALSE(m->isMissionCompeted);
    EXPECT_TRUE(m->progressObj->activeSelf());
    const auto follows = backend->Named("screen_follow");
    ASSERT_EQ(follows.size(), 1u);
    ASSERT_EQ(follows[0].parameters.size(), 1u);
    EXPECT_EQ(follows[0].parameters[0].first, "UI_Play");
    EXPECT_EQ(follows[0].parameters[0].second.ToText(), "Button_Mission");
    Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = started;
    Frames(1);
    EXPECT_TRUE(m->isMissionCompeted);
    EXPECT_FALSE(m->isMissionDoing);
    // Without the popup the count rises at once.
    EXPECT_EQ(room->missionCompletedInRoom, 1);
    EXPECT_EQ(OpenPopup(kPopup), nullptr);
}

TEST_F(MissionTest, EnteringAnotherZoneCancelsTheMissionUnderWayAndLeavingDoesNot) {
    auto* member = Join({-8, 0});
    MissionInLevelController* a = AddMission(MissionType::NormalFixer, {6, 0});
    MissionInLevelController* b = AddMission(MissionType::NormalFixer, {6, 8});
    Start();
    // The start activates the room's first mission, which is A. B is activated by hand, with true
    // for at once, or its zone would do nothing when entered.
    b->ActiveStatusMission(true);
    a->timeCompleteMission = b->timeCompleteMission = 5;

    Walk(member, {6, 0});
    ASSERT_TRUE(a->isMissionDoing);
    EXPECT_TRUE(a->progressObj->activeSelf());
    EXPECT_EQ(manager->currentMissionDoingControl(), a);
    arena().Seconds(1);
    // An even fill of the bar's width of 2 would stand at 0.4 after 1 of 5 seconds; the bound of
    // 0.2 leaves room for the frames around the start.
    EXPECT_GT(a->fillProgressDoingMissionImage->size().x, 0.2f);

    // Leaving A's zone does not stop A.
    Walk(member, {-8, 0});
    EXPECT_TRUE(a->isMissionDoing);
    // Two separate states: isMissionTrigger tells that a member is in the zone and goes off on
    // leaving, while isMissionDoing stays on and lets the time run.
    EXPECT_FALSE(a->isMissionTrigger);

    // Entering B's zone cancels A and starts B.
    Walk(member, {6, 8});
    EXPECT_FALSE(a->isMissionDoing);
    EXPECT_FALSE(a->progressObj->activeSelf());
    EXPECT_FLOAT_EQ(a->fillProgressDoingMissionImage->size().x, 0);
    EXPECT_TRUE(a->isMissionActivate);  // back to active, not lost
    EXPECT_TRUE(b->isMissionDoing);
    EXPECT_EQ(manager->currentMissionDoingControl(), b);
    // Two missions have been begun, one cancelled and none completed, so the display is told at
    // the start of each one.
    EXPECT_EQ(display->missionsDisabled, 2);

    // B runs its full time from its own start.
    arena().Seconds(4.8);
    // B has run about 4.85 s with Walk's frames, just under its 5. Had it taken over the 1.1 s or
    // so that A had run, it would have been done before 4 s.
    EXPECT_FALSE(b->isMissionCompeted);
    ASSERT_TRUE(Until([b] { return b->isMissionCompeted; }, 0.5));
    EXPECT_FALSE(a->isMissionCompeted);
}

TEST_F(MissionTest, AMissionThatWasNeverActivatedOrWhoseBattleEndedCannotBeDone) {
    struct Case {
        const char* name;
        bool activate;
        bool won;
    };
    const Case cases[] = {{"never activated", false, false}, {"battle won", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* member = Join({-8, 0});
        AddMission(MissionType::NormalFixer, {-8, 8});  // the room's first: activated by the start
        MissionInLevelController* m = AddMission(MissionType::NormalFixer, {6, 0});
        Start();
        if (c.activate) m->ActiveStatusMission(true);
        // Set after the activation, so the mission is active and the won battle alone keeps it
        // from starting. The other row leaves the battle open and the mission inactive, which
        // tests each condition by itself.
        battle->isWin = c.won;
        Walk(member, {6, 0});
        arena().Seconds(0.5);
        EXPECT_FALSE(m->isMissionDoing);
        EXPECT_FALSE(m->isMissionCompeted);
        EXPECT_EQ(room->missionCompletedInRoom, 0);
        EXPECT_EQ(OpenPopup(kPopup), nullptr);
    }
}

TEST_F(MissionTest, ADeathOrTheEndOfTheBattleCancelsTheMissionUnderWay) {
    auto* member = Join({-8, 0});
    MissionInLevelController* m = AddMission(MissionType::Electronic, {6, 0});
    Start();
    m->timeCompleteMission = 3;
    Walk(member, {6, 0});
    ASSERT_TRUE(m->isMissionDoing);
    battle->RemoveCurrentMission();  // what a member's DisableAllStatus calls
    EXPECT_FALSE(m->isMissionDoing);
    EXPECT_TRUE(m->isMissionActivate);
    EXPECT_EQ(manager->currentMissionDoingControl(), nullptr);
    // Longer than the 3 s the mission needs. The member still stands in the zone all this time, so
    // a cancelled mission does not resume on its own.
    arena().Seconds(4);
    EXPECT_FALSE(m->isMissionCompeted);
}

TEST_F(MissionTest, AnActivationThatWaitsTakesTenToTwentyWholeSeconds) {
    MissionInLevelController* m = AddMission(MissionType::NormalFixer, {6, 0});
    // The two ends of the random range. A draw of 0.999 has to give 20, so the upper end is
    // included: 10 plus the whole part of 0.999 * 11 is 20.
    for (double unit : {0.0, 0.999}) {
        SCOPED_TRACE(unit);
        // The first round leaves the mission active, so it is reset before each wait; otherwise
        // the check just before the end of the second wait would fail.
        m->DisableStatusMission();
        engine::Random::Script({unit});
        m->ActiveStatusMission(false);
        // Cleared right after the call, which shows that the length is drawn when the activation
        // is asked for and not when the wait ends.
        engine::Random::ClearScript();
        const double wait = unit == 0 ? 10 : 20;
        arena().Seconds(wait - 0.1);
        EXPECT_FALSE(m->isMissionActivate);
        arena().Seconds(0.2);
        EXPECT_TRUE(m->isMissionActivate);
    }
}

TEST_F(MissionTest, AMissionOfAnUnknownKindWarnsAndIsCountedWithoutAPopup) {
    auto* member = Join({-8, 0});
    // Capturing starts before AddMission, because the warning about the kind is logged while the
    // mission sets itself up.
    engine::LogCapture log;
    MissionInLevelController* m = AddMission(static_cast<MissionType>(7), {6, 0});
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "has no such kind"), 1);
    Start();
    Walk(member, {6, 0});
    ASSERT_TRUE(Until([m] { return m->isMissionCompeted; }));
    EXPECT_EQ(OpenPopup(kPopup), nullptr);
    EXPECT_EQ(room->missionCompletedInRoom, 1);
    // No popup is open to set the clock going again, so the completion must leave the time scale
    // at its normal 1.
    EXPECT_EQ(eng().clock().timeScale(), 1);
}

class MissionWithoutPopupTest : public MissionTest {
protected:
    bool WithPopup() const override { return false; }
};

// Walks into the zone with no template registered for the popup. The controller has to notice that
// nothing opened and count the completion itself, or the level could not be finished.
TEST_F(MissionWithoutPopupTest, AMissingPopupTemplateWarnsAndTheMissionIsStillCountedOnce) {
    auto* member = Join({-8, 0});
    MissionInLevelController* m = AddMission(MissionType::NormalFixer, {6, 0});
    Start();
    engine::LogCapture log;
    Walk(member, {6, 0});
    ASSERT_TRUE(Until([m] { return m->isMissionCompeted; }));
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "counted without it"), 1);
    // Half a second more would bring out a second count, for instance one from a fallback running
    // beside the normal path.
    arena().Seconds(0.5);
    EXPECT_EQ(room->missionCompletedInRoom, 1);
    EXPECT_EQ(battle->usedMissionCount, 1);
    EXPECT_FLOAT_EQ(eng().clock().timeScale(), 1);
}

// From {0, 0} the distances are 40 and 60, so A is given; from {0, 100} they are 60 and 40, so B.
// At {0, 30} A is 10 away, and a mission that close gives none at all, even though B is 30 away.
TEST_F(MissionTest, TheNearestMissionIsNoneWhenOneIsCloseAndOtherwiseTheNearest) {
    MissionInLevelController* a = AddMission(MissionType::NormalFixer, {0, 40});
    MissionInLevelController* b = AddMission(MissionType::NormalFixer, {0, 60});
    Start();
    EXPECT_EQ(manager->GetMissonNearest({0, 0}), a);
    EXPECT_EQ(manager->GetMissonNearest({0, 100}), b);
    EXPECT_EQ(manager->GetMissonNearest({0, 30}), nullptr);  // a is within 25
    manager->listRestMissionInLevelControl.clear();
    EXPECT_EQ(manager->GetMissonNearest({0, 0}), nullptr);
}

TEST_F(MissionTest, RewardPickupsComeOutOneEveryTenthOfASecondPerEntry) {
    PickupTemplates::Register(eng().templates());
    auto* pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    pools->gameObjectPoolingInfo = PickupTemplates::PoolEntries();
    MissionInLevelController* m = AddMission(MissionType::NormalFixer, {6, 0});
    // Counts the objects of a class that are in play; those waiting in a pool are inactive and add
    // 0. The type cannot be deduced from an argument, hence the explicit operator() calls below.
    auto count = [this]<class T>() {
        int n = 0;
        for (T* p : eng().world().FindObjectsOfType<T>()) n += p->gameObject().activeInHierarchy();
        return n;
    };
    m->listReward = {{ItemIngameType::Coin, 3}, {ItemIngameType::BuffHeal, 2}, {ItemIngameType::Shield, 2}};
    m->RewardCompletedMission();  // not set to reward: nothing
    arena().Seconds(0.5);
    EXPECT_EQ(count.operator()<CoinIngameController>(), 0);
    m->isRewardCompleted = true;
    m->RewardCompletedMission();
    // The first item of each entry comes out within the call, and the entries run side by side:
    // one coin and one health pickup at 0 s, the second of each at 0.1 s, the third coin at 0.2 s.
    EXPECT_EQ(count.operator()<CoinIngameController>(), 1);
    EXPECT_EQ(count.operator()<BuffHealthItemController>(), 1);
    arena().Seconds(0.15);
    EXPECT_EQ(count.operator()<CoinIngameController>(), 2);
    EXPECT_EQ(count.operator()<BuffHealthItemController>(), 2);
    arena().Seconds(0.5);
    EXPECT_EQ(count.operator()<CoinIngameController>(), 3);
    EXPECT_EQ(count.operator()<BuffHealthItemController>(), 2);
    // Counted through the base class, which covers pickups of every kind: 3 coins and 2 health
    // pickups make 5, so the two shields added nothing.
    EXPECT_EQ(count.operator()<ItemIngameControllerBase>(), 5);  // the shields spawn nothing
}

}  // namespace missiontest
