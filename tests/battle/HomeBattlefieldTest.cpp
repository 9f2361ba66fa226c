// The home battlefield: the slot grid around the chosen start point, the
// owned heroes parked on their slots, a hero bought between battles standing
// at once, and the slot press that opens the hero screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CameraController.h"
#include "battle/GroundPosSpawnZombieController.h"
#include "battle/HomeBattlefieldTemplates.h"
#include "battle/SlotSpawnCharacterController.h"
#include "battle/BattleFixture.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/PoolingManager.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The grid as the level designer sees it: slot k, its object's name and its
// offset from the start point.
struct SlotPlace {
    const char* name;
    Vec2 offset;
};
// The order is a contract: index k here is also the index into listSlotSpawnCharacter and
// listIDCharacter, so moving an entry breaks the tests that walk all three together. Neighbours in
// a row are 2.5 apart and rows 2 apart, with the four-slot middle row shifted by half a step: -5
// and -2.5 lie either side of -3.75.
const SlotPlace kGrid[] = {
    {"Slot 1 Row 1", {-3.75f, 3}}, {"Slot 2 Row 1", {-1.25f, 3}}, {"Slot 3 Row 1", {1.25f, 3}},
    {"Slot 1 Row 2", {-5, 1}},     {"Slot 2 Row 2", {-2.5f, 1}},  {"Slot 3 Row 2", {0, 1}},
    {"Slot 4 Row 2", {2.5f, 1}},   {"Slot 1 Row 3", {-3.75f, -1}}, {"Slot 2 Row 3", {-1.25f, -1}},
    {"Slot 3 Row 3", {1.25f, -1}},
};

// What a slot shows.
struct Look {
    bool figure;
    bool plus;
    bool pressable;
    // The defaulted comparison takes all three flags together, so one EXPECT_EQ covers a slot's
    // whole look.
    bool operator==(const Look&) const = default;
};
// GoogleTest finds this operator through the namespace of Look, so the two must stay in the same
// one. Without it a failed comparison would print raw bytes instead of the three flags.
std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "{figure " << l.figure << ", plus " << l.plus << ", pressable " << l.pressable << "}";
}

class HomeBattlefieldTest : public battletest::BattleTest {
protected:
    // The base set-up comes first because everything below is created in its world. Templates are
    // registered and the pool list is assigned before StartSpawnObject runs, so both are in place
    // when the pools are started.
    void SetUp() override {
        BattleTest::SetUp();
        engine::World& w = eng().world();
        HomeBattlefieldTemplates::Register(eng().templates());
        pools = w.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = HomeBattlefieldTemplates::PoolEntries();
        pools->StartSpawnObject();
        cameraObject = w.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(5);
        camera = cameraObject->AddComponent<CameraController>();
        map = w.CreateObject("Map");
        // The map stands off the origin on purpose. Slots are its children, yet their expected
        // places are in world space, so a slot placed by local position would miss by (1, -1):
        // slot 0 around (4, -2) belongs at (0.25, 1), not (1.25, 0).
        map->transform().SetPosition({1, -1, 0});
    }

    // Call this before the spawn under test. The order of the calls is the order of the director's
    // list, which is what HomeStartPointTest relies on when it maps a random draw to a point.
    engine::GameObject* AddStartPoint(Vec2 at) {
        engine::GameObject* point = eng().world().CreateObject("PosSpawPlayer", &map->transform());
        point->transform().SetPosition({at.x, at.y, 0});
        director->listPosSpawPlayer.emplace_back(point);
        return point;
    }

    // The bounds-checked at() turns a missing slot into an exception instead of undefined
    // behaviour when a test asks for a slot before the grid exists.
    SlotSpawnCharacterController* Slot(size_t k) const { return director->listSlotSpawnCharacter.at(k).get(); }
    // The figure and plus are read from their own active flags, not from the hierarchy, so hiding
    // the whole slot object does not change the result. Pressable means that the slot's collider
    // is enabled.
    static Look LookOf(const SlotSpawnCharacterController& slot) {
        return {slot.mainSkeleton->gameObject().activeSelf(), slot.plusIconObj->activeSelf(),
                slot.myCollider->enabled()};
    }
    // The hero is owned now, as the hero screen's purchase leaves it.
    void Own(int id) {
        // Both calls are needed for ownership. Availability alone gives a slot its figure but
        // leaves the plus and the press, as the first test shows; a hero that is unlocked as well
        // clears all three.
        data->SetCharacterAvailable(id);
        data->UnlockCharacter(id);
    }
    // Collects the bursts that are out of the pool at this moment. Entries that are gone are
    // skipped, and a pool that does not exist gives an empty list, so an emptiness check means
    // something only after a burst has been seen.
    std::vector<engine::GameObject*> ActiveBursts() const {
        std::vector<engine::GameObject*> out;
        if (const ParrentPoolInfo* pool = pools->FindPool(NamePrefabPool::StarExplosionVFX))
            for (const auto& ref : pool->listObjectPool)
                if (ref && ref->activeInHierarchy()) out.push_back(ref.get());
        return out;
    }

    PoolingManager* pools = nullptr;
    engine::GameObject* cameraObject = nullptr;
    CameraController* camera = nullptr;
    engine::GameObject* map = nullptr;
};

// Covers the whole first view in one pass: the grid, the look of each slot, and the one owned hero
// standing in front of slot 0.
TEST_F(HomeBattlefieldTest, ANewPlayerSeesOneParkedHeroTheNextHerosFigureAndPlusSigns) {
    const Vec2 start{4, -2};
    AddStartPoint(start);
    director->SpawnCharacter();
    Frames(1);

    ASSERT_TRUE(director->spawnedAllSlot);
    ASSERT_EQ(director->listSlotSpawnCharacter.size(), 10u);
    // Only the first roster hero is owned; the second is not available yet.
    const std::vector<Look> expected = {
        {false, false, false}, {false, true, true}, {false, true, true}, {false, true, true}, {false, true, true},
        {false, true, true},   {false, true, true}, {false, true, true}, {false, true, true}, {false, true, true},
    };
    // Each slot is compared in world space. With the start at (4, -2) slot 0 belongs at (0.25, 1)
    // and slot 9 at (5.25, -3), both at depth -1, which is nearer to the camera at -10 than the
    // heroes at 0.
    for (size_t k = 0; k < 10; ++k) {
        SlotSpawnCharacterController* slot = Slot(k);
        ASSERT_NE(slot, nullptr) << k;
        EXPECT_EQ(slot->gameObject().name(), kGrid[k].name) << k;
        const Vec3 at = slot->transform().position();
        EXPECT_FLOAT_EQ(at.x, start.x + kGrid[k].offset.x) << kGrid[k].name;
        EXPECT_FLOAT_EQ(at.y, start.y + kGrid[k].offset.y) << kGrid[k].name;
        EXPECT_FLOAT_EQ(at.z, -1) << kGrid[k].name;
        EXPECT_EQ(slot->transform().parent(), &map->transform()) << kGrid[k].name;
        EXPECT_EQ(slot->idChar, GameConfiguration::listIDCharacter[k]) << kGrid[k].name;
        EXPECT_EQ(LookOf(*slot), expected[k]) << kGrid[k].name;
        // Slot 0 is left out because its hero is owned and stands there in person, which is also
        // why all three flags of its look are false.
        if (k > 0) {
            // Every figure of a hero not owned is readied, shown or not.
            EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(slot->mainSkeleton.get(), "idle3")) << kGrid[k].name;
            EXPECT_TRUE(slot->mainSkeleton->state.GetCurrent(0)->loop) << kGrid[k].name;
        }
    }

    // Once the second hero is available its slot shows its figure.
    data->SetCharacterAvailable(GameConfiguration::listIDCharacter[1]);
    // The new availability is followed by a refresh of the slots before they are read. It changes
    // slot 1 alone: slot 2 keeps its plus without a figure, since its own hero is still not
    // available.
    director->UpdateSlotSpawnCharacter();
    EXPECT_EQ(LookOf(*Slot(1)), (Look{true, true, true}));
    EXPECT_EQ(LookOf(*Slot(2)), (Look{false, true, true}));

    ASSERT_EQ(battle->listPlayerAlive.size(), 1u);
    CharacterZombieBase* hero = battle->listPlayerAlive[0].get();
    EXPECT_EQ(hero->type, CharacterNameType::Pistol);
    EXPECT_EQ(hero->transform().parent(), &director->transform());
    const Vec3 at = hero->transform().position();
    // A hero stands 1.35 below its slot's position, so here it belongs at (0.25, -0.35): 4 - 3.75
    // across, and -2 + 3 - 1.35 up.
    EXPECT_FLOAT_EQ(at.x, start.x - 3.75f);
    EXPECT_FLOAT_EQ(at.y, start.y + 3 - 1.35f);
    EXPECT_FLOAT_EQ(at.z, 0);
    // Parked: it stands on its slot, away from the follow point, for good.
    EXPECT_TRUE(hero->isBot);
    // A parked hero still has canMove and canShoot set, so neither flag tells it from a fighting
    // one. That it really stays is shown after sixty frames by a path speed of zero and an
    // unchanged position.
    EXPECT_TRUE(hero->isStopBotMoveCenter);
    EXPECT_TRUE(hero->canMove);
    EXPECT_TRUE(hero->canShoot);
    Frames(60);
    EXPECT_FLOAT_EQ(hero->aiPath->maxSpeed(), 0);
    EXPECT_NEAR(hero->transform().position().x, at.x, 1e-3);
    EXPECT_NEAR(hero->transform().position().y, at.y, 1e-3);
}

TEST_F(HomeBattlefieldTest, ABoughtHeroStandsOnItsSlotAtOnceWithAStarBurst) {
    AddStartPoint({0, 0});
    director->SpawnCharacter();
    Frames(1);
    const int bought = GameConfiguration::listIDCharacter[1];
    const int following = GameConfiguration::listIDCharacter[2];
    // The following hero is made available before the purchase is shown, so that the one call to
    // SpawnNewCharacter has a figure to bring up on slot 2.
    data->SetCharacterAvailable(following);
    Own(bought);

    // No frame may run between this call and the checks below, or they would no longer prove that
    // the hero, the slots and the burst change at once.
    director->SpawnNewCharacter(bought);
    // Same frame: in the squad, on its slot, the slot's plus gone, the
    // following hero's figure up.
    ASSERT_EQ(battle->listPlayerAlive.size(), 2u);
    CharacterZombieBase* hero = battle->listPlayerAlive[1].get();
    EXPECT_EQ(hero->type, CharacterNameType::Shotgun);
    // The lookup returns the slot's own position, without the drop to the hero's feet. Slot 1 is
    // at (-1.25, 3), so the hero stands at (-1.25, 1.65).
    const Vec2 slot = director->GetPosSlotSpawnCharacter(bought);
    EXPECT_FLOAT_EQ(slot.x, kGrid[1].offset.x);
    EXPECT_FLOAT_EQ(slot.y, kGrid[1].offset.y);
    EXPECT_FLOAT_EQ(hero->transform().position().x, slot.x);
    EXPECT_FLOAT_EQ(hero->transform().position().y, slot.y - 1.35f);
    EXPECT_TRUE(hero->isStopBotMoveCenter);
    EXPECT_TRUE(hero->canShoot);
    EXPECT_FALSE(hero->canAim);
    EXPECT_EQ(LookOf(*Slot(1)), (Look{false, false, false}));
    EXPECT_EQ(LookOf(*Slot(2)), (Look{true, true, true}));

    const std::vector<engine::GameObject*> bursts = ActiveBursts();
    ASSERT_EQ(bursts.size(), 1u);
    const Vec3 burst = bursts[0]->transform().position();
    EXPECT_FLOAT_EQ(burst.x, slot.x);
    // The burst is one unit above the hero's position, not above the slot: 3 - 1.35 + 1 = 2.65.
    EXPECT_FLOAT_EQ(burst.y, slot.y - 1.35f + 1);
    EXPECT_FLOAT_EQ(burst.z, 0);
    EXPECT_TRUE(bursts[0]->GetComponent<engine::ParticleSystem>()->isPlaying());
    // The two waits bracket the burst's life of two seconds: at 1.9 s it must still be out, at 2.1
    // s it must be gone.
    arena().Seconds(1.9);
    EXPECT_EQ(ActiveBursts().size(), 1u);
    arena().Seconds(0.2);
    EXPECT_TRUE(ActiveBursts().empty());  // back in its pool after 2 s
}

// Each load draws one of the level's four start points from the shared
// random source; the whole home battlefield stands around it.
class HomeStartPointTest : public HomeBattlefieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(HomeStartPointTest, EveryLoadPicksOneStartPointAndEverythingStandsAroundIt) {
    const std::vector<Vec2> points = {{-6, 4}, {8, 3}, {-5, -7}, {10, -9}};
    for (const Vec2& p : points) AddStartPoint(p);
    const int pick = GetParam();
    // The scripted value is the middle of the wanted quarter, so rounding cannot tip it into a
    // neighbour: pick 0 gives 0.125 and pick 3 gives 0.875. One value is scripted, so choosing the
    // start point has to be the first draw that SpawnCharacter makes.
    engine::Random::Script({(pick + 0.5) / 4.0});
    director->SpawnCharacter();

    const Vec2 start = points[static_cast<size_t>(pick)];
    ASSERT_EQ(director->posSpawPlayer.get(), director->listPosSpawPlayer[static_cast<size_t>(pick)].get());
    for (size_t k = 0; k < 10; ++k) {
        const Vec3 at = Slot(k)->transform().position();
        EXPECT_FLOAT_EQ(at.x, start.x + kGrid[k].offset.x) << kGrid[k].name;
        EXPECT_FLOAT_EQ(at.y, start.y + kGrid[k].offset.y) << kGrid[k].name;
    }
    // The follow point and the camera settle on the start point itself, not on the hero, who is
    // parked 3.75 to its left. The camera's depth must stay at -10.
    const Vec2 follow = battle->PosCentralCharacter();
    EXPECT_FLOAT_EQ(follow.x, start.x);
    EXPECT_FLOAT_EQ(follow.y, start.y);
    EXPECT_FLOAT_EQ(camera->CurrentCamPos().x, start.x);
    EXPECT_FLOAT_EQ(camera->CurrentCamPos().y, start.y);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().z, -10);
    ASSERT_EQ(battle->listPlayerAlive.size(), 1u);
    const Vec3 hero = battle->listPlayerAlive[0]->transform().position();
    EXPECT_FLOAT_EQ(hero.x, start.x - 3.75f);
    EXPECT_FLOAT_EQ(hero.y, start.y + 3 - 1.35f);
}

// The parameters are indexes into the list of points. A fifth point needs a fifth value here and a
// divisor of 5 in the scripted draw.
INSTANTIATE_TEST_SUITE_P(FourStartPoints, HomeStartPointTest, ::testing::Values(0, 1, 2, 3));

TEST_F(HomeBattlefieldTest, ParkedHeroesCannotBeAimedAtUntilPlayStarts) {
    AddStartPoint({0, 0});
    Own(GameConfiguration::listIDCharacter[1]);
    director->SpawnCharacter();
    Frames(1);
    // Checking the size first keeps the loops below from passing on an empty or incomplete squad.
    ASSERT_EQ(battle->listPlayerAlive.size(), 2u);
    for (const auto& m : battle->listPlayerAlive) {
        EXPECT_FALSE(m->canAim);
        EXPECT_TRUE(m->canShoot);
    }

    // Of the three flags checked afterwards, canAim is the one that the start of play turns on
    // here; canShoot was already set while the heroes were parked.
    director->StartGame();
    for (const auto& m : battle->listPlayerAlive) {
        EXPECT_TRUE(m->canAim);
        EXPECT_TRUE(m->canShoot);
        EXPECT_TRUE(m->canMove);
    }
    // A hero placed once play runs (after a character trial) can be aimed at at once.
    const int late = GameConfiguration::listIDCharacter[2];
    Own(late);
    // The same call leaves canAim false in the purchase test, where play has not started. The new
    // hero joins at the end of the squad, hence index 2.
    director->SpawnNewCharacter(late);
    ASSERT_EQ(battle->listPlayerAlive.size(), 3u);
    EXPECT_TRUE(battle->listPlayerAlive[2]->canAim);
}

TEST_F(HomeBattlefieldTest, APressedSlotOpensTheHeroScreenOnTheNextHeroUnlessAPopupIsOpen) {
    AddStartPoint({0, 0});
    struct Case {
        const char* name;
        std::vector<int> ownedPositions;  // roster positions owned besides the first
        size_t pressed;                   // slot pressed
        bool popupOpen;
        bool opens;
        // The expected value is the roster position of the first hero not owned, whichever slot
        // was pressed: 1 for a new player even from slot 8, and 3 when positions 0 to 2 are owned.
        int characterType;  // GameData::CharacterType afterwards
    };
    const std::vector<Case> cases = {
        {"new player, the next hero's slot", {}, 1, false, true, 1},
        {"new player, a far slot opens the next hero", {}, 8, false, true, 1},
        {"three owned", {1, 2}, 6, false, true, 3},
        {"a popup is open", {}, 1, true, false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k : c.ownedPositions) Own(GameConfiguration::listIDCharacter[static_cast<size_t>(k)]);
        // Ownership is set before the slots are spawned, so they start out from this case's roster
        // and not from the one before.
        director->SpawnSlotCharacterStartHome();
        // A value that no press produces. It shows that a refused press writes nothing, and keeps
        // a 1 left by an earlier case from passing for a fresh result.
        data->SetCharacterType(-7);
        if (c.popupOpen) CanvasManager::Push("Popup/SettingPopup");

        Slot(c.pressed)->OnPressed();
        EXPECT_EQ(OpenPopup("Popup/CharacterPopup") != nullptr, c.opens);
        EXPECT_EQ(data->CharacterType(), c.characterType);
        // The cases share one fixture, so each must undo its changes. A popup left open would make
        // the next press be refused, and heroes left unlocked would move the next hero along the
        // roster.
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Frames(1);
        for (int k : c.ownedPositions) data->LockCharacter(GameConfiguration::listIDCharacter[static_cast<size_t>(k)]);
    }
}

TEST_F(HomeBattlefieldTest, APressOnTheGroundOfAFreeSlotReachesIt) {
    AddStartPoint({0, 0});
    director->SpawnCharacter();
    // The camera over slot 5's ground, the press at the middle of the screen.
    const Vec3 slot = Slot(5)->transform().position();
    // Slot 5 is at (0, 1), so the camera looks at (0, 0) and the press lands one unit below the
    // slot's position. It goes through the input system, so the collider is tested too, unlike a
    // direct call to OnPressed.
    cameraObject->transform().SetPosition({slot.x, slot.y - 1, -10});
    Frames(1);
    const Vec2 middle{540, 960};
    eng().input().InjectPointerDown(middle, 0);
    eng().input().InjectPointerUp(middle, 0);
    Frames(1);
    EXPECT_NE(OpenPopup("Popup/CharacterPopup"), nullptr);
    EXPECT_EQ(data->CharacterType(), 1);
}

TEST_F(HomeBattlefieldTest, SlotPositionsAreLookedUpByHeroAndUnknownHeroesStandAtTheOrigin) {
    // Before the grid exists every hero is unknown.
    EXPECT_EQ(director->GetPosSlotSpawnCharacter(7), (Vec2{0, 0}));
    // SpawnCharacter has not run, so this hero is alone in the squad. With no slot to be found it
    // takes the origin and the usual drop, ending at (0, -1.35).
    const int early = GameConfiguration::listIDCharacter[1];
    Own(early);
    director->SpawnNewCharacter(early);
    ASSERT_EQ(battle->listPlayerAlive.size(), 1u);
    EXPECT_FLOAT_EQ(battle->listPlayerAlive[0]->transform().position().x, 0);
    EXPECT_FLOAT_EQ(battle->listPlayerAlive[0]->transform().position().y, -1.35f);

    AddStartPoint({2, 2});
    director->SpawnSlotCharacterStartHome();
    for (size_t k = 0; k < 10; ++k) {
        const Vec2 at = director->GetPosSlotSpawnCharacter(GameConfiguration::listIDCharacter[k]);
        EXPECT_FLOAT_EQ(at.x, 2 + kGrid[k].offset.x) << k;
        EXPECT_FLOAT_EQ(at.y, 2 + kGrid[k].offset.y) << k;
    }
    // Around a start at (2, 2) no slot lies on the origin, so (0, 0) can here only mean that the
    // hero was not found.
    EXPECT_EQ(director->GetPosSlotSpawnCharacter(42), (Vec2{0, 0}));
    EXPECT_EQ(director->GetPosSlotSpawnCharacter(-1), (Vec2{0, 0}));
}

TEST_F(HomeBattlefieldTest, TheLevelStartHidesEverySlot) {
    AddStartPoint({0, 0});
    director->SpawnCharacter();
    director->HideSlotSpawnCharacter();
    for (size_t k = 0; k < 10; ++k) EXPECT_FALSE(Slot(k)->gameObject().activeSelf()) << kGrid[k].name;
    // The parked heroes stay in the squad.
    EXPECT_EQ(battle->listPlayerAlive.size(), 1u);
}

TEST_F(HomeBattlefieldTest, ALevelWithoutStartPointsLogsAndDoesNotHoldUpTheMenu) {
    engine::LogCapture log;
    // The list is not empty but holds nothing usable, which needs an entry check and not just a
    // size check. Even then spawnedAllSlot must become true, since it reports that spawning is
    // over, not that slots exist.
    director->listPosSpawPlayer.emplace_back(nullptr);  // a point that is gone
    director->SpawnCharacter();
    EXPECT_TRUE(director->spawnedAllSlot);
    EXPECT_TRUE(director->listSlotSpawnCharacter.empty());
    EXPECT_TRUE(battle->listPlayerAlive.empty());
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "no squad start point"), 1);
}

TEST_F(HomeBattlefieldTest, TheIdleZombiesComeFromTheSpawnPointNearestTheFollowPoint) {
    battle->SetStartPosCentral(2, 1);
    // The points are held through Ref and not as raw pointers, because one of them is kept and
    // passed on after its object has been destroyed.
    auto hole = [&](Vec3 at) {
        engine::GameObject* go = eng().world().CreateObject("Hole");
        go->transform().SetPosition(at);
        return engine::Ref<GroundPosSpawnZombieController>(go->AddComponent<GroundPosSpawnZombieController>());
    };
    // Seen from the follow point at (2, 1, 0) this one is about 3.04 away, as the depth of 3
    // outweighs the 0.5 on the ground. The next two are exactly 1 away and the far one 10.
    const auto near2d = hole({2, 1.5f, 3});  // nearest on the ground, but far in depth
    const auto nearA = hole({3, 1, 0});
    const auto nearB = hole({1, 1, 0});  // as near as nearA
    const auto far = hole({-8, 1, 0});
    engine::Ref<GroundPosSpawnZombieController> gone = hole({2, 1, 0});
    // The destroyed point stood right on the follow point, at distance 0, so it would win if it
    // were still counted. The frame that follows lets the destruction take effect before the
    // lookups.
    eng().world().Destroy(&gone->gameObject());
    Frames(1);
    struct Case {
        const char* name;
        std::vector<engine::Ref<GroundPosSpawnZombieController>> points;
        GroundPosSpawnZombieController* expected;
    };
    const std::vector<Case> cases = {
        {"none", {}, nullptr},
        {"one", {far}, far.get()},
        {"depth counts", {near2d, far, nearA}, nearA.get()},
        {"first of equal distances", {far, nearB, nearA}, nearB.get()},
        {"a point that is gone is passed over", {gone, far}, far.get()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(director->GetClosestPosGroundSpawnZombie(c.points), c.expected) << c.name;
    // The lookup without arguments reads the director's own list. The nearer point is put last, so
    // merely returning the first entry would fail.
    director->listGroundSpawnZombie = {far, nearA};
    EXPECT_EQ(director->GetPosSpawnZombieIdleInHome(), nearA.get());
}

}  // namespace
