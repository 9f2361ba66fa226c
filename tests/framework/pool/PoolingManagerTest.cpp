// Object pools: the key table, pre-spawning, which instance GetObject hands
// out and where it puts it, growth, unknown keys, delayed and total
// switch-off, and instances destroyed behind the pool's back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/pool/ContentMgr.h"
#include "framework/pool/NamePrefabPool.h"
#include "framework/pool/PoolingManager.h"
#include "support/EngineFixture.h"

namespace pooltest {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Vec3;

// What an instance's own component saw, in order.
struct Seen {
    std::string what;  // "create", "show", "hide", "remove"
    uint64_t id;
    Vec3 position;       // world position when it happened
    std::string parent;  // parent's name when it happened
};

class Probe : public engine::Component {
public:
    // Static because the template factories build a Probe without knowing the running test. The
    // fixture points it at its own list, and null turns recording off.
    static inline std::vector<Seen>* sink = nullptr;
    void Record(const char* what) {
        if (!sink) return;
        const engine::Transform* p = transform().parent();
        // Position and parent are read at the moment of the callback, so a later move doesn't
        // change the entry. A root object has no parent and is recorded with an empty parent name.
        sink->push_back({what, gameObject().InstanceId(), transform().position(), p ? p->gameObject().name() : ""});
    }
    void OnCreate() override { Record("create"); }
    void OnShow() override { Record("show"); }
    void OnHide() override { Record("hide"); }
    void OnRemove() override { Record("remove"); }
};

constexpr const char* kBulletPath = "Test/Bullet";
constexpr const char* kZombiePath = "Test/Zombie";
constexpr NamePrefabPool kBullet = NamePrefabPool::PistolBullet0;
constexpr NamePrefabPool kZombie = NamePrefabPool::ZombieNormal;

// Gives a test an engine with two registered templates and a log of what their instances went
// through. Tests that loop over cases call MakeEngine for a new engine and then RegisterTemplates
// again, since the templates are registered on the engine and not on the fixture.
class PoolingManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Probe::sink = &seen;
        RegisterTemplates();
    }
    void TearDown() override {
        // Cleared before the engine goes down, so callbacks raised during the teardown find a null
        // sink and record nothing.
        Probe::sink = nullptr;
        EngineTest::TearDown();
    }
    void RegisterTemplates() {
        for (const char* path : {kBulletPath, kZombiePath})
            eng().templates().Register(path, [](engine::World& w) {
                // The root's name differs from the pool keys on purpose of the name checks: an
                // instance called "PistolBullet0" must have been renamed by the pool.
                GameObject* go = w.CreateObject("TemplateRoot");
                go->AddComponent<Probe>();
                return go;
            });
    }
    // A manager with these entries, its first frame not yet run.
    PoolingManager* MakeManager(std::vector<PoolingInfo> infos) {
        GameObject* go = eng().world().CreateObject("PoolingManager");
        // Away from the origin so that local and world positions can't be confused. A request for
        // (7, -3, 0) wrongly applied as a local position under the holder would end up at (107,
        // -3, 0).
        go->transform().SetPosition({100, 0, 0});
        PoolingManager* m = go->AddComponent<PoolingManager>();
        // Replaces whatever list the component took from the asset when it was added. This is
        // early enough because the pools are built from the list later, at the first frame or the
        // first request.
        m->gameObjectPoolingInfo = std::move(infos);
        return m;
    }
    // A manager whose pools are built (its first frame has run).
    PoolingManager* Built(std::vector<PoolingInfo> infos) {
        PoolingManager* m = MakeManager(std::move(infos));
        Frames(1);
        return m;
    }
    int CountSeen(const std::string& what, uint64_t id) const {
        int n = 0;
        for (const Seen& s : seen)
            if (s.what == what && s.id == id) ++n;
        return n;
    }
    // Gives the events of one instance in the order they happened, counted from the last time the
    // test cleared the list.
    std::vector<std::string> SeenOf(uint64_t id) const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            if (s.id == id) out.push_back(s.what);
        return out;
    }

    // Probe::sink points at this vector, so it is emptied in place between steps and survives a
    // MakeEngine call within a test.
    std::vector<Seen> seen;
};

// The label "entry" is shared by the pools made this way. It doesn't matter to them, since a pool
// and its instances take their names from the key.
PoolingInfo Entry(NamePrefabPool key, const char* path, int count) { return {"entry", key, path, count}; }

// --- keys -------------------------------------------------------------------

TEST(NamePrefabPoolTest, KeysKeepTheirNumbersAndNames) {
    struct Case {
        NamePrefabPool key;
        int value;
        const char* name;
    };
    // Values other subsystems and the pool list asset rely on.
    const std::vector<Case> cases = {
        {NamePrefabPool::None, 0, "None"},
        {NamePrefabPool::CoinIngame, 9, "CoinIngame"},
        {NamePrefabPool::Explosion, 13, "Explosion"},
        {NamePrefabPool::Shockware, 16, "Shockware"},
        {NamePrefabPool::RocketIngame, 17, "RocketIngame"},
        {NamePrefabPool::ZombieNormal, 24, "ZombieNormal"},
        {NamePrefabPool::ZombiePosion, 27, "ZombiePosion"},
        {NamePrefabPool::Boss1, 31, "Boss1"},
        {NamePrefabPool::Boss5, 35, "Boss5"},
        {NamePrefabPool::ChestInGame, 36, "ChestInGame"},
        {NamePrefabPool::FreezeAreaExplosion, 46, "FreezeAreaExplosion"},
        {NamePrefabPool::TeamateIngame, 50, "TeamateIngame"},
        {NamePrefabPool::Plane, 59, "Plane"},
        {NamePrefabPool::HealIngame, 70, "HealIngame"},
        {NamePrefabPool::Boss10, 75, "Boss10"},
        {NamePrefabPool::SmokePuffFlash, 76, "SmokePuffFlash"},
        {NamePrefabPool::PistolBullet0, 81, "PistolBullet0"},
        {NamePrefabPool::FlameThrowerBullet3, 156, "FlameThrowerBullet3"},
        {NamePrefabPool::BossCoinIngame, 157, "BossCoinIngame"},
        {NamePrefabPool::Boss12, 160, "Boss12"},
        {NamePrefabPool::TurretBulletNormal, 163, "TurretBulletNormal"},
        {NamePrefabPool::TurretBulletFlameHit, 171, "TurretBulletFlameHit"},
        {NamePrefabPool::SlotSpawnCharacter, 173, "SlotSpawnCharacter"},
        {NamePrefabPool::StarExplosionVFX, 176, "StarExplosionVFX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.key), c.value);
        EXPECT_EQ(ToString(c.key), c.name);
        // Reading the name back closes the circle: key to number, key to name and name to key have
        // to agree for the same row.
        EXPECT_EQ(NamePrefabPoolFromName(c.name), c.key);
    }
    // Every name is distinct, so reading a name back gives its own value.
    for (int v = 0; v < kNamePrefabPoolCount; ++v) {
        auto key = static_cast<NamePrefabPool>(v);
        EXPECT_EQ(NamePrefabPoolFromName(ToString(key)), key) << v;
    }
    // 177 is written out here, one past StarExplosionVFX at 176, so this also fails when a key is
    // added without touching the test.
    EXPECT_EQ(ToString(static_cast<NamePrefabPool>(177)), "");
    EXPECT_EQ(NamePrefabPoolFromValue(177), std::nullopt);
    // The key is spelled "Shockware". A near miss has to give nothing rather than the closest key.
    EXPECT_EQ(NamePrefabPoolFromName("Shockwave"), std::nullopt);
}

// --- building ---------------------------------------------------------------

TEST_F(PoolingManagerTest, PreSpawnMakesNamedInstancesThatRanCreateShowHideUnderTheHolder) {
    PoolingManager* m = MakeManager({Entry(kBullet, kBulletPath, 3), Entry(kZombie, kZombiePath, 1)});
    EXPECT_TRUE(m->listParrentPool.empty());  // built at the first frame, not at creation
    Frames(1);
    ASSERT_EQ(m->listParrentPool.size(), 2u);
    const ParrentPoolInfo& pool = m->listParrentPool[0];
    EXPECT_EQ(pool.name, "PistolBullet0 Pool");
    EXPECT_EQ(pool.namePool, kBullet);
    ASSERT_TRUE(pool.parrentSpawnObj);
    EXPECT_EQ(pool.parrentSpawnObj->name(), "PistolBullet0 Pool");
    EXPECT_EQ(pool.parrentSpawnObj->transform().parent(), &m->transform());
    // Local zero puts the holder exactly on the manager, which stands at (100, 0, 0) in the world.
    EXPECT_EQ(pool.parrentSpawnObj->transform().localPosition(), (Vec3{0, 0, 0}));
    ASSERT_EQ(pool.listObjectPool.size(), 3u);
    for (const Ref<GameObject>& r : pool.listObjectPool) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->name(), "PistolBullet0");
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform().parent(), &pool.parrentSpawnObj->transform());
        // Building switches an instance on and off once, so its create and first show are already
        // behind it when it is handed out. The last event being "hide" is what leaves it free.
        EXPECT_EQ(SeenOf(r->InstanceId()), (std::vector<std::string>{"create", "show", "hide"}));
    }
    EXPECT_EQ(m->listParrentPool[1].name, "ZombieNormal Pool");
    EXPECT_EQ(m->listParrentPool[1].listObjectPool.size(), 1u);
}

TEST_F(PoolingManagerTest, PoolListComesFromTheConfigurationAsset) {
    // Capturing starts before the component is added, because the list is read and its errors are
    // logged at that point and not at the first frame.
    engine::LogCapture log;
    // Five entries, two of them usable. Entry 0 gives its key by name and entry 1 by number, 24
    // being ZombieNormal. Entry 2 has an unknown key, entry 3 has no prefab and entry 4 has a
    // negative count.
    eng().assets().Put("PoolingInfo", nlohmann::json::parse(R"({"gameObjectPoolingInfo": [
        {"name": "bullets", "namePrefab": "PistolBullet0", "prefab": "Test/Bullet", "countStartSpawn": 2},
        {"namePrefab": 24, "prefab": "Test/Zombie", "countStartSpawn": 1},
        {"namePrefab": "Shockwave", "prefab": "Test/Bullet", "countStartSpawn": 1},
        {"namePrefab": "Blood", "countStartSpawn": 1},
        {"namePrefab": "Blood0", "prefab": "Test/Bullet", "countStartSpawn": -1}
    ]})"));
    PoolingManager* m = eng().world().CreateObject("Pools")->AddComponent<PoolingManager>();
    // No frame has run yet, so the list is already filled when AddComponent returns. A bad entry
    // is left out without stopping the ones after it.
    ASSERT_EQ(m->gameObjectPoolingInfo.size(), 2u);
    EXPECT_EQ(m->gameObjectPoolingInfo[0].name, "bullets");
    EXPECT_EQ(m->gameObjectPoolingInfo[0].namePrefab, kBullet);
    EXPECT_EQ(m->gameObjectPoolingInfo[0].countStartSpawn, 2);
    EXPECT_EQ(m->gameObjectPoolingInfo[1].namePrefab, kZombie);
    EXPECT_EQ(m->gameObjectPoolingInfo[1].prefab, "Test/Zombie");
    // The index in the message is the position in the asset, counted from 0, not the position in
    // the shortened list.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'PoolingInfo': entry 2: unknown or missing \"namePrefab\""), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'PoolingInfo': entry 3: missing \"prefab\""), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'PoolingInfo': entry 4: \"countStartSpawn\""), 1);
    Frames(1);
    EXPECT_EQ(m->listParrentPool.size(), 2u);
    EXPECT_EQ(m->listParrentPool[0].listObjectPool.size(), 2u);
}

TEST_F(PoolingManagerTest, ShippedPoolListLoadsCleanly) {
    engine::LogCapture log;
    GameObject* go = eng().world().CreateObject("Pools");
    // Neither the asset nor the list is replaced here, so the component works with the pool list
    // the engine's own assets provide. Building it for one frame also brings up problems with the
    // prefabs it names.
    go->AddComponent<PoolingManager>();
    Frames(1);
    // The streamed part is evaluated only when the check fails, so front() isn't called on an
    // empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// --- which instance ---------------------------------------------------------

TEST_F(PoolingManagerTest, GetObjectHandsOutTheOldestFreeInstanceAndGrowsWhenAllAreBusy) {
    struct Case {
        const char* name;
        int take;                // instances taken first
        std::vector<int> switchOff;  // which of them are handed back, in this order
        int expected;                   // index in creation order of the next instance handed out
        size_t poolSizeAfter;
    };
    // The last two rows belong together. With 0 and 2 free, a pool handing out the first one
    // returned would give 2 in the first of them, and one handing out the last returned would give
    // 2 in the second. Expecting 0 in both shows that creation order decides, not the order of
    // return. In the row with four taken, the fourth request has already grown the pool from 3 to
    // 4, and reusing index 1 leaves it there.
    const std::vector<Case> cases = {
        {"fresh pool: the first pre-spawned", 0, {}, 0, 3},
        {"two in use: the third", 2, {}, 2, 3},
        {"all busy: a fourth is made", 3, {}, 3, 4},
        {"four in use, one back: that one", 4, {1}, 1, 4},
        {"back in order 2 then 0: the oldest, 0", 3, {2, 0}, 0, 3},
        {"back in order 0 then 2: still 0", 3, {0, 2}, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a pool nobody has taken from, so the engine is replaced. The event list
        // is cleared afterwards, which also drops anything the old engine reported on its way out.
        MakeEngine();
        RegisterTemplates();
        seen.clear();
        PoolingManager* m = Built({Entry(kBullet, kBulletPath, 3)});
        std::vector<GameObject*> taken;
        // A fresh pool hands out its instances in creation order, so taken[i] is the instance at
        // index i of the pool's list. The switch-off indices below depend on that.
        for (int i = 0; i < c.take; ++i) taken.push_back(m->GetObject(kBullet));
        for (int i : c.switchOff) taken[static_cast<size_t>(i)]->SetActive(false);
        GameObject* next = m->GetObject(kBullet);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->activeInHierarchy());
        const auto& list = m->listParrentPool[0].listObjectPool;
        // Guards the index in the next check, so a pool that failed to grow gives a failed test
        // and not a read past the end.
        ASSERT_GT(list.size(), static_cast<size_t>(c.expected));
        EXPECT_EQ(list[static_cast<size_t>(c.expected)].get(), next);
        EXPECT_EQ(list.size(), c.poolSizeAfter);
    }
}

TEST_F(PoolingManagerTest, NewInstanceWhenAllAreBusyIsActiveNamedAndUnderTheHolder) {
    PoolingManager* m = Built({Entry(kBullet, kBulletPath, 1)});
    // Takes the only pre-spawned instance, so the following request has to make one.
    m->GetObject(kBullet);
    seen.clear();
    GameObject* made = m->GetObject(kBullet);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->activeInHierarchy());
    EXPECT_EQ(made->name(), "PistolBullet0");
    EXPECT_EQ(made->transform().parent(), &m->listParrentPool[0].parrentSpawnObj->transform());
    // Made and switched on once: no pre-spawn style on/off round trip.
    EXPECT_EQ(SeenOf(made->InstanceId()), (std::vector<std::string>{"create", "show"}));
    // Handed back, it is the one reused next.
    made->SetActive(false);
    // A grown instance belongs to the pool like the pre-spawned ones, but the pre-spawned one is
    // still in use, so this is the only free one.
    EXPECT_EQ(m->GetObject(kBullet), made);
}

// --- where it goes ----------------------------------------------------------

TEST_F(PoolingManagerTest, ObjectIsPlacedBeforeItsOnShowSeesIt) {
    struct Case {
        const char* name;
        bool reused;  // a pre-spawned instance, or one made because all are busy
        bool withParent;
    };
    const std::vector<Case> cases = {
        {"reused, position and parent", true, true},
        {"reused, position only", true, false},
        {"new, position and parent", false, true},
        {"new, position only", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        RegisterTemplates();
        seen.clear();
        PoolingManager* m = Built({Entry(kBullet, kBulletPath, 1)});
        // With a pool of one, taking it first forces the request under test down the path that
        // makes a new instance.
        if (!c.reused) m->GetObject(kBullet);
        GameObject* room = eng().world().CreateObject("Room");
        // Off the origin to show that the requested position is a world position even with a
        // parent. (7, -3, 0) means local (2, -8, 0) under the room, while using it as a local
        // position would give (12, 2, 0).
        room->transform().SetPosition({5, 5, 0});
        // The build has already recorded a show for the pre-spawned instance. Without this the
        // reused cases would count two shows instead of one.
        seen.clear();
        GameObject* obj = m->GetObject(kBullet, Vec3{7, -3, 0}, c.withParent ? &room->transform() : nullptr);
        ASSERT_NE(obj, nullptr);
        std::vector<Seen> shows;
        for (const Seen& s : seen)
            if (s.what == "show" && s.id == obj->InstanceId()) shows.push_back(s);
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0].position, (Vec3{7, -3, 0}));
        // Without a parent the instance is under the pool's holder in both cases: a new one is
        // made there, and the reused one hasn't been moved anywhere else yet.
        EXPECT_EQ(shows[0].parent, c.withParent ? "Room" : "PistolBullet0 Pool");
        EXPECT_EQ(obj->transform().position(), (Vec3{7, -3, 0}));
        EXPECT_TRUE(obj->activeInHierarchy());
    }
}

TEST_F(PoolingManagerTest, ReusedInstanceMovesUnderAGivenParentKeepingItsLocalLayoutElseKeepsItsParent) {
    PoolingManager* m = Built({Entry(kBullet, kBulletPath, 1)});
    GameObject* a = eng().world().CreateObject("A");
    a->transform().SetPosition({10, 0, 0});
    GameObject* b = eng().world().CreateObject("B");
    b->transform().SetPosition({-20, 4, 0});

    GameObject* obj = m->GetObject(kBullet, &a->transform());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->transform().parent(), &a->transform());
    // Under A this is (11, 2, 0) in the world. The move to B further down has to keep the local
    // value and let the world position change.
    obj->transform().SetLocalPosition({1, 2, 0});
    obj->SetActive(false);  // stays under A when handed back

    EXPECT_EQ(m->GetObject(kBullet), obj);  // no parent: keeps its last one
    EXPECT_EQ(obj->transform().parent(), &a->transform());
    obj->SetActive(false);

    EXPECT_EQ(m->GetObject(kBullet, &b->transform()), obj);
    EXPECT_EQ(obj->transform().parent(), &b->transform());
    EXPECT_EQ(obj->transform().localPosition(), (Vec3{1, 2, 0}));  // local layout kept
    // B's (-20, 4, 0) plus the local (1, 2, 0). Had the move kept the world position, the object
    // would still be at (11, 2, 0).
    EXPECT_EQ(obj->transform().position(), (Vec3{-19, 6, 0}));
}

// Whether an instance is free depends on activeInHierarchy, not on its own switch. Otherwise an
// effect left on under a parent that is off would count as busy, and the pool would grow although
// nobody can see it.
TEST_F(PoolingManagerTest, InstanceLeftOnUnderAParentThatWentOffIsFreeAndComesBackActive) {
    PoolingManager* m = Built({Entry(kBullet, kBulletPath, 1)});
    GameObject* zombie = eng().world().CreateObject("Zombie");
    GameObject* vfx = m->GetObject(kBullet, &zombie->transform());
    ASSERT_NE(vfx, nullptr);
    zombie->SetActive(false);  // the zombie goes back to its own pool, its effect still on
    EXPECT_TRUE(vfx->activeSelf());
    GameObject* again = m->GetObject(kBullet);
    EXPECT_EQ(again, vfx);
    EXPECT_TRUE(again->activeInHierarchy());
    // An exception to keeping the last parent: under the switched-off zombie the instance couldn't
    // become active, so it goes back to the holder.
    EXPECT_EQ(again->transform().parent(), &m->listParrentPool[0].parrentSpawnObj->transform());
    EXPECT_EQ(m->listParrentPool[0].listObjectPool.size(), 1u);
}

// --- unknown keys -----------------------------------------------------------

TEST_F(PoolingManagerTest, KeyWithoutPoolGivesNoneAndAWarningAndMakesNothing) {
    struct Case {
        const char* name;
        std::vector<PoolingInfo> entriesAfterBuild;  // the list as it stands at the request
        int takeBefore;                              // instances of the bullet pool taken first
        NamePrefabPool key;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no entry, no pool", {Entry(kBullet, kBulletPath, 2)}, 0, NamePrefabPool::Fireball,
         "PoolingManager.GetObject: no pool for Fireball"},
        {"pool without entry, all busy", {}, 2, kBullet,
         "PoolingManager.GetObject: every PistolBullet0 is in use and no pool entry makes more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        RegisterTemplates();
        PoolingManager* m = Built({Entry(kBullet, kBulletPath, 2)});
        for (int i = 0; i < c.takeBefore; ++i) ASSERT_NE(m->GetObject(kBullet), nullptr);
        // Changed after the build, so the bullet pool still exists. In the second case both its
        // instances are out and the empty list leaves nothing to grow from.
        m->gameObjectPoolingInfo = c.entriesAfterBuild;
        // Counted before the failing requests, so that a stray object made and then given up would
        // show.
        const size_t objects = eng().world().ObjectCount();
        engine::LogCapture log;
        EXPECT_EQ(m->GetObject(c.key), nullptr);
        EXPECT_EQ(m->GetObject(c.key, Vec3{1, 1, 0}), nullptr);
        // Two, because both forms of GetObject were called once and each has to warn. A warning
        // isn't held back the second time.
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 2);
        EXPECT_EQ(eng().world().ObjectCount(), objects);
    }
}

// The first request builds the pools early, for the whole list and not just for the requested key.
// The first frame then has to notice this, or the sizes would come out as 4 and 2 instead of 2 and
// 1.
TEST_F(PoolingManagerTest, RequestBeforeTheFirstFrameBuildsEveryPoolOnce) {
    PoolingManager* m = MakeManager({Entry(kBullet, kBulletPath, 2), Entry(kZombie, kZombiePath, 1)});
    GameObject* bullet = m->GetObject(kBullet);
    GameObject* zombie = m->GetObject(kZombie);
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(zombie, nullptr);  // another key is served too
    EXPECT_EQ(bullet, m->listParrentPool[0].listObjectPool[0].get());  // from the pre-spawned ones
    Frames(2);                                                        // the first frame builds nothing more
    ASSERT_EQ(m->listParrentPool.size(), 2u);
    EXPECT_EQ(m->listParrentPool[0].listObjectPool.size(), 2u);
    EXPECT_EQ(m->listParrentPool[1].listObjectPool.size(), 1u);
}

// --- switching off ----------------------------------------------------------

TEST_F(PoolingManagerTest, DisableObjectWaitsOnScaledTime) {
    struct Case {
        const char* name;
        float delay;
        float timeScale;
        int frames;  // of 0.1 s real time
        bool activeAfter;
    };
    // The frame counts keep clear of the exact delay, where rounding could tip the result. At full
    // speed 8 frames make 0.8 s and 11 make 1.1 s. At half speed 11 frames make only 0.55 s and 21
    // make 1.05 s. At time scale 0 no scaled time passes in 50 frames, yet a delay of 0 is still
    // due at the next frame because it has nothing to wait for.
    const std::vector<Case> cases = {
        {"before the delay", 1.0f, 1, 8, true},
        {"after the delay", 1.0f, 1, 11, false},
        {"time scale 0 holds it", 1.0f, 0, 50, true},
        {"half speed: 1 s real is not enough", 1.0f, 0.5f, 11, true},
        {"half speed: 2.1 s real is", 1.0f, 0.5f, 21, false},
        {"0 s: not at the call", 0.0f, 1, 0, true},
        {"0 s: the next frame", 0.0f, 1, 1, false},
        {"0 s at time scale 0: the next frame too", 0.0f, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        RegisterTemplates();
        PoolingManager* m = Built({Entry(kBullet, kBulletPath, 1)});
        GameObject* obj = m->GetObject(kBullet);
        ASSERT_NE(obj, nullptr);
        // Set after the pools are built and the object is taken, so only the wait itself runs at
        // the case's speed.
        eng().clock().SetTimeScale(c.timeScale);
        m->DisableObject(obj, c.delay);
        Frames(c.frames, 0.1f);
        EXPECT_EQ(obj->activeSelf(), c.activeAfter);
        if (!c.activeAfter) {
            // The pool holds one instance, so getting the same one back proves it was free. A busy
            // one would have made the pool grow and return another.
            EXPECT_EQ(m->GetObject(kBullet), obj);  // back in its pool
        }
    }
}

TEST_F(PoolingManagerTest, DisableObjectSkipsAnObjectDestroyedMeanwhile) {
    PoolingManager* m = Built({Entry(kBullet, kBulletPath, 1)});
    GameObject* obj = m->GetObject(kBullet);
    // The raw pointer mustn't be used once the object is torn down, so the check after the frames
    // goes through the Ref, which turns false.
    Ref<GameObject> ref(obj);
    m->DisableObject(obj, 0.2f);
    eng().world().Destroy(obj);
    engine::LogCapture log;
    // 0.5 s in total, well past the 0.2 s delay, so the switch-off would come due while its object
    // is already gone.
    Frames(5, 0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Exception"), 0);
    // The destroyed instance leaves the list as well. The pool doesn't replace it until a request
    // needs one.
    EXPECT_TRUE(m->listParrentPool[0].listObjectPool.empty());
}

TEST_F(PoolingManagerTest, DisableAllObjectSwitchesEverythingOffLastFirstAndDropsPendingSwitchOffs) {
    PoolingManager* m = Built({Entry(kBullet, kBulletPath, 3), Entry(kZombie, kZombiePath, 1)});
    GameObject* b0 = m->GetObject(kBullet);
    GameObject* b1 = m->GetObject(kBullet);
    GameObject* b2 = m->GetObject(kBullet);
    GameObject* z0 = m->GetObject(kZombie);
    // Still pending when everything is switched off, since only 0.5 s of its 2 s pass before that.
    m->DisableObject(b1, 2.0f);
    Frames(5, 0.1f);
    // From here the list holds only what DisableAllObject causes, which makes the hide order below
    // its own.
    seen.clear();
    m->DisableAllObject();
    for (GameObject* g : {b0, b1, b2, z0}) EXPECT_FALSE(g->activeSelf()) << g->name();
    std::vector<uint64_t> hideOrder;
    for (const Seen& s : seen)
        if (s.what == "hide") hideOrder.push_back(s.id);
    // Last first applies to the instances within a pool. The pools themselves go in list order, so
    // the zombie comes after the bullets.
    EXPECT_EQ(hideOrder, (std::vector<uint64_t>{b2->InstanceId(), b1->InstanceId(), b0->InstanceId(), z0->InstanceId()}));
    EXPECT_EQ(m->RunningSequences(), 0);

    // The dropped switch-off never comes back to take b1 from its next user.
    EXPECT_EQ(m->GetObject(kBullet), b0);
    EXPECT_EQ(m->GetObject(kBullet), b1);
    // 3 s, twice the 1.5 s that were left on the dropped switch-off. Were it still running, it
    // would switch b1 off in this stretch.
    Frames(30, 0.1f);
    EXPECT_TRUE(b1->activeSelf());
}

// --- destroyed instances ----------------------------------------------------

TEST_F(PoolingManagerTest, InstanceDestroyedWithACallersParentIsNeverHandedOutAndLeavesThePool) {
    struct Case {
        const char* name;
        bool handedBackFirst;  // switched off (free) under the parent before the parent dies
    };
    const std::vector<Case> cases = {{"free under the parent", true}, {"in use under the parent", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        RegisterTemplates();
        PoolingManager* m = Built({Entry(kBullet, kBulletPath, 2)});
        GameObject* parent = eng().world().CreateObject("Zombie");
        GameObject* doomed = m->GetObject(kBullet, &parent->transform());
        ASSERT_NE(doomed, nullptr);
        Ref<GameObject> doomedRef(doomed);
        // The harder case: the doomed instance is now switched off and the oldest in the pool, so
        // a search that looked only at the active state would pick it.
        if (c.handedBackFirst) doomed->SetActive(false);
        eng().world().Destroy(parent);  // dead at once, torn down at the frame's end
        // Same frame: the dead one is skipped.
        GameObject* next = m->GetObject(kBullet);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(Ref<GameObject>(next), doomedRef);
        EXPECT_TRUE(next->activeInHierarchy());
        Frames(1);
        EXPECT_FALSE(doomedRef);
        const auto& list = m->listParrentPool[0].listObjectPool;
        // The pool started with two. The doomed one is dropped in the frame, which leaves the
        // survivor.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].get(), next);
        // With the survivor in use, the pool grows instead of reviving the dead one.
        GameObject* grown = m->GetObject(kBullet);
        ASSERT_NE(grown, nullptr);
        EXPECT_NE(grown, next);
        // The reference follows the pool's own list, so it shows the new size: the survivor plus
        // the one just made.
        EXPECT_EQ(list.size(), 2u);
    }
}

// The keys are overwritten by position, whatever they were: index 0 gets value 1, which is Blood,
// and the following entries get the next values. None, at 0, is skipped. No frame runs, so no
// pools are built from these keys.
TEST_F(PoolingManagerTest, SetNamePrefabBoolNumbersEntriesFromOne) {
    PoolingManager* m = MakeManager({Entry(kZombie, kZombiePath, 0), Entry(kZombie, kZombiePath, 0),
                                     Entry(kZombie, kZombiePath, 0)});
    m->SetNamePrefabBool();
    EXPECT_EQ(m->gameObjectPoolingInfo[0].namePrefab, NamePrefabPool::Blood);
    EXPECT_EQ(m->gameObjectPoolingInfo[1].namePrefab, NamePrefabPool::Blood0);
    EXPECT_EQ(m->gameObjectPoolingInfo[2].namePrefab, NamePrefabPool::Blood1);
}

// --- the older spawner ------------------------------------------------------

class ContentMgrTest : public PoolingManagerTest {};

TEST_F(ContentMgrTest, SpawnsByKeyAndReusesWhatWasDespawned) {
    auto* cm = eng().world().CreateObject("Content")->AddComponent<ContentMgr>();
    // "coin" is listed twice with different prefabs. Both templates carry a Probe, so the checks
    // below hold whichever of the two is used.
    cm->contents = {{"coin", kBulletPath}, {"coin", kZombiePath}, {"zombie", kZombiePath}};
    EXPECT_EQ(cm->GetItem("missing"), nullptr);
    GameObject* first = cm->GetItem("coin", Vec3{3, 4, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cm->zObj.get(), first);
    EXPECT_EQ(first->transform().position(), (Vec3{3, 4, 0}));
    EXPECT_NE(first->GetComponent<Probe>(), nullptr);
    // Null from the typed form can mean two things: an unknown key, as with "missing" above, or an
    // object without the requested component, as here.
    EXPECT_EQ(cm->GetItem<ContentMgr>("coin"), nullptr);  // no such component on it

    cm->Despaw(first, 0.5f);
    // 0.3 s, short of the 0.5 s delay. The next three frames bring it to 0.6 s, and the object is
    // off.
    Frames(3, 0.1f);
    EXPECT_TRUE(first->activeSelf());
    Frames(3, 0.1f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(cm->despawnedCount(), 1u);

    GameObject* parent = eng().world().CreateObject("Parent");
    parent->transform().SetPosition({1, 1, 0});
    // The position is a world position here too. With the parent at (1, 1, 0), taking (2, 2, 0) as
    // local would put the object at (3, 3, 0).
    Probe* again = cm->GetItem<Probe>("coin", &parent->transform(), Vec3{2, 2, 0});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->gameObject(), first);
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    EXPECT_EQ(first->transform().position(), (Vec3{2, 2, 0}));
    // Reuse takes the object out of the despawned ones, so it can't be handed to a second caller
    // while in use.
    EXPECT_EQ(cm->despawnedCount(), 0u);
}

}  // namespace pooltest
