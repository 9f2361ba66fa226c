// Button helpers (press scale and click sound, hold to grow, hold to repeat,
// the back key, rich-text links) and the two message boxes, driven through
// injected pointer and key events and read from the UI tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/AndroidBackButton.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/ButtonScaler.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/DialogMessage.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/HoldToScaleButton.h"
#include "framework/ui/HoldToTriggerButton.h"
#include "framework/util/LinkOpener.h"
#include "framework/text/TextHyperlink.h"
#include "support/EngineFixture.h"

namespace buttonstest {

using engine::LogLevel;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

// Half of the 1000 x 800 screen set in SetUp; both must change together. A button of 200 x 80 at
// this point covers x 400 to 600 and y 360 to 440, so kOutside misses it while staying on the
// screen.
constexpr Vec2 kCentre{500, 400};  // screen point of the canvas centre
constexpr Vec2 kOutside{950, 750};

class ButtonsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The buffer is a static member and would carry its contents from one test into the next.
        AudioManager::mixBuffer.clear();
        // The screen size comes before the canvas is made, and the pointer positions used in the
        // tests rest on it.
        eng().device().SetScreenSize(1000, 800);
        RegisterFrameworkTemplates(eng());
        // Maps the name "ButtonClick" to the clip click.wav, which is the name the click sound is
        // counted by below.
        eng().assets().Put("SoundList", nlohmann::json::parse(
                                            R"({"sounds": [{"name": "ButtonClick", "clips": ["click.wav"]}], "tracks": []})"));
        canvasObject = eng().world().CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        // At constant pixel size one canvas unit is one screen pixel, so sizes and positions in
        // the tests can be compared with pointer positions directly.
        canvasObject->AddComponent<engine::Canvas>()->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
        Frames(1);
    }

    // A 200 x 80 button at the canvas centre, counting its clicks.
    engine::Button* MakeButton(const std::string& name) {
        auto* rt = engine::RectTransform::Create(eng().world(), name, &canvasObject->transform());
        rt->SetSizeDelta({200, 80});
        rt->gameObject().AddComponent<engine::Image>();
        auto* button = rt->gameObject().AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }
    engine::Input& input() { return eng().input(); }
    Vec3 Scale(const engine::Component* c) const { return c->transform().localScale(); }

    engine::GameObject* canvasObject = nullptr;
    int clicks = 0;
};

TEST_F(ButtonsTest, ButtonScalerShrinksOnRealTimeAndClicksOnlyWithASoundManager) {
    struct Case {
        const char* name;
        bool withManager, useAudio, useScaleEffect;
        Vec3 pressedScale;
        int sounds;
    };
    // Cases without a sound manager first: the manager is made for the later ones.
    const std::vector<Case> cases = {
        {"no sound manager", false, true, true, {0.8f, 0.7f, 0}, 0},
        {"scale effect off", false, true, false, {1, 1, 1}, 0},
        {"with a sound manager", true, true, true, {0.8f, 0.7f, 0}, 1},
        {"audio off", true, false, true, {0.8f, 0.7f, 0}, 0},
    };
    // Scaled time stands still for the whole test, so a press effect that ran on it would never
    // reach its end scale.
    eng().clock().SetTimeScale(0);  // a paused battle
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withManager && !AudioManager::Exists()) eng().world().CreateObject("Audio")->AddComponent<AudioManager>();
        engine::LogCapture log;
        // Starts are counted per row; without clearing, the click of an earlier row would be
        // counted again.
        eng().audio().headless()->ClearStarts();
        engine::Button* button = MakeButton(c.name);
        auto* scaler = button->gameObject().AddComponent<ButtonScaler>();
        // The end scale has two components, so the effect sets z to 0: {0.8, 0.7, 0} while pressed
        // and {1, 1, 0} after the release. With the effect off the scale is not touched and z
        // stays 1.
        scaler->endScale = {0.8f, 0.7f};
        scaler->useAudio = c.useAudio;
        scaler->useScaleEffect = c.useScaleEffect;
        Frames(1);

        input().InjectPointerDown(kCentre);
        Frames(7);  // 0.1 s and a bit of real time
        EXPECT_EQ(Scale(scaler), c.pressedScale);
        EXPECT_EQ(eng().audio().headless()->CountStarts("click.wav"), c.sounds);
        input().InjectPointerUp(kCentre);
        Frames(7);
        EXPECT_EQ(Scale(scaler), (c.useScaleEffect ? Vec3{1, 1, 0} : Vec3{1, 1, 1}));
        EXPECT_EQ(AudioManager::Exists(), c.withManager);  // never made by a press
        // The empty search text is contained in every line, so this counts all errors logged
        // during the row, including any caused by the absent sound manager.
        EXPECT_EQ(log.CountContaining(LogLevel::Error, ""), 0);
        // The next row puts its button at the same place, so this one has to go or it could take
        // the press.
        eng().world().Destroy(&button->gameObject());
        Frames(1);
    }
}

TEST_F(ButtonsTest, HoldToScaleButtonFollowsThePointerAndResetsWhenHidden) {
    engine::Button* button = MakeButton("Hold");
    // Set before the component is added, since the helper records the scale it finds as its base.
    // A base other than 1 also shows that the grown scale is absolute: 1.2 and not 0.5 * 1.2 =
    // 0.6.
    button->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* hold = button->gameObject().AddComponent<HoldToScaleButton>();
    const Vec3 base{0.5f, 0.5f, 1};
    const Vec3 grown{1.2f, 1.2f, 1.2f};
    Frames(1);
    EXPECT_EQ(hold->mBaseScale, base);

    struct Step {
        const char* what;
        std::function<void()> act;
        Vec3 scale;
        bool onHold;
    };
    // The steps build on each other and cannot be reordered. Sliding off takes back the scale but
    // keeps the hold, so sliding back grows the button again. Hiding ends the hold itself: when
    // the button is shown again with the pointer still down, it stays at its base scale.
    const std::vector<Step> steps = {
        {"down", [&] { input().InjectPointerDown(kCentre); }, grown, true},
        {"slide off", [&] { input().InjectPointerMove(kOutside); }, base, true},
        {"slide back", [&] { input().InjectPointerMove(kCentre); }, grown, true},
        {"up", [&] { input().InjectPointerUp(kCentre); }, base, false},
        {"down again", [&] { input().InjectPointerDown(kCentre); }, grown, true},
        {"hidden while held", [&] { button->gameObject().SetActive(false); }, base, false},
        {"shown again", [&] { button->gameObject().SetActive(true); }, base, false},
        {"not interactable", [&] {
             // The pointer is still down from the step "down again", so it is released first to
             // make the following press a new one.
             input().InjectPointerUp(kCentre);
             button->SetInteractable(false);
             input().InjectPointerDown(kCentre);
         }, base, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        Frames(1);
        EXPECT_EQ(Scale(hold), s.scale);
        EXPECT_EQ(hold->mOnHold, s.onHold);
    }
}

TEST_F(ButtonsTest, HoldToTriggerButtonRepeatsOnScaledTimeOncePerFrame) {
    struct Case {
        const char* name;
        float timeScale;
        bool interactable;
        float dt;
        int frames;
        int repeats;
        int releaseClicks;
    };
    // 60 frames of 1/60 s hold the button for 1 s and give 6 repeats. Three frames of 0.3 s last
    // nearly as long but give 3, because time left over in a long frame does not trigger a second
    // repeat in it.
    const std::vector<Case> cases = {
        {"held 1 s", 1, true, 1.0f / 60, 60, 6, 1},
        {"time scale 0", 0, true, 1.0f / 60, 60, 0, 1},
        {"not interactable", 1, false, 1.0f / 60, 60, 0, 0},
        {"long frames: at most one per frame", 1, true, 0.3f, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Button* button = MakeButton(c.name);
        auto* trigger = button->gameObject().AddComponent<HoldToTriggerButton>();
        button->SetInteractable(c.interactable);
        eng().clock().SetTimeScale(c.timeScale);
        Frames(1);
        // The release of an earlier row has added to this shared counter, so it is set back before
        // the press.
        clicks = 0;
        input().InjectPointerDown(kCentre);
        Frames(c.frames, c.dt);
        EXPECT_EQ(clicks, c.repeats);
        input().InjectPointerUp(kCentre);
        // The frame that handles the release is very short, so it does not bring another repeat of
        // its own. For the first row the total is then 6 repeats + 1 normal click = 7.
        Frames(1, 0.001f);
        EXPECT_EQ(clicks, c.repeats + c.releaseClicks);  // the button's own click comes on top
        // The hold must be over even where the button was not interactable or time stood still.
        EXPECT_FALSE(trigger->mOnHold);
        Frames(30);
        EXPECT_EQ(clicks, c.repeats + c.releaseClicks);  // nothing after the release
        eng().world().Destroy(&button->gameObject());
        Frames(1);
    }
}

TEST_F(ButtonsTest, AndroidBackButtonFiresOnceWhenTheKeyGoesDown) {
    struct Case {
        const char* name;
        bool interactable, active;
        int perPress;
    };
    const std::vector<Case> cases = {
        {"interactable", true, true, 1},
        {"not interactable", false, true, 0},
        {"inactive", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Button* button = MakeButton(c.name);
        button->gameObject().AddComponent<AndroidBackButton>();
        button->SetInteractable(c.interactable);
        button->gameObject().SetActive(c.active);
        Frames(1);
        clicks = 0;
        // Two presses, because one cannot show that the release makes the helper ready again: the
        // count must be 1 after the first and 2 after the second.
        for (int press = 1; press <= 2; ++press) {
            input().InjectBackKey(true);
            Frames(60);  // held for a second: no repeat
            input().InjectBackKey(false);
            Frames(1);
            EXPECT_EQ(clicks, press * c.perPress);
        }
        eng().world().Destroy(&button->gameObject());
        Frames(1);
    }
}

TEST_F(ButtonsTest, TextHyperlinkOpensOnlyAllowedLinksUnderThePointer) {
    // The host is written with a capital here but in lower case in the link, so the comparison has
    // to ignore case for the second row to pass.
    eng().assets().Put("BrelvoSettings", nlohmann::json::parse(R"({"allowedLinkHosts": ["Brelvo.example"]})"));
    auto* rt = engine::RectTransform::Create(eng().world(), "Terms", &canvasObject->transform());
    rt->SetSizeDelta({800, 100});
    auto* label = rt->gameObject().AddComponent<engine::Text>();
    label->SetText(R"(Read <link="https://brelvo.example/terms">terms</link> or <link="https://elsewhere.example/x">this</link>)");
    rt->gameObject().AddComponent<TextHyperlink>();
    Frames(1);
    // Screen point of a visible character (overlay canvas of scale 1, label centred).
    auto at = [&](int index) {
        // Glyph boxes are measured from the label's centre, which lies at the screen point (500,
        // 400), so that offset is added to the middle of the box.
        for (const engine::GlyphBox& g : label->LayoutGlyphs())
            if (g.index == index) return Vec2{g.box.x + g.box.width / 2 + 500, g.box.y + g.box.height / 2 + 400};
        // ADD_FAILURE records the failure without leaving the function, so a point still has to be
        // returned.
        ADD_FAILURE() << "no glyph " << index;
        return Vec2{};
    };
    struct Case {
        const char* name;
        int character;
        std::vector<std::string> opened;
        int refusals;
    };
    // The index counts visible characters, without the tags, in "Read terms or this": 1 is the "e"
    // of "Read", 7 the "r" of "terms" and 15 the "h" of "this". The list of opened links grows
    // over the whole test, so the refused link still finds the one opened before it.
    const std::vector<Case> cases = {
        {"beside every link", 1, {}, 0},
        {"an allowed host", 7, {"https://brelvo.example/terms"}, 0},
        {"a host not in the settings", 15, {"https://brelvo.example/terms"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so that refusals are counted per tap, unlike the opened
        // links.
        engine::LogCapture log;
        input().InjectTap(at(c.character));
        Frames(1);
        EXPECT_EQ(LinkOpener::Opened(), c.opened);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "elsewhere.example"), c.refusals);
    }
}

class DialogTest : public ButtonsTest {
protected:
    // Taps the centre of a button object, as a player would.
    void Press(const Ref<engine::GameObject>& go) {
        // These assertions leave Press and not the calling test, which goes on with its own checks
        // after the recorded failure.
        ASSERT_TRUE(go);
        ASSERT_TRUE(go->activeInHierarchy());
        // The tap goes through the pointer input at the button's place on screen, so the whole
        // click path is tested and not just the callback.
        input().InjectTap(go->GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(1);
    }
    static Ref<engine::GameObject> Child(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = &root.transform();
        size_t start = 0;
        // Takes one name per turn. For "Panel/YesButton" the slash at 5 gives "Panel" and start 6;
        // then no slash is left, the end is clamped to the size 15, and start becomes 16, which
        // ends the loop.
        while (t && start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, slash - start));
            start = slash + 1;
        }
        // A missing part of the path gives an empty reference, which Press reports as a failure.
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(DialogTest, DialogIsMadeFromItsTemplateAndDestroyedBeforeItsCallbackRuns) {
    Dialog* dialog = Dialog::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->gameObject().keptAlive());
    dialog->OpenDialog("Saved", "Your progress is safe.", "Great", [] {});
    Frames(1);
    EXPECT_EQ(dialog->tileText->text(), "Saved");
    EXPECT_EQ(dialog->messageText->text(), "Your progress is safe.");
    EXPECT_EQ(dialog->yesText->text(), "Great");
    EXPECT_TRUE(dialog->yesObj->activeSelf());
    EXPECT_FALSE(dialog->noObj->activeSelf());

    // The Ref turns false once its object is destroyed, so the callback can ask about the old
    // dialog without touching a dangling pointer.
    Ref<Dialog> old(dialog);
    bool oldGoneInCallback = false;
    Ref<Dialog> fresh;
    // Put in place after opening, to replace the empty callback given to OpenDialog. If the dialog
    // were destroyed after the callback, Instance() inside it could hand back the dying one.
    dialog->okAction = [&] {
        oldGoneInCallback = !old;
        fresh = Dialog::Instance();  // a callback that opens a dialog again gets a new one
    };
    Press(dialog->yesObj);
    EXPECT_TRUE(oldGoneInCallback);
    ASSERT_TRUE(fresh);
    // The comparison alone would not exclude a leftover, so the search one frame later also checks
    // that the new dialog is the sole one in the world.
    EXPECT_FALSE(fresh == old);
    Frames(1);
    EXPECT_EQ(eng().world().FindObjectsOfType<Dialog>().size(), 1u);
}

TEST_F(DialogTest, DialogButtonsRunTheMatchingCallbackOnly) {
    struct Case {
        const char* name;
        bool twoButtons;
        bool reopenWithOneButton;  // a one-button opening after a two-button one
        const char* button;
        int ok, cancel;
    };
    // The close button counts as "no" when there are two buttons. After a reopening with one
    // button it must run nothing, so the cancel callback of the earlier opening may not survive.
    const std::vector<Case> cases = {
        {"yes of two", true, false, "Panel/YesButton", 1, 0},
        {"no of two", true, false, "Panel/NoButton", 0, 1},
        {"close of two", true, false, "Panel/CloseButton", 0, 1},
        {"close after a one-button reopening", true, true, "Panel/CloseButton", 0, 0},
        {"yes of one", false, false, "Panel/YesButton", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ok = 0, cancel = 0;
        Dialog* dialog = Dialog::Instance();
        ASSERT_NE(dialog, nullptr);
        // The label of the no button comes before that of the yes button, while the callbacks come
        // in the order ok, cancel. "Stay" is therefore the text on the no button.
        if (c.twoButtons) dialog->OpenDialog("Quit?", "Leave the level?", "Stay", "Leave", [&] { ++ok; }, [&] { ++cancel; });
        if (c.reopenWithOneButton || !c.twoButtons) dialog->OpenDialog("Note", "Nothing to lose.", "OK", [&] { ++ok; });
        Frames(1);
        EXPECT_EQ(dialog->noObj->activeSelf(), c.twoButtons && !c.reopenWithOneButton);
        if (c.twoButtons && !c.reopenWithOneButton) {
            EXPECT_EQ(dialog->noText->text(), "Stay");
        }
        // Taken before the press, because the plain pointer must not be used once the dialog has
        // closed. The counters are read after that.
        Ref<Dialog> ref(dialog);
        Press(Child(dialog->gameObject(), c.button));
        EXPECT_FALSE(ref);  // every press closes the dialog
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(cancel, c.cancel);
        Frames(1);
    }
}

TEST_F(DialogTest, DialogMessageShowsOneOrTwoButtonsAndHidesBeforeTheCallback) {
    // This box has to be in the scene before Instance() is called, so that it is found there. It
    // is hidden and shown again through its panel, so the same object serves all three openings
    // below.
    engine::GameObject* root =
        eng().templates().Instantiate(FrameworkTemplates::kDialogMessage, &canvasObject->transform());
    ASSERT_NE(root, nullptr);
    // The capture starts before Instance(), so a message about a missing box would land in it and
    // fail the check for an empty log.
    engine::LogCapture log;
    DialogMessage* dialog = DialogMessage::Instance();
    ASSERT_EQ(dialog, root->GetComponent<DialogMessage>());
    EXPECT_TRUE(log.Lines().empty());  // found in the scene, not made bare
    EXPECT_FALSE(dialog->dialogPanel->activeSelf());

    int cancel = 0;
    dialog->OpenDialog("Leaderboard", "Sign in?", "Later", "Sign in", [] {}, [&] { ++cancel; });
    Frames(1);
    EXPECT_TRUE(dialog->dialogPanel->activeSelf());
    EXPECT_TRUE(dialog->yesObj->activeSelf());
    EXPECT_TRUE(dialog->noObj->activeSelf());
    EXPECT_FALSE(dialog->okObj->activeSelf());
    EXPECT_EQ(dialog->yesText->text(), "Sign in");
    Press(dialog->noObj);
    EXPECT_EQ(cancel, 1);
    EXPECT_FALSE(dialog->dialogPanel->activeSelf());

    // One button after a two-button use: yes and no are hidden again.
    bool panelHiddenInCallback = false;
    int reopened = 0;
    // The callback opens the box again from within itself. If the panel were hidden after the
    // callback instead of before it, the second message would vanish at once.
    dialog->OpenDialog("Offline", "No connection.", [&] {
        panelHiddenInCallback = !dialog->dialogPanel->activeSelf();
        // The counter limits this to one reopening. The inner callback would raise it to 2, so the
        // final value of 1 shows that the close button did not run it.
        if (++reopened == 1) dialog->OpenDialog("Offline", "Still no connection.", [&] { ++reopened; });
    });
    Frames(1);
    EXPECT_TRUE(dialog->okObj->activeSelf());
    EXPECT_FALSE(dialog->yesObj->activeSelf());
    EXPECT_FALSE(dialog->noObj->activeSelf());
    EXPECT_EQ(dialog->messageText->text(), "No connection.");
    Press(dialog->okObj);
    EXPECT_TRUE(panelHiddenInCallback);
    EXPECT_TRUE(dialog->dialogPanel->activeSelf());  // the callback opened it again
    EXPECT_EQ(dialog->messageText->text(), "Still no connection.");
    Press(Child(*root, "Panel/Box/CloseButton"));
    EXPECT_EQ(cancel, 1);  // the old cancel callback was dropped by the one-button opening
    EXPECT_FALSE(dialog->dialogPanel->activeSelf());
    EXPECT_EQ(reopened, 1);
}

}  // namespace buttonstest
