#pragma once
// A play scene for the battle-scene menu: the real menu and trial popup
// templates, progress, the battle display, the battle state (which pushes
// the menu when it wakes) and the level loader with small fixture levels
// (the squad parked on its slots, nothing spawning), plus services kept
// across loads: the facade with ads the test answers by hand, the toast and
// the scene loader. A hook edits the progress of each load before the menu
// wakes; the wall clock is frozen at a local noon.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/HomeBattlefieldTemplates.h"
#include "battle/LevelTemplate.h"
#include "battle/LevelZombieManager.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/GameplayMenuTemplate.h"
#include "battle_ui/TryCharacterPopup.h"
#include "battle_ui/TryCharacterPopupTemplate.h"
#include "combat/SquadMemberTemplate.h"
#include "combat/WeaponClasses.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/pool/PoolingManager.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "services/API.h"
#include "services/AdsManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"

namespace playscene {

using FakeAds = testsupport::HandAnsweredAds;

// A small open level: the squad's start low on the map, its one wave's
// trigger in the far corner (nothing spawns while the tests run), the gate
// at the top.
inline nlohmann::json FixtureLevel(const char* levelType) {
    auto level = nlohmann::json::parse(R"({
      "size": [16, 20],
      "camera": {"left": 0, "right": 16, "bottom": 0, "top": 20},
      "rooms": [{"maxZombieOnMapAtTime": 5, "waves": [{
        "batch": [1, 2], "countdown": 0.5,
        "entries": [{"zombieType": "Normal", "levelZombie": 1, "countZombieSpawn": 2}],
        "spawnPoints": [[14, 18]],
        "trigger": {"at": [14.5, 18.5], "size": [1, 1]}}]}],
      "startPoints": [[8, 5]],
      "gate": [8, 18]
    })");
    level["levelType"] = levelType;
    return level;
}

// Edits the progress when the scene's objects wake: after GameData has read
// the save, before the battle state pushes the menu.
class ProgressHook : public engine::Component {
public:
    static inline std::function<void(GameData&)> edit;
    void OnCreate() override {
        if (edit && GameData::I()) edit(*GameData::I());
    }
};

class PlaySceneTest : public testsupport::EngineTest {
protected:
    // Noon on the local clock (zone offset 0) of this day.
    static engine::DateTime Today() { return engine::DateTime::FromParts(2026, 4, 10, 12); }

    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        SaveGameManager::I().mMandatory.clear();
        AudioManager::mixBuffer.clear();
        ZombieModeManager::isMuteAudioShowPopup = false;
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(Today());
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        for (int n : {1, 5, 8, 12}) eng().assets().Put(LevelZombieManager::LevelPath(n), FixtureLevel("Normal"));
        RegisterFrameworkTemplates(eng());
        GameplayMenuTemplate::Register(eng());
        RegisterTryCharacterPopupTemplate(eng());
        HomeBattlefieldTemplates::Register(eng().templates());
        LevelTemplate::Register(eng().templates());
        SquadMemberTemplate::RegisterSquadMemberTemplates(eng().templates());
        WeaponClasses::RegisterWeaponClasses();
        EventDispatcher::RegisterListener(EventID::StartGame,
                                          EventCallback(nullptr, "starts", [this](engine::Component*, const std::any&) {
                                              ++starts;
                                              squadAtStart.clear();
                                              if (!ZombieModeManager::Exists()) return;
                                              for (const auto& m : ZombieModeManager::Instance()->listPlayerAlive)
                                                  if (m) squadAtStart.push_back(m->type);
                                          }));

        // The services and the loader outlive the play scene, as at run time.
        engine::World& w = eng().world();
        engine::GameObject* apiObject = w.CreateObject("API");
        apiObject->KeepAlive();
        api = apiObject->AddComponent<API>();
        ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<FakeAds>();
        api->adsManager = ads.get();
        w.CreateObject("TrackingManager")->AddComponent<Brelvo::Analytics::TrackingManager>()->gameObject().KeepAlive();
        engine::GameObject* toast = w.CreateObject("Toast");
        toast->KeepAlive();
        toast->AddComponent<ToastMgr>();
        engine::GameObject* loader = w.CreateObject("Loader");
        loader->KeepAlive();
        loader->AddComponent<SceneLoadManager>();
        eng().scenes().Register("GamePlay", [this](engine::World& world) { BuildPlayScene(world); });
    }
    void TearDown() override {
        ProgressHook::edit = nullptr;
        WeaponClasses::UnregisterWeaponClasses();
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // Progress first, then the canvas, the sound manager, the display, the
    // slots' pool, the battle state (which pushes the menu) and the level.
    void BuildPlayScene(engine::World& w) {
        w.CreateObject("GameData")->AddComponent<GameData>();
        ProgressHook::edit = progress;
        w.CreateObject("Progress")->AddComponent<ProgressHook>();
        auto* canvas = engine::RectTransform::Create(w, "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<CanvasManager>();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        canvas->gameObject().AddComponent<GamePlayUI>();
        auto* pools = w.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = HomeBattlefieldTemplates::PoolEntries();
        w.CreateObject("ZombieModeManager")->AddComponent<ZombieModeManager>();
        w.CreateObject("LevelZombieManager")->AddComponent<LevelZombieManager>();
    }

    // A first load (first: true) or a reload through the scene loader, as a
    // replay does; then `seconds` of play.
    void LoadPlayScene(bool first, double seconds = 0.5) {
        if (first)
            eng().scenes().LoadScene("GamePlay");
        else
            SceneLoadManager::Instance()->LoadSceneGamePlay();
        Run(first ? seconds : seconds + 2);
    }
    void Run(double seconds, float dt = 1.0f / 60) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(dt);
    }

    // A level index with nothing that keeps the player home once the run
    // has begun: one daily gift claimed today, the lottery of that level
    // (if any) shown.
    static void NothingPending(GameData& d, int level) {
        d.SetCurrentLevel(level);
        d.SetLevelUnlocked(level);
        d.SetDay(1);
        d.SetDayClamReward(Today().dayOfYear());
        d.SetLevelShowLottery(level);
    }

    GameplayMenu* Menu() const {
        return dynamic_cast<GameplayMenu*>(CanvasManager::IsSpecificUIShown("MainUI/GameplayMenu"));
    }
    TryCharacterPopup* Trial() const {
        return dynamic_cast<TryCharacterPopup*>(CanvasManager::IsSpecificUIShown(GameplayMenu::kTryCharacterPopup));
    }
    PhaseManager* Director() const { return PhaseManager::Exists() ? PhaseManager::Instance() : nullptr; }
    GameData& Data() const { return *GameData::I(); }
    bool Started() const { return Director() && Director()->phaseStarted; }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

    std::function<void(GameData&)> progress;
    int starts = 0;
    std::vector<CharacterNameType> squadAtStart;
    engine::Ref<API> api;
    engine::Ref<FakeAds> ads;
};

}  // namespace playscene
