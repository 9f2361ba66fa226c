// Pickups of a level over the real battle state: what each kind pays or
// gives, the hops and the wall rule, the coin flight, the buff pickups, the
// level director's coin spots, pool reuse and bad input.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "battle/BigCoinIngameController.h"
#include "battle/BuffHealthItemController.h"
#include "battle/BuffSpeedItemController.h"
#include "battle/CameraController.h"
#include "battle/CoinIngameController.h"
#include "battle/ItemIngameControllerBase.h"
#include "battle/PickupTemplates.h"
#include "battle/BlackHoleIngameController.h"
#include "battle/FreezeAreaIngameController.h"
#include "battle/HealIngameController.h"
#include "battle/RocketRainIngameController.h"
#include "battle/ShieldIngameController.h"
#include "battle/ShockwareIngameController.h"
#include "battle/SmallCoinIngameController.h"
#include "battle/SpritePickup.h"
#include "battle/BattleFixture.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/pool/PoolingManager.h"

namespace {

using battletest::BattleTest;
using engine::Vec2;
using engine::Vec3;
using K = NamePrefabPool;
using squadarena::StandInWeapon;

// Counts the item buttons' refresh news.
class UpdateItemCounter : public engine::Component {
public:
    // Grows for the life of the fixture. Tests that go through several pickups compare it with a
    // value taken before each one.
    int posts = 0;
    void OnCreate() override {
        EventDispatcher::RegisterListener(
            EventID::UpdateItem, EventCallback(this, "count", [this](engine::Component*, const std::any&) { ++posts; }));
    }
};

// Fixture with all the pickup pools built. Its helpers differ in what they leave behind: Take
// hands over an object straight from its pool, Drop sends it hopping, and Place switches its
// collider on without a hop.
class PickupTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The pool entries name their templates by path, so the templates are registered before
        // the pools are made from them.
        PickupTemplates::Register(eng().templates());
        MakePools(PickupTemplates::PoolEntries());
        updates = eng().world().CreateObject("UpdateItemCounter")->AddComponent<UpdateItemCounter>();
        // With 7 as the level's value each coin size pays a sum that is easy to tell apart: 7, 14
        // for a small coin and 35 for a big one.
        director->levelDataInfo.CoinPerLevel = 7;
        Frames(1);  // the pools are built
    }
    void TearDown() override {
        // Scripted draws are shared by the whole program, so any that a test left unused would
        // otherwise be drawn by the next one.
        engine::Random::ClearScript();
        BattleTest::TearDown();
    }

    void MakePools(std::vector<PoolingInfo> entries) {
        pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = std::move(entries);
    }

    // A pickup of `key` taken from its pool at `at`.
    ItemIngameControllerBase* Take(K key, Vec2 at) {
        engine::GameObject* go = pools->GetObject(key, Vec3{at.x, at.y, 0});
        // EXPECT and not ASSERT, since ASSERT can be used only in functions that return void. The
        // caller gets null and has to check it.
        EXPECT_NE(go, nullptr) << EnumName(key);
        return go ? go->GetComponent<ItemIngameControllerBase>() : nullptr;
    }
    // Dropped at `at` with no random offset to its hop.
    ItemIngameControllerBase* Drop(K key, Vec2 at) {
        ItemIngameControllerBase* p = Take(key, at);
        // Scripted after Take, so nothing drawn on leaving the pool can use up these two. Half of
        // a range that is even around zero is an offset of 0: for a coin, -1.5 + 0.5 * 3.
        engine::Random::Script({0.5, 0.5});
        if (p) p->EffectMoveItem(at);
        return p;
    }
    // Placed at `at` and collectable at once.
    ItemIngameControllerBase* Place(K key, Vec2 at) {
        ItemIngameControllerBase* p = Take(key, at);
        if (p) p->EnableCollider();
        return p;
    }
    void Seconds(double s) { arena().Seconds(s); }
    // A pickup goes back to its pool by being switched off, so its own active flag tells whether
    // it is free.
    static bool InPool(const ItemIngameControllerBase* p) { return !p->gameObject().activeSelf(); }
    static Vec3 Pos(const ItemIngameControllerBase* p) { return p->transform().position(); }

    template <class B>
    static std::vector<std::shared_ptr<B>> BuffsOf(const CharacterZombieBase* m) {
        std::vector<std::shared_ptr<B>> out;
        // A buff just given may still wait in newBuffs, so both lists are searched and the answer
        // does not depend on the frame in which the test looks.
        for (const auto* list : {&m->buffs, &m->newBuffs})
            for (const auto& b : *list)
                if (auto cast = std::dynamic_pointer_cast<B>(b)) out.push_back(cast);
        return out;
    }

    PoolingManager* pools = nullptr;
    UpdateItemCounter* updates = nullptr;
};

// ---- Templates and pools ---------------------------------------------------------------

template <class T>
bool Is(const ItemIngameControllerBase* p) {
    // True for derived classes as well. As a template it gives each row of the table below a plain
    // function pointer of one common type.
    return dynamic_cast<const T*>(p) != nullptr;
}

// The rows stand in the order of the pool entries, as entry i is compared with row i. A new pickup
// kind needs a row at the matching place.
TEST_F(PickupTest, EveryPoolKeyBuildsItsKindAsAVisibleTrigger) {
    struct Case {
        K key;
        bool (*kind)(const ItemIngameControllerBase*);
        ItemIngameType type;
        bool valueText;
    } cases[] = {
        {K::CoinIngame, Is<CoinIngameController>, ItemIngameType::Coin, true},
        {K::BossCoinIngame, Is<CoinIngameController>, ItemIngameType::Coin, true},
        {K::SmallCoin, Is<SmallCoinIngameController>, ItemIngameType::SmallCoin, true},
        {K::BigCoin, Is<BigCoinIngameController>, ItemIngameType::BigCoin, true},
        {K::BuffHealthItem, Is<BuffHealthItemController>, ItemIngameType::BuffHeal, false},
        {K::BuffSpeedItem, Is<BuffSpeedItemController>, ItemIngameType::BuffSpeed, false},
        {K::HealIngame, Is<HealIngameController>, ItemIngameType::Heal, true},
        {K::ShockwareIngame, Is<ShockwareIngameController>, ItemIngameType::Shockware, true},
        {K::RocketRainIngame, Is<RocketRainIngameController>, ItemIngameType::RocketRain, true},
        {K::ShieldIngame, Is<ShieldIngameController>, ItemIngameType::Shield, true},
        {K::BlackHoleIngame, Is<BlackHoleIngameController>, ItemIngameType::BlackHole, true},
        {K::FreezeAreaIngame, Is<FreezeAreaIngameController>, ItemIngameType::FreezeArea, true},
    };
    // Both sizes are asserted before the loop, because it indexes the entries by the row number.
    ASSERT_EQ(PickupTemplates::Keys().size(), std::size(cases));
    const std::vector<PoolingInfo> entries = PickupTemplates::PoolEntries();
    ASSERT_EQ(entries.size(), std::size(cases));
    const int itemLayer = engine::PhysicsWorld::Of(eng()).layers().NameToLayer("Item");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(EnumName(c.key));
        EXPECT_EQ(entries[i].namePrefab, c.key);
        EXPECT_EQ(entries[i].prefab, PickupTemplates::TemplatePath(c.key));
        EXPECT_GT(entries[i].countStartSpawn, 0);
        ItemIngameControllerBase* p = Take(c.key, {0, 0});
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(c.kind(p));
        EXPECT_EQ(p->itemIngameType, c.type);
        EXPECT_EQ(p->gameObject().layer(), itemLayer);
        ASSERT_TRUE(p->myCollider);
        EXPECT_TRUE(p->myCollider->isTrigger());
        ASSERT_TRUE(p->shadowFakeObj);
        EXPECT_EQ(static_cast<bool>(p->valueText), c.valueText);
        auto* sprite = p->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingLayerName(), "Character");
        if (auto* own = dynamic_cast<SpritePickup*>(p)) {
            EXPECT_EQ(own->spriteRender.get(), sprite);
        }
        // Every draw of a buff pickup stays among the characters; the others
        // come to the front once taken.
        p->SetOrderLayer("Item");
        // The valueText column serves a second purpose here: the two kinds without a text are the
        // buff pickups, and they are the ones that ignore a change of layer.
        EXPECT_EQ(sprite->sortingLayerName(), c.valueText ? "Item" : "Character");
        // Every row takes its pickup at the same point, so the last one is put away before the
        // next comes.
        p->gameObject().SetActive(false);
    }
}

TEST_F(PickupTest, MaxSlotRisesOnceAndPutsTheTextBack) {
    ItemIngameControllerBase* p = Take(K::ShieldIngame, {0, 0});
    // The text's resting place is noted before the rise, as it must return to exactly this point
    // for the next use.
    const Vec3 home = p->valueText->transform().localPosition();
    p->ActiveMaxSlotValueText();
    EXPECT_TRUE(p->stillMovingMaxSlot);
    EXPECT_EQ(p->valueText->text(), "MAX SLOT");
    EXPECT_TRUE(p->valueText->gameObject().activeSelf());
    Seconds(0.5);
    const float midway = p->valueText->transform().localPosition().y;
    p->ActiveMaxSlotValueText();  // still rising: nothing restarts
    Frames(1);
    // A restart would have put the text back at its resting place, below midway. Being higher one
    // frame later shows that the second call left the running rise alone.
    EXPECT_GT(p->valueText->transform().localPosition().y, midway);
    // Brings the total to just over 1.1 s, past the end of a rise that was still going on at 0.5
    // s.
    Seconds(0.6);
    EXPECT_FALSE(p->stillMovingMaxSlot);
    EXPECT_FALSE(p->valueText->gameObject().activeSelf());
    EXPECT_EQ(p->valueText->transform().localPosition(), home);
}

// ---- What a coin pays -------------------------------------------------------------------

TEST_F(PickupTest, CoinsPayTheLevelValueTimesTheirSizeIntoTheBattlesCoins) {
    struct Case {
        K key;
        int64_t factor;
    } cases[] = {{K::CoinIngame, 1}, {K::BossCoinIngame, 1}, {K::SmallCoin, 2}, {K::BigCoin, 5}};
    // Kept to show at the end that the coins went into the battle's own count and not into the
    // saved balance.
    const int64_t savedCoins = data->Coin();
    Join({4, 0});
    int64_t paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.key));
        // Each coin is placed right on the member, so the contact needs no movement; the earlier
        // coin has gone back to its pool by then.
        ItemIngameControllerBase* coin = Place(c.key, {4, 0});
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->valueCollect, 7 * c.factor);
        const float startY = Pos(coin).y;
        Frames(2);  // the next physics step meets the member
        // The battle's count runs on through the rows, so the expected sum does as well: 7, 14,
        // 28, 63.
        paid += 7 * c.factor;
        EXPECT_TRUE(coin->hasCollect);
        EXPECT_EQ(battle->coinCollect, paid);
        ASSERT_TRUE(coin->valueText);
        EXPECT_TRUE(coin->valueText->gameObject().activeSelf());
        EXPECT_EQ(coin->valueText->text(), std::to_string(7 * c.factor));
        EXPECT_EQ(dynamic_cast<SpritePickup*>(coin)->spriteRender->sortingLayerName(), "Item");
        EXPECT_FALSE(coin->shadowFakeObj->activeSelf());
        // The rise: 2 up over 0.5 s, then back to the pool.
        Seconds(0.45);
        EXPECT_FALSE(InPool(coin));
        Seconds(0.1);
        EXPECT_TRUE(InPool(coin));
        // The coin is switched off where the rise ended and is not moved back, so the next user of
        // the object has to set its position.
        EXPECT_NEAR(Pos(coin).y, startY + 2, 1e-4);
    }
    EXPECT_EQ(data->Coin(), savedCoins);  // the saved balance is paid at the end of the battle
}

TEST_F(PickupTest, TheLevelCoinValueIsTheCurrentLevelsEconomyRow) {
    // The director reads its row when it starts, so the old one is removed and the level is set
    // before a new one is created. The frame in between lets the removal take effect.
    eng().world().Destroy(director);
    Frames(1);
    data->SetCurrentLevel(20);
    const LevelDataInfo* row = data->GetLevelDataInfo(20);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->CoinPerLevel, LevelDataInfo{}.CoinPerLevel);  // a row that differs from the default
    director = eng().world().CreateObject("Level2")->AddComponent<PhaseManager>();
    Frames(1);
    EXPECT_EQ(director->CoinPerLevel(), row->CoinPerLevel);
    EXPECT_EQ(Take(K::SmallCoin, {0, 0})->valueCollect, 2 * row->CoinPerLevel);
}

// The value is refreshed from the director when a coin leaves its pool. With no director that step
// has to be skipped, and the 7 from the first use stays.
TEST_F(PickupTest, WithoutALevelDirectorACoinKeepsItsLastValue) {
    ItemIngameControllerBase* coin = Take(K::CoinIngame, {0, 0});
    EXPECT_EQ(coin->valueCollect, 7);
    // Back in its pool, the coin is free to be handed out again; the test needs the same object to
    // see that its value survived.
    coin->gameObject().SetActive(false);
    eng().world().Destroy(director);
    Frames(1);
    ItemIngameControllerBase* again = Take(K::CoinIngame, {0, 0});
    EXPECT_EQ(again, coin);
    EXPECT_EQ(again->valueCollect, 7);
}

// ---- Hops and the wall rule ------------------------------------------------------------

TEST_F(PickupTest, ACoinCanBeTakenMidHopAnItemPickupOnlyOnceItLands) {
    struct Case {
        K key;
        bool takenMidHop;
    } cases[] = {{K::CoinIngame, true},  {K::SmallCoin, false}, {K::BigCoin, false},
                 {K::HealIngame, false}, {K::ShieldIngame, false}, {K::FreezeAreaIngame, false}};
    // The member stands on the drop point, and with no offset the hop stays over it. The moment of
    // collection then depends on the collider alone.
    Join({-3, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.key));
        ItemIngameControllerBase* p = Drop(c.key, {-3, 0});
        ASSERT_NE(p, nullptr);
        Frames(3);  // 0.05 s into the 0.3 s hop, over the member all along
        EXPECT_EQ(p->hasCollect, c.takenMidHop);
        Seconds(0.3);
        EXPECT_TRUE(p->hasCollect);  // landed: the collider is on again
        // Longer than the 0.5 s rise that follows the collection, so the pickup is out of the way
        // before the next row drops one at the same place.
        Seconds(0.6);
        EXPECT_TRUE(InPool(p));
    }
}

// Each draw picks a place between the two ends of a range, first for x and then for y. A coin with
// 0 and 1 gets -1.5 and +0.5, so dropped at {2, 3} it lands at {0.5, 3.5}. Buff pickups reach 1 to
// each side instead of 1.5.
TEST_F(PickupTest, TheHopLandsWithinItsOffsetOfTheDropPoint) {
    struct Case {
        K key;
        double ux, uy;
        Vec2 offset;
    } cases[] = {{K::CoinIngame, 0, 1, {-1.5f, 0.5f}},
                 {K::ShockwareIngame, 1, 0, {1.5f, -0.5f}},
                 {K::BuffHealthItem, 0, 0, {-1, -0.5f}},
                 {K::BuffSpeedItem, 1, 1, {1, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.key));
        ItemIngameControllerBase* p = Take(c.key, {0, 0});
        engine::Random::Script({c.ux, c.uy});
        // The target is away from the origin where the pickup was taken, which shows that the
        // offset is added to the point passed in and not to the current position.
        p->EffectMoveItem({2, 3});
        // The hop takes 0.3 s, so by now it has landed and its collider is on.
        Seconds(0.35);
        EXPECT_NEAR(Pos(p).x, 2 + c.offset.x, 1e-4);
        EXPECT_NEAR(Pos(p).y, 3 + c.offset.y, 1e-4);
        ASSERT_TRUE(p->myCollider);
        EXPECT_TRUE(p->myCollider->enabled());
    }
}

TEST_F(PickupTest, ACoinThatMeetsAWallMidHopIsLostWithoutPaying) {
    engine::GameObject* wall = arena().AddWall({6, 0}, {1, 4});
    // The rule looks for this tag; the collider alone does not make the object a wall to a coin.
    wall->SetTag("Wall");
    struct Case {
        const char* what;
        K key;
        bool hop;
        bool lost;
    } cases[] = {{"a coin hopping onto the wall", K::CoinIngame, true, true},
                 {"a coin placed on the wall", K::CoinIngame, false, false},
                 {"a small coin hopping onto the wall", K::SmallCoin, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemIngameControllerBase* p = c.hop ? Drop(c.key, {6, 0}) : Place(c.key, {6, 0});
        Frames(2);
        EXPECT_EQ(InPool(p), c.lost);
        Seconds(0.5);  // the hop is over: a wall no longer matters
        EXPECT_EQ(InPool(p), c.lost);
        EXPECT_EQ(battle->coinCollect, 0);
        // The two pickups that survive would otherwise keep lying on the wall while the next row
        // runs.
        p->gameObject().SetActive(false);
    }
}

// ---- The coin flight --------------------------------------------------------------------

TEST_F(PickupTest, AtTheBonusTimeUpEveryCoinFliesToTheMemberNearestIt) {
    // Coin a is about 6.7 from the left member and 14.3 from the right, coin b about 5.8 from the
    // right and 15.3 from the left, so each has one clear target.
    StandInWeapon* left = Join({-10, 0});
    StandInWeapon* right = Join({10, 0});
    ItemIngameControllerBase* a = Place(K::CoinIngame, {-4, 3});
    ItemIngameControllerBase* b = Place(K::CoinIngame, {5, -3});
    ItemIngameControllerBase* small = Place(K::SmallCoin, {0, 5});  // only ordinary coins fly
    Frames(1);
    // Both the flag and the event are needed. The event starts the coins already in play, and the
    // flag is what a coin coming out of its pool later goes by.
    director->isLevelBonusTimeup = true;
    EventDispatcherExtension::PostEvent(director, EventID::LevelBonusTimeup);
    Frames(1);
    // 50 units a second, straight at its own target.
    const Vec3 aAt = Pos(a);
    EXPECT_NEAR((Vec2{-4, 3} - aAt.xy()).Length(), 50.0f / 60, 1e-3);
    EXPECT_LT((left->transform().position().xy() - aAt.xy()).Length(), (Vec2{-10, 0} - Vec2{-4, 3}).Length());
    EXPECT_LT(Pos(b).x, 10);
    EXPECT_GT(Pos(b).x, 5);
    EXPECT_FLOAT_EQ(Pos(small).x, 0);
    // At 50 units a second this covers 25 units, well beyond the longest way here, so both coins
    // have arrived and paid 7 each.
    Seconds(0.5);
    EXPECT_TRUE(a->hasCollect);
    EXPECT_TRUE(b->hasCollect);
    EXPECT_FALSE(small->hasCollect);
    EXPECT_EQ(battle->coinCollect, 14);
    (void)right;

    // A coin that comes into play afterwards flies at its set-up.
    ItemIngameControllerBase* late = Take(K::CoinIngame, {8, 6});
    Frames(1);
    EXPECT_LT(Pos(late).y, 6);
    Seconds(0.5);
    EXPECT_TRUE(late->hasCollect);
    EXPECT_EQ(battle->coinCollect, 21);
}

// The way is about 28.8 units, some 35 frames at 50 units a second. After 6 frames the coin has
// gone about 5, so its target disappears while it is well on the way.
TEST_F(PickupTest, ABossCoinFliesAtOnceAndStopsWhenItsTargetIsGone) {
    StandInWeapon* member = Join({-12, -8});
    auto* coin = dynamic_cast<CoinIngameController*>(Take(K::BossCoinIngame, {12, 8}));
    ASSERT_NE(coin, nullptr);
    coin->SetFollow();
    EXPECT_TRUE(coin->canFollowCoin);
    // The coin follows the object through a reference that turns empty when the object is
    // destroyed. That is how it learns to stop.
    EXPECT_EQ(coin->followTrans.get(), &member->gameObject());
    Frames(6);
    const Vec3 midway = Pos(coin);
    EXPECT_LT(midway.x, 12);
    EXPECT_FLOAT_EQ(midway.z, 0);
    eng().world().Destroy(&member->gameObject());
    Frames(10);
    // Exactly equal, not just near: once its target is gone the coin does not drift on towards the
    // last known place.
    EXPECT_EQ(Pos(coin), midway);
    EXPECT_FALSE(coin->hasCollect);
}

// SetFollow switches the collider on even when it finds nobody to fly to, so the coin stays where
// it is and can still be picked up by walking over it.
TEST_F(PickupTest, WithNoLivingMemberACoinDoesNotFly) {
    auto* coin = dynamic_cast<CoinIngameController*>(Take(K::CoinIngame, {3, 3}));
    coin->SetFollow();
    EXPECT_FALSE(coin->canFollowCoin);
    EXPECT_TRUE(coin->myCollider->enabled());
    Frames(5);
    EXPECT_EQ(Pos(coin), (Vec3{3, 3, 0}));
}

// Distances from the coin are 5 for far, 4 for deep and 3 for both upA and upB. The two calls list
// the tied pair in opposite orders, and the earlier one wins each time. Measured without depth,
// deep would be at 0 and win.
TEST_F(PickupTest, TheNearestTransformIsTheFirstOfEquallyNearOnes) {
    auto* coin = dynamic_cast<CoinIngameController*>(Take(K::CoinIngame, {0, 0}));
    auto make = [&](const char* n, Vec3 at) {
        engine::GameObject* go = eng().world().CreateObject(n);
        go->transform().SetPosition(at);
        return engine::Ref<engine::GameObject>(go);
    };
    auto far = make("far", {5, 0, 0});
    auto upA = make("upA", {0, 3, 0});
    auto deep = make("deep", {0, 0, 4});  // depth counts
    auto upB = make("upB", {3, 0, 0});
    // An empty list is allowed as well and gives null, so callers have to check the result.
    EXPECT_EQ(coin->GetClosestEnemy({far, upA, deep, upB}), upA.get());
    EXPECT_EQ(coin->GetClosestEnemy({far, upB, upA}), upB.get());
    EXPECT_EQ(coin->GetClosestEnemy({}), nullptr);
}

// ---- Buff pickups ----------------------------------------------------------------------

TEST_F(PickupTest, TheHealthPickupBuffsOnlyMembersNotAtFullHealth) {
    StandInWeapon* hurt = Join({0, 0});
    StandInWeapon* fine = Join({-6, 0});
    // Well away from the pickup: touching it is up to one member, but the buff goes to every hurt
    // one wherever it stands.
    StandInWeapon* hurtFar = Join({6, 0});
    hurt->currentHealth = hurt->maxHealth / 2;
    hurtFar->currentHealth = 1;
    ItemIngameControllerBase* p = Place(K::BuffHealthItem, {0, 0});
    Frames(2);
    for (StandInWeapon* m : {hurt, hurtFar}) {
        auto got = BuffsOf<HealthBuff>(m);
        // Stops the test when there is no buff, as the first element is read next. Exactly one
        // also shows that the two frames of contact did not give it twice.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_FLOAT_EQ(got[0]->TickHealthPercent, 12.5f);
        EXPECT_FLOAT_EQ(got[0]->Duration, 2);
        EXPECT_FLOAT_EQ(got[0]->TimeToHealth, 0.5f);
    }
    EXPECT_TRUE(BuffsOf<HealthBuff>(fine).empty());
    // Each member got its own copy.
    EXPECT_NE(BuffsOf<HealthBuff>(hurt)[0], BuffsOf<HealthBuff>(hurtFar)[0]);
    EXPECT_FALSE(p->myCollider->enabled());
    Seconds(0.6);
    EXPECT_TRUE(InPool(p));
}

// The pickup does not wait for someone who needs it: a touch at full health gives nobody a buff
// and still sends it back to its pool.
TEST_F(PickupTest, AHealthPickupTouchedAtFullHealthIsUsedUpForNothing) {
    StandInWeapon* m = Join({2, 2});
    ItemIngameControllerBase* p = Place(K::BuffHealthItem, {2, 2});
    Frames(2);
    EXPECT_TRUE(BuffsOf<HealthBuff>(m).empty());
    Seconds(0.6);
    EXPECT_TRUE(InPool(p));
}

TEST_F(PickupTest, TheSpeedPickupBuffsEveryMember) {
    std::vector<StandInWeapon*> squad = {Join({0, 0}), Join({-7, 4}), Join({7, -4})};
    // One member is hurt and the other two are at full health, to show that the speed buff, unlike
    // the health buff, does not look at health.
    squad[1]->currentHealth = 10;
    Place(K::BuffSpeedItem, {0, 0});
    Frames(2);
    for (StandInWeapon* m : squad) {
        auto got = BuffsOf<SpeedBuff>(m);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_FLOAT_EQ(got[0]->Duration, 10);
        EXPECT_FLOAT_EQ(got[0]->TickSpeed, 0.15f);
    }
}

// Both conditions count: the collider's object needs the "Player" tag and a squad member on it.
// Each of the two places lacks one of them, and neither a coin nor a stock pickup may be taken
// there.
TEST_F(PickupTest, OnlyASquadMemberTakesAPickup) {
    // A "Player" collider without a squad member, and a squad member's
    // object without the tag.
    engine::GameObject* tagged = eng().world().CreateObject("Tagged");
    tagged->SetTag("Player");
    tagged->transform().SetPosition({-8, -6, 0});
    tagged->AddComponent<engine::CircleCollider>()->SetRadius(1);
    StandInWeapon* untagged = Join({8, -6});
    // Changed after Join, so that everything else about this member is in order and the tag alone
    // is different.
    untagged->gameObject().SetTag("Untagged");
    for (Vec2 at : {Vec2{-8, -6}, Vec2{8, -6}}) {
        ItemIngameControllerBase* coin = Place(K::CoinIngame, at);
        ItemIngameControllerBase* shield = Place(K::ShieldIngame, at);
        Frames(3);
        EXPECT_FALSE(coin->hasCollect);
        EXPECT_FALSE(shield->hasCollect);
    }
    EXPECT_EQ(battle->coinCollect, 0);
}

// ---- Item stock ------------------------------------------------------------------------

TEST_F(PickupTest, StockPickupsAddToTheSavedStockAndTellTheItemButtons) {
    // The numbers are changes caused by one pickup. The columns are independent: a shield adds
    // stock, posts and pays 1 coin, a heal posts without adding stock, and the black hole and the
    // freeze area are collected without any of the three.
    struct Case {
        K key;
        ItemIngameType stock;
        int64_t added;
        int posts;
        int64_t coins;
    } cases[] = {
        {K::ShockwareIngame, ItemIngameType::Shockware, 1, 1, 0},
        {K::RocketRainIngame, ItemIngameType::RocketRain, 1, 1, 0},
        {K::ShieldIngame, ItemIngameType::Shield, 1, 1, 1},
        {K::HealIngame, ItemIngameType::Heal, 0, 1, 0},
        {K::BlackHoleIngame, ItemIngameType::BlackHole, 0, 0, 0},
        {K::FreezeAreaIngame, ItemIngameType::FreezeArea, 0, 0, 0},
    };
    Join({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.key));
        // Read again for each row, because stock, posts and coins are carried over from the rows
        // before.
        const int64_t before = data->AmountItemIngame(c.stock);
        const int postsBefore = updates->posts;
        const int64_t coinsBefore = battle->coinCollect;
        ItemIngameControllerBase* p = Place(c.key, {0, 0});
        EXPECT_EQ(p->itemIngameType, c.stock);
        Frames(2);
        EXPECT_TRUE(p->hasCollect);
        EXPECT_EQ(data->AmountItemIngame(c.stock) - before, c.added);
        EXPECT_EQ(updates->posts - postsBefore, c.posts);
        EXPECT_EQ(battle->coinCollect - coinsBefore, c.coins);
        Seconds(0.6);
        EXPECT_TRUE(InPool(p));
    }
}

// The first contact marks the pickup as collected and the second has to see that mark. Without it
// the stock would rise by 2, the coin would pay 14 and the buttons would be told twice.
TEST_F(PickupTest, ASecondContactOnTheSameStepIsIgnored) {
    // Two members overlap the pickup in the same physics step.
    Join({-2, 5});
    Join({-1.9f, 4.9f});
    const int64_t before = data->AmountItemIngame(ItemIngameType::Shield);
    Place(K::ShieldIngame, {-2, 5});
    Place(K::CoinIngame, {-2, 5});
    Frames(2);
    EXPECT_EQ(data->AmountItemIngame(ItemIngameType::Shield) - before, 1);
    // The shield pays its own value of 1 and the coin the level's 7.
    EXPECT_EQ(battle->coinCollect, 1 + 7);
    EXPECT_EQ(updates->posts, 1);
}

// ---- Pool reuse ------------------------------------------------------------------------

TEST_F(PickupTest, APooledPickupStartsCleanOnReuse) {
    struct Case {
        const char* what;
        K key;
        bool lostOnWall;
    } cases[] = {{"a collected coin", K::CoinIngame, false},
                 {"a coin lost on a wall", K::CoinIngame, true},
                 {"a collected small coin", K::SmallCoin, false},
                 {"a collected shield pickup", K::ShieldIngame, false}};
    // The wall, the member and the point of reuse lie far apart, so each row meets just what it is
    // meant to meet and the reused pickup touches nothing.
    engine::GameObject* wall = arena().AddWall({-9, -6}, {1, 1});
    wall->SetTag("Wall");
    Join({9, 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemIngameControllerBase* p = c.lostOnWall ? Drop(c.key, {-9, -6}) : Place(c.key, {9, 6});
        Frames(2);
        // A coin lost on a wall carries the collected mark too, although it paid nothing, so that
        // path needs the same clean-up.
        ASSERT_TRUE(p->hasCollect);
        Seconds(0.6);
        ASSERT_TRUE(InPool(p));
        ItemIngameControllerBase* again = Take(c.key, {-5, 2});
        // The pool hands out the object that was just returned. The checks below depend on that,
        // since a fresh one would be clean anyway.
        ASSERT_EQ(again, p);
        EXPECT_FALSE(p->hasCollect);
        EXPECT_FALSE(p->valueText->gameObject().activeSelf());
        EXPECT_TRUE(p->shadowFakeObj->activeSelf());
        EXPECT_EQ(dynamic_cast<SpritePickup*>(p)->spriteRender->sortingLayerName(), "Character");
        EXPECT_EQ(p->valueText->sortingLayerName(), "Character");
        EXPECT_EQ(p->valueCollect, c.key == K::ShieldIngame ? 1 : c.key == K::SmallCoin ? 14 : 7);
        if (auto* coin = dynamic_cast<CoinIngameController*>(p)) {
            EXPECT_FALSE(coin->isEffectMoving);
            EXPECT_FALSE(coin->canFollowCoin);
            EXPECT_FALSE(coin->myCollider->enabled());  // until it is placed
        }
        if (auto* small = dynamic_cast<SmallCoinIngameController*>(p)) {
            EXPECT_TRUE(small->displayRangeObj->activeSelf());
        }
        // Longer than the 0.3 s hop and the 0.5 s rise together, so any movement left over from
        // the last use would show by now.
        Seconds(1);  // nothing of the last use moves it
        EXPECT_EQ(Pos(p), (Vec3{-5, 2, 0}));
        p->gameObject().SetActive(false);
    }
}

TEST_F(PickupTest, APickupSwitchedOffMidRiseDoesNotFinishTheRiseOnItsNextUse) {
    Join({3, -3});
    ItemIngameControllerBase* coin = Place(K::CoinIngame, {3, -3});
    Frames(2);
    ASSERT_TRUE(coin->hasCollect);
    // Switches the coin off during its rise, a way into the pool that does not go through the end
    // of the rise. The movement has to be stopped there as well.
    pools->DisableAllObject();  // the scene is leaving
    ASSERT_TRUE(InPool(coin));
    ItemIngameControllerBase* again = Take(K::CoinIngame, {-3, 3});
    ASSERT_EQ(again, coin);
    // A rise that had survived would have ended within this time, lifting the coin and switching
    // it off while it is in use.
    Seconds(0.7);
    EXPECT_FALSE(InPool(coin));
    EXPECT_EQ(Pos(coin), (Vec3{-3, 3, 0}));
}

// ---- The level director's coins --------------------------------------------------------

class CoinSpotTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        engine::GameObject* camObject = eng().world().CreateObject("Camera");
        camObject->transform().SetPosition({0, 0, -10});
        // A size of 4 shows 4 units above and below the camera. Spots near the origin are
        // therefore in view, and those at 20 or 30 are well outside.
        camObject->AddComponent<engine::Camera>()->SetOrthographicSize(4);
        cam = camObject->AddComponent<CameraController>();
    }
    engine::Ref<engine::GameObject> Spot(Vec2 at) {
        engine::GameObject* go = eng().world().CreateObject("CoinSpot");
        // The depth of 3 tells the two kinds of placing apart: a small coin takes the spot's whole
        // position, a big coin its x and y with a depth of 0.
        go->transform().SetPosition({at.x, at.y, 3});
        return engine::Ref<engine::GameObject>(go);
    }
    std::vector<ItemIngameControllerBase*> Active(K key) const {
        std::vector<ItemIngameControllerBase*> out;
        // A missing pool gives an empty list here and not a failure.
        if (const ParrentPoolInfo* pool = pools->FindPool(key))
            for (const auto& go : pool->listObjectPool)
                if (go && go->activeSelf()) out.push_back(go->GetComponent<ItemIngameControllerBase>());
        return out;
    }
    CameraController* cam = nullptr;
};

TEST_F(CoinSpotTest, SmallCoinsArePlacedAtEverySpotWhenTheLevelStarts) {
    auto a = Spot({-5, 4});
    auto b = Spot({20, 20});  // out of view: no camera test for small coins
    // Has to be filled before Play, which is when the director goes through the list.
    director->listPosSpawnSmallCoin = {a, b};
    Play();
    std::vector<ItemIngameControllerBase*> placed = Active(K::SmallCoin);
    ASSERT_EQ(placed.size(), 2u);
    for (size_t i = 0; i < placed.size(); ++i) {
        auto* coin = dynamic_cast<SmallCoinIngameController*>(placed[i]);
        ASSERT_NE(coin, nullptr);
        engine::GameObject* spot = i == 0 ? a.get() : b.get();
        // The coin remembers the spot it was placed at, and it is such a spot that
        // RespawnSmallCoin takes.
        EXPECT_EQ(coin->GetTransSpawn(), spot);
        EXPECT_EQ(Pos(coin), spot->transform().position());
        EXPECT_TRUE(coin->myCollider->enabled());
        EXPECT_EQ(coin->spriteRender->sortingLayerName(), "Character");
    }
    // A member walking over one takes it.
    Join({-5, 4});
    Frames(2);
    EXPECT_EQ(battle->coinCollect, 14);
}

TEST_F(CoinSpotTest, TheBigCoinComesOutOfViewOnBothAxesAfterItsDelay) {
    // The view is widened by 2 on each side before a spot counts as outside. The spots below are
    // set just beyond one of these edges, just beyond both, or exactly on them.
    const float minX = cam->CurrentMinPosX() - 2, maxX = cam->CurrentMaxPosX() + 2;
    const float minY = cam->CurrentMinPosY() - 2, maxY = cam->CurrentMaxPosY() + 2;
    auto beyondX = Spot({maxX + 1, 0});
    auto beyondY = Spot({0, minY - 1});
    auto atCorner = Spot({minX, maxY});  // on the widened edge: still in view
    auto beyondBoth = Spot({maxX + 0.5f, maxY + 0.5f});
    struct Case {
        const char* what;
        std::vector<engine::Ref<engine::GameObject>> spots;
        bool completed;
        double unit;  // the random pick
        engine::GameObject* expected;
    } cases[] = {
        {"the one spot beyond both", {beyondX, beyondY, atCorner, beyondBoth}, false, 0, beyondBoth.get()},
        {"none beyond both: any spot, in view too", {beyondX, beyondY, atCorner}, false, 0.99, atCorner.get()},
        {"no spots", {}, false, 0, nullptr},
        {"the level is complete", {beyondBoth}, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Random::ClearScript();
        // Puts away the coin of the row before, so that the empty check just before the delay ends
        // looks at this row alone.
        for (ItemIngameControllerBase* p : Active(K::BigCoin)) p->gameObject().SetActive(false);
        director->listPosSpawnBigCoin = c.spots;
        director->isCompletedAll = c.completed;
        director->SpawnBigCoin();
        // Scripted after the request, as the spot is picked when the 5 s delay is over and not
        // when the coin is asked for.
        engine::Random::Script({c.unit});
        Seconds(4.9);
        EXPECT_TRUE(Active(K::BigCoin).empty());
        Seconds(0.2);
        std::vector<ItemIngameControllerBase*> placed = Active(K::BigCoin);
        if (!c.expected) {
            EXPECT_TRUE(placed.empty());
            continue;
        }
        ASSERT_EQ(placed.size(), 1u);
        const Vec3 spot = c.expected->transform().position();
        EXPECT_EQ(Pos(placed[0]), (Vec3{spot.x, spot.y, 0}));
        EXPECT_TRUE(placed[0]->myCollider->enabled());
        EXPECT_EQ(placed[0]->valueCollect, 35);
    }
}

// The completed flag is looked at again when the delay ends. It is still false at the request,
// turns true at 2 s, and at 6 s there must be no coin.
TEST_F(CoinSpotTest, TheBigCoinIsNotPlacedWhenTheLevelCompletesDuringTheDelay) {
    director->listPosSpawnBigCoin = {Spot({30, 30})};
    director->SpawnBigCoin();
    Seconds(2);
    director->isCompletedAll = true;
    Seconds(4);
    EXPECT_TRUE(Active(K::BigCoin).empty());
}

// A second request replaces the first wait. Asked again at 1 s, the coin is due at 6 s: none at
// 5.5 s, one at 6.1 s, and still one 2 s later. Had both waits lived on, one coin would have come
// at 5 s.
TEST_F(CoinSpotTest, ALevelGetsOneBigCoinHoweverOftenItIsAskedFor) {
    director->listPosSpawnBigCoin = {Spot({30, 30})};
    director->SpawnBigCoin();
    Seconds(1);
    director->SpawnBigCoin();
    Seconds(4.5);
    EXPECT_TRUE(Active(K::BigCoin).empty());  // the wait started again
    Seconds(0.6);
    EXPECT_EQ(Active(K::BigCoin).size(), 1u);
    Seconds(2);
    EXPECT_EQ(Active(K::BigCoin).size(), 1u);
}

TEST_F(CoinSpotTest, ARespawnWaitsUntilTheSpotIsOutOfView) {
    auto spot = Spot({1, 1});
    director->RespawnSmallCoin(spot.get());
    Seconds(5.1);
    EXPECT_TRUE(Active(K::SmallCoin).empty());  // in view
    // With its delay already over, the respawn now depends on the view alone. Moving the camera
    // away brings the coin within two frames, without another 5 s wait.
    cam->transform().SetPosition({40, 0, -10});
    Frames(2);
    ASSERT_EQ(Active(K::SmallCoin).size(), 1u);
    EXPECT_EQ(Pos(Active(K::SmallCoin)[0]), spot->transform().position());
}

// ---- Bad input -------------------------------------------------------------------------

class MissingPoolTest : public BattleTest {};

// Leaves two kinds out of the pools and lets the level ask for both. Each request must log one
// error naming its key and then let play go on.
TEST_F(MissingPoolTest, AMissingPoolKeyIsNamedAndNothingIsPlaced) {
    PickupTemplates::Register(eng().templates());
    std::vector<PoolingInfo> entries;
    for (const PoolingInfo& e : PickupTemplates::PoolEntries())
        if (e.namePrefab != K::SmallCoin && e.namePrefab != K::BigCoin) entries.push_back(e);
    auto* pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    pools->gameObjectPoolingInfo = entries;
    Frames(1);
    auto spot = eng().world().CreateObject("Spot");
    director->listPosSpawnSmallCoin = {engine::Ref<engine::GameObject>(spot)};
    director->listPosSpawnBigCoin = {engine::Ref<engine::GameObject>(spot)};
    engine::LogCapture log;
    Play();
    // Goes past the big coin's 5 s delay, since its error can come only when it is about to be
    // placed; the small coins are asked for at the start.
    arena().Seconds(5.1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "SmallCoin"), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "BigCoin"), 1);
    // Asking for an unknown key must not create an empty pool for it as a side effect.
    EXPECT_EQ(pools->FindPool(K::SmallCoin), nullptr);
    EXPECT_EQ(pools->FindPool(K::BigCoin), nullptr);
}

TEST_F(MissingPoolTest, AGoneSpotOrNoPoolsAreNamedAndTheRestIsPlaced) {
    engine::LogCapture log;
    auto spot = eng().world().CreateObject("Spot");
    director->listPosSpawnSmallCoin = {engine::Ref<engine::GameObject>(spot)};
    // There is no PoolingManager in the world yet, so this first call takes the path where the
    // pools themselves are absent.
    director->StartSpawnSmallCoin();
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "no pools"), 1);

    PickupTemplates::Register(eng().templates());
    auto* pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    pools->gameObjectPoolingInfo = PickupTemplates::PoolEntries();
    Frames(1);
    auto gone = eng().world().CreateObject("Gone");
    director->listPosSpawnSmallCoin = {engine::Ref<engine::GameObject>(gone), engine::Ref<engine::GameObject>(spot)};
    // No frame runs between the removal and the next call, so the spot has to count as gone at
    // once. It stands first in the list, hence index 0 in the warning, and the spot after it must
    // still get its coin.
    eng().world().Destroy(gone);
    director->StartSpawnSmallCoin();
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "small-coin spot 0 is gone"), 1);
    int active = 0;
    // Each slot adds 1 when its object exists and is switched on; the test for null comes first
    // because a slot may be empty.
    for (const auto& go : pools->FindPool(K::SmallCoin)->listObjectPool) active += go && go->activeSelf();
    EXPECT_EQ(active, 1);
}

}  // namespace
