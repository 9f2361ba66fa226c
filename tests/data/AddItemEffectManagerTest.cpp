// The reward fly-in: icons fly on real time to their counter and credit their
// shares as they land (shares add up to the reward, the remainder on the
// last icon), with a sound, a haptic and an UpdateData post per landing; a
// fly-in cut short (manager switched off or destroyed, scene reloaded, icon
// lost in the air) credits what it still owes at once and never twice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/AddItemEffectManager.h"
#include "data/AddItemEffectTemplates.h"
#include "data/GameData.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Sound.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/save/SaveGameManager.h"
#include "framework/audio/VibrationManager.h"
#include "support/EngineFixture.h"

namespace flyintest {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

constexpr float kDt = 1.0f / 60;
// Three frames are 0.05 s, half of the 0.1 s between two icons, so a landing cannot pass for its
// neighbour's.
constexpr float kFrameSlack = 3 * kDt;  // start and end of a step land on frame boundaries
constexpr const char* kCoinClip = "sfx/CollectCoin.wav";
constexpr const char* kDiamondClip = "sfx/CollectDiamond.wav";

// Counter positions on the 1000 x 800 overlay canvas (canvas centre = screen (500, 400)).
const engine::Vec2 kCoinCounter{-400, 350};
// Added to the canvas centre, the offsets put the coin counter at screen (100, 750) and the
// diamond counter at (900, 750). At 800 pixels apart, an icon sent to the wrong counter misses by
// far more than the 0.01 allowed.
const engine::Vec2 kDiamondCounter{400, 350};

// One UpdateData post as a counter sees it.
struct Post {
    // Both balances read -1 when no GameData exists at the moment of the post.
    int64_t coin;
    int64_t diamond;
    double realTime;
    engine::Component* sender;
    float iconMiss;  // distance of the nearest active icon from the expected target
};

// Loads a small play scene and listens to UpdateData. A test starts a fly-in through M(), runs
// frames, then compares the recorded posts with the balances, sounds and haptics; the probe takes
// its readings inside each post, while the landing icon is still in place.
class FlyInTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Saved data, listeners and the mix buffer are reached through statics and singletons that
        // outlive a test, so they are cleared before the scene builds its own GameData and audio.
        SaveGameManager::I().mMandatory.clear();
        EventDispatcher::ClearAllListener();
        AudioManager::mixBuffer.clear();
        // Set before the scene is loaded, because the counter positions assume a canvas of this
        // size.
        eng().device().SetScreenSize(1000, 800);
        AddItemEffectTemplates::Register(eng().templates());
        // Registering the builder as a scene lets tests reload it by name: each LoadScene("Play")
        // runs BuildScene again.
        eng().scenes().Register("Play", [this](engine::World& w) { BuildScene(w); });
        eng().scenes().LoadScene("Play");
        Frames(2);
        // Registered after the first two frames, so posts from scene start are not recorded. The
        // probe belongs to no scene object and goes on listening after a reload, which the
        // cut-short cases depend on.
        EventDispatcher::RegisterListener(
            EventID::UpdateData, EventCallback(nullptr, "probe", [this](engine::Component* sender, const std::any&) {
                GameData* data = GameData::I();
                posts.push_back({data ? data->Coin() : -1, data ? data->Diamond() : -1, Now(), sender,
                                 NearestIconMiss()});
            }));
    }
    void TearDown() override {
        // The probe captures this fixture, so it is removed before the engine shuts down and can
        // no longer be called during that teardown.
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // The play scene as the game lists it: progress owner first.
    void BuildScene(engine::World& w) {
        w.CreateObject("GameData")->AddComponent<GameData>()->LoadConfigAssets();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        w.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
        w.CreateObject("PoolingManager")->AddComponent<PoolingManager>()->gameObjectPoolingInfo =
            AddItemEffectTemplates::PoolEntries();
        GameObject* canvasObject = w.CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        // Constant pixel size keeps the counter offsets in screen pixels.
        canvas->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
        auto place = [&](const char* name, engine::Vec2 at) {
            auto* rt = engine::RectTransform::Create(w, name, &canvasObject->transform());
            rt->SetAnchoredPosition(at);
            return rt;
        };
        auto* manager = w.CreateObject("AddItemEffectManager")->AddComponent<AddItemEffectManager>();
        manager->canvasUI = canvas;
        manager->posRewardUI = place("RewardPos", {0, 0});
        manager->posCoinUI = place("CoinCounter", kCoinCounter);
        manager->posDiamondUI = place("DiamondCounter", kDiamondCounter);
    }

    AddItemEffectManager* M() { return eng().world().FindObjectOfType<AddItemEffectManager>(); }
    GameData& Data() { return *GameData::I(); }
    double Now() { return eng().clock().unscaledTime(); }
    // Rounds up to whole frames, so at least the requested time passes: RunFor(0.11f) is 6.6
    // frames and runs 7.
    void RunFor(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt)), kDt); }
    // Counts starts since the audio began, not since the last call, so tests take a baseline first
    // and compare the difference.
    int Sounds(const char* clip) { return eng().audio().headless()->CountStarts(clip); }

    // Where the icons of the fly-in under test should land, in world space.
    Vec3 expectedTarget{};
    // The probe reads the pool and the target at the moment of a post, so a test that checks
    // iconMiss sets both before it starts the fly-in.
    NamePrefabPool iconPool = NamePrefabPool::CoinPrefab;
    // The smallest distance picks out the icon that is landing, even with others still on their
    // way. With no pool or no active icon the result is 1e9, so a credit paid without an icon at
    // the counter fails the distance check.
    float NearestIconMiss() {
        float best = 1e9f;
        // A post can come while a scene is being torn down, so the pool manager's existence is
        // checked before Instance() is used.
        if (!PoolingManager::Exists()) return best;
        if (const ParrentPoolInfo* pool = PoolingManager::Instance()->FindPool(iconPool))
            for (const auto& icon : pool->listObjectPool)
                if (GameObject* obj = icon.get(); obj && obj->activeInHierarchy())
                    best = std::min(best, Vec3::Distance(obj->transform().position(), expectedTarget));
        return best;
    }
    Vec3 WorldOf(const engine::Ref<engine::RectTransform>& rt) { return rt->transform().position(); }
    // Skips destroyed entries and icons at rest. The result follows the pool's list order, which
    // is what an index such as flying[1] or coins[0] refers to.
    std::vector<GameObject*> ActiveIn(NamePrefabPool key) {
        std::vector<GameObject*> out;
        if (const ParrentPoolInfo* pool = PoolingManager::Instance()->FindPool(key))
            for (const auto& obj : pool->listObjectPool)
                if (obj && obj->activeInHierarchy()) out.push_back(obj.get());
        return out;
    }

    std::vector<Post> posts;
    engine::HapticsCapture haptics;
};

// ---- Shares, landings and their show ----------------------------------------------

TEST_F(FlyInTest, EachLandingCreditsItsShareWithSoundHapticAndPost) {
    struct Case {
        const char* name;
        ItemResourceType type;
        int64_t value;
        int icons;
        // One entry per landing, so the length of this list is also the expected number of posts.
        std::vector<int64_t> coinSteps;
        std::vector<int64_t> diamondSteps;
        const char* clip;
    };
    // The share is the value divided by the icons, rounded down: 105 / 10 gives nine shares of 10
    // and 15 for the last, and 7 / 3 gives 2, 2 and 3. There are no more icons than units, so 3
    // diamonds fly as three icons although 10 were asked for.
    const std::vector<Case> cases = {
        {"105 coins, the last icon carries the remainder", ItemResourceType::Coin, 105, 10,
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 15}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kCoinClip},
        {"3 diamonds: three icons of one", ItemResourceType::Diamond, 3, 10, {0, 0, 0}, {1, 1, 1}, kDiamondClip},
        {"7 coins in 3 icons", ItemResourceType::Coin, 7, 3, {2, 2, 3}, {0, 0, 0}, kCoinClip},
        {"another kind flies coin icons and credits nothing", ItemResourceType::Heal, 50, 10,
         std::vector<int64_t>(10, 0), std::vector<int64_t>(10, 0), kCoinClip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posts.clear();
        AddItemEffectManager* m = M();
        iconPool = c.type == ItemResourceType::Diamond ? NamePrefabPool::DiamondPrefabs : NamePrefabPool::CoinPrefab;
        // A kind without a counter sends its icons to the world origin, which on this canvas is
        // not its centre.
        expectedTarget = c.type == ItemResourceType::Coin      ? WorldOf(m->posCoinUI)
                         : c.type == ItemResourceType::Diamond ? WorldOf(m->posDiamondUI)
                                                               : Vec3{0, 0, 0};
        const int64_t coin0 = Data().Coin();
        const int64_t diamond0 = Data().Diamond();
        const int sounds0 = Sounds(c.clip);
        const int haptics0 = haptics.Count(engine::HapticPreset::MediumImpact);
        int callbacks = 0;

        m->ShowItemsUI(c.type, c.value, c.icons, [&] { ++callbacks; });
        // The fly-in is counted as soon as the call returns, before a frame has run.
        EXPECT_EQ(m->countShowUI, 1);
        // Ten icons need about 2.4 s from call to callback, so 3 s covers the longest case.
        RunFor(3.0f);

        ASSERT_EQ(posts.size(), c.coinSteps.size());
        // Posts hold absolute balances. Carrying the previous one along turns them into the amount
        // paid by each landing, so a wrong split fails even when the total is right.
        int64_t coin = coin0, diamond = diamond0;
        for (size_t i = 0; i < posts.size(); ++i) {
            SCOPED_TRACE("landing " + std::to_string(i));
            EXPECT_EQ(posts[i].coin - coin, c.coinSteps[i]);
            EXPECT_EQ(posts[i].diamond - diamond, c.diamondSteps[i]);
            EXPECT_EQ(posts[i].sender, m);
            EXPECT_LT(posts[i].iconMiss, 0.01f) << "an icon credits when it reaches its counter";
            coin = posts[i].coin;
            diamond = posts[i].diamond;
        }
        EXPECT_EQ(Sounds(c.clip) - sounds0, static_cast<int>(posts.size()));
        EXPECT_EQ(haptics.Count(engine::HapticPreset::MediumImpact) - haptics0, static_cast<int>(posts.size()));
        EXPECT_EQ(Data().Coin(), coin0 + (c.type == ItemResourceType::Coin ? c.value : 0));
        EXPECT_EQ(Data().Diamond(), diamond0 + (c.type == ItemResourceType::Diamond ? c.value : 0));
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(m->countShowUI, 0);
        EXPECT_TRUE(ActiveIn(iconPool).empty()) << "landed icons go back to their pool";
        EXPECT_TRUE(ActiveIn(NamePrefabPool::ItemRewardUIShow).empty());
    }
}

TEST_F(FlyInTest, LandedIconsReturnToThePoolInTheirRestingLook) {
    M()->ShowItemsUI(ItemResourceType::Coin, 30, 3);
    RunFor(3.0f);
    const ParrentPoolInfo* pool = PoolingManager::Instance()->FindPool(NamePrefabPool::CoinPrefab);
    ASSERT_NE(pool, nullptr);
    // Walks the whole pool list, including icons this fly-in did not use. The next fly-in takes
    // icons as it finds them, so a scale or tint left over from a landing would show there.
    for (const auto& icon : pool->listObjectPool) {
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->activeSelf());
        EXPECT_EQ(icon->transform().localScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(icon->GetComponent<engine::Image>()->color(), (engine::Color{1, 1, 1, 1}));
    }
}

// ---- Real time ---------------------------------------------------------------------

TEST_F(FlyInTest, RunsOnRealTimeTheSameAtTimeScaleZero) {
    struct Run {
        std::vector<double> landings;  // seconds after the call
        // Stays at -1 if the callback does not come, which is far from any expected end time.
        double end = -1;
        int64_t credited = 0;
    };
    // Times are measured on the unscaled clock from the moment of the call. The 3 s run lets the
    // first fly-in finish before the second starts, so their posts do not mix.
    auto fly = [&](float timeScale) {
        eng().clock().SetTimeScale(timeScale);
        posts.clear();
        Run run;
        const double t0 = Now();
        const int64_t coin0 = Data().Coin();
        M()->ShowItemsUI(ItemResourceType::Coin, 105, 10, [&] { run.end = Now() - t0; });
        RunFor(3.0f);
        for (const Post& p : posts) run.landings.push_back(p.realTime - t0);
        run.credited = Data().Coin() - coin0;
        return run;
    };
    const Run normal = fly(1.0f);
    const Run paused = fly(0.0f);

    // Panel 0.2 s, icons 0.1 s apart, 1 s of flight each, 1 s of hold, 0.2 s of closing.
    ASSERT_EQ(normal.landings.size(), 10u);
    // Icon k leaves at 0.2 + 0.1k and flies for 1 s: the first lands at 1.2 s and the last at 2.1
    // s.
    for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(normal.landings[k], 1.2 + 0.1 * k, kFrameSlack) << "icon " << k;
    // The hold starts after ten steps of 0.1 s, at 1.2 s, and ends at 2.2 s; closing takes it to
    // 2.4 s. The last landing at 2.1 s thus falls before the panel starts to close.
    EXPECT_NEAR(normal.end, 2.4, kFrameSlack);
    EXPECT_EQ(normal.credited, 105);

    ASSERT_EQ(paused.landings.size(), normal.landings.size());
    // Both runs step through equal frames, so they may differ by rounding alone and no frame slack
    // is given.
    for (size_t k = 0; k < normal.landings.size(); ++k) EXPECT_NEAR(paused.landings[k], normal.landings[k], 1e-6);
    EXPECT_NEAR(paused.end, normal.end, 1e-6);
    EXPECT_EQ(paused.credited, 105);
}

// ---- The panel -----------------------------------------------------------------------

TEST_F(FlyInTest, PanelShowsTheIconAndAbbreviatedAmountAndGrowsFromZero) {
    auto catalogue = std::make_shared<ItemResourceData>();
    catalogue->listItemResource = {{"Coins", ItemResourceType::Coin, "Sprites/Items/Coin", ""}};
    M()->itemResourceData = catalogue;
    struct Case {
        ItemResourceType type;
        int64_t value;
        const char* sprite;
        const char* text;
    };
    // The amount is cut to one decimal, not rounded: 999999999 shows as 999.9M where rounding
    // would give 1000.0M. A value of 0 still opens a panel.
    const std::vector<Case> cases = {
        {ItemResourceType::Coin, 1500, "Sprites/Items/Coin", "1.5K"},
        {ItemResourceType::Diamond, 999999999, "", "999.9M"},  // no catalogue entry: no sprite
        {ItemResourceType::Coin, 0, "Sprites/Items/Coin", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        M()->ShowItemsUI(c.type, c.value, 10);
        const std::vector<GameObject*> panels = ActiveIn(NamePrefabPool::ItemRewardUIShow);
        // Exactly one active panel also shows that the previous case's panel went back to its
        // pool.
        ASSERT_EQ(panels.size(), 1u);
        GameObject* panel = panels[0];
        const engine::Transform& rewardPos = M()->posRewardUI->transform();
        EXPECT_EQ(panel->transform().parent(), &rewardPos);
        // The panel has to be moved to the last place among the children, because panels from the
        // pool may already sit under the same parent.
        EXPECT_EQ(panel->transform().GetSiblingIndex(), rewardPos.childCount() - 1);
        EXPECT_EQ(panel->GetComponent<engine::Image>()->sprite(), c.sprite);
        EXPECT_EQ(panel->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(), c.text);
        // Checked before any frame runs: a panel that started at full size would flash for one
        // frame before growing.
        EXPECT_EQ(panel->transform().localScale().x, 0.0f);
        // Half of the 0.2 s opening. Out-quad gives 1 - (1 - 0.5)^2 = 0.75 there, while linear
        // growth would be near 0.5.
        RunFor(0.1f);
        EXPECT_GT(panel->transform().localScale().x, 0.5f);  // out-quad: past half way at half time
        EXPECT_LT(panel->transform().localScale().x, 1.0f);
        RunFor(0.15f);
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
        RunFor(3.0f);
        // The panel is switched off and not destroyed, so the pointer taken at the start of the
        // case can still be read.
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(FlyInTest, WithoutIconsThePanelStillOpensAndCloses) {
    struct Case {
        const char* name;
        int64_t value;
        int icons;
        int64_t credited;
        size_t posts;
    };
    // A negative value behaves like 0: it opens the panel but takes no coins away and posts
    // nothing.
    const std::vector<Case> cases = {
        {"nothing to give", 0, 10, 0, 0},
        {"a negative value", -5, 10, 0, 0},
        // The amount is on show: paid whole when the panel has opened.
        {"no icons for a shown amount", 100, 0, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posts.clear();
        const int64_t coin0 = Data().Coin();
        const double t0 = Now();
        double end = -1;
        M()->ShowItemsUI(ItemResourceType::Coin, c.value, c.icons, [&] { end = Now() - t0; });
        // At 0.5 s the panel is open and in its hold, so it must be active while no coin icon is.
        RunFor(0.5f);
        EXPECT_EQ(ActiveIn(NamePrefabPool::ItemRewardUIShow).size(), 1u);
        EXPECT_TRUE(ActiveIn(NamePrefabPool::CoinPrefab).empty());
        RunFor(1.5f);
        // With no icons to wait for, the time is 0.2 s of opening, 1 s of hold and 0.2 s of
        // closing.
        EXPECT_NEAR(end, 1.4, kFrameSlack);
        EXPECT_TRUE(ActiveIn(NamePrefabPool::ItemRewardUIShow).empty());
        EXPECT_EQ(Data().Coin() - coin0, c.credited);
        EXPECT_EQ(posts.size(), c.posts);
        EXPECT_EQ(M()->countShowUI, 0);
    }
}

// The two fly-ins share one manager, one balance owner and one counter of open panels, yet each
// keeps its own shares and callback.
TEST_F(FlyInTest, TwoFlyInsAtOnceCreditIndependently) {
    const int64_t coin0 = Data().Coin();
    const int64_t diamond0 = Data().Diamond();
    int ended = 0;
    M()->ShowItemsUI(ItemResourceType::Coin, 105, 10, [&] { ++ended; });
    M()->ShowItemsUI(ItemResourceType::Diamond, 30, 10, [&] { ++ended; });
    EXPECT_EQ(M()->countShowUI, 2);
    EXPECT_EQ(ActiveIn(NamePrefabPool::ItemRewardUIShow).size(), 2u);
    // Landings start at 1.2 s and the end comes at 2.4 s, so at 1.7 s both fly-ins have paid a
    // part and neither has closed.
    RunFor(1.7f);
    EXPECT_EQ(M()->countShowUI, 2);
    EXPECT_GT(Data().Coin(), coin0);
    EXPECT_GT(Data().Diamond(), diamond0);
    RunFor(1.5f);
    EXPECT_EQ(Data().Coin(), coin0 + 105);
    EXPECT_EQ(Data().Diamond(), diamond0 + 30);
    // Ten landings each, with shares of 10 coins (15 on the last) and 3 diamonds.
    EXPECT_EQ(posts.size(), 20u);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(M()->countShowUI, 0);
}

// ---- Cut short -------------------------------------------------------------------------

TEST_F(FlyInTest, ACutShortFlyInCreditsTheRestAtOnceAndNeverTwice) {
    enum class Cut { DestroyManager, SwitchManagerOff, ReloadScene, CompleteAll };
    struct Case {
        const char* name;
        Cut cut;
        float after;  // seconds after the call
    };
    // At 0.1 s the panel is still opening and nothing is paid. At 1.5 s all ten icons have left,
    // the last at 1.1 s, but only the landings from 1.2 s on have paid, so the cut meets paid
    // shares and flying icons together.
    const std::vector<Case> cases = {
        {"manager destroyed while the panel opens", Cut::DestroyManager, 0.1f},
        {"manager destroyed mid-flight", Cut::DestroyManager, 1.5f},
        {"manager switched off mid-flight", Cut::SwitchManagerOff, 1.5f},
        {"scene reloaded while the panel opens", Cut::ReloadScene, 0.1f},
        {"scene reloaded mid-flight", Cut::ReloadScene, 1.5f},
        {"completed on demand mid-flight", Cut::CompleteAll, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddItemEffectManager* m = M();
        ASSERT_NE(m, nullptr);
        posts.clear();
        const int64_t coin0 = Data().Coin();
        int callbacks = 0;
        m->ShowItemsUI(ItemResourceType::Coin, 105, 10, [&] { ++callbacks; });
        RunFor(c.after);
        const int64_t paidBefore = Data().Coin() - coin0;
        // Confirms that something is still owed; after a finished fly-in the cut would prove
        // nothing.
        EXPECT_LT(paidBefore, 105);
        // Taken before the cut, as m may point to a destroyed manager afterwards.
        const Ref<GameObject> managerObject(&m->gameObject());

        switch (c.cut) {
            case Cut::DestroyManager: eng().world().Destroy(&m->gameObject()); break;
            case Cut::SwitchManagerOff: m->gameObject().SetActive(false); break;
            case Cut::ReloadScene: eng().scenes().LoadScene("Play"); break;
            case Cut::CompleteAll: m->CompleteAll(); break;
        }
        Frames(1);  // destruction and the reload happen within this frame
        // After a reload this reads the balance as the new scene sees it, so the payment has to
        // survive the scene change too.
        EXPECT_EQ(Data().Coin(), coin0 + 105) << "paid at the cut";
        const size_t postsAtCut = posts.size();
        // How many posts the rest is paid in is left open; what counts is that the last one
        // carries the full balance.
        EXPECT_GE(postsAtCut, 1u);
        EXPECT_EQ(posts.back().coin, coin0 + 105) << "the counters hear of it";

        // Longer than a whole fly-in, so an icon that was left flying would have landed by now and
        // shown up as a second payment.
        RunFor(4.0f);
        EXPECT_EQ(Data().Coin(), coin0 + 105) << "icons still in the air pay nothing more";
        EXPECT_EQ(posts.size(), postsAtCut);
        EXPECT_EQ(callbacks, 0) << "the screen that asked is going away";
        EXPECT_TRUE(ActiveIn(NamePrefabPool::ItemRewardUIShow).empty());
        // The manager still exists in these two cases, so m can be read; after a destroy or a
        // reload it cannot.
        if (c.cut == Cut::CompleteAll || c.cut == Cut::SwitchManagerOff) {
            EXPECT_EQ(m->countShowUI, 0);
        }

        // The next case needs a manager that can fly, since one that is switched off pays at once
        // without icons.
        if (c.cut == Cut::SwitchManagerOff) managerObject->SetActive(true);
        if (c.cut == Cut::DestroyManager) {
            eng().scenes().LoadScene("Play");  // a fresh scene for the next case
            Frames(2);
        }
    }
}

TEST_F(FlyInTest, AShareIsPaidWhenItsIconIsLostInTheAir) {
    enum class Loss { IconDestroyed, FlightKilled, PoolsSwitchedOff };
    struct Case {
        const char* name;
        Loss loss;
    };
    const std::vector<Case> cases = {
        {"an icon destroyed: paid when the fly-in ends", Loss::IconDestroyed},
        {"an icon's flight killed: paid at once", Loss::FlightKilled},
        {"every pool switched off before a scene change", Loss::PoolsSwitchedOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t coin0 = Data().Coin();
        int callbacks = 0;
        M()->ShowItemsUI(ItemResourceType::Coin, 105, 10, [&] { ++callbacks; });
        // Icons leave from 0.2 s on, 0.1 s apart, and the first lands at 1.2 s. Those in the air
        // now are among the first six or so, so whichever one is lost carries a share of 10 and
        // not the last icon's 15.
        RunFor(0.75f);  // several icons in the air, none landed
        const std::vector<GameObject*> flying = ActiveIn(NamePrefabPool::CoinPrefab);
        ASSERT_GE(flying.size(), 3u);
        switch (c.loss) {
            case Loss::IconDestroyed: eng().world().Destroy(flying[1]); break;
            case Loss::FlightKilled:
                // Killing the flight pays within the call itself: the balance is read with no
                // frame in between.
                engine::Tweens().Kill(flying[1]->transform());
                EXPECT_EQ(Data().Coin(), coin0 + 10);
                break;
            case Loss::PoolsSwitchedOff: PoolingManager::Instance()->DisableAllObject(); break;
        }
        RunFor(3.0f);
        EXPECT_EQ(Data().Coin(), coin0 + 105);
        // Losing icons does not end the fly-in. It runs to its close and calls back once, unlike a
        // fly-in whose manager is cut off.
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(M()->countShowUI, 0);
        // One more second after the end, to catch a share paid again by a late landing.
        RunFor(1.0f);
        EXPECT_EQ(Data().Coin(), coin0 + 105);
    }
}

// No frame is run in this test: the full value, the single post and the callback all have to come
// before ShowItemsUI returns, and the open count is back at 0.
TEST_F(FlyInTest, AManagerThatCannotFlyPaysAtOnce) {
    AddItemEffectManager* m = M();
    m->gameObject().SetActive(false);
    const int64_t diamond0 = Data().Diamond();
    int callbacks = 0;
    m->ShowItemsUI(ItemResourceType::Diamond, 40, 10, [&] { ++callbacks; });
    EXPECT_EQ(Data().Diamond(), diamond0 + 40);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(m->countShowUI, 0);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].sender, m);
}

// ---- Without a panel ----------------------------------------------------------------------

TEST_F(FlyInTest, WithPosIconsLeaveTheStartObjectAtTheStartScale) {
    struct Case {
        const char* name;
        int64_t icons;
        bool destroyStart;  // the screen that owns the start point closes early
        double end;         // seconds after the call
    };
    // With no panel to open, the first icon leaves at 0 s and the tenth at 0.9 s. Ten steps of 0.1
    // s and a 1 s hold end at 2.0 s; with no icons only the hold of 1 s remains.
    const std::vector<Case> cases = {
        {"ten icons", 10, false, 0.9 + 0.1 + 1.0},
        {"start object gone after the sixth icon", 10, true, 2.0},
        {"no icon flies", 0, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddItemEffectManager* m = M();
        auto* start = engine::RectTransform::Create(eng().world(), "CoinStart", &m->canvasUI->transform());
        start->SetAnchoredPosition({200, -100});
        const Vec3 startAt = start->transform().position();
        const int64_t coin0 = Data().Coin();
        const double t0 = Now();
        double end = -1;
        m->ShowItemsUIWithPos(ItemResourceType::Coin, &start->transform(), 105, c.icons, 0.6f,
                              [&] { end = Now() - t0; });
        EXPECT_EQ(m->countShowUI, 1);
        EXPECT_TRUE(ActiveIn(NamePrefabPool::ItemRewardUIShow).empty()) << "no panel";
        const std::vector<GameObject*> first = ActiveIn(NamePrefabPool::CoinPrefab);
        if (c.icons > 0) {
            ASSERT_EQ(first.size(), 1u) << "the first icon leaves at the call";
            // Read before a frame has passed: the icon must already sit at the start object with
            // the start scale, not where its last flight left it.
            EXPECT_LT(Vec3::Distance(first[0]->transform().position(), startAt), 0.001f);
            EXPECT_FLOAT_EQ(first[0]->transform().localScale().x, 0.6f);
            // Half of the 1 s flight, so the scale must lie strictly between the start value 0.6
            // and 0.7. By now six icons have left, at 0 to 0.5 s.
            RunFor(0.5f);
            EXPECT_GT(first[0]->transform().localScale().x, 0.6f) << "it grows towards 0.7 in flight";
            EXPECT_LT(first[0]->transform().localScale().x, 0.7f);
        }
        // Four icons have not left yet, so their starting point has to outlive the object it came
        // from; the end time and the total must be the same as in the undisturbed case.
        if (c.destroyStart) eng().world().Destroy(&start->gameObject());  // the rest leave from its last place
        RunFor(2.5f);
        EXPECT_NEAR(end, c.end, kFrameSlack);
        EXPECT_EQ(Data().Coin() - coin0, 105) << "no icon still pays: the value is on the way";
        EXPECT_EQ(m->countShowUI, 0);
        if (!c.destroyStart) eng().world().Destroy(&start->gameObject());
        // Lets the destruction take effect before the next case creates its own start object.
        Frames(1);
    }
}

// ---- Where icons fly when the counter is on another canvas -------------------------------

TEST_F(FlyInTest, IconsLandWhereACounterOnACameraCanvasIsSeen) {
    engine::World& w = eng().world();
    GameObject* camObject = w.CreateObject("Main Camera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();
    GameObject* hudObject = w.CreateObject("Hud");
    hudObject->AddComponent<engine::RectTransform>();
    auto* hud = hudObject->AddComponent<engine::Canvas>();
    hud->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    hud->SetWorldCamera(cam);
    // The canvas has to be laid out in front of the camera before the counter is placed under it.
    hud->UpdateLayout();
    auto* counter = engine::RectTransform::Create(w, "HudCoins", &hudObject->transform());
    counter->SetAnchors({1, 1}, {1, 1});
    counter->SetAnchoredPosition({-50, -50});
    // Replaces the counter from the fixture's overlay canvas. The manager must use the new one for
    // the next fly-in and convert its position, since the icons still fly on the overlay.
    M()->posCoinUI = counter;
    Frames(1);

    const engine::Vec2 seenAt = engine::RectTransform::WorldToScreenPoint(cam, counter->transform().position());
    iconPool = NamePrefabPool::CoinPrefab;
    expectedTarget = {seenAt.x, seenAt.y, 0};  // the overlay canvas's world space is the screen
    // If the two spaces agreed, an icon flying to the counter's raw world position would pass as
    // well. The gap of more than 10 units makes the conversion necessary for the checks below.
    ASSERT_GT(Vec3::Distance(expectedTarget, counter->transform().position()), 10.0f) << "the spaces differ";
    M()->ShowItemsUI(ItemResourceType::Coin, 20, 2);
    RunFor(3.0f);
    ASSERT_EQ(posts.size(), 2u);
    for (const Post& p : posts) EXPECT_LT(p.iconMiss, 0.01f);
}

// ---- World coins -----------------------------------------------------------------------

TEST_F(FlyInTest, WorldCoinsHopFlyAndReturnWithoutCrediting) {
    // The second pass stops game time, so hop, flight and return must all run on real time to meet
    // the same checks.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        eng().clock().SetTimeScale(timeScale);
        AudioManager::mixBuffer.clear();
        RunFor(0.1f);
        posts.clear();
        const int64_t coin0 = Data().Coin();
        const int sounds0 = Sounds(kCoinClip);
        // Per coin: sideways draw, then flight time. Coin 0: +0.3, 0.5 s;
        // coin 1: -0.3, 0.9 s; coin 2: 0, 0.7 s.
        engine::Random::Script({1.0, 0.0, 0.0, 1.0, 0.5, 0.5});
        const Vec3 from{1, 2, 0};
        const Vec3 to{5, 6, 0};
        // A draw d gives a sideways shift of -0.3 + 0.6d and a flight of 0.5 + 0.4d seconds, so
        // the scripted values hit both ends and the middle of each range. The script depends on
        // the order of draws: shift before flight time, coin by coin.
        M()->ShowItemsSprite(ItemResourceType::Coin, from, to, 3);
        std::vector<GameObject*> coins = ActiveIn(NamePrefabPool::CoinIngame);
        ASSERT_EQ(coins.size(), 3u);
        for (GameObject* coin : coins) EXPECT_EQ(coin->transform().position(), from);

        // The hop takes 0.3 s and ends 0.1 below the start. One extra frame makes sure it is over,
        // and the tolerance of 0.05 absorbs the little flight that may already have begun.
        RunFor(0.3f + kDt);  // the hop is over: each coin sits at its landing point
        const std::vector<float> sideways = {0.3f, -0.3f, 0.0f};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(coins[i]->transform().position().x, from.x + sideways[i], 0.05f) << "coin " << i;
            EXPECT_NEAR(coins[i]->transform().position().y, from.y - 0.1f, 0.05f) << "coin " << i;
        }
        // Hop plus flight bring the coins home at 0.8 s, 1.2 s and 1.0 s in list order, so at this
        // point only the first may be gone.
        RunFor(0.5f);  // 0.8 s + a frame: the first coin is home
        EXPECT_FALSE(coins[0]->activeSelf());
        EXPECT_TRUE(coins[1]->activeSelf());
        EXPECT_TRUE(coins[2]->activeSelf());
        // About 1.27 s in total, just past the slowest coin's 1.2 s.
        RunFor(0.45f);
        EXPECT_TRUE(ActiveIn(NamePrefabPool::CoinIngame).empty());
        // One sound per coin but no balance change and no post: this flight is for show, and
        // crediting the coins is left to whoever asked for it.
        EXPECT_EQ(Sounds(kCoinClip) - sounds0, 3);
        EXPECT_EQ(Data().Coin(), coin0);
        EXPECT_TRUE(posts.empty());
    }
    // A count of 0 takes no coin from the pool.
    M()->ShowItemsSprite(ItemResourceType::Coin, {0, 0, 0}, {1, 1, 0}, 0);
    EXPECT_TRUE(ActiveIn(NamePrefabPool::CoinIngame).empty());
}

}  // namespace flyintest
