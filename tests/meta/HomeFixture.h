#pragma once
// The play scene's menu with the real home view in its home content, the
// real store screen, and stand-ins for the popups the home view opens that
// live elsewhere (each records the parameters it was opened with). The
// services outlive the scene as at run time: the facade with hand-answered
// ads, the analytics with a recording backend, the scene loader. The clock
// is frozen at 2026-04-10 10:00 UTC (the local zone is UTC); the remote
// records are the shipped defaults with a 24-hour limited offer and the
// lottery on level index 9.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/HomePopupNews.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/GameplayMenuTemplate.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/BaseUIPopup.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/util/TranformExtensions.h"
#include "meta/AchievementTemplates.h"
#include "meta/HomePopup.h"
#include "meta/HomePopupTemplate.h"
#include "meta/IAPManager.h"
#include "meta/IAPShopPopupTemplate.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"
#include "support/RecordingAnalytics.h"

namespace hometest {

// Stands in for a popup of another screen: remembers every opening.
class PopupProbe : public BaseUIPopup {
public:
    struct Opening {
        std::string identifier;
        InitParams params;
    };
    static inline std::vector<Opening> openings;
    PopupProbe() { openOnShow = false; }
    void Init(const InitParams& params) override {
        BaseUIPopup::Init(params);
        openings.push_back({UIIdentifier, params});
    }
    static std::vector<std::string> Identifiers() {
        std::vector<std::string> out;
        for (const Opening& o : openings) out.push_back(o.identifier);
        return out;
    }
};

// The popups of other screens that the home view opens. "Popup/BossListPopup"
// is left out on purpose: no screen defines it.
inline const std::vector<std::string_view> kProbedPopups = {
    GlobalUIInfo::NewCharacterPopup, GlobalUIInfo::NewSkinPopup,   GlobalUIInfo::LotteryPopup,
    GlobalUIInfo::DailyRewardPopup,  GlobalUIInfo::CharacterPopup, GlobalUIInfo::SettingPopup,
    GlobalUIInfo::ShopItemIngamePopup, GlobalUIInfo::AchievementPopup, GlobalUIInfo::PersonalPopup,
    GlobalUIInfo::SpinPopup,         GlobalUIInfo::SelectLevelPopup, GlobalUIInfo::DecorPopup,
};

class HomeTest : public testsupport::EngineTest {
protected:
    static engine::DateTime TenUtc() { return engine::DateTime::FromParts(2026, 4, 10, 10); }

    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        SaveGameManager::I().mMandatory.clear();
        PopupProbe::openings.clear();
        AudioManager::mixBuffer.clear();
        AudioManager::mixBufferClearDelay = 1000;  // the sounds played stay listed
        eng().device().SetScreenSize(1080, 1920);
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(TenUtc());
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;  // analytics go out
        remote = *eng().assets().LoadJson("RemoteDefaults");
        remote["IAPConfig"]["TimeResetEvent"] = 24;
        remote["LotteryConfig"]["LevelShowLottery"] = {9};
        eng().assets().Put("RemoteDefaults", remote);

        RegisterFrameworkTemplates(eng());
        GameplayMenuTemplate::Register(eng());
        RegisterHomePopupTemplate(eng());
        RegisterIAPShopPopupTemplate(eng());
        AchievementTemplates::Register(eng().templates());
        for (std::string_view id : kProbedPopups)
            eng().templates().Register(CanvasManager::DefaultDataPath() + std::string(id), [](engine::World& w) {
                auto* rt = engine::RectTransform::Create(w, "Probe");
                rt->gameObject().AddComponent<PopupProbe>();
                return &rt->gameObject();
            });

        engine::World& w = eng().world();
        engine::GameObject* services = w.CreateObject("Services");
        services->KeepAlive();
        api = services->AddComponent<API>();
        ads = w.CreateObject("Ads", &services->transform())->AddComponent<testsupport::HandAnsweredAds>();
        api->adsManager = ads.get();
        tracking = w.CreateObject("TrackingManager", &services->transform())
                       ->AddComponent<Brelvo::Analytics::TrackingManager>();
        w.CreateObject("Loader", &services->transform())->AddComponent<SceneLoadManager>();
        eng().scenes().Register("GamePlay", [this](engine::World& world) {
            ++sceneBuilds;
            BuildScene(world);
        });
        eng().scenes().LoadScene("GamePlay");
        Frames(2);
        // Past the first level: the menu lands on the home content.
        GameData::I()->SetCurrentLevel(1);
        api->ApiInfor.IsUseBanner = true;
        analytics = std::make_shared<testsupport::RecordingAnalytics>();
        tracking->Analytics = {analytics};
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
        AudioManager::mixBufferClearDelay = 0.05f;
    }

    // The play scene as the game lists it: the menu stack's canvas and the
    // progress first.
    void BuildScene(engine::World& w) {
        auto* canvas = engine::RectTransform::Create(w, "Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<CanvasManager>();
        w.CreateObject("GameData")->AddComponent<GameData>()->LoadConfigAssets();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        w.CreateObject("IAPManager")->AddComponent<IAPManager>();
        w.engine().templates().Instantiate(AchievementTemplates::kStore);
    }

    // Opens the battle menu as a scene load of the run's first start does,
    // which lands on the home content (any level index above 0), and lets
    // the home view's first show run.
    HomePopup* OpenHome() {
        GameplayMenu::isAppOpen = false;
        menu = dynamic_cast<GameplayMenu*>(CanvasManager::Push(GlobalUIInfo::GameplayMenu));
        EXPECT_NE(menu, nullptr);
        Frames(2);
        EXPECT_TRUE(HomePopup::Exists());
        return HomePopup::Exists() ? HomePopup::Instance() : nullptr;
    }
    // A new home view, as after a scene load: the old menu goes, every popup
    // closes, and the menu opens again.
    HomePopup* ReopenHome() {
        CanvasManager::PopAllLayer(eUILayer::Popup);
        if (menu) CanvasManager::PopSelf(engine::Ref<BaseUIMenu>(menu.get()), true);
        Frames(1);
        PopupProbe::openings.clear();
        return OpenHome();
    }
    // Real seconds, frame by frame.
    void Run(double seconds, float dt = 1.0f / 60) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(dt);
    }

    engine::Transform* Find(const char* name) const {
        return menu ? TranformExtensions::FindDeepChild(menu->menuContent->transform(), name) : nullptr;
    }
    engine::Button* HomeButton(const char* name) const {
        engine::Transform* t = Find(name);
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    // A press of a home view button (its click listeners).
    void Press(const char* name) {
        engine::Button* button = HomeButton(name);
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
        Frames(1);
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }

    GameData& Data() { return *GameData::I(); }

    nlohmann::json remote;
    engine::Ref<API> api;
    engine::Ref<testsupport::HandAnsweredAds> ads;
    engine::Ref<Brelvo::Analytics::TrackingManager> tracking;
    std::shared_ptr<testsupport::RecordingAnalytics> analytics;
    engine::Ref<GameplayMenu> menu;
    int sceneBuilds = 0;
};

}  // namespace hometest
