// The end-of-battle popups over a real battle state, level director, reward
// fly-in and services with scripted ads: the win road (reward shown and
// paid, level advanced and saved, analytics), the multiplier bar, the lose
// road through the revive countdown, the new-unlock popup, and popups that
// close early or are opened with a wrong parameter array. A coin shown is a
// coin paid, exactly once.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/LosePopup.h"
#include "battle_ui/LosePopupTemplate.h"
#include "battle_ui/NewUnlockItemPopup.h"
#include "battle_ui/NewUnlockItemPopupTemplate.h"
#include "battle_ui/RevivePopup.h"
#include "battle_ui/RevivePopupTemplate.h"
#include "battle_ui/WinPopup.h"
#include "battle_ui/WinPopupTemplate.h"
#include "data/AddItemEffectManager.h"
#include "data/AddItemEffectTemplates.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/Preferences.h"
#include "engine/services/Platform.h"
#include "engine/services/Review.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/pool/PoolingManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/GlobalUIInfo.h"
#include "services/API.h"
#include "services/AdsManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/TrackingManager.h"
#include "support/RecordingAnalytics.h"
#include "support/SquadArena.h"
#include "support/HandAnsweredAds.h"

namespace endpopupstest {

using Brelvo::Analytics::AnalyticsParameters;
using engine::Ref;

// Ends a battle through ZombieModeManager, or pushes a popup directly, then lets the clock run and
// compares what the popups showed with what GameData holds. WinWith and Fall bring the two roads
// up to their first popup; from there the tests press buttons, answer stored ad callbacks, pop the
// layer or load a scene. Rewards normally arrive by a fly-in, some seconds after a popup opens. A
// reload replaces the scene's objects, so progress is then read from GameData::I() again. Table
// tests call TearDown and SetUp by hand to give each row a fresh world.
constexpr int64_t kWinMoney = 250;
// SetUp writes both amounts into levelDataInfo, so a win with 40 collected coins shows 290 coins
// and 2 diamonds.
constexpr int64_t kLevelDiamonds = 2;
constexpr double kFlyInDone = 6;  // real s after opening by which every win fly-in has ended

using FakeAds = testsupport::HandAnsweredAds;

// A menu that only records that it was opened.
class ProbeMenu : public BaseUIMenu {};

// The reward fly-in with its pools and counters, as the play scene has it.
void MakeFlyIn(engine::World& w, engine::GameObject& canvas) {
    auto* pools = w.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    const auto entries = AddItemEffectTemplates::PoolEntries();
    pools->gameObjectPoolingInfo.insert(pools->gameObjectPoolingInfo.end(), entries.begin(), entries.end());
    auto spot = [&](const char* name, engine::Vec2 at) {
        auto* rt = engine::RectTransform::Create(w, name, &canvas.transform());
        rt->SetSizeDelta({10, 10});
        rt->SetAnchoredPosition(at);
        return rt;
    };
    auto* flyIn = w.CreateObject("AddItemEffectManager")->AddComponent<AddItemEffectManager>();
    flyIn->canvasUI = canvas.GetComponent<engine::Canvas>();
    flyIn->posRewardUI = spot("RewardSpot", {0, 0});
    flyIn->posCoinUI = spot("CoinCounter", {-220, 860});
    flyIn->posDiamondUI = spot("DiamondCounter", {220, 860});
}

engine::GameObject* MakeCanvas(engine::World& w) {
    auto* canvas = engine::RectTransform::Create(w, "Canvas");
    canvas->gameObject().AddComponent<engine::Canvas>();
    canvas->gameObject().AddComponent<CanvasManager>();
    return &canvas->gameObject();
}

class EndOfBattlePopupsTest : public squadarena::SquadArenaTest {
protected:
    void SetUp() override {
        SquadArenaTest::SetUp();
        EventDispatcher::ClearAllListener();
        eng().device().SetScreenSize(1080, 1920);
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        RegisterFrameworkTemplates(eng());
        AddItemEffectTemplates::Register(eng().templates());
        WinPopupTemplate::Register(eng());
        RevivePopupTemplate::Register(eng());
        LosePopupTemplate::Register(eng());
        NewUnlockItemPopupTemplate::Register(eng());
        // Both ids get a plain ProbeMenu. The layer comes from the path: IAPShopPopup lies under
        // "Popup/" and goes to the popup layer, GameplayMenu has no such part and goes to the menu
        // layer.
        for (const char* id : {"Prefabs/UI/Popup/IAPShopPopup", "Prefabs/UI/MainUI/GameplayMenu"}) {
            const bool popup = std::string(id).find("Popup/") != std::string::npos;
            // popup is captured by value because the template runs long after this pass of the
            // loop.
            eng().templates().Register(id, [popup](engine::World& w) {
                auto* rt = engine::RectTransform::Create(w, "Probe");
                rt->gameObject().AddComponent<ProbeMenu>()->_UILayer = popup ? eUILayer::Popup : eUILayer::Menu;
                return &rt->gameObject();
            });
        }
        // The reloaded play scene: progress read back from the save, a stack
        // and a fly-in (which pays what a cut-short fly-in still owed).
        eng().scenes().Register("GamePlay", [](engine::World& w) {
            // The save is read here, so a test that looks at GameData after a load sees only what
            // was saved before it.
            w.CreateObject("GameData")->AddComponent<GameData>()->LoadConfigAssets();
            MakeFlyIn(w, *MakeCanvas(w));
        });

        engine::World& w = eng().world();
        StartProgress();
        MakeFlyIn(w, *MakeCanvas(w));
        engine::GameObject* apiObject = w.CreateObject("API");
        // The API with its ads, the tracking and the scene loader live on through a scene load,
        // since ad answers and the load itself outlast the battle scene.
        apiObject->KeepAlive();
        api = apiObject->AddComponent<API>();
        ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<FakeAds>();
        api->adsManager = ads.get();
        engine::GameObject* tracking = w.CreateObject("TrackingManager");
        tracking->KeepAlive();
        auto* trackingManager = tracking->AddComponent<Brelvo::Analytics::TrackingManager>();
        engine::GameObject* loader = w.CreateObject("Loader");
        loader->KeepAlive();
        loader->AddComponent<SceneLoadManager>();
        director = w.CreateObject("Level")->AddComponent<PhaseManager>();
        battle = w.CreateObject("Battle")->AddComponent<ZombieModeManager>();
        battle->SetCentralPosCharacter(arena().followPoint);
        Frames(2);
        // Two frames have passed, so the start code of the objects above has had its turn before
        // these settings, the recording backend and the level's rewards are put in place.
        api->ApiInfor.IsUseBanner = true;
        api->ApiInfor.IsUseInterstitial = true;
        backend = std::make_shared<testsupport::RecordingAnalytics>();
        trackingManager->Analytics = {backend};
        director->levelDataInfo.WinMoney = kWinMoney;
        director->levelDataInfo.DiamondInLevel = kLevelDiamonds;
        // These callbacks capture the fixture and have no owner object, so TearDown has to clear
        // them before the fixture goes.
        EventDispatcher::RegisterListener(EventID::PlayerRevive, EventCallback(nullptr, "revives", [this](engine::Component*, const std::any&) { ++revives; }));
        EventDispatcher::RegisterListener(EventID::ContinueGame, EventCallback(nullptr, "continues", [this](engine::Component*, const std::any&) { ++continues; }));
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        SquadArenaTest::TearDown();
    }

    // Looks the instance up on each call, because a scene load replaces it. There is no null
    // check, so tests assert GameData::I() first after a load.
    GameData& Data() { return *GameData::I(); }
    void Run(double seconds) {
        // Counts real time in steps of 1/60 s and can end up to one step late. The checks on the
        // revive count therefore stay 0.05 s, or three steps, away from the moment of a change.
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(1.0f / 60);
    }
    template <class T>
    T* Shown(std::string_view id) {
        return dynamic_cast<T*>(CanvasManager::IsSpecificUIShown(id));
    }
    int OpenPopups() { return CanvasManager::GetUIStackCount(eUILayer::Popup); }
    // The battle is won with these coins collected; the win popup opens 1 s later.
    WinPopup* WinWith(int64_t coins, int score = 0) {
        // Coins and score are set before Win so that the popup, 1 s later, finds them.
        battle->coinCollect = coins;
        battle->score = score;
        battle->Win();
        Run(ZombieModeManager::kShowWinDelay + 0.05);
        WinPopup* popup = Shown<WinPopup>(GlobalUIInfo::WinPopup);
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function with a result. Callers check for null themselves.
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // The only member falls; the revive popup opens 2 s later.
    RevivePopup* Fall() {
        squadarena::StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
        // With one member on the list, its death leaves none standing, which is what starts the
        // lose road.
        battle->AddPlayerToList(m);
        member = m;
        m->Dead();
        Run(ZombieModeManager::kShowLoseDelay + 0.05);
        RevivePopup* popup = Shown<RevivePopup>(GlobalUIInfo::RevivePopup);
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    std::string Count(RevivePopup* popup) { return popup->txt_CountDown->text(); }
    bool DeclineShown(RevivePopup* popup) { return popup->closeBtn->gameObject().activeSelf(); }
    void AnswerInterstitials(bool result = true) {
        // The list is taken out and emptied before any callback runs, so a callback that asks for
        // another interstitial adds to a fresh list and not to the one being walked. With nothing
        // pending the call does nothing.
        auto pending = std::move(ads->interstitials);
        ads->interstitials.clear();
        for (auto& cb : pending) cb(result);
    }

    Ref<API> api;
    Ref<FakeAds> ads;
    std::shared_ptr<testsupport::RecordingAnalytics> backend;
    // Objects of the first battle scene, held as plain pointers: not to be used once a scene has
    // been loaded. api and ads were kept alive and stay usable.
    PhaseManager* director = nullptr;
    ZombieModeManager* battle = nullptr;
    Ref<CharacterZombieBase> member;
    // SetUp does not set these back, so after a hand-made TearDown and SetUp they keep counting.
    int revives = 0;
    int continues = 0;
};

// ---- Win ----------------------------------------------------------------------------

TEST_F(EndOfBattlePopupsTest, TheWinPopupShowsAndPaysTheRewardAdvancesTheLevelAndSavesIt) {
    // Levels count from 0 here and from 1 in analytics: level 4 is reported as world 5, and the
    // win moves the current level on to 5.
    Data().SetLevelUnlocked(4);
    Data().SetCurrentLevel(4);  // the newest level
    Data().SetBestScore(500);
    const int64_t coins = Data().Coin(), diamonds = Data().Diamond();

    WinPopup* popup = WinWith(40, 500);
    ASSERT_NE(popup, nullptr);
    // 40 collected plus 250 for the level, which the text shows as 290.
    EXPECT_EQ(popup->coinWin, 40 + kWinMoney);
    EXPECT_EQ(popup->txt_ValueCoin->text(), "290");
    EXPECT_EQ(popup->txtValueDiamon->text(), "2");
    EXPECT_EQ(popup->txt_Score->text(), "500");
    EXPECT_EQ(Data().BestScore(), 500);  // equal, not better
    EXPECT_EQ(Data().CurrentLevel(), 5);  // advanced and saved at once
    // Hidden at first; the button is there once the fly-in is done, or at once when the game
    // regains focus.
    EXPECT_FALSE(popup->loseItBtn->gameObject().activeSelf());
    const AnalyticsParameters end = {{"end_world_id", int64_t(5)}, {"end_world_result_win", int64_t(5)}};
    ASSERT_EQ(backend->Named("world_end").size(), 1u);
    EXPECT_EQ(backend->Named("world_end")[0].parameters, end);
    EXPECT_EQ(backend->Named("world_win_5").size(), 1u);
    EXPECT_EQ(backend->Named("ingame_user_item_use").size(), 1u);
    EXPECT_EQ(backend->Named("ingame_user_mission").size(), 1u);
    EXPECT_EQ(Data().Coin(), coins);  // nothing before the fly-in

    Run(kFlyInDone);
    EXPECT_EQ(Data().Coin(), coins + 290);
    EXPECT_EQ(Data().Diamond(), diamonds + kLevelDiamonds);
    ASSERT_TRUE(popup->loseItBtn->gameObject().activeSelf());
    popup->loseItBtn->onClick.Invoke();
    popup->loseItBtn->onClick.Invoke();  // one interstitial only
    ASSERT_EQ(ads->interstitials.size(), 1u);
    EXPECT_EQ(ads->interstitialPlaces[0], AnalyticID::LocationTracking::Win);
    AnswerInterstitials(false);  // whatever it answers, the popup closes
    Run(2.5);
    // The play scene came back; its progress is what the save holds.
    EXPECT_EQ(eng().scenes().loadCount(), 1);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::WinPopup));
    // The load made a new GameData that read the save, so the values below were really saved and
    // not just held in memory.
    ASSERT_NE(GameData::I(), nullptr);
    EXPECT_EQ(GameData::I()->CurrentLevel(), 5);
    EXPECT_EQ(GameData::I()->Coin(), coins + 290);
    EXPECT_EQ(GameData::I()->Diamond(), diamonds + kLevelDiamonds);
}

TEST_F(EndOfBattlePopupsTest, EachWinPopupCountsAWinAndTheFifthAsksForAReview) {
    struct Case {
        int winsBefore;
        int requests;
    };
    // Three earlier wins make this the fourth and ask nothing; four make it the fifth, which asks
    // once and marks the game as rated.
    for (const Case c : {Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.winsBefore);
        // Ends the world that gtest's own SetUp or the row before made. The last row's world is
        // left to gtest's TearDown.
        TearDown();
        SetUp();
        eng().preferences().SetInt("WinCount", c.winsBefore);
        engine::services::Platform::ReviewSim().SetAvailable(true);
        ASSERT_NE(WinWith(10), nullptr);
        EXPECT_EQ(API::WinCount(), c.winsBefore + 1);
        Run(0.1);
        EXPECT_EQ(engine::services::Platform::ReviewSim().requests(), c.requests);
        EXPECT_EQ(API::IsRated(), c.requests == 1);
    }
}

TEST_F(EndOfBattlePopupsTest, WinningAReplayedOlderLevelIsNoFirstWin) {
    // Levels up to 4 are open, so winning level 1 is a replay. The end of world 2 is still
    // reported, but no first win, and the current level moves to 2.
    Data().SetLevelUnlocked(4);
    Data().SetCurrentLevel(1);
    ASSERT_NE(WinWith(0), nullptr);
    EXPECT_EQ(backend->Named("world_end").size(), 1u);
    EXPECT_TRUE(backend->Named("world_win_2").empty());
    EXPECT_EQ(Data().CurrentLevel(), 2);
}

TEST_F(EndOfBattlePopupsTest, WithAnotherPopupOnTopTheRewardWaitsUntilItCloses) {
    const int64_t coins = Data().Coin();
    ASSERT_NE(WinWith(10), nullptr);
    CanvasManager::Push(GlobalUIInfo::IAPShopPopup);
    // Long enough for a full fly-in, yet nothing may be paid while the shop lies on top. After it
    // is popped the same wait pays 10 + 250.
    Run(kFlyInDone);
    EXPECT_EQ(Data().Coin(), coins);
    CanvasManager::Pop(GlobalUIInfo::IAPShopPopup);
    Run(kFlyInDone);
    EXPECT_EQ(Data().Coin(), coins + 10 + kWinMoney);
}

// However the win popup goes away, and whenever during its fly-in: the
// reward it showed is paid, once.
TEST_F(EndOfBattlePopupsTest, AWinPopupClosedEarlyPaysExactlyWhatItShowed) {
    // Three ways out: the popup's own button, the stack being cleared under it, and a scene load
    // that takes it away together with the fly-in.
    enum class How { LoseItAfterFocus, PoppedByTheStack, SceneLoad };
    struct Case {
        const char* name;
        How how;
        double at;  // real s after the popup opened
    };
    // The times fall into successive phases of the fly-in, from before the icons leave to after
    // they land, so a payment lost or doubled between two phases would show as a wrong total.
    const std::vector<Case> cases = {
        {"lose-it at once", How::LoseItAfterFocus, 0},     {"lose-it, first wait", How::LoseItAfterFocus, 0.2},
        {"lose-it, second wait", How::LoseItAfterFocus, 1.0}, {"lose-it, first icons", How::LoseItAfterFocus, 1.65},
        {"lose-it, mid-flight", How::LoseItAfterFocus, 2.1}, {"lose-it, last icons", How::LoseItAfterFocus, 2.6},
        {"lose-it, after landing", How::LoseItAfterFocus, 3.2}, {"popped before", How::PoppedByTheStack, 0.5},
        {"popped mid-flight", How::PoppedByTheStack, 2.0},  {"scene load before", How::SceneLoad, 0.5},
        {"scene load mid-flight", How::SceneLoad, 2.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int64_t coins = Data().Coin(), diamonds = Data().Diamond();
        WinPopup* popup = WinWith(37);
        ASSERT_NE(popup, nullptr);
        Run(c.at);
        switch (c.how) {
        case How::LoseItAfterFocus:
            // The button is normally still hidden this early; losing and regaining focus brings it
            // up.
            eng().SetFocus(false);
            eng().SetFocus(true);
            ASSERT_TRUE(popup->loseItBtn->gameObject().activeSelf());  // shown at once on focus
            popup->loseItBtn->onClick.Invoke();
            AnswerInterstitials();
            break;
        case How::PoppedByTheStack: CanvasManager::PopAllLayer(eUILayer::Popup); break;
        case How::SceneLoad: SceneLoadManager::Instance()->LoadSceneHome(); break;
        }
        Run(kFlyInDone);  // icons still in the air land without paying again
        ASSERT_NE(GameData::I(), nullptr);
        // 37 + 250 is 287 coins at each of these moments: less means icons that never paid, more
        // means a part paid twice.
        EXPECT_EQ(GameData::I()->Coin(), coins + 37 + kWinMoney);
        EXPECT_EQ(GameData::I()->Diamond(), diamonds + kLevelDiamonds);
    }
}

TEST_F(EndOfBattlePopupsTest, TheBandUnderTheArrowSetsTheExtraReward) {
    struct Case {
        float x;
        int multiplier;
    };
    // Read from left to right, the bands give 2, 3, 5, 3 and 2. The pair -175 and -174 pins the
    // outer left edge.
    const std::vector<Case> cases = {{-175, 2}, {-174, 3}, {-50, 3}, {0, 5}, {45, 5}, {100, 3}, {172, 3}, {200, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(WinPopup::MultiplierAt(c.x), c.multiplier);
    }
    // Through the popup: the arrow held at each edge, a watched ad pays the
    // reward times the band's multiplier on top of the reward.
    for (const Case& c : {cases[0], cases[1], cases[4], cases[6], cases[7]}) {
        // The five rows touch each band of the bar: -175 and 200 give 2, -174 and 172 give 3, 45
        // gives 5.
        SCOPED_TRACE(c.x);
        TearDown();
        SetUp();
        const int64_t coins = Data().Coin();
        WinPopup* popup = WinWith(50);
        ASSERT_NE(popup, nullptr);
        // Placed and pressed without a frame in between, since the arrow would move on.
        popup->arrowTrans->SetAnchoredPosition({c.x, popup->arrowTrans->anchoredPosition().y});
        popup->x2RewardBtn->onClick.Invoke();
        popup->x2RewardBtn->onClick.Invoke();  // a second tap asks for nothing more
        ASSERT_EQ(ads->rewards.size(), 1u);
        EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::X2RewardWinPopup);
        EXPECT_FALSE(popup->x2RewardBtn->interactable());
        Run(1);
        EXPECT_EQ(popup->arrowTrans->anchoredPosition().x, c.x);  // held while the ad runs
        ads->rewards[0](true);
        Run(kFlyInDone);
        // The extra fly-in closes the popup and the next level loads.
        EXPECT_EQ(eng().scenes().loadCount(), 1);
        ASSERT_NE(GameData::I(), nullptr);
        // The reward is 50 + 250 = 300. At x = 45 the ad adds 300 * 5, so 1800 coins are paid in
        // all.
        EXPECT_EQ(GameData::I()->Coin(), coins + 300 + 300 * c.multiplier);
    }
}

TEST_F(EndOfBattlePopupsTest, ARefusedMultiplierAdReleasesTheArrowAndPaysNothingExtra) {
    const int64_t coins = Data().Coin();
    WinPopup* popup = WinWith(50);
    ASSERT_NE(popup, nullptr);
    popup->x2RewardBtn->onClick.Invoke();
    ASSERT_EQ(ads->rewards.size(), 1u);
    // The ad holds the arrow, so this is where it has to start from again once the ad is refused.
    const float held = popup->arrowTrans->anchoredPosition().x;
    ads->rewards[0](false);
    EXPECT_TRUE(popup->x2RewardBtn->interactable());
    Run(0.5);
    EXPECT_NE(popup->arrowTrans->anchoredPosition().x, held);  // moving again
    EXPECT_EQ(popup->x2RewardDiamonTxt->text(), "");           // the multiplier leaves diamonds alone
    Run(kFlyInDone);
    EXPECT_EQ(Data().Coin(), coins + 300);
    // The arrow turns at both ends and stays on the bar.
    for (int i = 0; i < 240; ++i) {
        // Four seconds in all, checked frame by frame; the 0.01 allows for float rounding at the
        // two ends.
        Run(1.0 / 60);
        const float x = popup->arrowTrans->anchoredPosition().x;
        ASSERT_GE(x, popup->min->anchoredPosition().x - 0.01f);
        ASSERT_LE(x, popup->max->anchoredPosition().x + 0.01f);
    }
}

TEST_F(EndOfBattlePopupsTest, AMultiplierAnswerAfterThePopupWentAwayIsStillPaidOnce) {
    const int64_t coins = Data().Coin();
    WinPopup* popup = WinWith(50);
    ASSERT_NE(popup, nullptr);
    // Position 0 lies in the band of 5. The multiplier has to be known before the answer comes, as
    // the popup with its arrow is gone by then.
    popup->arrowTrans->SetAnchoredPosition({0, 0});
    popup->x2RewardBtn->onClick.Invoke();
    ASSERT_EQ(ads->rewards.size(), 1u);
    // Popping pays the 300 still owed; the answer after it adds 1500 without a popup to play it
    // in.
    CanvasManager::PopAllLayer(eUILayer::Popup);
    ads->rewards[0](true);
    Run(1);
    EXPECT_EQ(Data().Coin(), coins + 300 + 300 * 5);
}

// ---- Revive -------------------------------------------------------------------------

TEST_F(EndOfBattlePopupsTest, TheCountShowsTheDeclineAtTwoAndGivesUpAtZeroIntoOneLosePopup) {
    RevivePopup* popup = Fall();
    ASSERT_NE(popup, nullptr);
    struct Step {
        double until;  // scaled s after opening
        const char* shows;
        bool decline;
    };
    // The count starts at 5 and drops once a second, so the pairs 0.95 and 1.05, and 2.95 and
    // 3.05, sit on either side of a drop. The decline appears with the 2, 3 s after opening.
    const std::vector<Step> steps = {{0.1, "5", false}, {0.95, "5", false}, {1.05, "4", false}, {2.05, "3", false},
                                     {2.95, "3", false}, {3.05, "2", true},  {4.05, "1", true}};
    double at = 0.05;  // Fall ran 0.05 s past the opening
    for (const Step& s : steps) {
        SCOPED_TRACE(s.until);
        // The steps are absolute times, so each run covers only the distance from the last one:
        // from 0.05 to 0.1 first, then 0.85 s.
        Run(s.until - at);
        at = s.until;
        EXPECT_EQ(Count(popup), s.shows);
        EXPECT_EQ(DeclineShown(popup), s.decline);
    }
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup));
    // From 4.05 to 5.05 s: the count reaches zero at 5 and the revive popup gives way to the lose
    // popup.
    Run(1);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::RevivePopup));
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup));
    EXPECT_EQ(OpenPopups(), 1);
    // More time must not open a second lose popup or grant a revive.
    Run(3);
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_EQ(revives, 0);
}

TEST_F(EndOfBattlePopupsTest, ADeclineJustBeforeTheCountEndsStillOpensOneLosePopup) {
    RevivePopup* popup = Fall();
    ASSERT_NE(popup, nullptr);
    Run(4.9);  // the count shows 1; zero is 0.1 s away, inside the closing animation
    // Two taps and the end of the count all lead to the lose popup; the first one has to shut out
    // the others.
    popup->closeBtn->onClick.Invoke();
    popup->closeBtn->onClick.Invoke();
    Run(2);
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup));
}

TEST_F(EndOfBattlePopupsTest, ARefusedReviveAdResumesTheCountWhereItStood) {
    RevivePopup* popup = Fall();
    ASSERT_NE(popup, nullptr);
    // Now 2.55 s after opening, 0.55 s into the 3.
    Run(2.5);
    ASSERT_EQ(Count(popup), "3");
    popup->reviveBtn->onClick.Invoke();
    ASSERT_EQ(ads->rewards.size(), 1u);
    EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::Revive);
    EXPECT_FALSE(popup->reviveBtn->interactable());
    // Without the hold, the 2.45 s left would run out here and the lose popup would open.
    Run(4);  // held while the ad runs
    EXPECT_EQ(Count(popup), "3");
    ads->rewards[0](false);
    EXPECT_TRUE(popup->reviveBtn->interactable());
    // The count resumes with a whole second for the 3, not with the 0.45 s that was left: still 3
    // after 0.95 s, 2 after 1.05 s.
    Run(0.95);
    EXPECT_EQ(Count(popup), "3");
    EXPECT_FALSE(DeclineShown(popup));
    Run(0.1);
    EXPECT_EQ(Count(popup), "2");
    EXPECT_TRUE(DeclineShown(popup));
    EXPECT_EQ(revives, 0);
}

TEST_F(EndOfBattlePopupsTest, AReviveIsGrantedOnceUnderADoubleTap) {
    RevivePopup* popup = Fall();
    ASSERT_NE(popup, nullptr);
    // Past 3 s, so that the decline button is on show and can be pressed too.
    Run(3.2);
    popup->reviveBtn->onClick.Invoke();
    popup->reviveBtn->onClick.Invoke();
    popup->closeBtn->onClick.Invoke();  // the decline waits for the ad's answer
    ASSERT_EQ(ads->rewards.size(), 1u);
    // Copied out of the list, so the same callback can be called twice whatever the first call
    // does to the list.
    auto answer = ads->rewards[0];
    answer(true);
    answer(true);  // a second answer grants nothing
    popup->reviveBtn->onClick.Invoke();
    Run(3);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(continues, 1);
    ASSERT_TRUE(member);
    EXPECT_FALSE(member->isDead);
    EXPECT_FALSE(battle->isLose);
    EXPECT_EQ(OpenPopups(), 0);  // neither revive nor lose popup
    EXPECT_EQ(ads->rewards.size(), 1u);
}

TEST_F(EndOfBattlePopupsTest, AWonFreeSkinShowsBeforeTheLosePopup) {
    // The ids 3 and 2 have to arrive in the unlock popup unchanged, by way of the battle and the
    // revive popup's close.
    battle->SetNewSkinUnlock(3, 2);
    battle->isFreeSkin = true;
    RevivePopup* popup = Fall();
    ASSERT_NE(popup, nullptr);
    Run(3.1);
    popup->closeBtn->onClick.Invoke();
    Run(1);
    auto* unlock = Shown<NewUnlockItemPopup>(GlobalUIInfo::NewUnlockItemPopup);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->charId, 3);
    EXPECT_EQ(unlock->skinId, 2);
    EXPECT_FALSE(unlock->isWin);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup));
    unlock->claimButton->onClick.Invoke();
    unlock->claimButton->onClick.Invoke();
    Run(1);
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup));
    EXPECT_EQ(OpenPopups(), 1);
}

// ---- Lose ---------------------------------------------------------------------------

TEST_F(EndOfBattlePopupsTest, TheLosePopupPaysTheCollectedCoinsAndOffersDoublingFromAHundred) {
    struct Case {
        int64_t collected;
        bool doubleShown;
        const char* doubleText;
    };
    // 99 and 100 stand on either side of the limit for doubling. The text holds twice the coins
    // even while its button is hidden.
    const std::vector<Case> cases = {{99, false, "198"}, {100, true, "200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected);
        TearDown();
        SetUp();
        Data().SetCurrentLevel(6);
        const int64_t coins = Data().Coin();
        battle->coinCollect = c.collected;
        RevivePopup* revive = Fall();
        ASSERT_NE(revive, nullptr);
        Run(5);  // the count runs out
        auto* popup = Shown<LosePopup>(GlobalUIInfo::LosePopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->txtCoin->text(), std::to_string(c.collected));
        EXPECT_EQ(popup->txtCoinGetXReward->text(), c.doubleText);
        EXPECT_EQ(popup->getXCoinButton->gameObject().activeSelf(), c.doubleShown);
        EXPECT_EQ(backend->Named("world_lose_7").size(), 1u);
        const AnalyticsParameters end = {{"end_world_id", int64_t(7)}, {"end_world_result_lose", int64_t(7)}};
        ASSERT_EQ(backend->Named("world_end").size(), 1u);
        EXPECT_EQ(backend->Named("world_end")[0].parameters, end);
        Run(4);
        EXPECT_EQ(Data().Coin(), coins + c.collected);
        if (!c.doubleShown) continue;
        popup->getXCoinButton->onClick.Invoke();
        popup->getXCoinButton->onClick.Invoke();
        ASSERT_EQ(ads->rewards.size(), 1u);
        EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::X2RewardLosePopup);
        ads->rewards[0](true);
        EXPECT_FALSE(popup->getXCoinButton->gameObject().activeSelf());
        Run(4);
        // The first fly-in paid 100; the ad pays 200 more, so 300 are added in all.
        EXPECT_EQ(Data().Coin(), coins + 3 * c.collected);
        popup->replayButton->onClick.Invoke();
        ASSERT_EQ(ads->interstitials.size(), 1u);
        EXPECT_EQ(ads->interstitialPlaces[0], AnalyticID::LocationTracking::Lose);
        AnswerInterstitials();
        Run(2.5);
        EXPECT_TRUE(GameplayMenu::isHome);
        EXPECT_EQ(eng().scenes().loadCount(), 1);
        ASSERT_NE(GameData::I(), nullptr);
        EXPECT_EQ(GameData::I()->Coin(), coins + 3 * c.collected);
        EXPECT_EQ(GameData::I()->CurrentLevel(), 6);  // a loss does not advance
    }
}

TEST_F(EndOfBattlePopupsTest, ALosePopupClosedEarlyPaysExactlyWhatItShowed) {
    enum class How { Replay, PoppedByTheStack, SceneLoad };
    struct Case {
        const char* name;
        How how;
        double at;  // real s after the lose popup opened
    };
    // The same rule as for the win popup. Times count from the popup's opening, which the run
    // before has passed by about 0.05 s.
    const std::vector<Case> cases = {
        {"replay while opening", How::Replay, 0.05}, {"replay as icons leave", How::Replay, 0.5},
        {"replay mid-flight", How::Replay, 1.0},     {"replay after landing", How::Replay, 3.0},
        {"popped while opening", How::PoppedByTheStack, 0.05}, {"popped mid-flight", How::PoppedByTheStack, 1.0},
        {"scene load mid-flight", How::SceneLoad, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int64_t coins = Data().Coin();
        battle->coinCollect = 73;
        ASSERT_NE(Fall(), nullptr);
        // The count takes 5 s, here written as the 2 s delay plus 3. Fall already ran 0.05 s of
        // it, which is the margin.
        Run(ZombieModeManager::kShowLoseDelay + 3.0);  // to zero, the lose popup opens
        auto* popup = Shown<LosePopup>(GlobalUIInfo::LosePopup);
        ASSERT_NE(popup, nullptr);
        Run(c.at);
        switch (c.how) {
        case How::Replay:
            popup->replayButton->onClick.Invoke();
            AnswerInterstitials();
            break;
        case How::PoppedByTheStack: CanvasManager::PopAllLayer(eUILayer::Popup); break;
        case How::SceneLoad: SceneLoadManager::Instance()->LoadSceneGamePlay(); break;
        }
        Run(4);
        ASSERT_NE(GameData::I(), nullptr);
        EXPECT_EQ(GameData::I()->Coin(), coins + 73);
    }
}

TEST_F(EndOfBattlePopupsTest, AReplayAnsweredDuringTheOpeningStillReloads) {
    api->ApiInfor.IsUseInterstitial = false;  // the interstitial answers at once
    // Pressed in each of the opening's first frames, from the input phase as a tap is.
    for (int frames : {0, 1, 2, 3}) {
        SCOPED_TRACE(frames);
        TearDown();
        SetUp();
        // SetUp turns interstitials on again, so they are switched off anew in each row.
        api->ApiInfor.IsUseInterstitial = false;
        const int64_t coins = Data().Coin();
        battle->coinCollect = 30;
        auto* popup = dynamic_cast<LosePopup*>(CanvasManager::Push(GlobalUIInfo::LosePopup));
        ASSERT_NE(popup, nullptr);
        Frames(frames);
        // The press can end the popup while the hook stays registered until after the run. The Ref
        // tells whether the popup still exists, and resetting the lambda's own copy, which needs
        // mutable, makes the press happen once.
        Ref<LosePopup> ref(popup);
        const int hook = eng().AddHook(engine::FrameHook::Input, [ref]() mutable {
            if (ref) ref->replayButton->onClick.Invoke();
            ref.Reset();
        });
        Run(3);
        eng().RemoveHook(hook);
        EXPECT_EQ(eng().scenes().loadCount(), 1);
        ASSERT_NE(GameData::I(), nullptr);
        EXPECT_EQ(GameData::I()->Coin(), coins + 30);
    }
}

// ---- Bad input ------------------------------------------------------------------------

TEST_F(EndOfBattlePopupsTest, AWrongParameterArrayIsReportedAndTheBattleStillEndsAndPays) {
    struct Case {
        const char* name;
        std::string_view popup;
        InitParams params;
        const char* warning;
    };
    // The new-unlock rows are too short or, with three values, wrong in type alone. Each row gives
    // one warning and the popup still opens.
    const std::vector<Case> cases = {
        {"win popup with one", GlobalUIInfo::WinPopup, {std::any(1)}, "WinPopup: takes no parameters"},
        {"new-unlock empty", GlobalUIInfo::NewUnlockItemPopup, {}, "NewUnlockItemPopup: opened without"},
        {"new-unlock short", GlobalUIInfo::NewUnlockItemPopup, {std::any(1), std::any(2)}, "opened without"},
        {"new-unlock wrong types", GlobalUIInfo::NewUnlockItemPopup,
         {std::any(1.0f), std::any(std::string("2")), std::any(true)}, "opened without"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int64_t coins = Data().Coin();
        Data().SetCurrentLevel(2);
        battle->coinCollect = 20;
        // The refused array cannot say how the battle ended, so the popup has to take it from
        // here.
        battle->isWin = true;  // the battle was won; someone pushes the wrong array
        engine::LogCapture log;
        CanvasManager::Push(c.popup, c.params);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, c.warning), 1);
        // The win popup's row skips this block. The others pass through the unlock popup, whose
        // claim leads on to the win popup.
        if (auto* unlock = Shown<NewUnlockItemPopup>(GlobalUIInfo::NewUnlockItemPopup)) {
            EXPECT_TRUE(unlock->isWin);  // from the battle
            Run(0.5);
            unlock->claimButton->onClick.Invoke();
            Run(0.5);
        }
        auto* win = Shown<WinPopup>(GlobalUIInfo::WinPopup);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(eng().clock().timeScale(), 1.0f);
        EXPECT_EQ(Data().CurrentLevel(), 3);
        Run(kFlyInDone);
        // 20 + 250, the same reward as on the regular road.
        EXPECT_EQ(Data().Coin(), coins + 20 + kWinMoney);
    }
    // The lose and revive popups take none either: a warning, and the road goes on.
    TearDown();
    SetUp();
    engine::LogCapture log;
    CanvasManager::Push(GlobalUIInfo::RevivePopup, {std::any(std::string("x"))});
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "RevivePopup: takes no parameters"), 1);
    // The count starts in spite of the unwanted value and runs out after 5 s.
    Run(5.1);
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup));
    CanvasManager::PopAllLayer(eUILayer::Popup);
    CanvasManager::Push(GlobalUIInfo::LosePopup, {std::any(true)});
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "LosePopup: takes no parameters"), 1);
    EXPECT_EQ(OpenPopups(), 1);
}

}  // namespace endpopupstest
