#pragma once
// Bosses in the shared squad arena: the boss templates and pools, a sound
// manager over the shipped sound list (headless audio records every start),
// an analytics backend that keeps its events, an achievement store over the
// boss keys, a fake room and a fake battle display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/Boss10ZombieController.h"
#include "combat/Boss12ZombieController.h"
#include "combat/BossBattleDisplay.h"
#include "combat/BossHealthDisplay.h"
#include "combat/BossTemplates.h"
#include "combat/BossZombieController.h"
#include "combat/ZombieBase.h"
#include "combat/ZombieRoom.h"
#include "data/AchievementManager.h"
#include "data/AchivementController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/IAnalytic.h"
#include "services/TrackingManager.h"
#include "support/SquadArena.h"

namespace bossfixture {

class RecordingBackend : public IAnalytic {
public:
    std::vector<std::string> events;
    bool InitSuccess() const override { return true; }
    void SetInitSuccess(bool) override {}
    void Init(const std::vector<std::string>&) override {}
    void TrackEvent(std::string_view name) override { events.emplace_back(name); }
    void TrackEvent(std::string_view name, const Brelvo::Analytics::AnalyticsParameters&) override {
        events.emplace_back(name);
    }
    void ApplicationOnPause(bool) override {}
};

// A room that keeps what its zombies reported.
class FakeRoom : public ZombieRoom {
public:
    std::vector<ZombieBase*> bossesRemoved;
    int zombiesReported = 0;
    void RespawZombie(ZombieBase*, int) override { ++zombiesReported; }
    void RemoveBossInList(ZombieBase* zombie) override { bossesRemoved.push_back(zombie); }
};

// The battle display as a dying boss sees it.
class FakeDisplay : public engine::Component, public IBossBattleDisplay {
public:
    int missionsCompleted = 0;
    int noticesHidden = 0;
    void OnCreate() override { IBossBattleDisplay::Register(this, this); }
    void OnRemove() override { IBossBattleDisplay::Withdraw(this); }
    void CompletedMissionIngame() override { ++missionsCompleted; }
    void HideBossNotifi() override { ++noticesHidden; }
};

// The battle display's boss gauge: every value a boss's bar passed on.
class FakeBossGauge : public engine::Component, public IBossHealthDisplay {
public:
    std::vector<std::pair<float, float>> values;  // (current, total)
    void OnCreate() override { IBossHealthDisplay::Register(this, this); }
    void OnRemove() override { IBossHealthDisplay::Withdraw(this); }
    void CheckBossProgress(float current, float total) override { values.emplace_back(current, total); }
};

inline std::string Clip(std::string_view sound) { return "sfx/" + std::string(sound) + ".wav"; }

class BossTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        EventDispatcher::ClearAllListener();
        AudioManager::mixBuffer.clear();
        firebaseWas_ = Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted;
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        engine::World& world = eng().world();
        auto* tracking = world.CreateObject("Tracking")->AddComponent<Brelvo::Analytics::TrackingManager>();
        arena().Frames(1);  // its first frame sets up its own backends
        backend = std::make_shared<RecordingBackend>();
        tracking->Analytics = {backend};
        world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        engine::GameObject* ui = world.CreateObject("GamePlayUI");
        display = ui->AddComponent<FakeDisplay>();
        gauge = ui->AddComponent<FakeBossGauge>();
        BossTemplates::Register(eng().templates());
        pools = world.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = BossTemplates::PoolEntries();
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        AudioManager::mixBuffer.clear();
        SquadArenaTest::TearDown();
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = firebaseWas_;
    }

    // The store with the kill keys "18".."21" and the boss keys "22".."33"
    // (goal 1 each).
    AchievementManager& StartAchievements() {
        engine::World& world = eng().world();
        world.BeginStaging();
        engine::GameObject* go = world.CreateObject("AchievementManager");
        auto* store = go->AddComponent<AchievementManager>();
        for (int k = 18; k <= 33; ++k) {
            AchievementInfromation a;
            a.Key = std::to_string(k);
            a.DisplayName = "Boss " + a.Key;
            a.Progression = true;
            a.ProgressGoal = 1;
            store->AchievementList.push_back(a);
        }
        go->AddComponent<AchivementController>()->_achievementManager = store;
        world.EndStaging();
        return *store;
    }

    // A boss of `type` from its pool, spawned into `room` (none: outside the
    // room flow) at `at` for the 1-based `level`; one frame later.
    template <class T = ZombieBase>
    T* SpawnBoss(BossType type, int level = 1, ZombieRoom* room = nullptr, engine::Vec2 at = {4, 0}) {
        engine::GameObject* go =
            pools->GetObject(BossTemplates::PoolKey(type), engine::Vec3{at.x, at.y, 0});
        if (!go) return nullptr;
        T* boss = go->GetComponent<T>();
        if (!boss) return nullptr;
        boss->SpawInRoom(room, level, false, false, 0);
        arena().Frames(1);
        return boss;
    }

    engine::HeadlessAudio& audio() { return *eng().audio().headless(); }
    int Starts(std::string_view sound) { return audio().CountStarts(Clip(sound)); }
    // Sounds started on the boss's own source since the last clear.
    std::vector<std::string> OwnSounds() {
        std::vector<std::string> out;
        for (const engine::SoundStart& s : audio().Starts())
            if (s.source == "CharacterAudioSource") out.push_back(s.clip);
        return out;
    }

    std::shared_ptr<RecordingBackend> backend;
    FakeDisplay* display = nullptr;
    FakeBossGauge* gauge = nullptr;
    PoolingManager* pools = nullptr;
    FakeRoom room;

private:
    bool firebaseWas_ = false;
};

}  // namespace bossfixture
