// Start-up and scene changes on the hand-stepped clock: the times of each
// step of a load (also at time scale 0), overlapping loads, the keep-alive
// object across loads, the splash's wait, music, internet check and retry,
// the cross promotion, the transition overlay's actions, the time manager,
// the unload, the fader and the loading-scene loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle_ui/GameplayMenu.h"
#include "data/DebugActions.h"
#include "data/GameData.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/util/InWorldAds.h"
#include "framework/flow/LoadingSceneManager.h"
#include "framework/core/PersistentObject.h"
#include "framework/pool/PoolingManager.h"
#include "framework/flow/SceneFader.h"
#include "framework/flow/SceneLoadManager.h"
#include "meta/framework/SplashSceneManager.h"
#include "framework/core/TimeManager.h"
#include "framework/flow/TransitionFX.h"
#include "services/AppOpenAdManager.h"
#include "services/MoregameManager.h"
#include "services/NetworkManager.h"
#include "support/EngineFixture.h"

namespace sceneflowtest {

using engine::GameObject;
using engine::LogLevel;

// Runs complete scene changes frame by frame against small scenes and templates registered by the
// fixture. Probe components write into a timeline, reached through a global pointer, when they are
// built or switched off, and tests compare those real times with the start of a load. Templates
// and scenes must be registered before a load, and again after a test has made a new engine.
// Derived fixtures add the splash, a bare transition overlay and the time manager. Helpers advance
// the clock in whole frames, so a requested time is rounded up to the next one.
constexpr float kDt = 0.0625f;  // exact in binary, so real-time waits land on whole frames
constexpr const char* kPooledPath = "Test/Pooled";
constexpr const char* kMenuId = "Test/FlowMenu";
constexpr NamePrefabPool kPooledKey = NamePrefabPool::PistolBullet0;

// What happened when (real time), written by the probes below.
struct Timeline {
    struct Event {
        std::string what;
        double at;
    };
    std::vector<Event> events;

    void Add(std::string what) {
        // Uses unscaled time, so entries still move on at time scale 0. The engine is looked up on
        // each call because some tests replace it between cases.
        events.push_back({std::move(what), engine::Engine::Current().clock().unscaledTime()});
    }
    int Count(const std::string& what) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
    }
    // Real time of the first such event; -1 when none.
    double First(const std::string& what) const {
        for (const Event& e : events)
            if (e.what == what) return e.at;
        return -1;
    }
};

// Points at the running fixture's timeline and is null outside a test. The timeline is a member of
// the fixture, so the pointer must not outlive it.
Timeline* gTimeline = nullptr;

void Note(std::string what) {
    if (gTimeline) gTimeline->Add(std::move(what));
}

// Records its object's life under a tag.
class Recorder : public engine::Component {
public:
    std::string tag;
    // The tag is assigned after AddComponent has returned. Tests that look for "GamePlay built"
    // therefore rely on this step running after the scene's build function has set it.
    void OnCreate() override { Note(tag + " built"); }
    void OnHide() override { Note(tag + " off"); }
};

// A menu of the stack that says when it is closed.
class FlowMenu : public BaseUIMenu {
public:
    void OnHide() override { Note("menu off"); }
};

class SceneFlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        // Set before a scene can be loaded, so the first probes already have somewhere to write.
        gTimeline = &timeline;
        RegisterTemplates();
        RegisterScenes();
    }
    void TearDown() override {
        // Cleared before the base class takes the engine down, so probes switched off from here on
        // write nothing.
        gTimeline = nullptr;
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }

    void RegisterTemplates() {
        eng().templates().Register(kPooledPath, [](engine::World& w) {
            GameObject* go = w.CreateObject("Pooled");
            go->AddComponent<Recorder>()->tag = "pooled";
            return go;
        });
        // The template sits under the full path, while CanvasManager::Push is given the bare id;
        // the manager's default path makes up the difference.
        eng().templates().Register(std::string(GlobalUIInfo::UIDefaultPath) + kMenuId, [](engine::World& w) {
            auto* rect = engine::RectTransform::Create(w, "FlowMenu");
            rect->gameObject().AddComponent<FlowMenu>();
            return &rect->gameObject();
        });
    }

    static void MakeCanvas(engine::World& w) {
        auto* rect = engine::RectTransform::Create(w, "Canvas");
        rect->gameObject().AddComponent<engine::Canvas>();
        rect->gameObject().AddComponent<CanvasManager>();
    }
    // The keep-alive object of both scenes: loader and overlay.
    static GameObject* MakePersistent(engine::World& w) {
        GameObject* persistent = w.CreateObject("Persistent");
        persistent->AddComponent<PersistentObject>();
        persistent->AddComponent<SceneLoadManager>();
        // The overlay becomes a child of the persistent object and so stays alive with it across
        // loads.
        TransitionFX::CreateOverlay(w, &persistent->transform());
        return persistent;
    }

    void RegisterScenes() {
        // The function captures the fixture and reads the splash flags when the scene is built. A
        // test can therefore change them after SetUp, as long as it does so before the load.
        eng().scenes().Register("Spl", [this](engine::World& w) {
            // The game's splash lists the progress first, so the debug actions act on it.
            if (splashWithData) w.CreateObject("GameData")->AddComponent<GameData>();
            MakeCanvas(w);
            if (splashWithAudio) w.CreateObject("AudioManager")->AddComponent<AudioManager>();
            MakePersistent(w);
            w.CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
            w.CreateObject("MoregameManager")->AddComponent<MoregameManager>();
            GameObject* panel = w.CreateObject("NoInternetPanel");
            panel->SetActive(false);
            w.CreateObject("NetworkManager")->AddComponent<NetworkManager>()->panel = panel;
            GameObject* logo = w.CreateObject("Logo");
            w.CreateObject("SplashSceneManager")->AddComponent<SplashSceneManager>()->logo = logo;
            w.CreateObject("SplProbe")->AddComponent<Recorder>()->tag = "Spl";
        });
        eng().scenes().Register("GamePlay", [](engine::World& w) {
            MakeCanvas(w);
            MakePersistent(w);
            auto* pools = w.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
            // Uses the key that StartInPlayScene asks for, so one pooled probe can be taken out.
            pools->gameObjectPoolingInfo = {{"pooled", kPooledKey, kPooledPath, 1}};
            w.CreateObject("TimeManager")->AddComponent<TimeManager>();
            w.CreateObject("GamePlayProbe")->AddComponent<Recorder>()->tag = "GamePlay";
        });
    }

    double Now() { return eng().clock().unscaledTime(); }
    void Step() { eng().step(kDt); }
    void RunFor(double seconds) {
        // The small allowance keeps rounding from adding a frame. Times between frames are rounded
        // up: 0.9 s is 14.4 frames and runs 15, which is 0.9375 s. Zero seconds runs none.
        const double end = Now() + seconds - 1e-9;
        while (Now() < end) Step();
    }
    // Tests the condition before stepping, so one that already holds costs no frame. False means
    // the limit passed; wrap the call in ASSERT_TRUE where later lines depend on the condition.
    template <class Pred>
    bool RunUntil(Pred done, double maxSeconds = 20) {
        const double end = Now() + maxSeconds;
        while (!done()) {
            if (Now() > end) return false;
            Step();
        }
        return true;
    }

    // The play scene running, with a pooled object in use and a menu open.
    void StartInPlayScene() {
        eng().scenes().LoadScene("GamePlay");
        RunFor(4 * kDt);
        // A fatal check in a helper leaves the helper alone; the calling test goes on.
        ASSERT_EQ(eng().scenes().activeSceneName(), "GamePlay");
        // Takes the object out of its pool and leaves it switched on, so switching the pools off
        // later produces "pooled off".
        ASSERT_NE(PoolingManager::Instance()->GetObject(kPooledKey), nullptr);
        ASSERT_NE(CanvasManager::Push(kMenuId), nullptr);
        ASSERT_TRUE(TransitionFX::Exists());
    }
    // Dereferences the overlay's instance, so it may be called once a scene with an overlay is
    // running.
    engine::Animator& Overlay() { return *TransitionFX::Instance()->animator; }

    Timeline timeline;
    bool splashWithAudio = true;
    bool splashWithData = false;
};

// ---- the load and its times ---------------------------------------------------

TEST_F(SceneFlowTest, LoadSceneHomeRunsEachStepAtItsTimeAlsoWhenTheGameStandsStill) {
    struct Case {
        const char* name;
        float timeScale;
    };
    for (const Case& c : std::vector<Case>{{"running", 1.0f}, {"paused by a popup", 0.0f}}) {
        SCOPED_TRACE(c.name);
        // Starts the case on a new engine, which knows none of the templates and scenes registered
        // in SetUp, while the static bus keeps its listeners. Hence the three calls that follow.
        MakeEngine();
        EventDispatcher::ClearAllListener();
        RegisterTemplates();
        RegisterScenes();
        StartInPlayScene();
        eng().clock().SetTimeScale(c.timeScale);
        // Drops what the start-up load recorded. Otherwise First would return that earlier
        // "GamePlay built", and the count would be 2.
        timeline.events.clear();
        // Set to true so that clearing it can be seen.
        GameplayMenu::isGamePlay = true;

        const double t0 = Now();
        SceneLoadManager::Instance()->LoadSceneHome();
        EXPECT_FALSE(GameplayMenu::isGamePlay) << "cleared before the load";
        EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
        EXPECT_EQ(Overlay().currentState(), TransitionFX::kMaskIn) << "the fade-in starts at once";
        EXPECT_FALSE(TransitionFX::fadeDone);

        // Counted from t0: pools and menus go at 0.5 s, which is 8 frames, the scene is built at
        // 0.5625 s, the mask begins to open at 1.0625 s and needs 0.4 s, so the fade is done near
        // 1.4625 s.
        ASSERT_TRUE(RunUntil([this] { return TransitionFX::fadeDone.get(); }, 5));
        EXPECT_DOUBLE_EQ(timeline.First("pooled off"), t0 + 0.5) << "pools off after 0.5 s of real time";
        EXPECT_DOUBLE_EQ(timeline.First("menu off"), t0 + 0.5) << "menus cleared in the same step";
        // The asynchronous load is never done in its first frame: the new
        // scene is built at the start of the next one.
        EXPECT_DOUBLE_EQ(timeline.First("GamePlay built"), t0 + 0.5 + kDt);
        EXPECT_EQ(timeline.Count("GamePlay built"), 1);
        EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
        // 0.5 s of real time after the load, then the mask opens over its
        // 0.4 s (the animator's first update already counts its frame).
        const double fadeOutAt = t0 + 0.5 + kDt + 0.5;
        // The mask's 0.4 s is 6.4 frames, so its end falls between two frames and the check allows
        // one frame either way.
        EXPECT_NEAR(Now(), fadeOutAt + TransitionFX::kMaskSeconds, kDt + 1e-9);
        EXPECT_EQ(Overlay().currentState(), TransitionFX::kMaskOut);
        EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
        EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Menu), 0);
    }
}

TEST_F(SceneFlowTest, TheFadeOutWaitsHalfASecondAfterTheLoad) {
    StartInPlayScene();
    const double t0 = Now();
    SceneLoadManager::Instance()->LoadSceneHome();
    const double built = t0 + 0.5 + kDt;
    // Stops at t0 + 1.0 s, the last frame before the pause ends at t0 + 1.0625 s. Checking here
    // and again after one step pins the change to a single frame.
    RunUntil([&] { return Now() >= built + 0.5 - kDt - 1e-9; });
    EXPECT_EQ(Overlay().currentState(), TransitionFX::kMaskIn) << "one frame before the second pause ends";
    Step();
    EXPECT_EQ(Overlay().currentState(), TransitionFX::kMaskOut);
}

TEST_F(SceneFlowTest, OverlappingLoadsBuildTheSceneTwiceAndFadeOutOnce) {
    struct Case {
        const char* name;
        double secondAfter;  // real seconds between the two calls
    };
    // The second call comes after 0 or 4 frames, in both cases inside the first load's 0.5 s wait,
    // so the two loads really overlap.
    for (const Case& c : std::vector<Case>{{"same frame", 0}, {"a quarter second apart", 0.25}}) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        EventDispatcher::ClearAllListener();
        RegisterTemplates();
        RegisterScenes();
        StartInPlayScene();
        timeline.events.clear();
        engine::LogCapture log;
        // The counter already includes the start-up load, so the test compares the difference.
        const int loadsBefore = eng().scenes().loadCount();

        SceneLoadManager::Instance()->LoadSceneHome();
        RunFor(c.secondAfter);
        SceneLoadManager::Instance()->LoadSceneHome();
        RunFor(3);

        EXPECT_EQ(eng().scenes().loadCount(), loadsBefore + 2);
        EXPECT_EQ(timeline.Count("GamePlay built"), 2);
        EXPECT_EQ(log.Count(LogLevel::Info, "Scene GamePlay is loading..."), 2);
        // Both calls do their own build, but the overlay must open just once; a second fade-out
        // would play over a scene already in view.
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "SceneLoadManager: fade out"), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "TransitionFX: mask open"), 1);
        EXPECT_TRUE(TransitionFX::fadeDone);
        EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
    }
}

TEST_F(SceneFlowTest, OneKeepAliveObjectAfterLoadingThePlaySceneTwice) {
    StartInPlayScene();
    // Stays usable through both loads because the first loader lives on the kept object.
    const SceneLoadManager* loader = SceneLoadManager::Instance();
    // Compared by id, since a new object could be given the address of a destroyed one.
    const uint64_t keptId = PersistentObject::Instance()->gameObject().InstanceId();
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        SceneLoadManager::Instance()->LoadSceneGamePlay();
        ASSERT_TRUE(RunUntil([] { return TransitionFX::fadeDone.get(); }, 5));
        RunFor(2 * kDt);  // the duplicates are torn down at the end of their frame
        engine::World& w = eng().world();
        EXPECT_EQ(w.FindObjectsOfType<PersistentObject>().size(), 1u);
        EXPECT_EQ(w.FindObjectsOfType<SceneLoadManager>().size(), 1u);
        EXPECT_EQ(w.FindObjectsOfType<TransitionFX>().size(), 1u);
        EXPECT_EQ(PersistentObject::Instance()->gameObject().InstanceId(), keptId);
        EXPECT_EQ(SceneLoadManager::Instance(), loader) << "the first loader goes on";
        // Counts by name as well, so an object that lost its component but was itself left behind
        // would show up.
        const auto kept = w.RootObjects(w.keptScene());
        EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](GameObject* g) { return g->name() == "Persistent"; }), 1);
    }
}

TEST_F(SceneFlowTest, LoadsFromASceneWithoutPoolsMakeAnEmptyPoolManagerAndGoOn) {
    // Holds just the loader and the overlay. The step that switches the pools off finds no manager
    // and has to cope with that.
    eng().scenes().Register("Bare", [](engine::World& w) { MakePersistent(w); });
    eng().scenes().LoadScene("Bare");
    RunFor(2 * kDt);
    engine::LogCapture log;
    SceneLoadManager::Instance()->LoadSceneHome();
    ASSERT_TRUE(RunUntil([] { return TransitionFX::fadeDone.get(); }, 5));
    // This line is logged when the lookup finds no manager and makes one. A count of one means the
    // load did not stumble over it repeatedly.
    EXPECT_EQ(log.Count(LogLevel::Error, "PoolingManager is nothing"), 1);
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
}

TEST_F(SceneFlowTest, OnlyTheHomeAndPlayLoadsClearTheBattleFlag) {
    struct Case {
        const char* name;
        std::function<void(SceneLoadManager&)> load;
        bool cleared;
    };
    const std::vector<Case> cases = {
        {"LoadSceneHome", [](SceneLoadManager& m) { m.LoadSceneHome(); }, true},
        {"LoadSceneGamePlay", [](SceneLoadManager& m) { m.LoadSceneGamePlay(); }, true},
        {"LoadSceneWithName", [](SceneLoadManager& m) { m.LoadSceneWithName("GamePlay"); }, false},
        {"LoadAsyncScene", [](SceneLoadManager& m) { m.LoadAsyncScene("GamePlay"); }, false},
    };
    StartInPlayScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayMenu::isGamePlay = true;
        c.load(*SceneLoadManager::Instance());
        // The first check, straight after the call: the home and play loads clear the flag before
        // a frame has passed.
        EXPECT_EQ(!GameplayMenu::isGamePlay, c.cleared);
        // The old scene starts its level while the fade still covers it:
        // the scene built afterwards does not inherit that battle.
        Frames(3);
        // Three frames are 0.1875 s, well before the scene is replaced at 0.5 s. Setting the flag
        // again here lets the last check see whether it is cleared a second time.
        GameplayMenu::isGamePlay = true;
        ASSERT_TRUE(RunUntil([] { return TransitionFX::fadeDone.get(); }, 5));
        EXPECT_EQ(!GameplayMenu::isGamePlay, c.cleared);
    }
}

TEST_F(SceneFlowTest, AnUnknownSceneLeavesTheOldSceneInPlace) {
    StartInPlayScene();
    engine::LogCapture log;
    SceneLoadManager::Instance()->LoadSceneWithName("Nowhere");
    // Long enough for both 0.5 s waits and the mask, so the overlay has to have opened again
    // although no scene was built.
    RunFor(2);
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
    EXPECT_GE(log.CountContaining(LogLevel::Error, "Nowhere"), 1);
    EXPECT_TRUE(TransitionFX::fadeDone) << "the screen does not stay covered";
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
}

// ---- unload ------------------------------------------------------------------------

TEST_F(SceneFlowTest, UnloadRunsItsCallbackOnceTheSceneIsGone) {
    StartInPlayScene();
    // A loader kept alive, outside the scene it unloads.
    SceneLoadManager* loader = SceneLoadManager::Instance();
    engine::LogCapture log;
    int calls = 0;
    // The loader lives on the kept object and not in the scene, so it is still there to finish the
    // unload and run the callback.
    loader->UnloadSceneWithName("GamePlay", [&] { ++calls; });
    EXPECT_TRUE(loader->isUnloading);
    EXPECT_EQ(calls, 0) << "objects are torn down at the end of the frame";
    RunFor(2 * kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loader->isUnloading);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Scene GamePlay is unloaded!!!"));
    // The scene's objects are gone although no other scene took its place; the kept objects belong
    // to a scene of their own.
    EXPECT_TRUE(eng().world().RootObjects(eng().world().activeScene()).empty());

    loader->UnloadAsyncScene("Elsewhere", [&] { ++calls; });
    RunFor(2 * kDt);
    // Still 1 from the first unload: one that fails does not run its callback.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loader->isUnloading) << "an unload of a scene that is not loaded is over at once";
    EXPECT_GE(log.CountContaining(LogLevel::Error, "Elsewhere"), 1);
}

TEST_F(SceneFlowTest, AFailedUnloadLeavesTheFlagToAnUnloadStillUnderWay) {
    StartInPlayScene();
    SceneLoadManager* loader = SceneLoadManager::Instance();
    std::vector<std::string> done;
    loader->UnloadSceneWithName("GamePlay", [&] { done.push_back("GamePlay"); });
    // Fails at once, as no such scene is loaded, while the first unload still waits for its
    // objects to go. If it cleared the flag on its way out, the check below would fail.
    loader->UnloadSceneWithName("Elsewhere", [&] { done.push_back("Elsewhere"); });
    EXPECT_TRUE(loader->isUnloading) << "the first unload is still under way";
    RunFor(2 * kDt);
    EXPECT_EQ(done, std::vector<std::string>{"GamePlay"});
    EXPECT_FALSE(loader->isUnloading);
}

// ---- the splash ----------------------------------------------------------------------

class SplashTest : public SceneFlowTest {
protected:
    // Flags that change what the splash contains must be set before this call, because the scene
    // is built within the step below.
    void StartSplash() {
        eng().scenes().LoadScene("Spl");
        Step();  // built, and its first frames run, at the start of this frame
        ASSERT_EQ(eng().scenes().activeSceneName(), "Spl");
    }
    GameObject* Panel() { return NetworkManager::Instance()->panel.get(); }
    bool LogoShown() { return SplashSceneManager::Instance()->logo->activeSelf(); }
};

TEST_F(SplashTest, WaitsThreeScaledSecondsThenPlaysTheMenuMusicThenLoads) {
    struct Case {
        const char* name;
        float timeScale;
        double realWait;
    };
    // The wait is 3 s of scaled time, so at scale 0.5 it lasts 3 / 0.5 = 6 real seconds.
    for (const Case& c : std::vector<Case>{{"normal speed", 1.0f, 3.0}, {"half speed", 0.5f, 6.0}}) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        EventDispatcher::ClearAllListener();
        RegisterTemplates();
        RegisterScenes();
        // Set before the splash starts, so the whole wait runs at this speed.
        eng().clock().SetTimeScale(c.timeScale);
        StartSplash();
        const double firstFrame = Now();
        EXPECT_EQ(InWorldAds::Current().startCount(), 1) << "the in-world ads start at the first frame";
        // Fatal, because the lines below read through the optional.
        ASSERT_TRUE(InWorldAds::Current().userData().has_value());
        EXPECT_EQ(InWorldAds::Current().userData()->ageSegment, InWorldAdAgeSegment::NotGiven);
        EXPECT_EQ(InWorldAds::Current().userData()->gender, InWorldAdGender::NotGiven);
        EXPECT_TRUE(InWorldAds::Current().userData()->features.empty());

        // Stops at the last frame before the wait ends. Nothing may have happened yet, and the one
        // step that follows must bring the music, the load and the hidden logo together.
        RunUntil([&] { return Now() >= firstFrame + c.realWait - kDt - 1e-9; });
        EXPECT_EQ(AudioManager::Instance()->currentTrack, "") << "one frame early";
        EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
        EXPECT_TRUE(LogoShown());

        Step();
        EXPECT_EQ(AudioManager::Instance()->currentTrack, "BGMenu");
        EXPECT_TRUE(SceneLoadManager::Instance()->isLoading) << "online: the load starts in the same step";
        EXPECT_FALSE(LogoShown());
        EXPECT_FALSE(Panel()->activeSelf());

        eng().clock().SetTimeScale(1);
        ASSERT_TRUE(RunUntil([] { return TransitionFX::fadeDone.get(); }, 5));
        EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
    }
}

TEST_F(SplashTest, WithoutASoundManagerTheSplashGoesOnSilently) {
    splashWithAudio = false;
    engine::LogCapture log;
    StartSplash();
    // Rounds up to 50 frames or 3.125 s, just past the 3 s wait.
    RunFor(3.1);
    EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
    EXPECT_FALSE(AudioManager::Exists());
    // The world is searched as well, so a manager that was made but not stored would be found too.
    EXPECT_EQ(eng().world().FindObjectOfType<AudioManager>(), nullptr) << "none is created";
    EXPECT_EQ(log.Count(LogLevel::Error, "AudioManager is nothing"), 0);
}

TEST_F(SplashTest, TheCrossPromotionIsAskedForOnlyWhenTheSplashAdWasNotShown) {
    struct Case {
        const char* name;
        bool adShown;
        int asked;
    };
    for (const Case& c : std::vector<Case>{{"no splash ad", false, 1}, {"splash ad shown", true, 0}}) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        EventDispatcher::ClearAllListener();
        RegisterTemplates();
        RegisterScenes();
        StartSplash();
        // Reported after the first frame and before the 3 s are over, when the splash decides
        // about the promotion.
        if (c.adShown) AppOpenAdManager::Instance()->OnSplashAdShown();
        engine::LogCapture log;
        RunFor(3.0);
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "Spl: asking for the cross promotion"), c.asked);
        EXPECT_TRUE(SceneLoadManager::Instance()->isLoading) << "the load never waits for the promotion";
    }
}

TEST_F(SplashTest, OfflineShowsThePanelAndEachRetryChecksAgain) {
    eng().device().SetReachability(engine::Reachability::NotReachable);
    engine::LogCapture log;
    StartSplash();
    RunFor(3.0);
    ASSERT_TRUE(Panel()->activeSelf()) << "no internet: the panel shows";
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
    EXPECT_TRUE(LogoShown());
    RunFor(5);
    EXPECT_EQ(eng().scenes().activeSceneName(), "Spl") << "no time-out: the splash waits for the player";

    // Still offline: the retry hides the panel, and 0.1 s later it shows again.
    NetworkManager::Instance()->RetryButtonClick();
    EXPECT_FALSE(Panel()->activeSelf());
    // The 0.1 s wait is 1.6 frames long: after one frame, 0.0625 s, the panel is still hidden, and
    // after the second, 0.125 s, it is back.
    RunFor(kDt);
    EXPECT_FALSE(Panel()->activeSelf()) << "0.1 s has not passed";
    RunFor(kDt);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);

    // Back online: the next retry goes on to the play scene.
    eng().device().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
    NetworkManager::Instance()->RetryButtonClick();
    // Two frames again cover the 0.1 s after a retry; this time the check succeeds and the load
    // starts.
    RunFor(2 * kDt);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
    EXPECT_FALSE(LogoShown());
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "Spl: music \"BGMenu\""), 1) << "a retry does not restart the music";
    ASSERT_TRUE(RunUntil([] { return TransitionFX::fadeDone.get(); }, 5));
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
}

TEST_F(SplashTest, TheRetryOfAGoneSplashDoesNothing) {
    eng().device().SetReachability(engine::Reachability::NotReachable);
    StartSplash();
    RunFor(3.0);
    ASSERT_TRUE(Panel()->activeSelf());
    // The panel is an object of its own and outlives the splash, so the pointer stays valid for
    // the check at the end.
    GameObject* panel = Panel();
    eng().world().Destroy(&SplashSceneManager::Instance()->gameObject());
    Step();
    // Back online, so the retry would start a load if the splash were still there. That makes the
    // final check meaningful.
    eng().device().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
    NetworkManager::Instance()->RetryButtonClick();
    RunFor(1);
    // The retry still hides the panel; what the splash would have done next is left out.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
}

#if SQUADGAME_DEBUG_ACTIONS
TEST_F(SplashTest, DebugResourcesSetTheWalletRatherThanAdding) {
    // The progress of the splash scene itself: one made before the splash
    // loads goes with the scene it stood in.
    splashWithData = true;
    StartSplash();
    ASSERT_NE(GameData::I(), nullptr);
    // A small non-zero amount tells setting from adding: adding would end at 1'000'000'005.
    GameData::I()->SetCoin(5);
    SplashSceneManager::Instance()->UnlimitedResource();
    EXPECT_EQ(GameData::I()->Coin(), 1'000'000'000);
    EXPECT_EQ(GameData::I()->Diamond(), 1'000'000'000);
}
#endif

// ---- the transition overlay ------------------------------------------------------------

class TransitionTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // Placed straight into the world without a loader, so tests decide when the overlay fades.
        // The world owns it and `fx` is borrowed.
        fx = TransitionFX::CreateOverlay(eng().world());
    }
    // Enough frames for one state to play out.
    void PlayOut() { RunFor(TransitionFX::kMaskSeconds + 2 * kDt); }
    TransitionFX* fx = nullptr;
};

TEST_F(TransitionTest, AFadeInWithoutActionStillRunsTheStoredOne) {
    std::vector<std::string> ran;
    fx->StartFade([&] { ran.push_back("first"); });
    // Passing null leaves the stored action alone instead of clearing it. No frame has run in
    // between, so the first action is still pending and runs when the mask has closed.
    fx->StartFade(nullptr);
    PlayOut();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    fx->StartFade(nullptr);
    PlayOut();
    EXPECT_EQ(ran.size(), 1u) << "run once, then cleared";
}

TEST_F(TransitionTest, FadeDoneFollowsTheFadesAndTheMaskBlocksInBetween) {
    engine::Graphic* mask = fx->mask.get();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->enabled()) << "an open overlay draws nothing";
    fx->StartFade(nullptr);
    EXPECT_FALSE(TransitionFX::fadeDone);
    // The mask is switched on by the call itself, before a frame has passed, so input is blocked
    // from the start of the fade.
    EXPECT_TRUE(mask->enabled());
    PlayOut();
    EXPECT_FLOAT_EQ(mask->color().a, 1.0f) << "closed";
    EXPECT_FALSE(TransitionFX::fadeDone) << "only a fade-out sets it";
    int opened = 0;
    fx->EndFade([&] { ++opened; });
    // One frame into the opening: the flag has to wait for the end of the fade-out, not its start.
    RunFor(kDt);
    EXPECT_FALSE(TransitionFX::fadeDone);
    PlayOut();
    EXPECT_TRUE(TransitionFX::fadeDone);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(mask->color().a, 0.0f);
    EXPECT_FALSE(mask->enabled());
}

TEST_F(TransitionTest, TheMaskMovesOnRealTime) {
    // With no scaled time passing, the action can run only if the mask moves on real time.
    eng().clock().SetTimeScale(0);
    bool closed = false;
    fx->StartFade([&] { closed = true; });
    PlayOut();
    EXPECT_TRUE(closed);
}

TEST_F(TransitionTest, AnEndActionMayStoreTheNextOne) {
    std::vector<std::string> ran;
    fx->StartFade([&] {
        ran.push_back("closed");
        // Stores a new action while the old one is running. This works when the slot is emptied
        // before the action is called; emptying it afterwards would wipe out "next".
        fx->endStartFadeAction = [&] { ran.push_back("next"); };
    });
    PlayOut();
    // Brings no action of its own, so what runs at its end is the one stored by the first.
    fx->StartFade(nullptr);
    PlayOut();
    EXPECT_EQ(ran, (std::vector<std::string>{"closed", "next"}));
}

// ---- the time manager ----------------------------------------------------------------------

class TimeManagerTest : public SceneFlowTest {
protected:
    float Scale() { return eng().clock().timeScale(); }
    void Post(EventID id) { EventDispatcher::PostEvent(id, nullptr); }
};

TEST_F(TimeManagerTest, PauseAndContinueSetTheTimeScaleFromTheFirstFrameUntilRemoval) {
    GameObject* go = eng().world().CreateObject("TimeManager");
    go->AddComponent<TimeManager>();
    Post(EventID::PauseGame);
    EXPECT_FLOAT_EQ(Scale(), 1) << "a pause before the first frame is missed";
    // The time manager starts listening in its first frame, so the same event has an effect from
    // here on.
    Step();
    Post(EventID::PauseGame);
    EXPECT_FLOAT_EQ(Scale(), 0);
    Post(EventID::ContinueGame);
    EXPECT_FLOAT_EQ(Scale(), 1);
    eng().world().Destroy(go);
    Step();
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::PauseGame), 0);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::ContinueGame), 0);
    // The scale is 1 from the continue event, so a listener left behind would show up as 0.
    Post(EventID::PauseGame);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(TimeManagerTest, SlowMotionScalesThePhysicsStepAndNormalKeepsIt) {
    auto* tm = eng().world().CreateObject("TimeManager")->AddComponent<TimeManager>();
    struct Case {
        const char* name;
        std::function<void()> act;
        float scale;
        float fixedStep;
    };
    // The cases run in order on one manager, and the physics step carries over. Slow motion sets
    // it to 0.02 times the scale: 0.5 gives 0.01 and 0.25 gives 0.005. The other calls change the
    // scale and leave the step as they found it, so reordering the rows changes the expected
    // values.
    const std::vector<Case> cases = {
        {"Slomotion()", [tm] { tm->Slomotion(); }, 0.5f, 0.01f},
        {"DoNormal() keeps the step", [tm] { tm->DoNormal(); }, 1.0f, 0.01f},
        {"Slomotion(0.25)", [tm] { tm->Slomotion(0.25f); }, 0.25f, 0.005f},
        {"SetPause(true)", [tm] { tm->SetPause(true); }, 0.0f, 0.005f},
        {"SetPause(false)", [tm] { tm->SetPause(false); }, 1.0f, 0.005f},
        {"SetTimeScale(2)", [tm] { tm->SetTimeScale(2); }, 2.0f, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_FLOAT_EQ(Scale(), c.scale);
        EXPECT_FLOAT_EQ(eng().clock().fixedDeltaTime(), c.fixedStep);
    }
}

// ---- the fader and the loading scene ----------------------------------------------------

TEST_F(SceneFlowTest, TheFaderTakesItsSpeedInScaledTimeAndStandsStillWhenPaused) {
    auto* rect = engine::RectTransform::Create(eng().world(), "Fader");
    // Switched off while it is put together, because showing it starts a fade at once and the
    // fader needs its image by then.
    rect->gameObject().SetActive(false);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    auto* fader = rect->gameObject().AddComponent<SceneFader>();
    fader->fadeOutUIImage = image;
    rect->gameObject().SetActive(true);  // OnShow: a fade out from opaque

    // Runs 15 frames or 0.9375 s, enough for the 0.8 s fade to finish and switch the image off.
    RunFor(0.9);
    EXPECT_FALSE(image->enabled()) << "faded out and switched off";

    eng().clock().SetTimeScale(0);
    fader->StartSequence(fader->Fade(SceneFader::FadeDirection::In));
    // A real second at time scale 0: the image is switched on by the fade, but its opacity hardly
    // moves.
    RunFor(1);
    EXPECT_TRUE(image->enabled());
    EXPECT_LT(image->color().a, 0.1f) << "no scaled time, no fade";
    eng().clock().SetTimeScale(1);
    // Rounds up to 12 frames or 0.75 s, still short of 0.8 s. The 4 frames after the check bring
    // it to 1.0 s.
    RunFor(0.7);
    EXPECT_LT(image->color().a, 1.0f) << "not there before 0.8 s";
    RunFor(0.2);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
    EXPECT_TRUE(image->enabled());
}

TEST_F(SceneFlowTest, TheFaderClearsTheBusBeforeItsImmediateLoad) {
    StartInPlayScene();
    auto* rect = engine::RectTransform::Create(eng().world(), "Fader");
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    // Off until the image is assigned, since showing the object starts a fade that uses it.
    rect->gameObject().SetActive(false);
    auto* fader = rect->gameObject().AddComponent<SceneFader>();
    fader->fadeOutUIImage = image;
    rect->gameObject().SetActive(true);
    // Proves that there is a listener to clear; without this the zero at the end would say
    // nothing.
    ASSERT_GT(EventDispatcher::ListenerCount(EventID::PauseGame), 0) << "the time manager listens";
    const int loads = eng().scenes().loadCount();
    fader->LoadScene("Spl");
    // 0.75 s after rounding, so the 0.8 s fade is still running and the load must not have begun.
    RunFor(0.7);
    EXPECT_EQ(eng().scenes().loadCount(), loads);
    RunFor(0.3);
    EXPECT_EQ(eng().scenes().loadCount(), loads + 1);
    EXPECT_EQ(eng().scenes().activeSceneName(), "Spl");
    // The splash scene here contains no time manager, so nothing registers for the event again and
    // the zero shows that the bus was cleared.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::PauseGame), 0);
}

TEST_F(SceneFlowTest, TheLoadingSceneHoldsTheLoadThenMovesOn) {
    eng().scenes().Register(LoadingSceneManager::LoadingScreenSceneName, [](engine::World& w) {
        w.CreateObject("Loader")->AddComponent<LoadingSceneManager>();
        w.CreateObject("LoadingProbe")->AddComponent<Recorder>()->tag = "LoadingScreen";
    });
    struct Case {
        const char* name;
        std::string target;
        const char* endScene;
    };
    // The second case starts from the play scene the first one ended in. With an empty target
    // there is nothing to load, so the loading screen stays.
    for (const Case& c : std::vector<Case>{{"to the play scene", "GamePlay", "GamePlay"},
                                           {"no scene named", "", "LoadingScreen"}}) {
        SCOPED_TRACE(c.name);
        timeline.events.clear();
        LoadingSceneManager::LoadScene(c.target, 3);
        Step();
        EXPECT_EQ(eng().scenes().activeSceneName(), "LoadingScreen") << "opened at once";
        Step();
        auto* loader = eng().world().FindObjectOfType<LoadingSceneManager>();
        ASSERT_NE(loader, nullptr);
        // With the step before it, at most 0.625 s have passed since the loading screen was built,
        // less than the 0.7 s hold. The second half second goes past it.
        RunFor(0.5);
        EXPECT_EQ(eng().scenes().activeSceneName(), "LoadingScreen") << "held: 0.5 s + 0.2 s of scaled time";
        RunFor(0.5);
        EXPECT_EQ(eng().scenes().activeSceneName(), c.endScene);
    }
}

TEST_F(SceneFlowTest, TheLoadingBarGoesToFullBeforeActivation) {
    eng().scenes().Register(LoadingSceneManager::LoadingScreenSceneName,
                            [](engine::World& w) { w.CreateObject("Loader")->AddComponent<LoadingSceneManager>(); });
    // Spreads the load over several frames, so the bar can be seen at values between start and
    // full.
    eng().scenes().SetFramesToLoad(4);
    LoadingSceneManager::LoadScene("GamePlay");
    ASSERT_TRUE(RunUntil([this] { return eng().scenes().activeSceneName() == "LoadingScreen"; }, 1));
    Step();
    auto* loader = eng().world().FindObjectOfType<LoadingSceneManager>();
    ASSERT_NE(loader, nullptr);
    std::vector<float> fills;
    // The limit of 100 samples ends the loop if the scene does not change, and the checks below
    // then fail instead of the test hanging.
    while (eng().scenes().activeSceneName() == "LoadingScreen" && fills.size() < 100) {
        // Read before the step, so the last sample is the bar's target in the final frame of the
        // loading screen.
        fills.push_back(loader->_fillTarget);
        Step();
        // Looked up again after each step, because the loader goes with its scene and the old
        // pointer would then be invalid.
        loader = eng().world().FindObjectOfType<LoadingSceneManager>();
        if (!loader) break;
    }
    // With a single sample, front and back would be the same value and the order check would pass
    // without saying anything.
    ASSERT_GE(fills.size(), 3u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_LT(fills.front(), 0.9f);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    EXPECT_EQ(eng().scenes().activeSceneName(), "GamePlay");
}

}  // namespace sceneflowtest
