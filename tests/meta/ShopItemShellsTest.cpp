// The two bare item-shop shells: the plain screen pops at its close button's
// press; the animated popup opens and closes through its own "OpenPopUp" /
// "ClosePopUp" states and pops only at the end of the closing clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "meta/ShopItemInGame.h"
#include "meta/ShopItemInGamePopup.h"
#include "support/ShopItemFixture.h"

namespace shopitemshellstest {

// Pushes two shop shells through CanvasManager, each built in code by a registered template, and
// checks how each one leaves the screen. A push returns a base pointer that the tests cast to the
// shell's own type; taps and simulated time then drive it. Both tests end by expecting one cached
// instance, since a popped shell is kept for reuse.
constexpr const char* kScreen = "Popup/ShopItemInGame";
constexpr const char* kPopup = "Popup/ShopItemInGamePopup";

class ShopItemShellsTest : public shopitem::ShopItemTest {
protected:
    // The base fixture goes first, because the registrations below go into its engine, and both
    // must be in place before a test pushes.
    void SetUp() override {
        ShopItemTest::SetUp();
        // The key is the default data path plus the short name, while the tests push by the short
        // name alone.
        eng().templates().Register(CanvasManager::DefaultDataPath() + kScreen, [](engine::World& w) {
            auto* root = engine::RectTransform::Create(w, "ShopItemInGame");
            root->Stretch();
            auto* screen = root->gameObject().AddComponent<ShopItemInGame>();
            screen->closeButton = FrameworkTemplates::MakeButton(w, root->transform(), "CloseButton", {0, 0},
                                                                 {200, 100}, "X");
            return &root->gameObject();
        });
        // Only the capital-U states: a popup asking for any other name would
        // never play its clips, and never pop.
        eng().templates().Register(CanvasManager::DefaultDataPath() + kPopup, [](engine::World& w) {
            auto* root = engine::RectTransform::Create(w, "ShopItemInGamePopup");
            root->Stretch();
            engine::GameObject& go = root->gameObject();
            auto* group = go.AddComponent<engine::CanvasGroup>();
            auto* animator = go.AddComponent<engine::Animator>();
            // On unscaled time the clips still advance when the game's time scale is 0.
            animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
            animator->AddState(ShopItemInGamePopup::kOpenState, FrameworkTemplates::PopupOpenClip());
            animator->AddState(ShopItemInGamePopup::kCloseState, FrameworkTemplates::PopupCloseClip());
            // Disabled at creation so that no clip starts before the popup asks for one.
            animator->SetEnabled(false);
            auto* popup = go.AddComponent<ShopItemInGamePopup>();
            popup->animator = animator;
            popup->canvasGroup = group;
            FrameworkTemplates::MakePanel(w, root->transform(), {600, 400});
            popup->closeButton = FrameworkTemplates::MakeButton(w, root->transform(), "CloseButton", {0, 0},
                                                                {200, 100}, "X");
            popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
            return &go;
        });
    }
};

TEST_F(ShopItemShellsTest, ThePlainScreenPopsAtItsCloseButton) {
    // The cast gives null both for a failed push and for a template holding another type, so the
    // assert below covers both.
    auto* screen = dynamic_cast<ShopItemInGame*>(CanvasManager::Push(kScreen));
    ASSERT_NE(screen, nullptr);
    Frames(2);
    Tap(screen->closeButton);
    // No time is run after the tap, as there is no closing clip to wait for.
    EXPECT_FALSE(CanvasManager::IsPopupShow(kScreen));
    EXPECT_EQ(CanvasManager::GetCacheCount(kScreen), 1);
}

TEST_F(ShopItemShellsTest, TheAnimatedPopupClosesThroughItsClosingClip) {
    // Capturing starts before the push so that warnings from the opening are counted too.
    engine::LogCapture log;
    auto* popup = dynamic_cast<ShopItemInGamePopup*>(CanvasManager::Push(kPopup));
    ASSERT_NE(popup, nullptr);
    Run(FrameworkTemplates::kOpenDuration / 2);
    EXPECT_EQ(popup->animator->currentState(), ShopItemInGamePopup::kOpenState);
    EXPECT_TRUE(popup->opening());
    // Together with the half above this makes one and a half clip lengths, well past the end.
    Run(FrameworkTemplates::kOpenDuration);
    EXPECT_FALSE(popup->opening()) << "the opening clip ended";

    Tap(popup->closeButton);
    Tap(popup->closeButton);  // a second press while closing changes nothing
    EXPECT_TRUE(CanvasManager::IsPopupShow(kPopup)) << "open while the closing clip plays";
    EXPECT_TRUE(popup->closing());
    Run(FrameworkTemplates::kCloseDuration / 2);
    EXPECT_EQ(popup->animator->currentState(), ShopItemInGamePopup::kCloseState);
    // The extra 0.2 s leaves room for the pop that follows the end of the clip.
    Run(FrameworkTemplates::kCloseDuration + 0.2);
    EXPECT_FALSE(CanvasManager::IsPopupShow(kPopup));
    // Two presses still leave a single cached instance.
    EXPECT_EQ(CanvasManager::GetCacheCount(kPopup), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "state"), 0);
}

}  // namespace shopitemshellstest
