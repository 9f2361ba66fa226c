// The menu and popup stack: layers, the cache, the popup protocol on real
// time, the back-key poll, destroyed menus, the loading overlay and the
// banner band, driven frame by frame and read from the UI tree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIPopup.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/SamplePopup.h"
#include "framework/core/SingletonUI.h"
#include "framework/ui/SystemLoadingPopup.h"
#include "support/EngineFixture.h"

namespace menutest {

using engine::LogLevel;
using engine::Ref;
using engine::Vec2;
using Lines = std::vector<std::string>;

// Shared by ProbeMenu and RecordingPopup, so the order of callbacks across different menus can be
// compared in one list. It is a global and outlives a test, which is why SetUp clears it.
Lines gLog;

// Unscaled engine time, so recorded moments keep advancing while a test holds the time scale at 0.
double Now() { return engine::Engine::Current().clock().unscaledTime(); }

// A menu that writes its callbacks as "<identifier> <what>".
class ProbeMenu : public BaseUIMenu {
public:
    std::vector<double> safeChoices;  // real times of HandleSafeChoice
    // Parameters of the latest Init, kept so a test can read back what a push handed over.
    InitParams lastParams;

    void OnShow() override { gLog.push_back(UIIdentifier + " show"); }
    void OnHide() override { gLog.push_back(UIIdentifier + " hide"); }
    // The base runs first, then the parameters are kept and the line is logged. A line in gLog
    // therefore means the base part of Init is done.
    void Init(const InitParams& params) override {
        BaseUIMenu::Init(params);
        lastParams = params;
        gLog.push_back(UIIdentifier + " init");
    }
    // Only records the time and does not call the base, so a held back key leaves the menu open
    // and the repeats of the poll can be counted.
    void HandleSafeChoice() override { safeChoices.push_back(Now()); }
};

// A popup of the shared protocol that writes its clip calls and the real time of each.
class RecordingPopup : public BaseUIPopup {
public:
    // One entry per Note, in step with the lines this popup adds to gLog. In a full run the order
    // is open start, open end, close start, close end, hide, so times[3] - times[2] is the length
    // of the closing.
    std::vector<double> times;
    // Like the other overrides here, it notes first and calls the base second. The log then stays
    // in call order even when the base goes on to trigger further callbacks, such as the hide that
    // follows the close end.
    void StartEventAnimOpenPopup() override {
        Note("open start");
        BaseUIPopup::StartEventAnimOpenPopup();
    }
    void EndEventAnimOpenPopup() override {
        Note("open end");
        BaseUIPopup::EndEventAnimOpenPopup();
    }
    void StartEventAnimClosePopup() override {
        Note("close start");
        BaseUIPopup::StartEventAnimClosePopup();
    }
    void EndEventAnimClosePopup() override {
        Note("close end");
        BaseUIPopup::EndEventAnimClosePopup();
    }
    void OnHide() override {
        Note("hide");
        BaseUIPopup::OnHide();
    }

private:
    // Writes the text and the time together; pushing to one list without the other would break the
    // index match the duration checks rely on.
    void Note(const char* what) {
        gLog.push_back(what);
        times.push_back(Now());
    }
};

// Two singletons for the SingletonUI test: one with the default base, one with BaseUIPopup given
// as the base.
class LevelMenu : public SingletonUI<LevelMenu> {};
class ShopPopup : public SingletonUI<ShopPopup, BaseUIPopup> {};
// Parameterised by another popup: shares ShopPopup's reference.
class ShopPart : public SingletonUI<ShopPopup> {};

// A component that is no menu, put into a template to provoke the error for a template without a
// menu component.
class NotAMenu : public engine::Component {};

// Registers a template under the path the manager looks up, its data path plus the identifier:
// "Popup/WinPopup" becomes "Prefabs/UI/Popup/WinPopup". The lambda captures by value because it
// runs later, at the time of a push, when the arguments of this call are gone.
template <class T>
void RegisterMenu(engine::Engine& eng, const std::string& identifier, eUILayer layer, bool canDestroy = false) {
    eng.templates().Register("Prefabs/UI/" + identifier, [layer, canDestroy](engine::World& w) {
        auto* rt = engine::RectTransform::Create(w, "Menu");
        rt->Stretch();
        auto* menu = rt->gameObject().AddComponent<T>();
        // Layer and destroy flag are set before the object is returned, so they are in place when
        // the manager receives the menu and has to choose a layer for it.
        menu->_UILayer = layer;
        menu->_canDestroy = canDestroy;
        return &rt->gameObject();
    });
}

class MenuStackTest : public testsupport::EngineTest {
protected:
    // The base fixture comes first because what follows uses its engine. Screen size and templates
    // are ready before the canvas is made, and one frame runs so that a test starts from a canvas
    // that has been through the loop.
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        // The pixel values in the layout, tap and banner tests all derive from this size.
        eng().device().SetScreenSize(1000, 800);
        RegisterFrameworkTemplates(eng());
        RegisterMenu<ProbeMenu>(eng(), "MainUI/HomeMenu", eUILayer::Menu);
        RegisterMenu<ProbeMenu>(eng(), "MainUI/GameplayMenu", eUILayer::Menu);
        RegisterMenu<ProbeMenu>(eng(), "Popup/SettingPopup", eUILayer::Popup);
        RegisterMenu<ProbeMenu>(eng(), "Popup/WinPopup", eUILayer::Popup);
        RegisterMenu<ProbeMenu>(eng(), "Test/Background", eUILayer::Background);
        RegisterMenu<ProbeMenu>(eng(), "Test/TopBar", eUILayer::AlwaysOnTop);
        // The one menu registered with the destroy flag; DestroyAllUICanDestroy is tested against
        // it and a menu without the flag.
        RegisterMenu<ProbeMenu>(eng(), "Test/Disposable", eUILayer::Popup, true);
        RegisterMenu<LevelMenu>(eng(), "Test/LevelMenu", eUILayer::Menu);
        // Builds an object named "Stray" without a menu, so a test can look for leftovers by that
        // name after the failed push.
        eng().templates().Register("Prefabs/UI/Test/NotAMenu", [](engine::World& w) {
            auto* go = w.CreateObject("Stray");
            go->AddComponent<NotAMenu>();
            return go;
        });
        // Built by hand rather than through RegisterMenu because the popup protocol needs its
        // animator, canvas group and blocker wired up. No layer is set here; the tests count this
        // popup on the Popup layer.
        eng().templates().Register("Prefabs/UI/Test/RecordingPopup", [](engine::World& w) {
            auto* root = engine::RectTransform::Create(w, "RecordingPopup");
            root->Stretch();
            auto* group = root->gameObject().AddComponent<engine::CanvasGroup>();
            auto* animator = root->gameObject().AddComponent<engine::Animator>();
            // Real time lets the clips finish at time scale 0; one test switches this to Normal to
            // show the difference.
            animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
            animator->AddState("OpenPopup", FrameworkTemplates::PopupOpenClip());
            animator->AddState("ClosePopup", FrameworkTemplates::PopupCloseClip());
            // Off until the popup turns it on, so no clip plays before the popup is pushed.
            animator->SetEnabled(false);
            auto* popup = root->gameObject().AddComponent<RecordingPopup>();
            popup->animator = animator;
            popup->canvasGroup = group;
            engine::RectTransform::Create(w, "Panel", &root->transform());
            // Made after the panel, because later siblings are drawn over earlier ones and the
            // blocker has to cover the panel to take its taps.
            popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
            return &root->gameObject();
        });
        canvasObject = MakeCanvas(eng().world());
        Frames(1);
    }

    // Static so that a scene builder can use it without the fixture. The constant pixel scale
    // makes one canvas unit one screen pixel, so layer sizes can be compared with 1000 x 800
    // directly. The manager is added after the Canvas it reports as UICanvas.
    static engine::GameObject* MakeCanvas(engine::World& w) {
        auto* go = w.CreateObject("Canvas");
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>()->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
        go->AddComponent<CanvasManager>();
        return go;
    }

    // Gives null both when the push fails and when the menu is of another class, so a test should
    // check the result before relying on it.
    static ProbeMenu* PushProbe(std::string_view id, const InitParams& params = {}) {
        return dynamic_cast<ProbeMenu*>(CanvasManager::Push(id, params));
    }
    // Relies on the children of the UI root standing in the order of the enum values: Background
    // 0, Menu 1, Popup 2, AlwaysOnTop 3. The layout test checks that order.
    static engine::RectTransform* LayerRect(eUILayer layer) {
        return CanvasManager::UIRectTrans()->transform().GetChild(static_cast<int>(layer))->gameObject().GetComponent<engine::RectTransform>();
    }
    // Open menus per layer, indexed by enum value: {1, 1, 2, 0} is one background, one menu, two
    // popups and nothing on top.
    static std::vector<int> Counts() {
        std::vector<int> out;
        for (int l = 0; l < kUILayerCount; ++l) out.push_back(CanvasManager::GetUIStackCount(static_cast<eUILayer>(l)));
        return out;
    }
    engine::Input& input() { return eng().input(); }
    // The key stays as set until the next call, so a press lasts for as many frames as the test
    // runs in between.
    void HoldBack(bool down) { input().InjectBackKey(down); }
    // Frames of real time `seconds` long in steps of `dt`.
    void Run(double seconds, float dt = 1.0f / 60) {
        // Rounds instead of truncating, since the float step 1/60 is slightly more than the exact
        // value: 0.3 s gives about 17.999999 steps, which must count as 18 and not 17.
        const int n = static_cast<int>(std::lround(seconds / dt));
        Frames(n, dt);
    }

    // The canvas made in SetUp. After a scene load the tests ask CanvasManager for the canvas
    // instead, because the new scene brings its own.
    engine::GameObject* canvasObject = nullptr;
};

// Checks the structure the other tests build on: the layers as children of the UI root in enum
// order, each filling the screen, with the Ads band as a rect of its own.
TEST_F(MenuStackTest, LayoutBuildsTheFourLayersAndTheAdsBand) {
    engine::RectTransform* ui = CanvasManager::UIRectTrans();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->transform().parent(), &canvasObject->transform());
    ASSERT_NE(CanvasManager::AdsRectTrans(), nullptr);
    EXPECT_EQ(CanvasManager::AdsRectTrans()->name(), "Ads");
    EXPECT_EQ(CanvasManager::UICanvas(), canvasObject->GetComponent<engine::Canvas>());
    const Lines names = {"Background", "Menu", "Popup", "AlwaysOnTop"};
    // An assertion, because the loop below takes children by index and a missing one would be
    // dereferenced.
    ASSERT_EQ(ui->transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(ui->transform().GetChild(i)->gameObject().name(), names[i]);
        EXPECT_EQ(LayerRect(static_cast<eUILayer>(i))->size(), (Vec2{1000, 800}));
    }
    // The 800 side of the 1000 x 800 screen is what counts here, giving about 0.741.
    EXPECT_FLOAT_EQ(CanvasManager::ScreenScale(), 800.0f / 1080.0f);
    EXPECT_EQ(CanvasManager::DefaultDataPath(), "Prefabs/UI/");
}

TEST_F(MenuStackTest, PushShowsBeforeInitAndStacksPerLayer) {
    // The entry that takes the data path and the first menu in one call; it opens the menu with
    // the same show and init steps as a push.
    ProbeMenu* home = dynamic_cast<ProbeMenu*>(CanvasManager::Init("Prefabs/UI/", GlobalUIInfo::HomeMenu, {7}));
    ASSERT_NE(home, nullptr);
    // Show comes before init, so OnShow cannot count on the parameters of the push that triggered
    // it.
    EXPECT_EQ(gLog, (Lines{"MainUI/HomeMenu show", "MainUI/HomeMenu init"}));
    ASSERT_EQ(home->lastParams.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(home->lastParams[0]), 7);
    ProbeMenu* setting = PushProbe(GlobalUIInfo::SettingPopup);
    ProbeMenu* win = PushProbe(GlobalUIInfo::WinPopup);
    ProbeMenu* bg = PushProbe("Test/Background");
    ASSERT_TRUE(setting && win && bg);

    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 2, 0}));
    EXPECT_EQ(&win->transform().parent()->gameObject(), &LayerRect(eUILayer::Popup)->gameObject());
    EXPECT_EQ(&bg->transform().parent()->gameObject(), &LayerRect(eUILayer::Background)->gameObject());
    EXPECT_EQ(win->transform().GetSiblingIndex(), 1);  // drawn over the older popup
    // Without a layer the search goes from the top layer down: AlwaysOnTop is empty, so the newest
    // popup is found.
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), win);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Menu), home);
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(eUILayer::AlwaysOnTop), nullptr);
    // Ordered by layer from the bottom up and by age within a layer, so the background comes first
    // although it was pushed last.
    EXPECT_EQ(CanvasManager::GetAllOpenedUI(), (std::vector<BaseUIMenu*>{bg, home, setting, win}));
    EXPECT_TRUE(CanvasManager::IsPopupShow());
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::SettingPopup));
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::HomeMenu));  // open, but not a popup

    CanvasManager::PopTop(eUILayer::Popup);
    EXPECT_FALSE(win->gameObject().activeSelf());
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), setting);
    EXPECT_FALSE(CanvasManager::Pop(GlobalUIInfo::WinPopup));  // no longer open on any layer
    EXPECT_TRUE(CanvasManager::Pop(GlobalUIInfo::SettingPopup));
    EXPECT_FALSE(CanvasManager::IsPopupShow());
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), home);
    // Closing put the popup into the cache under its identifier instead of destroying it.
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::WinPopup), 1);
}

// The cache holds closed instances per identifier: closing adds one, pushing takes one out, and a
// new object is built when none is left.
TEST_F(MenuStackTest, ClosedMenusAreReusedAndOpenOnesAreNot) {
    ProbeMenu* first = PushProbe(GlobalUIInfo::SettingPopup);
    ASSERT_NE(first, nullptr);
    // Counted while the first instance exists, so an unchanged count after the second push proves
    // reuse.
    const size_t objects = eng().world().ObjectCount();
    first->Pop();
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SettingPopup), 1);
    EXPECT_EQ(PushProbe(GlobalUIInfo::SettingPopup), first);
    EXPECT_EQ(eng().world().ObjectCount(), objects);  // no new object
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SettingPopup), 0);

    ProbeMenu* second = PushProbe(GlobalUIInfo::SettingPopup);  // the open one is not in the cache
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 2);
    EXPECT_EQ(CanvasManager::IsSpecificUIShown(GlobalUIInfo::SettingPopup), first);  // oldest first

    CanvasManager::PopAllLayer(eUILayer::Popup);
    // Both instances wait under the same identifier, which makes the order in which they come out
    // visible below.
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SettingPopup), 2);
    // Last in, first out: `first` was closed last (newest closed first).
    EXPECT_EQ(PushProbe(GlobalUIInfo::SettingPopup), first);
    EXPECT_EQ(PushProbe(GlobalUIInfo::SettingPopup), second);
}

TEST_F(MenuStackTest, AMenuLayerPushClosesThePopupsNewestFirstButAPopupLeavesTheMenu) {
    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    PushProbe(GlobalUIInfo::SettingPopup);
    PushProbe(GlobalUIInfo::WinPopup);
    EXPECT_TRUE(home->gameObject().activeSelf());  // a popup opens over the menu
    // Drops the lines of the setup pushes, so the comparison holds exactly what the next push
    // causes.
    gLog.clear();
    ProbeMenu* gameplay = PushProbe(GlobalUIInfo::GameplayMenu);
    ASSERT_NE(gameplay, nullptr);
    // The popups are closed before the new menu is shown, newest first.
    EXPECT_EQ(gLog, (Lines{"Popup/WinPopup hide", "Popup/SettingPopup hide", "MainUI/GameplayMenu show",
                           "MainUI/GameplayMenu init"}));
    // The Menu layer now holds two: the home menu stays in the stack beneath the gameplay menu.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), gameplay);
}

TEST_F(MenuStackTest, ABrokenPushLogsAnErrorAndGivesNoMenu) {
    struct Case {
        const char* identifier;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"Popup/NoSuchPopup", "CanvasManager: no template for menu 'Popup/NoSuchPopup' at 'Prefabs/UI/Popup/NoSuchPopup'"},
        {"Test/NotAMenu", "CanvasManager: template 'Prefabs/UI/Test/NotAMenu' has no menu component"},
    };
    // An open menu makes it visible that a failed push changes nothing: the counts have to stay at
    // {0, 1, 0, 0}.
    PushProbe(GlobalUIInfo::HomeMenu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        engine::LogCapture log;
        EXPECT_EQ(CanvasManager::Push(c.identifier), nullptr);
        // The log is read before GetMenu below tries the same broken template again, so the single
        // line is known to come from the push.
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(CanvasManager::GetMenu(c.identifier, true), nullptr);
        EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0, 0}));
        EXPECT_EQ(CanvasManager::GetCacheCount(c.identifier), 0);
    }
    // The lookup by name waits one frame, so that the destruction of the half-made object has gone
    // through.
    Frames(1);
    EXPECT_EQ(eng().world().FindObject("Stray"), nullptr);  // the half-made menu is gone
}

// Covers the answers of PopSelf: true when the menu was closed or there was nothing to close,
// false when its layer holds other menus but not this one.
TEST_F(MenuStackTest, PopSelfAnswersAndReports) {
    Lines pushed, popped;
    CanvasManager::SetEventOnMenuPushed([&](BaseUIMenu* m) { pushed.push_back(m->UIIdentifier); });
    CanvasManager::SetEventOnMenuPopped([&](BaseUIMenu* m) { popped.push_back(m->UIIdentifier); });
    ProbeMenu* setting = PushProbe(GlobalUIInfo::SettingPopup);
    ProbeMenu* win = PushProbe(GlobalUIInfo::WinPopup);
    // A second instance, since the first one is still open and so not in the cache. It is the one
    // destroyed from outside below.
    ProbeMenu* gone = PushProbe(GlobalUIInfo::SettingPopup);
    ASSERT_TRUE(setting && win && gone);
    eng().world().Destroy(&gone->gameObject());
    EXPECT_TRUE(CanvasManager::PopSelf(gone));  // destroyed: nothing to close

    EXPECT_TRUE(CanvasManager::PopSelf(win, true));  // closed and destroyed, not cached
    // A Ref tells whether its object still lives, which the raw pointer cannot.
    EXPECT_FALSE(Ref<ProbeMenu>(win));
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::WinPopup), 0);
    EXPECT_TRUE(CanvasManager::PopSelf(setting));
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SettingPopup), 1);
    EXPECT_TRUE(CanvasManager::PopSelf(setting));  // its layer holds nothing: true, and not cached twice
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SettingPopup), 1);
    // The earlier WinPopup was destroyed, so this builds a new one. It fills the Popup layer
    // again, which turns the answer for the closed SettingPopup from true to false.
    PushProbe(GlobalUIInfo::WinPopup);
    EXPECT_FALSE(CanvasManager::PopSelf(setting));  // not open while its layer holds another
    EXPECT_TRUE(CanvasManager::PopSelf(nullptr));
    EXPECT_EQ(pushed, (Lines{"Popup/SettingPopup", "Popup/WinPopup", "Popup/SettingPopup", "Popup/WinPopup"}));
    // Two reports for four pushes: the instance destroyed from outside and the repeated PopSelf
    // are not reported, while the close that also destroys is.
    EXPECT_EQ(popped, (Lines{"Popup/WinPopup", "Popup/SettingPopup"}));
}

TEST_F(MenuStackTest, ClearAllUIKeepsBackgroundAndTopMenusAndForgetsTheCache) {
    ProbeMenu* bg = PushProbe("Test/Background");
    ProbeMenu* top = PushProbe("Test/TopBar");
    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    PushProbe(GlobalUIInfo::SettingPopup);
    PushProbe(GlobalUIInfo::WinPopup);
    CanvasManager::ClearAllUI();
    // One menu each is left on Background and AlwaysOnTop; the Menu and Popup layers are emptied.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), top);
    EXPECT_TRUE(bg->gameObject().activeSelf());
    // Closing normally caches a menu, so a count of 0 shows that clearing also drops what it
    // closed.
    for (auto id : {GlobalUIInfo::HomeMenu, GlobalUIInfo::SettingPopup, GlobalUIInfo::WinPopup})
        EXPECT_EQ(CanvasManager::GetCacheCount(id), 0);
    EXPECT_NE(PushProbe(GlobalUIInfo::HomeMenu), home);  // a fresh instance, not the forgotten one
}

// Destroys one menu while it is open and another while it is cached; in both states the manager
// has to stop handing it out.
TEST_F(MenuStackTest, AMenuWhoseObjectIsDestroyedIsDropped) {
    ProbeMenu* bg = PushProbe("Test/Background");
    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    eng().world().Destroy(&bg->gameObject());
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Background), 0);  // at once, before the frame ends
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Background), nullptr);
    EXPECT_EQ(CanvasManager::GetAllOpenedUI(), (std::vector<BaseUIMenu*>{home}));
    // Puts the menu into the cache first, so the next push would return the dead object if the
    // entry were kept.
    home->Pop();
    eng().world().Destroy(&home->gameObject());
    Frames(1);
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::HomeMenu), 0);
    ProbeMenu* again = PushProbe(GlobalUIInfo::HomeMenu);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
}

// Leaves two menus open and one cached when the scene changes. Neither the counts, the back-key
// poll nor the cache may lead back to them.
TEST_F(MenuStackTest, MenusLeftOpenWhenTheirSceneUnloadsCountAsAbsent) {
    // The new scene has just a canvas. The menu templates are registered with the engine, so a
    // push still finds them afterwards.
    eng().scenes().Register("Next", [](engine::World& w) { MakeCanvas(w); });
    PushProbe("Test/Background");
    PushProbe("Test/TopBar");
    PushProbe(GlobalUIInfo::HomeMenu)->Pop();  // cached under the old canvas
    eng().scenes().LoadScene("Next");
    Frames(1);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), nullptr);
    HoldBack(true);
    Frames(5);  // the back-key poll finds nothing to call, and does not reach a dead menu
    HoldBack(false);

    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->gameObject().activeInHierarchy());
    EXPECT_EQ(&home->transform().parent()->gameObject(), &LayerRect(eUILayer::Menu)->gameObject());
    // The menu hangs under the new canvas, so it is a new instance and not the one cached under
    // the old canvas.
    EXPECT_EQ(home->transform().root(), &CanvasManager::UICanvas()->transform());
}

TEST_F(MenuStackTest, GetMenuAndDestroyAllUICanDestroy) {
    // Without the second argument GetMenu only looks among existing menus and builds nothing.
    EXPECT_EQ(CanvasManager::GetMenu("Test/Disposable"), nullptr);
    // With true it builds the menu, inactive and already in the cache, so the push below opens
    // this very object without building another.
    BaseUIMenu* made = CanvasManager::GetMenu("Test/Disposable", true);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->gameObject().activeSelf());
    EXPECT_EQ(CanvasManager::GetCacheCount("Test/Disposable"), 1);
    EXPECT_EQ(CanvasManager::GetMenu("Test/Disposable"), made);  // left in the cache
    EXPECT_EQ(CanvasManager::Push("Test/Disposable"), made);
    EXPECT_EQ(CanvasManager::GetMenu("Test/Disposable"), made);  // the open one
    made->Pop();
    // A cached menu without the destroy flag, for contrast: it has to survive the call below and
    // be named in the log.
    PushProbe(GlobalUIInfo::SettingPopup)->Pop();
    // Taken before the destruction, so the menu can be asked for afterwards without touching a
    // dead object.
    Ref<BaseUIMenu> disposable(made);

    engine::LogCapture log;
    CanvasManager::DestroyAllUICanDestroy();
    EXPECT_FALSE(disposable);
    EXPECT_EQ(CanvasManager::GetCacheCount("Test/Disposable"), 0);
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SettingPopup), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Popup/SettingPopup"), 1);
}

// Hands the manager a menu that no template built. Its object name becomes the identifier, under
// which it can then be pushed.
TEST_F(MenuStackTest, AddUIToCacheNamesAnUnnamedMenuAfterItsObject) {
    auto* rt = engine::RectTransform::Create(eng().world(), "LooseMenu", &LayerRect(eUILayer::Menu)->transform());
    auto* menu = rt->gameObject().AddComponent<ProbeMenu>();
    CanvasManager::AddUIToCache(menu);
    EXPECT_EQ(menu->UIIdentifier, "LooseMenu");
    EXPECT_FALSE(rt->gameObject().activeSelf());
    EXPECT_EQ(CanvasManager::Push("LooseMenu"), menu);  // no template needed: the cache has it
}

TEST_F(MenuStackTest, PopupOpensAndClosesOnRealTimeAtTimeScaleZero) {
    eng().clock().SetTimeScale(0);
    // Compared at the end to prove that the whole opening and closing ran without game time.
    const double gameTime = eng().clock().time();
    auto* popup = dynamic_cast<RecordingPopup*>(CanvasManager::Push("Test/RecordingPopup"));
    ASSERT_NE(popup, nullptr);
    Ref<engine::GameObject> blocker = popup->blockClickObj;
    EXPECT_EQ(popup->canvasGroup->alpha(), 0);  // faded out until the animator runs
    EXPECT_TRUE(popup->animator->enabled());
    // No clip call comes from the push itself; the first one follows with the next frame.
    EXPECT_TRUE(gLog.empty());

    Frames(1);
    EXPECT_EQ(gLog, (Lines{"open start"}));
    EXPECT_TRUE(blocker->activeSelf());
    Run(0.3);
    EXPECT_EQ(gLog, (Lines{"open start", "open end"}));
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(popup->animator->enabled());
    EXPECT_EQ(popup->canvasGroup->alpha(), 1);
    // Clip events fire on frame boundaries, so the measured length may be off by one frame of 1/60
    // s.
    EXPECT_NEAR(popup->times[1] - popup->times[0], FrameworkTemplates::kOpenDuration, 1.0 / 60 + 1e-6);

    popup->CloseAnimator();
    EXPECT_TRUE(popup->closing());
    // Gives the animator frames to enter the closing clip; the close is requested at once, but its
    // first event comes from the animator.
    Frames(2);
    EXPECT_EQ(gLog.back(), "close start");
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);  // open until its clip ends
    Run(0.3);
    EXPECT_EQ(gLog, (Lines{"open start", "open end", "close start", "close end", "hide"}));
    EXPECT_NEAR(popup->times[3] - popup->times[2], FrameworkTemplates::kCloseDuration, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 0);
    EXPECT_EQ(CanvasManager::GetCacheCount("Test/RecordingPopup"), 1);
    // Compared exactly, since no step at time scale 0 may add anything.
    EXPECT_EQ(eng().clock().time(), gameTime);  // no game time passed
}

TEST_F(MenuStackTest, ACloseDuringTheOpeningIsNeverLost) {
    struct Case {
        const char* name;
        // The second case reuses the popup the first one left in the cache, so it also shows that
        // a called-off opening does not affect the next one.
        int framesBeforeClose;  // 0: in the frame of the push, before the clip plays
        Lines log;
    };
    const Case cases[] = {
        // Called off before the opening clip plays: it never plays.
        {"with the push", 0, {"close start", "close end", "hide"}},
        // Halfway through the opening clip: the close follows its end.
        {"halfway through", 9, {"open start", "open end", "close start", "close end", "hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLog.clear();
        auto* popup = dynamic_cast<RecordingPopup*>(CanvasManager::Push("Test/RecordingPopup"));
        ASSERT_NE(popup, nullptr);
        Frames(c.framesBeforeClose);
        popup->CloseAnimator();
        // A second is enough for the rest of the opening and the whole closing, one after the
        // other.
        Run(1);
        EXPECT_EQ(gLog, c.log);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_FALSE(popup->blockClickObj->activeSelf());
        EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 0);
    }
}

// Clearing closes the popup without its closing clip and cuts off the opening, so the end event
// that normally switches the blocker off does not come. Hiding has to do it.
TEST_F(MenuStackTest, APopupClosedMidAnimationDropsItsBlocker) {
    auto* popup = dynamic_cast<RecordingPopup*>(CanvasManager::Push("Test/RecordingPopup"));
    ASSERT_NE(popup, nullptr);
    Frames(3);
    // Without proof that the blocker was on, the check at the end would pass for a popup that had
    // not started opening.
    ASSERT_TRUE(popup->blockClickObj->activeSelf());
    CanvasManager::ClearAllUI();  // as a scene change does, halfway through the opening
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->blockClickObj->activeSelf());
}

TEST_F(MenuStackTest, ScaledPopupAnimatorWouldNeverOpenAtTimeScaleZero) {
    // The reason the popup clips run on real time: on scaled time the end never comes.
    eng().clock().SetTimeScale(0);
    auto* popup = dynamic_cast<RecordingPopup*>(CanvasManager::Push("Test/RecordingPopup"));
    ASSERT_NE(popup, nullptr);
    // Changed after the push but before the first frame, so the whole opening runs on scaled time.
    // The start event fires at clip time 0, and the clip then stays there.
    popup->animator->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
    Run(2);
    EXPECT_EQ(gLog, (Lines{"open start"}));
    EXPECT_TRUE(popup->blockClickObj->activeSelf());  // stuck behind its own blocker
}

TEST_F(MenuStackTest, SamplePopupEndToEndThroughPointerAndCache) {
    engine::LogCapture log;
    eng().clock().SetTimeScale(0);
    auto* popup = dynamic_cast<SamplePopup*>(
        CanvasManager::Push(FrameworkTemplates::kSamplePopup, {std::string("Paused"), std::string("Take a breath")}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleText->text(), "Paused");
    EXPECT_EQ(popup->messageText->text(), "Take a breath");
    engine::Transform* panel = popup->transform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    // Half of 1000 across and 140 below the middle of 800, with y counted from the bottom: (500,
    // 260).
    const Vec2 closeButton{500, 400 - 140};  // screen point of the close button once opened

    Frames(3);
    input().InjectTap(closeButton);  // swallowed by the blocker while opening
    Frames(1);
    EXPECT_FALSE(popup->closing());
    Run(0.4);
    EXPECT_FALSE(popup->blockClickObj->activeSelf());
    // The panel has reached full size, so the button now lies where closeButton points.
    EXPECT_EQ(panel->localScale().x, 1.0f);
    EXPECT_EQ(popup->canvasGroup->alpha(), 1.0f);

    // The same tap as before, now with the blocker gone: it reaches the button and starts the
    // closing.
    input().InjectTap(closeButton);
    Frames(1);
    EXPECT_TRUE(popup->closing());
    Run(0.4);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(CanvasManager::IsPopupShow());
    EXPECT_EQ(CanvasManager::GetCacheCount(FrameworkTemplates::kSamplePopup), 1);

    // Pushed again: the same object, opening from the start.
    EXPECT_EQ(CanvasManager::Push(FrameworkTemplates::kSamplePopup), popup);
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.0f);
    // The flag of the last close must be reset by the push, or the reopened popup would still
    // count as closing.
    EXPECT_FALSE(popup->closing());
    Run(0.4);
    EXPECT_EQ(popup->canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(CanvasManager::IsPopupShow(FrameworkTemplates::kSamplePopup));
    // Every clip call and bound call found its operation.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
}

TEST_F(MenuStackTest, HeldBackKeyCallsTheTopMenuEveryFifteenHundredthsOfRealTime) {
    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    eng().clock().SetTimeScale(0);  // the poll counts real time
    struct Case {
        const char* name;
        bool focused;
        bool overlay;
        bool expectCalls;
    };
    const std::vector<Case> cases = {
        {"focused", true, false, true},
        {"unfocused", false, false, false},
        {"loading overlay showing", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->safeChoices.clear();
        eng().SetFocus(c.focused);
        CanvasManager::ShowSystemLoadingPopup(c.overlay);
        HoldBack(true);
        Run(1.0);
        HoldBack(false);
        // One frame with the key up lets the poll see the release, so the next case starts with a
        // fresh press.
        Frames(1);
        if (!c.expectCalls) {
            EXPECT_TRUE(home->safeChoices.empty());
            continue;
        }
        // "About seven times": every 0.15 s, rounded up to whole frames.
        EXPECT_GE(home->safeChoices.size(), 6u);
        EXPECT_LE(home->safeChoices.size(), 7u);
        for (size_t i = 1; i < home->safeChoices.size(); ++i) {
            const double gap = home->safeChoices[i] - home->safeChoices[i - 1];
            EXPECT_GE(gap, 0.15 - 1e-6);
            EXPECT_LE(gap, 0.15 + 1.0 / 60 + 1e-6);
        }
    }
    // The last case leaves the loading overlay on, which keeps the back key from the menu; it has
    // to go before the final press.
    eng().SetFocus(true);
    CanvasManager::ShowSystemLoadingPopup(false);
    home->safeChoices.clear();
    HoldBack(true);
    Frames(1);
    EXPECT_EQ(home->safeChoices.size(), 1u);  // a fresh press acts at once
}

TEST_F(MenuStackTest, BackKeyGoesToTheHighestLayerAndClosesTheTopPopup) {
    ProbeMenu* bg = PushProbe("Test/Background");
    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    auto* popup = dynamic_cast<SamplePopup*>(CanvasManager::Push(FrameworkTemplates::kSamplePopup));
    ASSERT_NE(popup, nullptr);
    eng().clock().SetTimeScale(0);
    Run(0.5);  // opened

    // Held long enough to repeat while the popup closes: the repeat must not
    // restart the closing, which ends 0.25 s (and a frame) after the first call.
    HoldBack(true);
    // 12 frames: the first call starts the closing and a repeat follows about 0.15 s later. The
    // check comes at 0.2 + 0.15 = 0.35 s, when a closing of 0.25 s is over, while one restarted by
    // the repeat would run to at least 0.4 s.
    Run(0.2);
    HoldBack(false);
    Run(0.15);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 0);
    // While the popup was closing it stayed on top and took every call.
    EXPECT_TRUE(home->safeChoices.empty());
    EXPECT_TRUE(bg->safeChoices.empty());

    // A fresh press after the release, so one frame is enough for the call.
    HoldBack(true);
    Frames(1);
    EXPECT_EQ(home->safeChoices.size(), 1u);  // now the menu is on top
    EXPECT_TRUE(bg->safeChoices.empty());
}

// Time is added to the top menu of the Menu layer alone. A popup above it does not stop the count,
// another menu on the same layer does.
TEST_F(MenuStackTest, MenuActiveTimeCountsRealTimeOnTopOfTheMenuLayer) {
    eng().clock().SetTimeScale(0);
    ProbeMenu* home = PushProbe(GlobalUIInfo::HomeMenu);
    Run(0.5);
    EXPECT_NEAR(home->MenuActiveTime, 0.5f, 1e-4f);
    ProbeMenu* setting = PushProbe(GlobalUIInfo::SettingPopup);  // a popup over it does not stop it
    Run(0.5);
    EXPECT_NEAR(home->MenuActiveTime, 1.0f, 1e-4f);
    EXPECT_EQ(setting->MenuActiveTime, 0.0f);
    ProbeMenu* gameplay = PushProbe(GlobalUIInfo::GameplayMenu);
    Run(0.25);
    // Still 1.0: the quarter second went to the gameplay menu that now covers it.
    EXPECT_NEAR(home->MenuActiveTime, 1.0f, 1e-4f);
    EXPECT_NEAR(gameplay->MenuActiveTime, 0.25f, 1e-4f);
    gameplay->Pop();
    home->Pop();
    // The same instance from the cache, so the zero below comes from the push and not from a new
    // object.
    EXPECT_EQ(PushProbe(GlobalUIInfo::HomeMenu), home);
    EXPECT_EQ(home->MenuActiveTime, 0.0f);  // reset by the push
}

TEST_F(MenuStackTest, LoadingOverlayIsBuiltOnceAndCountsItsDotsOnRealTime) {
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
    CanvasManager::ShowSystemLoadingPopup(true);
    ASSERT_TRUE(CanvasManager::IsSystemLoadingScreenShowing());
    // Found directly under the canvas, beside the UI root and not inside one of its layers.
    engine::Transform* overlay = canvasObject->transform().Find("SystemLoadingPopup");
    ASSERT_NE(overlay, nullptr);
    SystemLoadingPopup* popup = CanvasManager::LoadingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(&popup->gameObject(), &overlay->gameObject());
    EXPECT_EQ(popup->UILayer(), eUILayer::AlwaysOnTop);
    EXPECT_TRUE(CanvasManager::GetAllOpenedUI().empty());  // not part of the stack
    EXPECT_EQ(overlay->localScale().z, 0.0f);
    auto* background = overlay->Find("Background")->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->color(), (engine::Color{0, 0, 0, 0.75f}));
    engine::Text* label = popup->mWaitText.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Loading...");
    // The size follows the screen scale: 80 * 800 / 1080 is about 59.3.
    EXPECT_FLOAT_EQ(label->fontSize(), 80.0f * 800 / 1080);
    EXPECT_FALSE(label->wordWrap());

    // It keeps itself over anything added to the canvas later.
    engine::RectTransform::Create(eng().world(), "Later", &canvasObject->transform());
    Frames(1);
    EXPECT_EQ(overlay->GetSiblingIndex(), canvasObject->transform().childCount() - 1);

    struct Case {
        double time;
        const char* label;
    };
    // Whole seconds modulo 3, plus one, give the number of dots, padded with spaces to three
    // places. At 7.5 s: 7 modulo 3 is 1, so two dots and one space; at 3.2 s the cycle is back at
    // one dot.
    const std::vector<Case> cases = {{0.0, "Loading.  "}, {0.99, "Loading.  "}, {1.0, "Loading.. "},
                                     {1.5, "Loading.. "}, {2.0, "Loading..."}, {2.99, "Loading..."},
                                     {3.2, "Loading.  "}, {7.5, "Loading.. "}, {8.5, "Loading..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(SystemLoadingPopup::LabelAt(c.time), c.label);
    }
    eng().clock().SetTimeScale(0);
    Lines seen;
    // 12 steps of 0.25 s cover 3 s, a full cycle. Four readings fall into each second, so at least
    // three different labels turn up wherever in the cycle the loop starts.
    for (int i = 0; i < 12; ++i) {
        Frames(1, 0.25f);
        // The label follows the engine's running real time, not the time since the overlay was
        // shown.
        EXPECT_EQ(label->text(), SystemLoadingPopup::LabelAt(Now()));
        if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
    EXPECT_GE(seen.size(), 3u);

    // Taken while the overlay exists, so hiding and showing it must leave the count unchanged.
    const size_t objects = eng().world().ObjectCount();
    CanvasManager::ShowSystemLoadingPopup(false);
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
    CanvasManager::ShowSystemLoadingPopup(true);
    EXPECT_TRUE(CanvasManager::IsSystemLoadingScreenShowing());
    EXPECT_EQ(eng().world().ObjectCount(), objects);  // the same overlay again
}

// The cases run in turn on the same canvas, so each also shows that a new band replaces the last
// one: after "top 150", "bottom 120" has to give the UI 120 to 800, not 120 to 650.
TEST_F(MenuStackTest, BannerBandSplitsTheScreenBetweenUIAndAds) {
    struct Case {
        const char* name;
        std::function<void()> apply;
        float uiBottom, uiTop, adsBottom, adsTop, popupBottom, popupTop;
    };
    // Screen points: the overlay canvas is the 1000 x 800 screen.
    const std::vector<Case> cases = {
        {"top 150", [] { CanvasManager::SetAdsBannerSize(true, 150); }, 0, 650, 650, 800, 0, 650},
        {"bottom 120", [] { CanvasManager::SetAdsBannerSize(false, 120); }, 120, 800, 0, 120, 120, 800},
        {"by ratio of the width", [] { CanvasManager::SetAdsBannerSizeByRatio(true, 0.1337f); }, 0, 666, 666, 800, 0,
         666},
        {"none", [] { CanvasManager::SetAdsBannerSize(true, 0); }, 0, 800, 800, 800, 0, 800},
        {"one layer only", [] { CanvasManager::SetAdsBannerSize(false, 100, eUILayer::Popup); }, 0, 800, 0, 100, 100,
         800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        // Corner 0 is the bottom left, 1 the top left and 2 the top right, so y of 0 and 1 gives
        // the vertical span.
        const auto ui = CanvasManager::UIRectTrans()->WorldCorners();
        const auto ads = CanvasManager::AdsRectTrans()->WorldCorners();
        const auto popup = LayerRect(eUILayer::Popup)->WorldCorners();
        EXPECT_NEAR(ui[0].y, c.uiBottom, 1e-3f);
        EXPECT_NEAR(ui[1].y, c.uiTop, 1e-3f);
        EXPECT_NEAR(ads[0].y, c.adsBottom, 1e-3f);
        EXPECT_NEAR(ads[1].y, c.adsTop, 1e-3f);
        EXPECT_NEAR(popup[0].y, c.popupBottom, 1e-3f);
        EXPECT_NEAR(popup[1].y, c.popupTop, 1e-3f);
        // Horizontally both always span the screen.
        EXPECT_NEAR(ui[0].x, 0, 1e-3f);
        EXPECT_NEAR(ads[2].x, 1000, 1e-3f);
        EXPECT_NEAR(LayerRect(eUILayer::Menu)->WorldCorners()[1].y, c.uiTop, 1e-3f);
    }
    CanvasManager::SetBannerBackgroundColor(0.1f, 0.2f, 0.3f, 1);
    auto* image = CanvasManager::AdsRectTrans()->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    CanvasManager::SetBannerBackgroundSprite("banner_bg");
    // The sprite goes onto the Image that already carries the colour; a second Image on the band
    // would be a mistake this count catches.
    EXPECT_EQ(CanvasManager::AdsRectTrans()->gameObject().GetComponents<engine::Image>().size(), 1u);
    EXPECT_EQ(image->sprite(), "banner_bg");
}

TEST_F(MenuStackTest, SingletonUIKeepsTheFirstAndLeavesNewcomersUnregistered) {
    {
        engine::LogCapture log;
        LevelMenu* made = LevelMenu::I();  // none anywhere: made on its own object, silently
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->gameObject().name(), "[@LevelMenu]");
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(CanvasManager::GetAllOpenedUI().size(), 0u);  // not in the stack
        // The first instance has to go before the push below, or the pushed menu would be a
        // newcomer and I() would not return it.
        eng().world().Destroy(&made->gameObject());
        EXPECT_FALSE(LevelMenu::IsInstanceValid());
    }
    auto* pushed = dynamic_cast<LevelMenu*>(CanvasManager::Push("Test/LevelMenu"));
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(LevelMenu::I(), pushed);
    auto* second = engine::RectTransform::Create(eng().world(), "Second")->gameObject().AddComponent<LevelMenu>();
    EXPECT_EQ(LevelMenu::I(), pushed);
    pushed->Pop();  // cached and inactive, still the stored one
    EXPECT_EQ(LevelMenu::instance(), pushed);
    // A frame for any pending destruction to take effect, so the check shows that the newcomer was
    // really left alone.
    Frames(1);
    EXPECT_TRUE(second->IsAlive());  // the newcomer stays

    // A class parameterised by another popup shares its reference and never fills it.
    auto* part = eng().world().CreateObject("Part")->AddComponent<ShopPart>();
    EXPECT_FALSE(ShopPopup::IsInstanceValid());
    auto* shop = eng().world().CreateObject("Shop")->AddComponent<ShopPopup>();
    EXPECT_EQ(ShopPart::I(), shop);
    EXPECT_TRUE(part->IsAlive());
}

}  // namespace menutest
