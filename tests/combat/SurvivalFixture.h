/*
 * Assembles a lone squad member by hand in a small world, so that tests can hurt it, kill it,
 * revive it and put statuses on it. SetUp loads the skeleton and sound data, then creates the
 * sound manager, the recording battle state and the effect pools, and starts listening for player
 * deaths. MakeMember relies on all of that and returns a member that has already lived one frame.
 * Tests then step time in fixed frames and read what was recorded: hook counts on the member, hits
 * and effects on the zombie, removals on the battle state and deaths on the fixture.
 */
#pragma once
// A bare squad member for the survival tests: a minimal weapon class on an
// object wired as the templates wire a member (living body, corpse, shield
// bubble, shadow, own sound source, body and collider, health bar), with a
// sound manager, the status and blood effect pools, and a stand-in battle
// state that records what the member asks of it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "combat/Buff.h"
#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterZombieBase.h"
#include "combat/SquadBattleState.h"
#include "combat/ZombieBase.h"
#include "engine/Assets.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "support/EngineFixture.h"

namespace survivaltest {

// The smallest weapon class: it never fires.
class TestMember : public CharacterZombieBase {
public:
    void Shoot() override {}
    void StopShoot() override {}
    void SpawnBulletShoot() override {}
    // The stats are the test's, not the roster's.
    void OnFirstFrame() override {}
    // The three hooks only count their calls, so a test can tell that a death or revival reached
    // the weapon class, and how many times.
    void SetDeadPrivate() override { ++deadHooks; }
    void RevivePrivate() override { ++reviveHooks; }
    void DisableStatusPrivate() override { ++disableHooks; }

    int deadHooks = 0, reviveHooks = 0, disableHooks = 0;
};

// A zombie that records its hits and steps its debuffs like a member.
class TestZombie : public ZombieBase {
public:
    // The hit is recorded and nothing else: no health is lost, so the zombie cannot die from it.
    void Hit(int64_t dame, bool isCritical) override { hits.push_back({dame, isCritical}); }
    // New debuffs wait in a queue until the next Tick, so applying one during a debuff's Update
    // does not change the list being stepped.
    void ApplyDebuff(std::shared_ptr<Debuff> debuff) override { arriving.push_back(std::move(debuff)); }
    void RemoveDebuff(Debuff* debuff) override { ending.push_back(debuff); }
    void SetActiveVFXBuffDebuff(BuffDebuffType t, bool active) override { effects.push_back({t, active}); }
    // The order is step, add, remove. A debuff applied before a tick joins the list in that tick
    // but gets its first Update in the following one.
    void Tick() override {
        // Walks a copy of the list, whose shared pointers keep each debuff alive until the loop is
        // done.
        for (const auto& d : std::vector<std::shared_ptr<Debuff>>(active)) d->Update();
        active.insert(active.end(), arriving.begin(), arriving.end());
        arriving.clear();
        // Removals come after arrivals, so a debuff applied and removed before the same tick is
        // added and taken out again, without ever being stepped.
        for (Debuff* e : ending)
            for (auto it = active.begin(); it != active.end(); ++it)
                if (it->get() == e) {
                    // Erasing makes the iterator invalid, so the loop must be left at once.
                    active.erase(it);
                    break;
                }
        ending.clear();
    }

    struct HitRecord {
        int64_t dame;
        bool critical;
    };
    struct Effect {
        BuffDebuffType type;
        bool active;
    };
    std::vector<HitRecord> hits;
    std::vector<Effect> effects;
    std::vector<std::shared_ptr<Debuff>> active, arriving;
    // These pointers own nothing. They are only compared with the list entries, and one that
    // matches no entry is ignored.
    std::vector<Debuff*> ending;
};

// The battle state's side of a member's death and statuses.
class TestBattleState : public engine::Component, public ISquadBattleState {
public:
    // Registering and withdrawing are paired, so the battle state stops being available when its
    // component goes and is not left over for the next test.
    void OnCreate() override { ISquadBattleState::Register(this, this); }
    void OnRemove() override { ISquadBattleState::Withdraw(this); }
    // The answers from here on describe a battle without input: no centre, a stick at rest, no
    // shooting, and -1 for the skin ids. What happens to the member therefore comes from the test.
    engine::Transform* centralPosCharacter() const override { return nullptr; }
    engine::Vec2 PosCentralCharacter() const override { return {}; }
    bool isPointFollowChange() const override { return false; }
    engine::Vec2 DirectionMoveJoystick() const override { return {}; }
    bool isShoot() const override { return false; }
    bool isIdleShootInHome() const override { return false; }
    bool isNewHaveSkinUnlock() const override { return false; }
    int idCharForSkin() const override { return -1; }
    int idNewSkinUnlock() const override { return -1; }
    void RemovePlayerToList(CharacterZombieBase* member) override { removed.push_back(member); }
    void CharacterTeleted() override {}
    void RemoveCurrentMission() override { ++missionsEnded; }

    std::vector<CharacterZombieBase*> removed;
    int missionsEnded = 0;
};

// All three skeletons of the test member use this data. In frames of 0.125 s, idle lasts exactly 8
// frames, die_red (0.8 s) ends during the seventh and spawn (0.3 s) during the third.
inline const char* kBodyJson = R"({
    "slots": ["body"],
    "animations": { "idle": { "duration": 1.0 }, "die_red": { "duration": 0.8 },
                    "spawn": { "duration": 0.3 } },
    "skins": { "default": { "body": "plain" } } })";

// SetUp makes a template and a pool for each of these keys. An effect that a test wants to count
// has to be listed here.
inline constexpr NamePrefabPool kEffectPools[] = {
    NamePrefabPool::ShieldBreak,   NamePrefabPool::Blood,           NamePrefabPool::Blood0,
    NamePrefabPool::Blood1,        NamePrefabPool::BuffHealthVFX,   NamePrefabPool::PoisonDebuffVFX,
    NamePrefabPool::BuffPowOnceVFX};

class SurvivalTest : public testsupport::EngineTest {
protected:
    // Frames of an exact binary length, so timers add up without drift.
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        EngineTest::SetUp();
        // Listeners are shared by the whole program, so those left by an earlier test are dropped
        // before this one adds its own.
        EventDispatcher::ClearAllListener();
        // Stored under "Skeletons/" plus the name that MakeMember gives its skeletons, and put in
        // place before any of them is created.
        eng().assets().Put("Skeletons/MemberBody", nlohmann::json::parse(kBodyJson));
        eng().assets().Put("SoundList", nlohmann::json::parse(R"({
            "sounds": [ {"name": "DodgeHit", "clips": ["sfx/DodgeHit.wav"]},
                        {"name": "ShieldBattle", "clips": ["sfx/ShieldBattle.wav"]},
                        {"name": "DestroyShield", "clips": ["sfx/DestroyShield.wav"]},
                        {"name": "Blood", "clips": ["sfx/Blood.wav"]},
                        {"name": "Die", "clips": ["sfx/Die.wav"]} ],
            "tracks": [] })"));
        engine::World& w = eng().world();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        battle = w.CreateObject("Battle")->AddComponent<TestBattleState>();
        std::vector<PoolingInfo> pools;
        for (NamePrefabPool key : kEffectPools) {
            // The key's number makes each path unique, so the templates do not replace one
            // another.
            const std::string path = "Test/Effect" + std::to_string(static_cast<int>(key));
            eng().templates().Register(path, [](engine::World& world) {
                engine::GameObject* go = world.CreateObject("Effect");
                go->AddComponent<engine::ParticleSystem>();
                return go;
            });
            pools.push_back({"effect", key, path, 1});
        }
        w.CreateObject("PoolingManager")->AddComponent<PoolingManager>()->gameObjectPoolingInfo = pools;
        EventDispatcher::RegisterListener(
            EventID::PlayerDead, EventCallback(nullptr, "test", [this](engine::Component*, const std::any& p) {
                // The payload must hold exactly an engine::Component pointer. any_cast does not
                // convert, so an event sent with a derived pointer type would throw here.
                deaths.push_back(std::any_cast<engine::Component*>(p));
            }));
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the engine is torn
        // down and the fixture destroyed.
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }

    // A member in play (can be hit, move and shoot) with `health`.
    TestMember* MakeMember(int64_t health = 100) {
        engine::World& w = eng().world();
        engine::GameObject* root = w.CreateObject("Member");
        // The root stays inactive while it is being wired, so the member only becomes active once
        // every part it refers to is in place.
        root->SetActive(false);
        auto* m = root->AddComponent<TestMember>();
        m->charRigidBody = root->AddComponent<engine::PhysicsBody>();
        m->charCollider = root->AddComponent<engine::CapsuleCollider>();
        auto Skeleton = [&](const char* name) {
            engine::GameObject* go = w.CreateObject(name, &root->transform());
            auto* s = go->AddComponent<engine::SkeletonAnimation>();
            s->skeletonDataName = "MemberBody";
            return s;
        };
        m->mainSkeleton = Skeleton("MainSkeleton");
        m->deadSkeleton = Skeleton("DeadSkeleton");
        m->deadSkeleton->gameObject().SetActive(false);
        m->skeletonShield = Skeleton("ShieldSkeleton");
        m->skeletonShield->gameObject().SetActive(false);
        // The negative x mirrors the body, and 0.6 differs from the default scale, so a test can
        // notice if either is lost.
        m->mainSkeleton->transform().SetLocalScale({-0.6f, 0.6f, 0.6f});
        engine::GameObject* shadow = w.CreateObject("Shadow", &root->transform());
        m->shadowFakeSpriteRender = shadow->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* sound = w.CreateObject("CharacterAudioSource", &root->transform());
        sound->AddComponent<engine::AudioSource>();
        m->characterAudioControl = sound->AddComponent<CharacterAudioController>();
        m->characterAudioControl->SetAudioSource();
        m->canvasCharacterController = CanvasCharacterController::Build(*root, false);
        root->SetActive(true);
        // Health and the three permissions are set after activation, so nothing done on activation
        // can overwrite them before the first frame.
        m->maxHealth = m->currentHealth = health;
        m->canAim = m->canMove = m->canShoot = true;
        Frames(1, kDt);
        return m;
    }

    // Rounds to the nearest whole frame: 0.5 s gives 4 frames, while 0.3 s is 2.4 frames and runs
    // only 2, or 0.25 s.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
    // Counts starts since the engine was made, not sounds playing now, so compare two readings to
    // test a single step.
    int Sounds(const char* clip) { return eng().audio().headless()->CountStarts(clip); }
    // Active instances of an effect pool.
    int ActiveEffects(NamePrefabPool key) {
        // A key without a pool gives 0, the same as a pool with nothing active. Empty entries in
        // the pool's list are skipped.
        int n = 0;
        if (const ParrentPoolInfo* pool = PoolingManager::Instance()->FindPool(key))
            for (const auto& obj : pool->listObjectPool)
                if (obj && obj->activeSelf()) ++n;
        return n;
    }
    // Looks a slot up in one of two ways. With no item given it matches the buff or debuff type;
    // with an item it matches the item alone and ignores the type. Null means that no slot fits.
    static const StatsCharacterItemSlotController* Slot(const CharacterZombieBase& m, BuffDebuffType t,
                                                         ItemIngameType item = ItemIngameType::None) {
        for (const auto& s : m.canvasCharacterController->listStatsSlot)
            if ((item == ItemIngameType::None && s->typeStatus == TypeStatus::BuffAndDebuff && s->type == t) ||
                (item != ItemIngameType::None && s->typeStatus == TypeStatus::Item && s->itemIngameType == item))
                return s.get();
        return nullptr;
    }
    static bool SlotShown(const CharacterZombieBase& m, BuffDebuffType t, ItemIngameType item = ItemIngameType::None) {
        const StatsCharacterItemSlotController* s = Slot(m, t, item);
        // Asks for activity in the hierarchy, so a slot that is switched on under a hidden parent
        // counts as not shown, as does a missing slot.
        return s && s->gameObject().activeInHierarchy();
    }

    // Owned by the world, which destroys it with its object; the fixture only borrows it.
    TestBattleState* battle = nullptr;
    std::vector<engine::Component*> deaths;
};

}  // namespace survivaltest
