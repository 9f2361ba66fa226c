#pragma once
// A small battle for the item buttons and the buy-item popup: a canvas with
// the menu stack and three item buttons drawn below its layers, the
// progress record, the time manager, the battle state, the battle display
// with a resume countdown panel (the real CountdownContinue, on an animator
// whose real-time clip ends in "Continue"), and the services the popup talks
// to: ads answered by hand, analytics recorded.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/ZombieModeManager.h"
#include "battle_ui/BuyItemPopup.h"
#include "battle_ui/BuyItemPopupTemplate.h"
#include "battle_ui/CountdownContinue.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/UseItemIngameSlotController.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/TimeManager.h"
#include "framework/ui/BaseUIPopup.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "services/API.h"
#include "services/AdsManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"
#include "support/ItemStockTest.h"
#include "support/RecordingAnalytics.h"
#include "support/StoreProbe.h"

namespace itemshop {

// Real seconds of the fixture's resume countdown.
constexpr double kCountdownSeconds = 1.0;
// Diamond prices of the shipped-defaults record the fixture puts in place.
constexpr int64_t kShieldPrice = 6;
constexpr int64_t kRocketPrice = 8;
const char* const kPrices = R"({"ShopItemIngame": {"HealthPackDiamond": 5, "RocketDiamond": 8,
                                                    "ShieldDiamond": 6, "ShockwareDiamond": 7}})";

inline ItemIngameInfo Item(ItemIngameType type, float seconds) {
    return {std::string(ToString(type)), type, "Sprites/Items/" + std::string(ToString(type)), seconds};
}

using FakeAds = testsupport::HandAnsweredAds;

using testsupport::StoreProbe;

class ItemShopTest : public testsupport::ItemStockTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        StoreProbe::openings.clear();
        eng().device().SetScreenSize(1920, 1080);
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        eng().assets().Put("RemoteDefaults", nlohmann::json::parse(kPrices));
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        RegisterFrameworkTemplates(eng());
        if (WithBuyPopup()) BuyItemPopupTemplate::Register(eng());
        CountBus(EventID::PauseGame, "pause", pauses);
        CountBus(EventID::ContinueGame, "continue", continues);

        engine::World& w = eng().world();
        engine::GameObject* apiObject = w.CreateObject("API");
        api = apiObject->AddComponent<API>();
        ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<FakeAds>();
        api->adsManager = ads.get();
        tracking = w.CreateObject("TrackingManager")->AddComponent<Brelvo::Analytics::TrackingManager>();
        w.CreateObject("Toast")->AddComponent<ToastMgr>();

        // The buttons are drawn first, under the menu stack's layers, as the
        // battle display is.
        auto* canvas = engine::RectTransform::Create(w, "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        auto* display = engine::RectTransform::Create(w, "Display", *canvas);
        display->Stretch();
        canvas->gameObject().AddComponent<CanvasManager>();
        w.CreateObject("GameData")->AddComponent<GameData>();
        w.CreateObject("TimeManager")->AddComponent<TimeManager>();
        ui = w.CreateObject("GamePlayUI")->AddComponent<GamePlayUI>();
        ui->countdownPanel = MakeCountdownPanel();
        battle = w.CreateObject("Battle")->AddComponent<ZombieModeManager>();
        for (int i = 0; i < 3; ++i)
            slots.push_back(MakeUseItemIngameSlot(w, display->transform(), "ItemButton" + std::to_string(i),
                                                  {-420.0f + 180 * i, 140}));
        Frames(2);
        // After the first frames, which set up the services' own defaults.
        api->ApiInfor.IsUseBanner = true;
        backend = std::make_shared<testsupport::RecordingAnalytics>();
        tracking->Analytics = {backend};
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        StoreProbe::openings.clear();
        EngineTest::TearDown();
    }
    virtual bool WithBuyPopup() const { return true; }

    engine::GameObject* MakeCountdownPanel() {
        engine::GameObject* panel = eng().world().CreateObject("CountdownPanel");
        panel->SetActive(false);
        auto* animator = panel->AddComponent<engine::Animator>();
        animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        engine::AnimationClip clip;
        clip.duration = static_cast<float>(kCountdownSeconds);
        clip.events.push_back({static_cast<float>(kCountdownSeconds), "Continue", {}});
        animator->AddState("Countdown", std::move(clip));
        animator->SetDefaultState("Countdown");
        panel->AddComponent<CountdownContinue>();
        return panel;
    }
    void RegisterStore() { StoreProbe::Register(eng(), std::string(BuyItemPopup::kStorePopup)); }
    void CountBus(EventID id, const char* key, int& counter) {
        EventDispatcher::RegisterListener(
            id, EventCallback(nullptr, key, [&counter](engine::Component*, const std::any&) { ++counter; }));
    }

    float TimeScale() { return eng().clock().timeScale(); }
    BuyItemPopup* OpenPopup() {
        return dynamic_cast<BuyItemPopup*>(CanvasManager::IsSpecificUIShown(BuyItemPopup::kIdentifier));
    }
    // The stock empty, the button pressed, the popup's opening played.
    BuyItemPopup* OpenFromButton(int slot, ItemIngameType type) {
        SetStock(type, 0);
        slots[slot]->SetupStart(Item(type, 3));
        Tap(slots[slot]);
        Run(0.5);
        BuyItemPopup* popup = OpenPopup();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    int pauses = 0;
    int continues = 0;
    std::shared_ptr<testsupport::RecordingAnalytics> backend;
    engine::Ref<API> api;
    engine::Ref<FakeAds> ads;
    engine::Ref<Brelvo::Analytics::TrackingManager> tracking;
    GamePlayUI* ui = nullptr;
    ZombieModeManager* battle = nullptr;
    std::vector<UseItemIngameSlotController*> slots;
};

}  // namespace itemshop
