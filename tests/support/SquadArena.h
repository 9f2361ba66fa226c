#pragma once
// A headless arena for squad fights: a walled room, a grid graph over it,
// stand-in targets, a stand-in weapon class and a fake battle state, so
// combat and battle tests drive real squad members without the battle's
// own managers.
//
// Use (inside a testsupport::EngineTest, or derive from SquadArenaTest):
//
//   squadarena::SquadArena arena(eng());            // room 30 x 20 around (0, 0)
//   auto* m = arena.SpawnMember(CharacterNameType::Ak47, {-5, 0});  // past its first frame
//   m->ActiveStatus();                               // may move, shoot, be hit
//   auto* z = arena.SpawnZombie({3, 0});             // on screen, on layer "Character"
//   arena.battle->shoot = true;                      // the shoot control is held
//   arena.Seconds(1.0);                              // 60 frames of 1/60 s
//   EXPECT_FALSE(m->shots.empty());
//
// - Members come from their real object templates ("Prefabs/Characters/
//   <Kind>", SquadMemberTemplate) with StandInWeapon as the weapon class of
//   all ten kinds (registered while the arena lives; unregistered after).
// - `battle` is the battle state the members see (ISquadBattleState):
//   joystick, shoot flags, follow point (`followPoint`, an object of its
//   own), the in-level skin reward; it counts teleports, removals and ended
//   missions.
// - Without a camera nothing is on screen: set `onBecamVisible` on members
//   and `SetVisibleOnScreen` on targets directly (SpawnZombie/SpawnBox take
//   the flag).
// - Time: `Frames(n, dt)`, `Seconds(s, dt)`, `RunUntil(cond, maxSeconds)`;
//   the physics step is 0.02 s, path searches are not time-budgeted.
// - `AddWall` adds a wall and rescans the graph.
// SquadArenaTest adds `StartProgress()`: a progress owner (GameData) over a
// fresh save with the shipped roster or a given one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterZombieBase.h"
#include "combat/SquadBattleState.h"
#include "combat/SquadMemberTemplate.h"
#include "combat/SquadTarget.h"
#include "combat/ZombieBase.h"
#include "combat/AxitFireBase.h"
#include "combat/DroppedPickup.h"
#include "combat/ZombieRoom.h"
#include "combat/ZombieTemplates.h"
#include "framework/pool/PoolingManager.h"
#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/save/SaveGameManager.h"
#include "support/EngineFixture.h"

namespace squadarena {

// A zombie that only records what reaches it. `Kill` takes it off the
// target layers, as a dying zombie's collider goes off.
class StandInZombie : public ZombieBase {
public:
    struct HitRecord {
        int64_t dame;
        bool critical;
    };
    std::vector<HitRecord> hits;
    std::vector<std::shared_ptr<Debuff>> debuffsApplied;
    std::vector<Debuff*> debuffsRemoved;
    std::vector<std::pair<BuffDebuffType, bool>> effects;

    void Hit(int64_t dame, bool isCritical) override { hits.push_back({dame, isCritical}); }
    void ApplyDebuff(std::shared_ptr<Debuff> debuff) override { debuffsApplied.push_back(std::move(debuff)); }
    void RemoveDebuff(Debuff* debuff) override { debuffsRemoved.push_back(debuff); }
    void SetActiveVFXBuffDebuff(BuffDebuffType t, bool active) override { effects.emplace_back(t, active); }

    void Kill() {
        if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    }
};

class StandInBox : public SquadTarget {
public:
    Kind TargetKind() const override { return Kind::Box; }
};

// The battle state as the members see it, every answer settable.
class FakeBattleState : public engine::Component, public ISquadBattleState {
public:
    engine::Ref<engine::GameObject> followPoint;
    engine::Vec2 joystick;
    bool shoot = false;
    bool idleShootInHome = false;
    bool pointFollowChange = false;
    bool newSkinUnlock = false;
    int charForSkin = -1;
    int newSkinId = 0;

    int teleported = 0;
    int missionsRemoved = 0;
    std::vector<CharacterZombieBase*> removedFromSquad;

    void OnCreate() override { ISquadBattleState::Register(this, this); }
    void OnRemove() override { ISquadBattleState::Withdraw(this); }

    engine::Transform* centralPosCharacter() const override { return followPoint ? &followPoint->transform() : nullptr; }
    engine::Vec2 PosCentralCharacter() const override {
        return followPoint ? followPoint->transform().position().xy() : engine::Vec2{};
    }
    bool isPointFollowChange() const override { return pointFollowChange; }
    engine::Vec2 DirectionMoveJoystick() const override {
        return joystick.SqrLength() < 1e-10f ? engine::Vec2{} : joystick.Normalized();
    }
    bool isShoot() const override { return shoot; }
    bool isIdleShootInHome() const override { return idleShootInHome; }
    bool isNewHaveSkinUnlock() const override { return newSkinUnlock; }
    int idCharForSkin() const override { return charForSkin; }
    int idNewSkinUnlock() const override { return newSkinId; }
    void RemovePlayerToList(CharacterZombieBase* member) override { removedFromSquad.push_back(member); }
    void CharacterTeleted() override { ++teleported; }
    void RemoveCurrentMission() override { ++missionsRemoved; }
};

// A weapon class that follows the base's shooting loop contract and records
// what it was asked: Shoot starts the looping shooting overlay on track 1
// (its shooting events fire SpawnBulletShoot; a loop that ends after a stop
// ends the loop), StopShoot ends it, each shot rolls damage and critical.
class StandInWeapon : public CharacterZombieBase {
public:
    struct Shot {
        int64_t dame;
        bool critical;
        engine::Vec3 from;
        engine::Vec3 to;
    };
    int shootCalls = 0;
    int stopShootCalls = 0;
    int loopsStarted = 0;  // Shoot calls that started the loop
    int loopsEnded = 0;    // loop ends that found the member stopped
    std::vector<Shot> shots;

    StandInWeapon() = default;

    void Shoot() override {
        ++shootCalls;
        if (isDead || isWin || isLose || !canShoot || isShooting) return;
        isShooting = true;
        endAnimShooting = false;
        ++loopsStarted;
        CharacterAnimationController* anim = characterAnimationControl.get();
        if (!anim || !anim->HasAnimation(anim->shootZombieAnimationReference.animationName)) {
            endAnimShooting = true;  // nothing to wait for
            return;
        }
        anim->AddAnimationWithEvent(
            anim->shootZombieAnimationReference, true, 1, shootSpeed, [this] { OnShootLoopCompleted(); },
            [this] { SpawnBulletShoot(); });
    }
    void StopShoot() override {
        ++stopShootCalls;
        if (!isShooting) return;
        isShooting = false;
        zombieTransformTarget.Reset();
        Idle();
    }
    void SpawnBulletShoot() override {
        int64_t dame = RandomDame();
        const bool critical = IsBulletCritical();
        if (critical) dame *= engine::Random::Range(2, 4);
        const engine::Vec3 from = posSpawnBullet ? posSpawnBullet->transform().position() : transform().position();
        const engine::Vec3 to = aimTrans ? aimTrans->transform().position() : from;
        shots.push_back({dame, critical, from, to});
    }

private:
    void OnShootLoopCompleted() {
        if (isShooting) return;
        ++loopsEnded;
        endAnimShooting = true;
        if (characterAnimationControl) characterAnimationControl->ClearTrack(1);
    }
};

struct ArenaOptions {
    engine::Vec2 size{30, 20};  // inner size of the room, centred on (0, 0)
    float nodeSize = 0.5f;
    bool registerStandInWeapons = true;
};

class SquadArena {
public:
    engine::Engine& eng;
    ArenaOptions options;
    FakeBattleState* battle = nullptr;
    engine::GameObject* followPoint = nullptr;
    engine::GridGraph* graph = nullptr;
    std::vector<engine::GameObject*> walls;

    explicit SquadArena(engine::Engine& engine, ArenaOptions opts = {}) : eng(engine), options(opts) {
        engine::World& world = eng.world();
        engine::PhysicsWorld::Of(eng);
        auto& paths = engine::PathfindingSystem::Of(eng);
        paths.SetTimeBudget(0);
        paths.SetRequestsPerFrame(1000);

        const float hx = options.size.x / 2, hy = options.size.y / 2;
        walls.push_back(MakeWall("WallTop", {0, hy + 0.5f}, {options.size.x + 2, 1}));
        walls.push_back(MakeWall("WallBottom", {0, -hy - 0.5f}, {options.size.x + 2, 1}));
        walls.push_back(MakeWall("WallLeft", {-hx - 0.5f, 0}, {1, options.size.y + 2}));
        walls.push_back(MakeWall("WallRight", {hx + 0.5f, 0}, {1, options.size.y + 2}));

        engine::GameObject* graphObject = world.CreateObject("GridGraph");
        graph = graphObject->AddComponent<engine::GridGraph>();
        engine::GridGraphSettings s;
        s.origin = {-hx, -hy};
        s.width = static_cast<int>(std::ceil(options.size.x / options.nodeSize));
        s.height = static_cast<int>(std::ceil(options.size.y / options.nodeSize));
        s.nodeSize = options.nodeSize;
        s.obstacleMask = MaskOf("Wall");
        s.collisionRadius = 0.4f;
        s.diagonals = true;
        graph->SetSettings(s);
        graph->Scan();

        followPoint = world.CreateObject("CentralPosCharacter");
        engine::GameObject* battleObject = world.CreateObject("FakeBattleState");
        battle = battleObject->AddComponent<FakeBattleState>();
        battle->followPoint = followPoint;

        if (options.registerStandInWeapons) RegisterStandInWeapons();
        SquadMemberTemplate::RegisterSquadMemberTemplates(eng.templates());
    }
    ~SquadArena() {
        if (options.registerStandInWeapons)
            for (int i = 0; i < kCharacterNameTypeCount; ++i)
                SquadMemberTemplate::UnregisterWeaponClass(static_cast<CharacterNameType>(i));
    }
    SquadArena(const SquadArena&) = delete;
    SquadArena& operator=(const SquadArena&) = delete;

    static void RegisterStandInWeapons() {
        for (int i = 0; i < kCharacterNameTypeCount; ++i)
            SquadMemberTemplate::RegisterWeaponClass(
                static_cast<CharacterNameType>(i),
                [](engine::GameObject& member) -> CharacterZombieBase* { return member.AddComponent<StandInWeapon>(); });
    }

    int LayerOf(std::string_view name) const { return engine::PhysicsWorld::Of(eng).layers().NameToLayer(name); }
    engine::LayerMask MaskOf(std::string_view name) const {
        const int layer = LayerOf(name);
        return layer < 0 ? 0u : (1u << layer);
    }

    // A member of `kind` from its template at `at`; past its first frame
    // unless `firstFrame` is false. Null when the template failed.
    StandInWeapon* SpawnMember(CharacterNameType kind, engine::Vec2 at, bool firstFrame = true) {
        engine::InstantiateOptions o;
        o.position = engine::Vec3{at.x, at.y, 0};
        engine::GameObject* go = eng.templates().Instantiate(SquadMemberTemplate::TemplatePath(kind), nullptr, o);
        if (!go) return nullptr;
        auto* member = go->GetComponent<StandInWeapon>();
        if (firstFrame) Frames(1);
        return member;
    }

    StandInZombie* SpawnZombie(engine::Vec2 at, bool onScreen = true, float radius = 0.4f) {
        engine::GameObject* go = MakeTarget("Zombie", at, radius);
        go->SetTag("Enemy");
        auto* z = go->AddComponent<StandInZombie>();
        z->SetVisibleOnScreen(onScreen);
        return z;
    }
    StandInBox* SpawnBox(engine::Vec2 at, bool onScreen = true) {
        engine::GameObject* go = MakeTarget("Box", at, 0.5f);
        go->SetTag("WoodBoxBuff");
        auto* b = go->AddComponent<StandInBox>();
        b->SetVisibleOnScreen(onScreen);
        return b;
    }

    // A wall of `size` centred on `center`; the graph is scanned again.
    engine::GameObject* AddWall(engine::Vec2 center, engine::Vec2 size) {
        engine::GameObject* wall = MakeWall("Wall" + std::to_string(walls.size()), center, size);
        walls.push_back(wall);
        graph->Scan();
        return wall;
    }

    void MoveFollowPoint(engine::Vec2 at) { followPoint->transform().SetPosition({at.x, at.y, 0}); }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng.step(dt);
    }
    void Seconds(double seconds, float dt = 1.0f / 60) { Frames(static_cast<int>(std::ceil(seconds / dt - 1e-6)), dt); }
    // Steps until `done` answers true (tested before each frame); false when
    // `maxSeconds` of frames passed first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds, float dt = 1.0f / 60) {
        const int frames = static_cast<int>(std::ceil(maxSeconds / dt));
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            eng.step(dt);
        }
        return done();
    }

private:
    engine::GameObject* MakeWall(const std::string& name, engine::Vec2 center, engine::Vec2 size) {
        engine::GameObject* go = eng.world().CreateObject(name);
        go->SetLayer(LayerOf("Wall"));
        go->transform().SetPosition({center.x, center.y, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    engine::GameObject* MakeTarget(const std::string& name, engine::Vec2 at, float radius) {
        engine::GameObject* go = eng.world().CreateObject(name);
        go->SetLayer(LayerOf("Character"));
        go->transform().SetPosition({at.x, at.y, 0});
        auto* c = go->AddComponent<engine::CircleCollider>();
        c->SetRadius(radius);
        c->SetOffset({0, radius});
        return go;
    }
};

// An engine test with an arena, and a progress owner on demand.
class SquadArenaTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SaveGameManager::I().mMandatory.clear();
        arena_ = std::make_unique<SquadArena>(eng());
    }
    void TearDown() override {
        arena_.reset();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }
    SquadArena& arena() { return *arena_; }

    // The progress owner over a fresh save, with `roster` (the shipped one
    // when null).
    GameData& StartProgress(std::shared_ptr<const CharacterConfig> roster = nullptr) {
        GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
        data->charaterConfig = std::move(roster);
        data->LoadConfigAssets();
        return *data;
    }

    std::unique_ptr<SquadArena> arena_;
};

// ---- Real zombies ----------------------------------------------------------
// The kinds' real object templates and pools in an arena:
//
//   squadarena::RealZombies zombies(arena);          // pools of every kind and effect
//   squadarena::FakeZombieRoom room;
//   ZombieBase* z = zombies.Spawn(NamePrefabPool::ZombieNormal, {3, 0}, 5, &room);
//   zombies.UntilLive(*z);                            // its "spawn" animation played
//
// Coins and buff pickups are StandInPickup objects from their usual pools
// (the level's own pickups are not needed here); poison flasks carry a
// StandInAcid that records where each landed.

// The room a zombie reports to, recording every report.
class FakeZombieRoom : public ZombieRoom {
public:
    struct Report {
        ZombieBase* zombie;
        int waveID;
        int score;
    };
    std::vector<Report> respawned;
    std::vector<ZombieBase*> bossesRemoved;

    void RespawZombie(ZombieBase* zombie, int waveID) override {
        respawned.push_back({zombie, waveID, zombie ? zombie->GetZombieScore() : 0});
    }
    void RemoveBossInList(ZombieBase* zombie) override { bossesRemoved.push_back(zombie); }
};

// A dropped coin or buff that records how it was set off.
class StandInPickup : public DroppedPickup {
public:
    std::vector<engine::Vec2> movedFrom;  // EffectMoveItem calls
    int follows = 0;                      // SetFollow calls
    void EffectMoveItem(engine::Vec2 charPos) override { movedFrom.push_back(charPos); }
    void SetFollow() override { ++follows; }
    void OnHide() override {
        movedFrom.clear();
        follows = 0;
    }
};

// A poison flask's landing: records the damage and where it landed, then
// the flask is put away.
class StandInAcid : public AxitFireBase {
public:
    struct Landing {
        int64_t dame;
        engine::Vec2 at;
    };
    static inline std::vector<Landing> landings;
    void Boom(int64_t dame) override {
        landings.push_back({dame, transform().position().xy()});
        gameObject().SetActive(false);
    }
};

class RealZombies {
public:
    SquadArena& arena;
    PoolingManager* pools = nullptr;

    static constexpr std::string_view kPickupPath = "Prefabs/Test/StandInPickup";

    // `standInPickups` false leaves the coin and buff pools out.
    explicit RealZombies(SquadArena& a, std::vector<PoolingInfo> extraPools = {}, bool standInPickups = true)
        : arena(a) {
        engine::Engine& eng = arena.eng;
        StandInAcid::landings.clear();
        ZombieTemplates::SetAxitFireFactory(
            [](engine::GameObject& flask) -> AxitFireBase* { return flask.AddComponent<StandInAcid>(); });
        ZombieTemplates::Register(eng.templates());
        eng.templates().Register(std::string(kPickupPath), [](engine::World& w) {
            engine::GameObject* go = w.CreateObject("StandInPickup");
            go->AddComponent<StandInPickup>();
            return go;
        });
        std::vector<PoolingInfo> entries = ZombieTemplates::PoolEntries();
        if (standInPickups)
            for (NamePrefabPool key : {NamePrefabPool::CoinIngame, NamePrefabPool::BossCoinIngame,
                                       NamePrefabPool::BuffHealthItem, NamePrefabPool::BuffSpeedItem})
                entries.push_back({"stand-in pickups", key, std::string(kPickupPath), 2});
        entries.insert(entries.end(), extraPools.begin(), extraPools.end());
        engine::GameObject* go = eng.world().CreateObject("PoolingManager");
        pools = go->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = std::move(entries);
        pools->StartSpawnObject();
    }
    ~RealZombies() { ZombieTemplates::SetAxitFireFactory(nullptr); }
    RealZombies(const RealZombies&) = delete;
    RealZombies& operator=(const RealZombies&) = delete;

    // A zombie of the pool `key` at `at`, spawned for the 1-based `level`.
    // Null when the pool gave nothing.
    ZombieBase* Spawn(NamePrefabPool key, engine::Vec2 at, int level = 1, ZombieRoom* room = nullptr,
                      bool tutorial = false, bool home = false, int waveID = 0) {
        engine::GameObject* go = pools->GetObject(key, engine::Vec3{at.x, at.y, 0});
        if (!go) return nullptr;
        auto* zombie = go->GetComponent<ZombieBase>();
        if (!zombie) return nullptr;
        zombie->SpawInRoom(room, level, tutorial, home, waveID);
        return zombie;
    }
    // Steps until the zombie is live (false after 3 s).
    bool UntilLive(ZombieBase& z) {
        return arena.RunUntil([&z] { return !z.isSpawning; }, 3);
    }
    // Spawned and live.
    ZombieBase* SpawnLive(NamePrefabPool key, engine::Vec2 at, int level = 1, ZombieRoom* room = nullptr,
                          bool home = false, int waveID = 0) {
        ZombieBase* z = Spawn(key, at, level, room, false, home, waveID);
        if (z) UntilLive(*z);
        return z;
    }

    // The active objects of the pool `key`.
    std::vector<engine::GameObject*> Active(NamePrefabPool key) const {
        std::vector<engine::GameObject*> out;
        if (const ParrentPoolInfo* pool = pools->FindPool(key))
            for (const auto& ref : pool->listObjectPool)
                if (ref && ref->activeInHierarchy()) out.push_back(ref.get());
        return out;
    }
    // The active stand-in pickups of the pool `key`.
    std::vector<StandInPickup*> ActivePickups(NamePrefabPool key) const {
        std::vector<StandInPickup*> out;
        for (engine::GameObject* go : Active(key))
            if (auto* p = go->GetComponent<StandInPickup>()) out.push_back(p);
        return out;
    }
};

}  // namespace squadarena
