// Contact damage: entry hits, the stay cycle's open and blocked windows,
// bound and unbound damage, and the flame emitter built on it.
#include <gtest/gtest.h>

#include <set>

#include "combat/FlameThrowerBulletController.h"
#include "combat/TriggerDamageEnemyController.h"
#include "engine/physics/BoxCollider.h"
#include "ShotFixture.h"

namespace {

using shots::PushedZombie;
using shots::RecordingBox;

class TriggerDamageTest : public shots::ShotTest {
protected:
    // A 2 x 2 trigger at `at` with the contact damage on its object.
    TriggerDamageEnemyController* Trigger(engine::Vec2 at) {
        engine::GameObject* go = eng().world().CreateObject("Trigger");
        go->SetLayer(arena().LayerOf("Bullet"));
        go->transform().SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        return go->AddComponent<TriggerDamageEnemyController>();
    }

    // Steps `frames` frames of one physics step each; the frames (1-based) in
    // which `zombie` was hit.
    std::vector<int> HitFrames(PushedZombie* zombie, int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            const size_t before = zombie->hits.size();
            eng().step(0.02f);
            if (zombie->hits.size() > before) out.push_back(f);
        }
        return out;
    }
};

TEST_F(TriggerDamageTest, EntryHitsOnceThenOnlyInTheOpenWindowsOfTheStayCycle) {
    PushedZombie* z = Zombie({0, -0.4f});
    TriggerDamageEnemyController* t = Trigger({0, 0});
    t->SetCanHitStay(true);
    eng().step(0.02f);  // contact begins: the entry hit; the window is open, so the stay hits too
    const size_t afterEntry = z->hits.size();
    ASSERT_GE(afterEntry, 1u);
    EXPECT_EQ(z->hits[0].dame, 5);  // unbound: the fixed damage
    EXPECT_FALSE(z->hits[0].critical);

    t->StartHitStay();
    EXPECT_FALSE(t->canHitStay);  // the cycle begins with a blocked window
    const std::vector<int> frames = HitFrames(z, 50);  // one second
    ASSERT_GE(frames.size(), 5u);
    for (size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        // never hit again within a blocked window of 0.05 s (2.5 steps)
        EXPECT_GE(frames[i] - frames[i - 1], 3);
        // and never left without a hit much longer than one cycle
        EXPECT_LE(frames[i] - frames[i - 1], 5);
    }
    // Ending the cycle leaves the window open: a hit every step.
    t->EndHitStay();
    EXPECT_TRUE(t->canHitStay);
    EXPECT_EQ(HitFrames(z, 10).size(), 10u);
    // Started while open, ended again: EndHitStay while open does nothing.
    t->StartHitStay();
    eng().step(0.02f);
    EXPECT_FALSE(t->canHitStay);
}

TEST_F(TriggerDamageTest, WhoIsHurtAndByHowMuch) {
    squadarena::StandInWeapon* member = arena().SpawnMember(CharacterNameType::Ak47, {-8, 0});
    ASSERT_NE(member, nullptr);
    member->dameShoot = 100;
    struct Case {
        const char* what;
        bool bound;
    };
    for (const Case& c : {Case{"unbound", false}, Case{"bound to a member", true}}) {
        SCOPED_TRACE(c.what);
        PushedZombie* z = Zombie({0, -0.4f});
        RecordingBox* wood = Box({0.5f, 0}, "WoodBoxBuff");
        RecordingBox* dynamite = Box({-0.5f, 0}, "DynamiteBox");
        TriggerDamageEnemyController* t = Trigger({0, 0});
        t->SetDame(8, true, c.bound ? member : nullptr);
        t->SetCanHitStay(true);  // open: every step hits
        for (int i = 0; i < 20; ++i) eng().step(0.02f);
        ASSERT_EQ(z->hits.size(), 20u);
        EXPECT_TRUE(wood->hits.empty());  // contact damage spares wood boxes
        ASSERT_EQ(dynamite->hits.size(), 20u);
        std::set<int64_t> seen;
        for (const auto& h : z->hits) {
            EXPECT_TRUE(h.critical);  // the flag as set, no multiplier
            if (c.bound) {
                EXPECT_GE(h.dame, 97);
                EXPECT_LE(h.dame, 100);
            } else {
                EXPECT_EQ(h.dame, 8);
            }
            seen.insert(h.dame);
        }
        // bound: a new roll per hit
        EXPECT_EQ(seen.size() > 1, c.bound);
        eng().world().Destroy(&t->gameObject());
        eng().world().Destroy(&z->gameObject());
        eng().world().Destroy(&wood->gameObject());
        eng().world().Destroy(&dynamite->gameObject());
        eng().step(0.02f);
    }
}

TEST_F(TriggerDamageTest, FlameBurnsOnEntryAndInTheOpenWindowsUntilDisabled) {
    Pools({NamePrefabPool::FlameThrowerBullet0});
    engine::GameObject* go = pools_->GetObject(NamePrefabPool::FlameThrowerBullet0, engine::Vec3{-2, 0, 0});
    auto* flame = go->GetComponent<FlameThrowerBulletController>();
    ASSERT_NE(flame, nullptr);
    eng().step(0.02f);  // its first frame opens the trigger's stay window
    ASSERT_TRUE(flame->flameTriggerDame);
    EXPECT_TRUE(flame->flameTriggerDame->canHitStay);
    EXPECT_FALSE(flame->colliderFlame->activeSelf());

    PushedZombie* z = Zombie({0, -0.4f});  // inside the flame's reach (4 units along its right)
    flame->SetDame(6, false, nullptr);
    for (int i = 0; i < 5; ++i) eng().step(0.02f);
    EXPECT_TRUE(z->hits.empty());  // off: no collider

    flame->EnableFlame();
    EXPECT_TRUE(flame->colliderFlame->activeSelf());
    EXPECT_TRUE(flame->flameThrowerParticle->isEmitting());
    const std::vector<int> frames = HitFrames(z, 50);
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[0], 1);  // the entry hit
    for (size_t i = 2; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 3);
    EXPECT_EQ(z->hits[0].dame, 6);

    flame->DisableFlame();
    EXPECT_FALSE(flame->colliderFlame->activeSelf());
    EXPECT_FALSE(flame->flameThrowerParticle->isEmitting());
    EXPECT_TRUE(flame->flameTriggerDame->canHitStay);  // ready for the next EnableFlame
    EXPECT_TRUE(HitFrames(z, 20).empty());

    // Lit again: the entry hit and the cycle come back.
    flame->EnableFlame();
    EXPECT_FALSE(HitFrames(z, 20).empty());
}

}  // namespace
