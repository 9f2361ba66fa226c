// The level select in the real game: a cell pressed on the home content
// loads the play scene on that level, and the battle menu then starts it or,
// on a level index that is a multiple of five, stays on the home content.
#include <gtest/gtest.h>

#include <string>

#include "GameScenes.h"
#include "battle/LevelZombieManager.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/flow/TransitionFX.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/ItemSelectLevelController.h"
#include "meta/SelectLevelPopup.h"
#include "HomeSceneTest.h"
#include "support/EngineFixture.h"

namespace {

class LevelSelectTest : public testsupport::HomeSceneTest {
protected:
    // A player on level index 1 with levels up to index 20 reached, the week's
    // daily gifts all taken (so only the level decides between home and play).
    void ToHome() {
        HomeSceneTest::ToHome([](GameData& d) {
            d.SetCurrentLevel(1);
            d.SetLevelUnlocked(20);
            d.SetDay(7);
        });
    }
    // Opens the level select as the home view's button does and taps the
    // cell of `level` (1-based) on its page.
    void PressLevel(int level) {
        auto* popup = dynamic_cast<SelectLevelPopup*>(CanvasManager::Push(GlobalUIInfo::SelectLevelPopup));
        ASSERT_NE(popup, nullptr);
        Frames(2);
        auto* scroll = popup->scrollView->GetComponent<ScrollSnapRect2>();
        scroll->SetPage((level - 1) / 20);
        Frames(2);
        for (auto* cell : popup->gameObject().GetComponentsInChildren<ItemSelectLevelController>()) {
            if (cell->level != level) continue;
            eng().input().InjectTap(cell->GetComponent<engine::RectTransform>()->ScreenCenter());
            Frames(2);
            EXPECT_FALSE(cell->playBtn->interactable());
            return;
        }
        ADD_FAILURE() << "no cell of level " << level << " on its page";
    }
    // The new play scene has built the level and its menu has chosen.
    void WaitForLevel(int level) {
        const std::string path = LevelZombieManager::LevelPath(level);
        ASSERT_TRUE(RunUntil(
            [&] {
                return !SceneLoadManager::Instance()->isLoading && LevelZombieManager::Exists() &&
                       LevelZombieManager::Instance()->linkLevel == path && GameplayMenu::IsInstanceValid() &&
                       TransitionFX::fadeDone;
            },
            30))
            << path;
        EXPECT_EQ(GameData::I()->CurrentLevel(), level - 1);
    }
};

TEST_F(LevelSelectTest, AChosenLevelIsTheLevelThePlaySceneStarts) {
    ToHome();
    PressLevel(7);
    WaitForLevel(7);
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(GameplayMenu::isGamePlay); }, 30));
    EXPECT_EQ(GameplayMenu::I()->levelText->text(), "LEVEL 7");
    EXPECT_FALSE(GameplayMenu::I()->menuContent->activeInHierarchy());
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SelectLevelPopup));
}

TEST_F(LevelSelectTest, ALevelIndexThatIsAMultipleOfFiveOpensOnTheHomeContent) {
    ToHome();
    PressLevel(11);
    WaitForLevel(11);
    ASSERT_TRUE(RunUntil(HomeShowing, 30));
    Frames(120);
    EXPECT_FALSE(static_cast<bool>(GameplayMenu::isGamePlay));
}

}  // namespace
