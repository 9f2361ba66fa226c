#pragma once
// A play scene for the offers: progress, the reward fly-in with its pools,
// the menu stack (with a stand-in store screen that records the page it is
// asked for), the offers' manager, and the services kept alive across scene
// loads as at run time (the facade with hand-answered ads, the toast). The
// remote records are the shipped defaults with the test's own changes.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AddItemEffectManager.h"
#include "data/AddItemEffectTemplates.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Purchases.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VibrationManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/IAPManager.h"
#include "services/API.h"
#include "services/ToastMgr.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"

namespace iaptest {

// Stands in for the store screen: remembers the pages it was opened on.
class StoreProbe : public BaseUIMenu {
public:
    static inline std::vector<int> pages;
    void Init(const InitParams& params) override {
        BaseUIMenu::Init(params);
        pages.push_back(params.empty() ? -1 : std::any_cast<int>(params[0]));
    }
};

// One bus post of the events the offers send.
struct Posted {
    EventID id;
    bool byManager;  // sent by the IAPManager (not by a fly-in)
};

class IAPTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // A simulated restart on the same data folder.
    void Restart() {
        EventDispatcher::ClearAllListener();
        MakeEngine();
        Build();
    }
    void Build() {
        posted.clear();
        SaveGameManager::I().mMandatory.clear();
        EventDispatcher::ClearAllListener();
        AudioManager::mixBuffer.clear();
        StoreProbe::pages.clear();
        eng().device().SetScreenSize(1000, 800);
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        remote = *eng().assets().LoadJson("RemoteDefaults");
        AddItemEffectTemplates::Register(eng().templates());
        eng().templates().Register(CanvasManager::DefaultDataPath() + std::string(GlobalUIInfo::IAPShopPopup),
                                   [](engine::World& w) {
                                       auto* rt = engine::RectTransform::Create(w, "IAPShopPopup");
                                       rt->gameObject().AddComponent<StoreProbe>()->_UILayer = eUILayer::Popup;
                                       return &rt->gameObject();
                                   });
        engine::World& w = eng().world();
        engine::GameObject* apiObject = w.CreateObject("API");
        apiObject->KeepAlive();
        api = apiObject->AddComponent<API>();
        ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<testsupport::HandAnsweredAds>();
        api->adsManager = ads.get();
        engine::GameObject* toastObject = w.CreateObject("Toast");
        toastObject->KeepAlive();
        toast = toastObject->AddComponent<ToastMgr>();
        eng().scenes().Register("Play", [this](engine::World& world) { BuildScene(world); });
        eng().scenes().LoadScene("Play");
        Frames(2);
        for (EventID id : {EventID::BuyRemoveAds, EventID::BuyStarterPack, EventID::BuyRamboPack, EventID::BuyWeaponPack,
                           EventID::BuyBillionarePack, EventID::UnlockCharacterInShopIAP, EventID::ChangeSkin,
                           EventID::UpdatePlayerStats, EventID::UpdateItem, EventID::UpdateData})
            EventDispatcher::RegisterListener(
                id, EventCallback(nullptr, "iap-probe", [this, id](engine::Component* sender, const std::any&) {
                    posted.push_back({id, sender && dynamic_cast<IAPManager*>(sender)});
                }));
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // The play scene as the game lists it: the menu stack's canvas and the
    // progress first.
    void BuildScene(engine::World& w) {
        auto* canvas = engine::RectTransform::Create(w, "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<CanvasManager>();
        w.CreateObject("GameData")->AddComponent<GameData>()->LoadConfigAssets();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        w.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
        w.CreateObject("PoolingManager")->AddComponent<PoolingManager>()->gameObjectPoolingInfo =
            AddItemEffectTemplates::PoolEntries();
        w.CreateObject("IAPManager")->AddComponent<IAPManager>();
        auto* manager = w.CreateObject("AddItemEffectManager")->AddComponent<AddItemEffectManager>();
        manager->canvasUI = canvas->gameObject().GetComponent<engine::Canvas>();
        auto place = [&](const char* name, engine::Vec2 at) {
            auto* rt = engine::RectTransform::Create(w, name, &canvas->transform());
            rt->SetAnchoredPosition(at);
            return rt;
        };
        manager->posRewardUI = place("RewardPos", {0, 0});
        manager->posCoinUI = place("CoinCounter", {-400, 350});
        manager->posDiamondUI = place("DiamondCounter", {400, 350});
    }

public:
    // Changes one field of a remote record in force (the shipped defaults).
    void SetRemote(const std::string& key, const std::string& field, int value) {
        remote[key][field] = value;
        eng().assets().Put("RemoteDefaults", remote);
    }
protected:
    // Lets every fly-in land (they run on real time, about 2.5 s).
    void LandFlyIns() {
        Frames(static_cast<int>(std::ceil(4.0 * 60)));
        ASSERT_EQ(AddItemEffectManager::Instance()->RunningFlyIns(), 0);
    }
    // The store's answers reach the game at the next frame.
    void Answer() { Frames(1); }
    engine::services::SimulatedPurchases& Store() { return engine::services::Platform::PurchasesSim(); }
    GameData& Data() { return *GameData::I(); }
    IAPManager& Manager() { return *IAPManager::Instance(); }
    int Count(EventID id, bool byManagerOnly = true) const {
        int n = 0;
        for (const Posted& p : posted)
            if (p.id == id && (p.byManager || !byManagerOnly)) ++n;
        return n;
    }
    // The toast's text once its queued show has run.
    std::string ToastText() { return toast ? toast->toastText : std::string(); }

    nlohmann::json remote;
    engine::Ref<API> api;
    engine::Ref<testsupport::HandAnsweredAds> ads;
    engine::Ref<ToastMgr> toast;
    std::vector<Posted> posted;
};

}  // namespace iaptest
