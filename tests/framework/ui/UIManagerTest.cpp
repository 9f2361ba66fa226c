// Pages of panels: switching pages shows and hides panels with their clips
// stepped on real time; frozen and ignored panels stay; the clip counter;
// the store link and the rating preference.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/util/LinkOpener.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPanel.h"
#include "support/EngineFixture.h"

namespace {

using engine::LogLevel;

// Alpha from `from` to `to` over `seconds`.
engine::AnimationClip Fade(float from, float to, float seconds) {
    engine::AnimationClip clip;
    clip.duration = seconds;
    clip.tracks.push_back({"", engine::AnimatedProperty::Alpha, {{0, from}, {seconds, to}}});
    return clip;
}

// `groups` keeps each panel's canvas group under its name, so tests read the fade directly. Names
// must differ within a test: a second panel of the same name replaces the first one's entry.
class PanelTest : public testsupport::EngineTest {
protected:
    // A panel object under `parent` with a canvas group, and "show" / "hide"
    // clips (half a second of fading) when `clips`.
    UIPanel* MakePanel(const std::string& name, engine::GameObject* parent, bool clips) {
        engine::GameObject* go = eng().world().CreateObject(name, parent ? &parent->transform() : nullptr);
        go->AddComponent<engine::RectTransform>();
        groups[name] = go->AddComponent<engine::CanvasGroup>();
        if (clips) {
            auto* animator = go->AddComponent<engine::Animator>();
            animator->AddState("PanelShow", Fade(0, 1, 0.5f));
            animator->AddState("PanelHide", Fade(1, 0, 0.5f));
        }
        auto* panel = go->AddComponent<UIPanel>();
        if (clips) {
            panel->show = "PanelShow";
            panel->hide = "PanelHide";
        }
        return panel;
    }
    // `name` must have gone through MakePanel(); an unknown one would add a null pointer here and
    // follow it.
    float Alpha(const std::string& name) { return groups[name]->alpha(); }

    std::map<std::string, engine::CanvasGroup*> groups;
};

class UIManagerTest : public PanelTest {
protected:
    // The order matters. The root stays inactive while modules, pages and listener are set, so the
    // manager does not start before they are in place. `overlay` hangs under a separate object and
    // is reached through `UImodules`. Home and Shop have clips; the other three panels change at
    // once.
    void SetUp() override {
        PanelTest::SetUp();
        engine::GameObject* root = eng().world().CreateObject("UIManager");
        root->SetActive(false);
        manager = root->AddComponent<UIManager>();
        home = MakePanel("Home", root, true);
        badge = MakePanel("Badge", root, false);
        shop = MakePanel("Shop", root, true);
        settings = MakePanel("Settings", root, false);
        engine::GameObject* module = eng().world().CreateObject("Module");
        overlay = MakePanel("Overlay", module, false);
        manager->UImodules = {module};
        // Each entry holds the page's name, its panels, the panels it leaves alone, and whether it
        // is the default page.
        manager->pages = {
            {"Home", {home, badge, overlay}, {}, true},
            {"Shop", {shop}, {overlay}, false},
            {"Settings", {settings}, {}, false},
        };
        // Added before the root is activated, or the event for the default page would be missed.
        UIManager::onShowPage->AddListener([this](std::string page) { shownPages.push_back(page); });
        root->SetActive(true);
        Frames(1);  // the first frame: panels collected, the default page at once
    }

    // Panels left out of `expected` are not checked. The test is on activeSelf(), so a panel that
    // is still fading out counts as shown.
    void ExpectShown(const std::map<UIPanel*, bool>& expected) {
        for (const auto& [panel, shown] : expected) EXPECT_EQ(panel->gameObject().activeSelf(), shown) << panel->name();
    }

    UIManager* manager = nullptr;
    UIPanel *home = nullptr, *badge = nullptr, *shop = nullptr, *settings = nullptr, *overlay = nullptr;
    std::vector<std::string> shownPages;
};

TEST_F(UIManagerTest, StartShowsTheDefaultPageAtOnce) {
    // Four panels under the root and one under the module.
    EXPECT_EQ(manager->panels.size(), 5u);
    EXPECT_EQ(manager->GetCurrentPage(), "Home");
    EXPECT_EQ(manager->previousPage, "");
    ExpectShown({{home, true}, {badge, true}, {overlay, true}, {shop, false}, {settings, false}});
    EXPECT_FLOAT_EQ(Alpha("Home"), 1);  // the show clip's last pose
    EXPECT_FLOAT_EQ(Alpha("Shop"), 0);  // hidden at once: its hide pose, and inactive
    EXPECT_EQ(UIPanel::uiAnimation, 0);
    EXPECT_EQ(shownPages, (std::vector<std::string>{"Home"}));
}

TEST_F(UIManagerTest, APageChangeStepsTheClipsOnRealTime) {
    // A clip stepped by scaled time would stand still from here on.
    eng().clock().SetTimeScale(0);
    manager->ShowPage("Shop");
    EXPECT_EQ(manager->previousPage, "Home");
    EXPECT_EQ(shownPages.back(), "Shop");
    // Shown and hidden at once where there is no clip; the ignored overlay stays.
    ExpectShown({{shop, true}, {home, true}, {badge, false}, {overlay, true}});
    // The show clip of Shop and the hide clip of Home; Badge has no clip and does not count.
    EXPECT_EQ(UIPanel::uiAnimation, 2);
    Frames(15);  // 0.25 s of real time
    EXPECT_NEAR(Alpha("Shop"), 0.5f, 0.05f);
    EXPECT_NEAR(Alpha("Home"), 0.5f, 0.05f);
    EXPECT_TRUE(home->gameObject().activeSelf());
    // 35 frames in all, about 0.58 s, are past the end of the 0.5 s clips.
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha("Shop"), 1);
    EXPECT_FALSE(home->gameObject().activeSelf());  // at the end of its hide clip
    EXPECT_EQ(UIPanel::uiAnimation, 0);
}

// Asking for an immediate change makes no difference. If the page were taken as changed,
// `previousPage` would become "Home" and a second event would arrive.
TEST_F(UIManagerTest, ShowingTheCurrentPageAgainDoesNothing) {
    manager->ShowPage("Home");
    manager->ShowPage("Home", true);
    EXPECT_EQ(UIPanel::uiAnimation, 0);
    EXPECT_EQ(manager->previousPage, "");
    EXPECT_EQ(shownPages.size(), 1u);
}

TEST_F(UIManagerTest, UnknownPagesAndPanelsDoNothing) {
    manager->ShowPage("Nowhere");
    manager->FreezPanel("Nobody", true);
    manager->SetPanelVisible("Nobody", false, true);
    EXPECT_EQ(manager->GetCurrentPage(), "Home");
    ExpectShown({{home, true}, {badge, true}, {overlay, true}, {shop, false}, {settings, false}});
}

// Neither Shop nor Settings lists Badge, so without the freeze the first change would hide it. The
// freeze lasts over several changes and is cleared by switching the object off and on.
TEST_F(UIManagerTest, AFrozenPanelStaysUntilItsObjectIsEnabledAgain) {
    manager->FreezPanel("Badge", true);
    manager->ShowPage("Shop", true);
    EXPECT_TRUE(badge->gameObject().activeSelf());
    manager->ShowPage("Settings", true);
    EXPECT_TRUE(badge->gameObject().activeSelf());
    badge->gameObject().SetActive(false);
    badge->gameObject().SetActive(true);
    EXPECT_FALSE(badge->freez);
    // Goes to Shop because showing Settings, the current page, again would do nothing.
    manager->ShowPage("Shop", true);
    EXPECT_FALSE(badge->gameObject().activeSelf());
}

TEST_F(UIManagerTest, PreviousPageRightAfterStartOnlyPlaysTheSound) {
    // The buffer is static, and the test compares the whole list, so names left from before have
    // to go.
    AudioManager::mixBuffer.clear();
    eng().assets().Put("SoundList", nlohmann::json::parse(R"({"sounds": [{"name": "button", "clips": ["click.wav"]}], "tracks": []})"));
    eng().world().CreateObject("AudioManager")->AddComponent<AudioManager>();
    // `previousPage` is still empty, so there is no page to go back to: no event arrives and the
    // page stays.
    manager->ShowPreviousPage();
    EXPECT_EQ(AudioManager::mixBuffer, (std::vector<std::string>{"button"}));
    EXPECT_EQ(manager->GetCurrentPage(), "Home");
    EXPECT_EQ(shownPages.size(), 1u);

    Frames(5);
    manager->ShowPage("Shop", true);
    manager->ShowPreviousPage();
    EXPECT_EQ(manager->GetCurrentPage(), "Home");
    // The page just left becomes the previous one, so going back swaps the two.
    EXPECT_EQ(manager->previousPage, "Shop");
}

TEST_F(UIManagerTest, DefaultPageAndHideAll) {
    manager->ShowPage("Settings", true);
    manager->ShowDefaultPage();
    EXPECT_EQ(manager->GetCurrentPage(), "Home");
    ASSERT_NE(manager->GetDefaultPage(), nullptr);
    EXPECT_EQ(manager->GetDefaultPage()->name, "Home");
    Frames(40);
    // HideAll() follows no page's ignore list, so Overlay goes as well. Home first plays its 0.5 s
    // hide clip, which the 40 frames, about 0.67 s, outlast.
    manager->HideAll();
    Frames(40);
    ExpectShown({{home, false}, {badge, false}, {overlay, false}, {shop, false}, {settings, false}});

    // The default page is found by its flag; with no page flagged, the call gives a warning.
    manager->pages[0].default_page = false;
    engine::LogCapture log;
    manager->ShowDefaultPage();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "UIManager: no default page"));
}

// The case that opens must come last: opening sets the rating, and the cases before it expect
// isRate() to be false. In the case with user info, the text before the @ is not the host; the
// host is what follows it, and that one is not allowed.
TEST_F(UIManagerTest, OpenStoreOpensOnlyAllowedLinksAndRemembersTheRating) {
    struct Case {
        const char* what;
        std::string url;
        bool opens;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no url", "", false, "Unable to open URL, invalid OS"},
        {"a host not in the settings", "https://evil.example.com/app", false, "Link refused: https://evil.example.com/app"},
        {"not a web link", "javascript:alert(1)", false, "Link refused: javascript:alert(1)"},
        {"user info pointing elsewhere", "https://play.google.com@evil.example.com/", false,
         "Link refused: https://play.google.com@evil.example.com/"},
        {"the store page", "https://play.google.com/store/apps/details?id=com.brelvo.squad", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        manager->url = c.url;
        // Opened() still holds the links of earlier calls, so the count is compared with the one
        // before.
        const size_t before = LinkOpener::Opened().size();
        manager->OpenStore();
        EXPECT_EQ(LinkOpener::Opened().size(), before + (c.opens ? 1 : 0));
        EXPECT_EQ(manager->isRate(), c.opens);
        if (c.warning) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning));
        }
    }
    EXPECT_EQ(LinkOpener::Opened().back(), "https://play.google.com/store/apps/details?id=com.brelvo.squad");
    MakeEngine();  // the rating outlives a restart
    EXPECT_EQ(eng().preferences().GetInt("RateUs"), 1);
}

TEST_F(UIManagerTest, TemplateDataSwitchesPagesByName) {
    EXPECT_TRUE(engine::Operations::Invoke(*manager, "ShowPage", std::string("Settings")));
    EXPECT_EQ(manager->GetCurrentPage(), "Settings");
    // Settings has no hide clip, so it goes inactive within the call and no frame is needed.
    EXPECT_TRUE(engine::Operations::Invoke(*settings, "DeActive"));
    EXPECT_FALSE(settings->gameObject().activeSelf());
}

// ---- UIPanel on its own --------------------------------------------------

class UIPanelTest : public PanelTest {};

// `uiAnimation` is one counter shared by the panels, so a hide clip on one and a show clip on the
// other add up to 2. 40 frames, about 0.67 s, outlast both.
TEST_F(UIPanelTest, TwoPanelsSteppingCountTwoUntilBothEnd) {
    UIPanel* a = MakePanel("A", nullptr, true);
    UIPanel* b = MakePanel("B", nullptr, true);
    // Switched off first, so that showing it is a real change.
    b->gameObject().SetActive(false);
    a->SetVisible(false, false);
    b->SetVisible(true, false);
    EXPECT_EQ(UIPanel::uiAnimation, 2);
    EXPECT_TRUE(a->isPlaying());
    Frames(40);
    EXPECT_EQ(UIPanel::uiAnimation, 0);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(UIPanelTest, ClipsStepByRealTimeLimitedToTheLongestFrame) {
    eng().clock().SetTimeScale(0);
    engine::GameObject* go = eng().world().CreateObject("Slow");
    go->AddComponent<engine::RectTransform>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // Two seconds long, so the stalled frame does not reach the clip's end and alpha stays at clip
    // time / 2.
    go->AddComponent<engine::Animator>()->AddState("Long", Fade(0, 1, 2));
    auto* panel = go->AddComponent<UIPanel>();
    Frames(1, 0.01f);
    panel->Play("Long");
    // Read after Play(), so the difference below covers the stalled frame alone.
    const float start = panel->clipTime();
    Frames(1, 1.0f);  // a stall of a whole second counts as the longest frame
    EXPECT_NEAR(panel->clipTime() - start, eng().clock().maximumDeltaTime(), 1e-5f);
    EXPECT_NEAR(group->alpha(), panel->clipTime() / 2, 1e-5f);
}

TEST_F(UIPanelTest, ShowingDuringTheHideClipEndsShown) {
    UIPanel* panel = MakePanel("P", nullptr, true);
    panel->SetVisible(false, false);
    Frames(10);
    // About 0.17 s into the hide clip, the show clip takes its place. The hide clip's end, which
    // would switch the panel off, must no longer take effect, and the panel must not be counted
    // twice, or the counter would not return to 0.
    panel->SetVisible(true, false);
    EXPECT_EQ(panel->currentClip, "PanelShow");
    Frames(40);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha("P"), 1);
    EXPECT_EQ(UIPanel::uiAnimation, 0);
}

TEST_F(UIPanelTest, DeactivatedWhileSteppingStopsCounting) {
    UIPanel* panel = MakePanel("P", nullptr, true);
    panel->gameObject().SetActive(false);
    panel->SetVisible(true, false);
    EXPECT_EQ(UIPanel::uiAnimation, 1);
    // The clip never reaches its end this way, so the panel has to give its count back when it is
    // switched off. The counter is shared, and a count left behind would look like a clip still
    // stepping.
    panel->gameObject().SetActive(false);
    EXPECT_EQ(UIPanel::uiAnimation, 0);
    EXPECT_FALSE(panel->isPlaying());
}

TEST_F(UIPanelTest, PlayClipWaitsForTheClipUnderWay) {
    UIPanel* panel = MakePanel("P", nullptr, true);
    panel->Play("PanelHide");
    Frames(10);
    // Had the show clip started here, alpha five frames later would be about 0.08 / 0.5 = 0.17,
    // not 0.5.
    panel->PlayClip("PanelShow");
    Frames(5);
    EXPECT_NEAR(Alpha("P"), 0.5f, 0.05f);  // still fading out: 0.25 s into the hide clip
    Frames(30);
    EXPECT_FALSE(panel->gameObject().activeSelf());  // the hide clip's end
}

// `hide` names a clip the panel cannot find. The panel goes inactive in the same call, since there
// is no clip end to wait for, and it is not counted.
TEST_F(UIPanelTest, AMissingClipIsWarnedAndTheShowOrHideStillHappens) {
    UIPanel* panel = MakePanel("P", nullptr, false);
    panel->hide = "Gone";
    engine::LogCapture log;
    panel->SetVisible(false, false);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "UIPanel 'P' has no clip 'Gone'"));
    EXPECT_EQ(UIPanel::uiAnimation, 0);
}

}  // namespace
