// The hero roster screen over a play scene, driven through its buttons: the
// purchases and upgrades with their balances, saved records (read back after
// a restart) and the store when short; the refusals that charge nothing; the
// rewarded ads (one request per tap, one grant per answer, also after the
// screen closed); the preview, the navigation, the button states, the
// tutorial and the skin column's size.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CharacterState.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/save/SaveGameManager.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/CharacterPopup.h"
#include "meta/CharacterPopupTemplate.h"
#include "meta/ItemCharacterUI.h"
#include "meta/ItemSkinCharacterUi.h"
#include "meta/LoadIconByID.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"
#include "support/RecordingAnalytics.h"
#include "support/StoreProbe.h"

namespace characterpopuptest {

using engine::Ref;
using testsupport::StoreProbe;

// Roster positions and ids of the shipped roster order {0, 7, 3, 1, 8, ...}.
constexpr int kPistol = 0;   // position 0, owned in a new save; ad skin 2
// Both numberings run through the tests. Open takes a roster position while the GameData and
// GameConfiguration calls take the id, so Open(1) previews id 7 and Open(3) previews id 1.
constexpr int kShotgun = 7;  // position 1
constexpr int kAk47 = 1;     // position 3; ad skin 1
constexpr int kWitch = 9;    // position 9, the last

// Each test starts on a built play scene and works on the real popup. What the popup does to the
// outside is read from four probes: StoreProbe::openings, the unanswered requests in ads, the
// events in backend and the posts in posted.
class CharacterPopupTest : public testsupport::EngineTest {
protected:
    // The base goes first because Build already works on eng().
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // The listener list and StoreProbe::openings are static, so leftovers would reach the next
    // test. The roster-probe listeners also capture this fixture, which is gone once the test
    // ends.
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        StoreProbe::openings.clear();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }
    // A new player: the engine restarts on an empty data folder.
    void Fresh() {
        // The old engine is destroyed before the folder is removed, so anything it writes while
        // going down is deleted too and the new engine finds no save. Pointers into the old world,
        // a popup for instance, must not be used afterwards.
        EventDispatcher::ClearAllListener();
        engine_.reset();
        std::filesystem::remove_all(folder_ / "data");
        MakeEngine();
        Build();
    }
    // A simulated restart on the same data folder: what the save holds.
    void Restart() {
        // Unlike Fresh, this leaves the data folder alone. No save is asked for here either, so a
        // test that calls it also checks that the change reached the disk without its help.
        EventDispatcher::ClearAllListener();
        MakeEngine();
        Build();
    }
    // Shared by SetUp, Fresh and Restart, so it first clears the static state that outlives an
    // engine. The templates and the store probe are registered before the scene loads, and thus
    // before a test can push the popup.
    void Build() {
        SaveGameManager::I().mMandatory.clear();
        EventDispatcher::ClearAllListener();
        AudioManager::mixBuffer.clear();
        StoreProbe::openings.clear();
        // Taps are aimed at screen centres, so the size is fixed to keep the layout, and what lies
        // under each tap, the same in every test.
        eng().device().SetScreenSize(540, 960);
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        RegisterFrameworkTemplates(eng());
        RegisterCharacterPopupTemplate(eng());
        StoreProbe::Register(eng(), CharacterPopup::kStorePopup);

        engine::World& w = eng().world();
        engine::GameObject* apiObject = w.CreateObject("API");
        // Kept alive because LoadScene runs further down and api, ads and tracking are used after
        // it. The ads object hangs below this one and so shares its life.
        apiObject->KeepAlive();
        api = apiObject->AddComponent<API>();
        ads = w.CreateObject("Ads", &apiObject->transform())->AddComponent<testsupport::HandAnsweredAds>();
        // The screen's ad requests end up in the fixture's ads object, where each waits in rewards
        // until the test calls it with true or false.
        api->adsManager = ads.get();
        engine::GameObject* trackingObject = w.CreateObject("TrackingManager");
        trackingObject->KeepAlive();
        tracking = trackingObject->AddComponent<Brelvo::Analytics::TrackingManager>();
        // This only stores the recipe; the objects come into being with LoadScene below.
        // CanvasManager and GameData are part of the scene, so neither can be used before that.
        eng().scenes().Register("Play", [](engine::World& world) {
            auto* canvas = engine::RectTransform::Create(world, "Canvas");
            canvas->gameObject().AddComponent<engine::Canvas>()->SetSortingLayerName("UI");
            canvas->gameObject().AddComponent<CanvasManager>();
            world.CreateObject("GameData")->AddComponent<GameData>()->LoadConfigAssets();
            world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            LoadIconByID::Build(world);
        });
        eng().scenes().LoadScene("Play");
        Frames(2);
        // A new recorder is attached after the scene's first two frames. What the scene reports at
        // its start is therefore not in it, and the event counts in the tests begin at zero with
        // each Build.
        backend = std::make_shared<testsupport::RecordingAnalytics>();
        tracking->Analytics = {backend};
        for (EventID id : {EventID::ShowPopupMuteAudioGameplay, EventID::ClosePopupUnMuteAudioGameplay,
                           EventID::ChangeSkin, EventID::UpdatePlayerStats})
            EventDispatcher::RegisterListener(
                id, EventCallback(nullptr, "roster-probe", [this, id](engine::Component*, const std::any&) {
                    // Whether the popup is open is noted at the moment of the post, not when the
                    // test looks. That is how the closing test can tell a post made after the pop
                    // from one made before it. Build does not empty this list.
                    posted.push_back({id, CanvasManager::IsPopupShow(CharacterPopup::kIdentifier)});
                }));
    }

    // Looked up on each call, since Fresh and Restart replace the scene and its GameData. A
    // reference kept across either would point to the old one.
    GameData& Data() { return *GameData::I(); }
    // Steps whole frames of 1/60 s on the unscaled clock, so a changed time scale does not alter
    // the wait. The 1e-9 keeps a rounding error from costing an extra frame: Run(0.5) takes 30
    // steps.
    void Run(double seconds) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(1.0f / 60);
    }
    // Pushes the screen as the home view does and lets its opening play.
    CharacterPopup* Open(int position) {
        // The position is stored before the push because the screen reads it while opening. A
        // failed push is reported here but does not stop the test; the caller gets null and has to
        // check it if it wants to end early.
        Data().SetCharacterType(position);
        auto* popup = dynamic_cast<CharacterPopup*>(CanvasManager::Push(CharacterPopup::kIdentifier));
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return popup;
    }
    // A tap on the centre of a control, as a player would.
    template <class T>
    void Tap(const Ref<T>& control) {
        // A fatal assertion leaves just this helper. The test goes on after the failure is
        // recorded.
        ASSERT_TRUE(control);
        TapAt(*control->gameObject().template GetComponent<engine::RectTransform>());
    }
    // The tap goes through the input system rather than calling the handler, so a disabled button
    // or something lying on top affects it as in play. The frame after it is needed for the tap to
    // be processed.
    void TapAt(engine::RectTransform& rect) {
        eng().input().InjectTap(rect.ScreenCenter());
        Frames(1);
    }
    // The column shows about three cells: the player scrolls to the lower ones first.
    void TapSkinCell(CharacterPopup* popup, int skin) {
        // Position 1 is the top of the column and 0 the bottom: skins 0 to 2 are tapped from the
        // top, skin 3 from the bottom. The frame in between lets the cells move before the centre
        // of one is read.
        auto* column = popup->scr->gameObject().GetComponent<engine::ScrollRect>();
        column->SetVerticalNormalizedPosition(skin < 3 ? 1.0f : 0.0f);
        Frames(1);
        for (const auto& cell : popup->listItemCharacterSkinUi)
            if (cell->indexskin == skin) return Tap(cell);
        ADD_FAILURE() << "no skin cell " << skin;
    }
    // The search includes inactive children and takes the first match. When nothing matches, the
    // failure is recorded and the popup's own rect is returned, so the reference stays valid for
    // the caller.
    engine::RectTransform& Named(CharacterPopup* popup, const std::string& name) {
        for (auto* rt : popup->gameObject().GetComponentsInChildren<engine::RectTransform>(true))
            if (rt->gameObject().name() == name) return *rt;
        ADD_FAILURE() << "no child " << name;
        return *popup->gameObject().GetComponent<engine::RectTransform>();
    }
    // Looks at the whole parent chain, so an active button inside a hidden group counts as not
    // shown. So does a null reference.
    template <class T>
    static bool Shown(const Ref<T>& control) {
        return control && control->gameObject().activeInHierarchy();
    }
    // GameObject references have no gameObject() to go through, so they need this overload; being
    // no template, it is preferred for them.
    static bool Shown(const Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    // The order matters: the record is copied after the unlock, because a hero without one gives
    // null, as Level allows for. The level is changed on the copy and then written back as a
    // whole.
    void Own(int id, int level = 1) {
        Data().SetCharacterAvailable(id);
        Data().UnlockCharacter(id);
        CharacterData record = *Data().GetCharacterData(id);
        record.level = level;
        Data().SetCharacterData(record);
    }
    // Zero stands for a hero without a record, which keeps it apart from level 1, where an owned
    // hero starts.
    int Level(int id) {
        const CharacterData* record = Data().GetCharacterData(id);
        return record ? record->level : 0;
    }
    // Takes the first parameter of each opening, in order. Too few coins are expected to give {3}
    // and too few diamonds {2}. An opening without parameters shows up as -1, which no case
    // expects, so it fails the comparison instead of being lost.
    std::vector<int> StorePages() const {
        std::vector<int> pages;
        for (const InitParams& p : StoreProbe::openings) pages.push_back(p.empty() ? -1 : std::any_cast<int>(p[0]));
        return pages;
    }
    // Looks at the latest event of that name. The three results stay distinct: no value when the
    // event was not sent, an empty string when it was sent without a pack_id, and otherwise the
    // pack_id as text.
    std::optional<std::string> PackId(const std::string& event) const {
        const auto sent = backend->Named(event);
        if (sent.empty()) return std::nullopt;
        for (const auto& [key, value] : sent.back().parameters)
            if (key == "pack_id") return value.ToText();
        return std::string();
    }

    struct Posted {
        EventID id;
        bool popupOpen;
    };
    // Filled by the roster-probe listeners in the order of the posts, for the four event ids Build
    // registers. Tests that count entries rely on a single Build or clear the list just before the
    // action.
    std::vector<Posted> posted;
    Ref<API> api;
    Ref<testsupport::HandAnsweredAds> ads;
    Ref<Brelvo::Analytics::TrackingManager> tracking;
    std::shared_ptr<testsupport::RecordingAnalytics> backend;
};

// ---- Purchases and upgrades ---------------------------------------------------------

enum class Ad { None, Yes, No, DoubleTapYes };

// One row of the purchase table. The button is a pointer to member because the popup it belongs to
// is not created until the row runs; popup->*c.button then resolves it.
struct PurchaseCase {
    const char* name;
    std::function<void(GameData&)> setup;
    int position;  // the roster position opened
    int skin;      // the skin cell tapped first, -1 for none
    engine::Ref<engine::Button> CharacterPopup::*button;
    Ad ad;
    // Both balances are compared twice, right after the action and again after the restart, so a
    // charge that was made but not saved fails too.
    int64_t coinsAfter;
    int64_t diamondsAfter;
    std::vector<int> storePages;
    std::function<void(GameData&)> check;  // on the save read back after a restart
};

// These are functions rather than constants so that the configuration is asked inside a running
// test and not during static initialisation.
int64_t CoinUpgradePrice() { return GameConfiguration::GetCoinUpgradeChar(kPistol, 1); }
// For the same level 1 hero, the coin price is looked up with 1 and the diamond price with 0. The
// price label test below holds the screen to this difference.
int64_t DiamondUpgradePrice() { return GameConfiguration::GetDiamondUpgradeChar(kPistol, 0); }
int64_t ShotgunPrice() { return GameConfiguration::GetDiamondUnlockChar(kShotgun); }
int64_t SkinCoins() { return GameConfiguration::GetCoinUnlockSkinChar(kPistol, 1); }

// Runs each row on a new save: set the balances, open, tap the button, answer the ad if there is
// one, then compare balances, store openings and grant. The rows sit on the borders of each price:
// above it, exactly on it and one below.
TEST_F(CharacterPopupTest, PurchasesAndUpgradesChargeGrantAndSaveOrOpenTheStore) {
    // With a price of zero the "too few" rows would start from a balance of -1 and the "exactly"
    // rows would show no charge, so the table needs all four above zero.
    ASSERT_GT(SkinCoins(), 0);
    ASSERT_GT(ShotgunPrice(), 0);
    ASSERT_GT(CoinUpgradePrice(), 0);
    ASSERT_GT(DiamondUpgradePrice(), 0);
    // The amounts are captured by value, since the returned function is called long after this one
    // has returned.
    auto balances = [](int64_t coins, int64_t diamonds) {
        return [coins, diamonds](GameData& d) {
            d.SetCoin(coins);
            d.SetDiamond(diamonds);
        };
    };
    auto skinOwned = [](int skin, bool owned) {
        return [skin, owned](GameData& d) {
            EXPECT_EQ(d.CheckSkinUnlockByCharId(kPistol, skin), owned);
            if (owned) {
                EXPECT_EQ(d.GetSkinByIdCharacter(kPistol), skin) << "a bought skin is worn";
            }
        };
    };
    // The second value is the hero upgraded last. A refused upgrade on a new save leaves it at -1,
    // a successful one sets it to the pistol.
    auto pistolLevel = [](int level, int lastUpgraded) {
        return [level, lastUpgraded](GameData& d) {
            EXPECT_EQ(d.GetCharacterData(kPistol)->level, level);
            EXPECT_EQ(d.LastCharacterUpgrade(), lastUpgraded);
        };
    };
    // The ad upgrade is offered for the hero upgraded last, short of coins.
    auto adUpgradeOffered = [](GameData& d) {
        // The setup itself marks the pistol as upgraded last. That is why the row whose ad was not
        // watched expects level 1 together with kPistol, where the refused coin and diamond
        // upgrades expect level 1 with -1.
        d.SetLastCharacterUpgrade(kPistol);
        d.SetCoin(CoinUpgradePrice() - 1);
        d.SetDiamond(0);
    };
    const int64_t skin = SkinCoins(), hero = ShotgunPrice(), up = CoinUpgradePrice(), upD = DiamondUpgradePrice();
    using P = CharacterPopup;
    // Expected balances follow from the setup: skin + 7 coins minus the price leaves 7, exactly
    // the price leaves 0, and skin - 1 stays untouched and opens store page 3. In the ad rows both
    // balances stay as they were set.
    const PurchaseCase cases[] = {
        {"skin for coins, enough", balances(skin + 7, 3), 0, 1, &P::btnBuySkinCoin, Ad::None, 7, 3, {},
         skinOwned(1, true)},
        {"skin for coins, exactly", balances(skin, 3), 0, 1, &P::btnBuySkinCoin, Ad::None, 0, 3, {}, skinOwned(1, true)},
        {"skin for coins, too few", balances(skin - 1, 3), 0, 1, &P::btnBuySkinCoin, Ad::None, skin - 1, 3, {3},
         skinOwned(1, false)},
        {"ad skin, watched", balances(10, 3), 0, 2, &P::btnBuySkinAds, Ad::Yes, 10, 3, {}, skinOwned(2, true)},
        {"ad skin, not watched", balances(10, 3), 0, 2, &P::btnBuySkinAds, Ad::No, 10, 3, {}, skinOwned(2, false)},
        {"ad skin, tapped twice", balances(10, 3), 0, 2, &P::btnBuySkinAds, Ad::DoubleTapYes, 10, 3, {},
         skinOwned(2, true)},
        {"hero for diamonds, enough",
         [&](GameData& d) {
             // The hero must also be made available, otherwise the screen shows the unlock
             // condition in place of the purchase. Position 0 is owned in a new save, which meets
             // the other condition, that the hero before it is owned.
             balances(10, hero + 4)(d);
             d.SetCharacterAvailable(kShotgun);
         },
         1, -1, &P::btnBuyCharacterDiamond, Ad::None, 10, 4, {},
         [](GameData& d) { EXPECT_TRUE(d.IsCharacterUnlocked(kShotgun)); }},
        {"hero for diamonds, exactly",
         [&](GameData& d) {
             balances(10, hero)(d);
             d.SetCharacterAvailable(kShotgun);
         },
         1, -1, &P::btnBuyCharacterDiamond, Ad::None, 10, 0, {},
         [](GameData& d) { EXPECT_TRUE(d.IsCharacterUnlocked(kShotgun)); }},
        {"hero for diamonds, too few",
         [&](GameData& d) {
             // One diamond short: the balance stays at hero - 1, the hero stays locked and the
             // store opens on page 2.
             balances(10, hero - 1)(d);
             d.SetCharacterAvailable(kShotgun);
         },
         1, -1, &P::btnBuyCharacterDiamond, Ad::None, 10, hero - 1, {2},
         [](GameData& d) { EXPECT_FALSE(d.IsCharacterUnlocked(kShotgun)); }},
        {"upgrade for coins, enough", balances(up + 5, 3), 0, -1, &P::btnUpgradeCoin, Ad::None, 5, 3, {},
         pistolLevel(2, kPistol)},
        {"upgrade for coins, exactly", balances(up, 3), 0, -1, &P::btnUpgradeCoin, Ad::None, 0, 3, {},
         pistolLevel(2, kPistol)},
        {"upgrade for coins, too few", balances(up - 1, 3), 0, -1, &P::btnUpgradeCoin, Ad::None, up - 1, 3, {3},
         pistolLevel(1, -1)},
        {"upgrade for diamonds, enough", balances(0, upD + 2), 0, -1, &P::btnUpgradeDiamond, Ad::None, 0, 2, {},
         pistolLevel(2, kPistol)},
        {"upgrade for diamonds, too few", balances(0, upD - 1), 0, -1, &P::btnUpgradeDiamond, Ad::None, 0, upD - 1,
         {2}, pistolLevel(1, -1)},
        {"upgrade for an ad, watched", adUpgradeOffered, 0, -1, &P::btnUpgradeAds, Ad::Yes, up - 1, 0, {},
         pistolLevel(2, kPistol)},
        {"upgrade for an ad, not watched", adUpgradeOffered, 0, -1, &P::btnUpgradeAds, Ad::No, up - 1, 0, {},
         pistolLevel(1, kPistol)},
        {"upgrade for an ad, tapped twice", adUpgradeOffered, 0, -1, &P::btnUpgradeAds, Ad::DoubleTapYes, up - 1, 0,
         {}, pistolLevel(2, kPistol)},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the setup, which writes into the save that this call creates. It also
        // keeps a purchase of one row from showing up in the next.
        Fresh();
        c.setup(Data());
        CharacterPopup* popup = Open(c.position);
        ASSERT_NE(popup, nullptr);
        if (c.skin >= 0) TapSkinCell(popup, c.skin);
        const Ref<engine::Button> button = popup->*c.button;
        ASSERT_TRUE(Shown(button)) << "the button of the case shows";
        Tap(button);
        // The second tap comes while the first request is still unanswered. The button is disabled
        // then, so the count below must still be one request.
        if (c.ad == Ad::DoubleTapYes) {
            EXPECT_FALSE(button->IsInteractable()) << "disabled while the ad is out";
            Tap(button);
        }
        if (c.ad != Ad::None) {
            ASSERT_EQ(ads->rewards.size(), 1u) << "one request per offer";
            // Answers true for Yes and for DoubleTapYes, false for No. The request was left open
            // until here, so the checks above see the waiting state.
            ads->rewards[0](c.ad != Ad::No);
            Frames(1);
            EXPECT_TRUE(button->interactable()) << "enabled again once answered";
        } else {
            EXPECT_TRUE(ads->rewards.empty());
        }
        EXPECT_EQ(Data().Coin(), c.coinsAfter);
        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        EXPECT_EQ(StorePages(), c.storePages);
        EXPECT_EQ(CanvasManager::IsPopupShow(CharacterPopup::kIdentifier), true) << "the screen stays";
        // From here on popup and button belong to the old engine and are not touched again. The
        // balances and the row's check read the data loaded from disk.
        Restart();
        EXPECT_EQ(Data().Coin(), c.coinsAfter);
        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        c.check(Data());
    }
}

// The operations are called directly, because the screen does not offer a button for most of these
// states. Each has to notice by itself that there is nothing to give, before it takes money or
// requests an ad.
TEST_F(CharacterPopupTest, PurchasesWhoseGrantCannotHappenChargeNothing) {
    // Plenty of both currencies, so a refusal cannot come from a short balance; the store staying
    // closed confirms it.
    Data().SetCoin(100000);
    Data().SetDiamond(100000);
    // Owned but not worn: the pistol keeps wearing skin 0, so the checks below can expect worn
    // skin 0 and the unlocked list {0, 1} after every case.
    Data().UnlockSkinByIdCharacterNotSelected(kPistol, 1);
    Data().SetCharacterAvailable(kShotgun);
    struct Case {
        const char* name;
        int position;
        int skin;
        void (CharacterPopup::*operation)();
    } cases[] = {
        {"a skin already owned, for coins", 0, 1, &CharacterPopup::CoinBuySkin},
        {"a skin already owned, for diamonds", 0, 1, &CharacterPopup::DiamonBuySkin},
        {"skin 0 of a hero owned (the hero again)", 0, 0, &CharacterPopup::CoinBuySkin},
        {"a skin of a hero not owned", 1, 2, &CharacterPopup::CoinBuySkin},
        {"a skin of a hero not owned, for an ad", 1, 2, &CharacterPopup::AdsBuySkin},
        {"a hero owned already", 0, 0, &CharacterPopup::DiamondBuyCharacter},
        {"an upgrade of a hero not owned, for coins", 1, 0, &CharacterPopup::CoinUpgrade},
        {"an upgrade of a hero not owned, for diamonds", 1, 0, &CharacterPopup::DiamonUpGrade},
        {"an upgrade of a hero not owned, for an ad", 1, 0, &CharacterPopup::AdsUpgrade},
    };
    // The cases share one save on purpose of the checks: none may change anything, so each must
    // find the state the first one found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterPopup* popup = Open(c.position);
        popup->SwapSkin(c.skin);
        // Created after the opening and the skin change, so the single expected warning is the one
        // from the operation itself.
        engine::LogCapture log;
        (popup->*c.operation)();
        Frames(1);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "refused"), 1);
        EXPECT_EQ(Data().Coin(), 100000);
        EXPECT_EQ(Data().Diamond(), 100000);
        EXPECT_TRUE(ads->rewards.empty()) << "no ad is asked for what cannot be given";
        EXPECT_FALSE(Data().IsCharacterUnlocked(kShotgun));
        EXPECT_EQ(Data().GetSkinByIdCharacter(kPistol), 0);
        EXPECT_EQ(Data().GetCharacterData(kPistol)->UnlockedSkin, (std::vector<int>{0, 1}));
        EXPECT_TRUE(StoreProbe::openings.empty());
        // The popup is taken off so that the Open of the next case pushes it again at its own
        // position.
        CanvasManager::Pop(CharacterPopup::kIdentifier);
    }
}

TEST_F(CharacterPopupTest, AHeroNotOwnedKeepsItsUpgradeButtonsUnderTheLock) {
    // Enough coins for an upgrade, so the unchanged balance at the end is due to the hero being
    // locked and not to a lack of money.
    Data().SetCoin(100000);
    Data().SetCharacterAvailable(kShotgun);
    CharacterPopup* popup = Open(1);
    ASSERT_TRUE(Shown(popup->objOnlocked));
    Tap(popup->btnUpgradeCoin);
    Tap(popup->btnUpgradeDiamond);
    EXPECT_EQ(Data().Coin(), 100000);
    EXPECT_FALSE(Data().IsCharacterUnlocked(kShotgun));
    // The pistol is the hero that is owned, so its level is checked as well: a tap meant for the
    // shotgun must not upgrade another hero.
    EXPECT_EQ(Level(kPistol), 1);
}

// The answer arrives when the screen that asked is already closed. The grant must therefore work
// on the saved data without needing the open popup, and must use up the request so that a repeated
// answer adds nothing.
TEST_F(CharacterPopupTest, AnAdAnsweredAfterTheScreenClosedIsCreditedOnce) {
    struct Case {
        const char* name;
        int skin;
        engine::Ref<engine::Button> CharacterPopup::*button;
        std::function<void(GameData&)> offer;
        std::function<bool(GameData&)> granted;
    } cases[] = {
        {"ad skin", 2, &CharacterPopup::btnBuySkinAds, [](GameData&) {},
         [](GameData& d) { return d.CheckSkinUnlockByCharId(kPistol, 2); }},
        {"ad upgrade", -1, &CharacterPopup::btnUpgradeAds,
         [](GameData& d) {
             // Both settings are needed for the ad button to show: the pistol was upgraded last
             // and the coins do not cover its next upgrade.
             d.SetLastCharacterUpgrade(kPistol);
             d.SetCoin(0);
         },
         [](GameData& d) { return d.GetCharacterData(kPistol)->level == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.offer(Data());
        CharacterPopup* popup = Open(0);
        if (c.skin >= 0) TapSkinCell(popup, c.skin);
        Tap(popup->*c.button);
        ASSERT_EQ(ads->rewards.size(), 1u);
        Tap(Ref<engine::RectTransform>(&Named(popup, "CloseButton")));
        // Closing takes time to play, so the check that the popup is gone waits half a second.
        Run(0.5);
        ASSERT_FALSE(CanvasManager::IsPopupShow(CharacterPopup::kIdentifier));
        ads->rewards[0](true);
        ads->rewards[0](true);  // a second answer to the same request gives nothing more
        Frames(1);
        EXPECT_TRUE(c.granted(Data()));
        // This is where a double credit would show: the upgrade case expects level 2, and two
        // grants would give 3. The skin case must leave the level at 1.
        EXPECT_EQ(Level(kPistol), c.skin >= 0 ? 1 : 2);
        Restart();
        EXPECT_TRUE(c.granted(Data())) << "saved";
    }
}

// ---- Preview and navigation -----------------------------------------------------------

TEST_F(CharacterPopupTest, OpensOnTheSavedRosterPositionInTheWornSkinOrSkinZero) {
    // Position 3 holds id 1, which a new save does not own, so the preview has no worn skin to go
    // by and falls back to 0.
    CharacterPopup* popup = Open(3);
    EXPECT_EQ(popup->indexCharPreview, 3);
    EXPECT_EQ(popup->idPreview, kAk47);
    EXPECT_EQ(popup->idSkinPreview, 0) << "not owned: skin 0";
    EXPECT_TRUE(Shown(popup->objOnlocked));
    CanvasManager::Pop(CharacterPopup::kIdentifier);

    Own(kAk47);
    // This call also puts the skin on, unlike the NotSelected variant used in other tests. The
    // second opening therefore starts on skin 3.
    Data().UnlockSkinByIdCharacter(kAk47, 3);
    popup = Open(3);
    EXPECT_EQ(popup->idPreview, kAk47);
    EXPECT_EQ(popup->idSkinPreview, 3) << "owned: the worn skin";
    EXPECT_FALSE(Shown(popup->objOnlocked));
    EXPECT_TRUE(Shown(popup->AKHead)) << "the Ak47's skin 3 wears the extra head";
    for (const auto& cell : popup->listItemCharacterSkinUi)
        EXPECT_EQ(Shown(cell->select), cell->indexskin == 3) << cell->indexskin;
    // indexCharacter is the roster position, so the marked cell is 3 although the hero's id is 1.
    for (const auto& cell : popup->listItemCharacterUi)
        EXPECT_EQ(Shown(cell->selected), cell->indexCharacter == 3) << cell->indexCharacter;
    EXPECT_TRUE(Shown(popup->btnSelectedSkin));
    EXPECT_FALSE(Shown(popup->btnSelectSkin));
}

TEST_F(CharacterPopupTest, TheArrowsWrapAroundTheRoster) {
    // Starting at the first position, one step back must land on 9, the last, and one step forward
    // from there on 0 again.
    CharacterPopup* popup = Open(0);
    TapAt(Named(popup, "PrevButton"));
    EXPECT_EQ(popup->indexCharPreview, 9);
    EXPECT_EQ(popup->idPreview, kWitch);
    TapAt(Named(popup, "NextButton"));
    EXPECT_EQ(popup->indexCharPreview, 0);
    EXPECT_EQ(popup->idPreview, kPistol);
    TapAt(Named(popup, "NextButton"));
    EXPECT_EQ(popup->idPreview, kShotgun);
    // A roster cell previews its hero.
    Tap(popup->listItemCharacterUi[3]);
    EXPECT_EQ(popup->idPreview, kAk47);
    EXPECT_TRUE(Shown(popup->listItemCharacterUi[3]->selected));
    EXPECT_FALSE(Shown(popup->listItemCharacterUi[0]->selected));
}

TEST_F(CharacterPopupTest, AHeroAtLevelOneShowsTheCoinPriceOfLevelOneAndTheDiamondPriceOfLevelZero) {
    CharacterPopup* popup = Open(0);
    // The two labels are formatted differently: coins go through the abbreviation, diamonds are
    // written out in full.
    EXPECT_EQ(popup->txtPriceCoinUpgradeChar->text(), AbbrevationUtility::AbbreviateNumber(CoinUpgradePrice()));
    EXPECT_EQ(popup->txtPriceDiamonUpgradeChar->text(), std::to_string(DiamondUpgradePrice()));
    // Makes sure that the lookup with 0 yields a real price, so that the label comparison above is
    // not just one zero against another.
    EXPECT_NE(GameConfiguration::GetDiamondUpgradeChar(kPistol, 0), 0);
    EXPECT_EQ(popup->titleLevelCurrent->text(), "Level 1");
}

TEST_F(CharacterPopupTest, AfterAnUpgradeShortOfTheNextPriceTheAdReplacesTheCoinButtonForThatHeroOnly) {
    // The price of the step after the one bought here: the pistol goes from level 1 to 2, and what
    // is left is compared with the price for level 2.
    const int64_t next = GameConfiguration::GetCoinUpgradeChar(kPistol, 2);
    struct Case {
        const char* name;
        int64_t leftAfterUpgrade;
        bool adOffered;
    } cases[] = {{"one coin short", next - 1, true}, {"exactly the next price", next, false}};
    // The shotgun is owned in both cases so that the screen can be moved to a second hero whose
    // upgrade buttons are not under the lock.
    Own(kShotgun);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The purchase takes exactly the first price, so the named remainder is what is left. Were
        // the next price 200, the cases would leave 199, where the ad appears, and 200, where the
        // coin button stays.
        Data().SetCoin(CoinUpgradePrice() + c.leftAfterUpgrade);
        // Both cases run on one save. The hero upgraded last and the level are set back, or the
        // second case would open on a level 2 pistol that may already be offered the ad.
        Data().SetLastCharacterUpgrade(-1);
        CharacterData pistol = *Data().GetCharacterData(kPistol);
        pistol.level = 1;
        Data().SetCharacterData(pistol);
        CharacterPopup* popup = Open(0);
        ASSERT_TRUE(Shown(popup->btnUpgradeCoin));
        EXPECT_FALSE(Shown(popup->btnUpgradeAds));
        Tap(popup->btnUpgradeCoin);
        ASSERT_EQ(Level(kPistol), 2);
        EXPECT_EQ(Shown(popup->btnUpgradeCoin), !c.adOffered);
        EXPECT_EQ(Shown(popup->btnUpgradeAds), c.adOffered);
        EXPECT_TRUE(Shown(popup->btnUpgradeDiamond));
        // Another owned hero keeps the coin button.
        TapAt(Named(popup, "NextButton"));
        // The balance is the same as a moment ago. Only the hero differs, so the coin button here
        // shows that the ad depends on which hero was upgraded last.
        ASSERT_EQ(popup->idPreview, kShotgun);
        EXPECT_TRUE(Shown(popup->btnUpgradeCoin));
        EXPECT_FALSE(Shown(popup->btnUpgradeAds));
        CanvasManager::Pop(CharacterPopup::kIdentifier);
    }
}

TEST_F(CharacterPopupTest, AdSkinsOfferOnlyTheAdAndOtherLockedSkinsOnlyCoins) {
    CharacterPopup* popup = Open(0);
    struct Case {
        int skin;
        bool ad;
    } cases[] = {{2, true}, {1, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Each tap changes the preview within the same open screen, so a button left over from the
        // previous skin would be noticed. The order ad, coin, coin covers the switch from the one
        // kind to the other.
        TapSkinCell(popup, c.skin);
        EXPECT_TRUE(Shown(popup->listBtnBuySkin));
        EXPECT_FALSE(Shown(popup->listBtnSelectSkin));
        EXPECT_EQ(Shown(popup->btnBuySkinAds), c.ad);
        EXPECT_EQ(Shown(popup->btnBuySkinCoin), !c.ad);
        EXPECT_FALSE(Shown(popup->btnBuySkinDiamond));
        if (c.ad) {
            EXPECT_EQ(popup->buySkinAdsBtnText->text(), "GET SKIN");
        } else {
            EXPECT_EQ(popup->txtPriceCoinBuySkin->text(),
                      std::to_string(GameConfiguration::GetCoinUnlockSkinChar(kPistol, c.skin)));
        }
        // Repeated after every tap, because the badge belongs to the ad skin's cell and must not
        // follow the preview.
        for (const auto& cell : popup->listItemCharacterSkinUi)
            EXPECT_EQ(Shown(cell->freeImageObj), cell->indexskin == 2) << "only the ad skin's badge";
    }
}

TEST_F(CharacterPopupTest, HeroesNotOwnedShowTheirUnlockRoad) {
    // Available, and the hero at position 0 is owned: the two conditions for the purchase button.
    // The steps below break first the one, then the other.
    Data().SetCharacterAvailable(kShotgun);
    CharacterPopup* popup = Open(1);
    EXPECT_TRUE(Shown(popup->btnBuyCharacterDiamond)) << "the hero before it is owned";
    EXPECT_EQ(popup->txtAvailableSkinInfo->text(), "Unlock The Character");
    EXPECT_EQ(popup->txtPriceDiamondBuyCharacter->text(), std::to_string(ShotgunPrice()));
    EXPECT_FALSE(Shown(popup->objInfoLock));

    TapAt(Named(popup, "NextButton"));  // position 2: not available
    EXPECT_TRUE(Shown(popup->objNotAvalable));
    EXPECT_TRUE(Shown(popup->objInfoLock));
    const CharConfig* archer = Data().GetConfigCharaterById(popup->idPreview);
    // The level shown is one less than the configured world: a worldCompleteID of 6 reads
    // "Available at level 5".
    EXPECT_EQ(popup->txtUnlockAt->text(),
              "Available at level " + std::to_string(archer->conditionCharacterUnlock.worldCompleteID - 1));
    EXPECT_FALSE(Shown(popup->listBtnBuyCharacter));

    Data().SetCharacterAvailable(popup->idPreview);  // available, the hero before not owned
    // Stepping away and back makes the screen read the hero's state again after the data was
    // changed directly.
    TapAt(Named(popup, "PrevButton"));
    TapAt(Named(popup, "NextButton"));
    EXPECT_FALSE(Shown(popup->listBtnBuyCharacter));
    EXPECT_TRUE(Shown(popup->objInfoLock));
    EXPECT_EQ(popup->txtUnlockAt->text(), "Unlock " + GameConfiguration::GetNameCharById(kShotgun, 0) + " first");
}

TEST_F(CharacterPopupTest, BuyingSkinZeroBuysTheHero) {
    Data().SetCharacterAvailable(kShotgun);
    Data().SetDiamond(500);
    CharacterPopup* popup = Open(1);
    ASSERT_EQ(popup->idSkinPreview, 0);
    // The price comes from the skin table at skin 0, not from the hero price that the purchase
    // button uses.
    const int64_t price = GameConfiguration::GetDiamondUnlockSkinChar(kShotgun, 0);
    // No button offers it on this screen (a hero not owned shows the hero
    // purchase), but the operation is reachable by binding.
    popup->DiamonBuySkin();
    EXPECT_TRUE(Data().IsCharacterUnlocked(kShotgun));
    EXPECT_EQ(Data().Diamond(), 500 - price);
    // The purchase must report itself as the hero unlock button, although it came in through the
    // skin operation, and must do so once.
    const auto follows = backend->Named("screen_follow");
    ASSERT_EQ(follows.size(), 1u);
    EXPECT_EQ(follows[0].parameters.at(0).second.ToText(),
              AnalyticID::Name(AnalyticID::ButtonID::Button_unlock_char_diamond));
    EXPECT_EQ(PackId("user_diamond_skin_purchase"), GameConfiguration::GetNameCharById(kShotgun, 0));
    EXPECT_FALSE(Shown(popup->objOnlocked)) << "the screen shows the hero owned";
}

TEST_F(CharacterPopupTest, EachPaymentReportsItsEvents) {
    Data().SetCoin(1000000);
    Data().SetDiamond(1000000);
    CharacterPopup* popup = Open(0);
    TapSkinCell(popup, 1);
    // Skin 1 is on preview throughout, so its name is expected as pack_id for the skin purchase
    // and also for the upgrades that follow.
    const std::string skinName = GameConfiguration::GetNameCharById(kPistol, 1);
    Tap(popup->btnBuySkinCoin);
    EXPECT_EQ(PackId("user_coin_spend_skin_purchase"), skinName);
    ASSERT_FALSE(backend->Named("coin_tracking").empty());
    Tap(popup->btnUpgradeCoin);
    EXPECT_EQ(PackId("user_coin_spend_upgrade_loadout"), skinName);
    Tap(popup->btnUpgradeDiamond);
    EXPECT_EQ(backend->Named("user_diamond_levelup_loadout").size(), 1u);

    // The pistol has just been upgraded, so it counts as the last one. With the coins at zero the
    // ad takes the place of the coin button.
    Data().SetCoin(0);
    TapSkinCell(popup, 1);  // the screen reads the balance again
    ASSERT_TRUE(Shown(popup->btnUpgradeAds));
    Tap(popup->btnUpgradeAds);
    ASSERT_EQ(ads->rewards.size(), 1u);
    EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::UpgradeCharacterAds);
    ads->rewards[0](true);
    // The first of the two came from the diamond upgrade above. No frame is run after the answer,
    // so the event has to be sent within the callback.
    EXPECT_EQ(backend->Named("user_diamond_levelup_loadout").size(), 2u) << "the ad upgrade reports as diamonds";
    EXPECT_EQ(PackId("user_diamond_levelup_loadout"), skinName);
    // Three upgrades in a row, one each for coins, diamonds and the ad: 1 to 2, 2 to 3 and 3 to 4.
    EXPECT_EQ(Level(kPistol), 4);
}

TEST_F(CharacterPopupTest, SelectingAnOwnedSkinWearsItAndTellsTheSquad) {
    // Owned but not worn, which is the state in which the select button is offered.
    Data().UnlockSkinByIdCharacterNotSelected(kPistol, 3);
    CharacterPopup* popup = Open(0);
    TapSkinCell(popup, 3);
    ASSERT_TRUE(Shown(popup->btnSelectSkin));
    // Drops the mute event of the opening, so the two entries expected below are those of the
    // selection. Their order is checked too: the skin change before the stats.
    posted.clear();
    Tap(popup->btnSelectSkin);
    EXPECT_EQ(Data().GetSkinByIdCharacter(kPistol), 3);
    EXPECT_TRUE(Shown(popup->btnSelectedSkin));
    EXPECT_FALSE(Shown(popup->btnSelectSkin));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].id, EventID::ChangeSkin);
    EXPECT_EQ(posted[1].id, EventID::UpdatePlayerStats);
}

TEST_F(CharacterPopupTest, OpeningMutesAndClosingRestoresTheBattleSounds) {
    CharacterPopup* popup = Open(0);
    // Build registers the probe after the scene has loaded, so the opening is the first thing it
    // hears and must account for one post.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, EventID::ShowPopupMuteAudioGameplay);
    TapAt(Named(popup, "CloseButton"));
    Run(0.5);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].id, EventID::ClosePopupUnMuteAudioGameplay);
    EXPECT_FALSE(posted[1].popupOpen) << "posted once the screen is popped";
}

TEST_F(CharacterPopupTest, WhileOpenTheScreenFollowsBalancesAndStoreUnlocksAndStopsOnceClosed) {
    api->ApiInfor.IsUseBanner = true;
    Data().SetLastCharacterUpgrade(kPistol);
    Data().SetCoin(CoinUpgradePrice());
    // Counted from here rather than from zero, as the scene may already have called for the banner
    // while it started.
    const int hides = ads->bannerHides, shows = ads->bannerShows;
    CharacterPopup* popup = Open(0);
    EXPECT_EQ(ads->bannerHides, hides + 1) << "no banner over the screen";
    ASSERT_TRUE(Shown(popup->btnUpgradeCoin));

    // Coins spent elsewhere: the balance news swaps in the ad upgrade.
    Data().SetCoin(0);
    // The post is what the open screen listens to. The pistol was upgraded last and now has no
    // coins, so the ad button is due.
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
    EXPECT_FALSE(Shown(popup->btnUpgradeCoin));
    EXPECT_TRUE(Shown(popup->btnUpgradeAds));

    // A hero bought in the store shows as owned at once.
    Data().SetCharacterAvailable(kShotgun);
    TapAt(Named(popup, "NextButton"));
    ASSERT_TRUE(Shown(popup->objOnlocked));
    // The unlock goes straight into the data, as a purchase outside this screen would. The event
    // is then the screen's cue to redraw both the preview and the roster cell.
    Data().UnlockCharacter(kShotgun);
    EventDispatcher::PostEvent(EventID::UnlockCharacterInShopIAP, nullptr);
    EXPECT_FALSE(Shown(popup->objOnlocked));
    EXPECT_FALSE(Shown(popup->listItemCharacterUi[1]->locked));

    TapAt(Named(popup, "CloseButton"));
    Run(0.5);
    EXPECT_EQ(ads->bannerShows, shows + 1) << "the banner is back";
    // Build cleared the list and the fixture's own probes do not listen to these two events, so
    // zero means that the screen took its listeners off when closing.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UnlockCharacterInShopIAP), 0);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateData), 0);
}

TEST_F(CharacterPopupTest, ABoughtSkinDancesThreeLoopsThenIdles) {
    Data().SetCoin(100000);
    CharacterPopup* popup = Open(0);
    Run(2);  // the opening's second idle has played
    TapSkinCell(popup, 1);
    Run(2);  // the new skin's second idle
    Tap(popup->btnBuySkinCoin);
    ASSERT_TRUE(Data().CheckSkinUnlockByCharId(kPistol, 1));
    engine::SkeletonGraphic* figure = popup->skeleton.get();
    // Which of the dances plays is left open: the test searches the list for the current one and
    // then follows that name.
    std::string dance;
    for (const std::string& name : CharacterState::Dances)
        if (MixSkinManager::IsCurrentAnimation(figure, name)) dance = name;
    ASSERT_FALSE(dance.empty()) << "a dance plays";
    // The length of one loop is taken from the running track, so the waits below fit whichever
    // dance was chosen.
    const float loop = figure->state.GetCurrent(0)->duration();
    // The checks fall in the middle of a loop, at about 2.5 and 3.5 lengths. Half a loop on either
    // side keeps the frames spent on taps from tipping the result.
    Run(loop * 2.5);
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(figure, dance)) << "still dancing after two loops";
    Run(loop);
    EXPECT_TRUE(MixSkinManager::IsCurrentAnimation(figure, CharacterState::Idle)) << "idle after the third";
}

// ---- Tutorial and the skin column ------------------------------------------------------

TEST_F(CharacterPopupTest, TheTutorialLeadsFromTheNewSkinToTheSelectButton) {
    // The tutorial needs a skin that is owned but not worn, its id stored as the one to select,
    // and the flag not yet set.
    Data().UnlockSkinByIdCharacterNotSelected(kPistol, 1);
    Data().SetIdSelectSkinTut(1);
    Data().SetSelectSkinTut(false);
    CharacterPopup* popup = Open(0);
    ASSERT_TRUE(Shown(popup->tutorialSelectSkinObj));
    EXPECT_TRUE(Shown(popup->hand1TutorialSelectSkinObj));
    EXPECT_FALSE(Shown(popup->hand2TutorialSelectSkinObj));
    // The overlay takes every other tap.
    TapAt(Named(popup, "NextButton"));
    // The tap was aimed at the next arrow. The hero staying the same shows that the overlay caught
    // it.
    EXPECT_EQ(popup->idPreview, kPistol);

    TapSkinCell(popup, 1);
    EXPECT_EQ(popup->idSkinPreview, 1);
    EXPECT_FALSE(Shown(popup->hand1TutorialSelectSkinObj));
    EXPECT_TRUE(Shown(popup->hand2TutorialSelectSkinObj));
    EXPECT_TRUE(Shown(popup->tutorialSelectSkinObj));
    // The first of the two steps does not count as done: the flag is still false after the cell
    // was tapped and becomes true with the select button.
    EXPECT_FALSE(Data().SelectSkinTut());

    Tap(popup->btnSelectSkin);
    EXPECT_FALSE(Shown(popup->tutorialSelectSkinObj));
    EXPECT_EQ(Data().GetSkinByIdCharacter(kPistol), 1);
    Restart();
    EXPECT_TRUE(Data().SelectSkinTut());
    // Completion also clears the stored skin id back to -1, and both values must have reached the
    // save.
    EXPECT_EQ(Data().IdSelectSkinTut(), -1);
    popup = Open(0);
    EXPECT_FALSE(Shown(popup->tutorialSelectSkinObj)) << "done once";
}

TEST_F(CharacterPopupTest, TheSkinColumnFitsTheSkinCount) {
    CharacterPopup* popup = Open(0);
    struct Case {
        int count;
        engine::Vec2 size;
    } cases[] = {{4, {300, 723}}, {3, {300, 660}}, {0, {300, 0}}};
    // Three cells give 660, which is 220 each. Four would need 880, but 723 is expected, so the
    // column stops growing there and the rest is reached by scrolling. No cells give a height of
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        popup->SetLockedScroll(c.count);
        // The new size is not checked at once: the column gets 0.3 s to settle.
        Run(0.3);
        EXPECT_FLOAT_EQ(popup->scr->sizeDelta().x, c.size.x);
        EXPECT_FLOAT_EQ(popup->scr->sizeDelta().y, c.size.y);
        // The cells are reused rather than rebuilt: with a count of 3 the first three are shown
        // and the others hidden, and with 0 none is shown.
        for (size_t i = 0; i < popup->listItemCharacterSkinUi.size(); ++i)
            EXPECT_EQ(Shown(popup->listItemCharacterSkinUi[i]), static_cast<int>(i) < c.count) << i;
    }
}

}  // namespace characterpopuptest
