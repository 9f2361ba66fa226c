// The home view's buttons answer a tap in the real play scene: the item
// shop, the achievement list and the store open over it.
#include <gtest/gtest.h>

#include <string>

#include "GameScenes.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GameplayMenu.h"
#include "combat/CharacterZombieBase.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/flow/TransitionFX.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "framework/util/TranformExtensions.h"
#include "meta/IAPShopPopup.h"
#include "HomeSceneTest.h"
#include "support/EngineFixture.h"

namespace {

class HomeButtonsTest : public testsupport::HomeSceneTest {
protected:
    // A player past the first level opens the game on the home content.
    void ToHome() { HomeSceneTest::ToHome(); }
    // `name`, or `group` then `name` inside it where several share the name
    // (every hero card has its own coin button).
    void TapHomeButton(const char* name, const char* group = nullptr) {
        engine::Transform* within = &GameplayMenu::I()->menuContent->transform();
        if (group) within = TranformExtensions::FindDeepChild(*within, group);
        ASSERT_NE(within, nullptr) << group;
        engine::Transform* button = TranformExtensions::FindDeepChild(*within, name);
        ASSERT_NE(button, nullptr) << name;
        eng().input().InjectTap(button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(40);
    }
};

TEST_F(HomeButtonsTest, TheItemShopTheAchievementListAndTheStoreOpenFromTheHomeView) {
    ToHome();
    ASSERT_FALSE(CanvasManager::IsPopupShow());
    struct Case {
        const char* button;
        std::string_view popup;
    };
    for (const Case& c : {Case{"ItemShopButton", GlobalUIInfo::ShopItemIngamePopup},
                          Case{"AchievementButton", GlobalUIInfo::AchievementPopup},
                          Case{"StoreButton", GlobalUIInfo::IAPShopPopup}}) {
        SCOPED_TRACE(c.button);
        TapHomeButton(c.button);
        EXPECT_TRUE(CanvasManager::IsPopupShow(c.popup));
        CanvasManager::Pop(c.popup);
        Frames(40);
        EXPECT_FALSE(CanvasManager::IsPopupShow(c.popup));
    }
    // The top bar's coin button, over the scene's coin counter.
    TapHomeButton("CoinButton", "TopBar");
    ASSERT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::IAPShopPopup));
    EXPECT_EQ(IAPShopPopup::I()->scrollSnapRect->currentPage(), IAPShopPopup::kCoinPage);
}

TEST_F(HomeButtonsTest, ABoughtHeroJoinsTheSquadOnTheHomeBattlefield) {
    ToHome();
    GameData& data = *GameData::I();
    const int id = data.NextIdCharacterCanUnlock();
    ASSERT_NE(id, -1);
    ASSERT_TRUE(ZombieModeManager::Exists());
    const size_t squad = ZombieModeManager::Instance()->listPlayer.size();
    data.SetDiamond(GameConfiguration::GetDiamondUnlockChar(id));
    TapHomeButton("UnlockCharacterButton");
    EXPECT_TRUE(data.IsCharacterUnlocked(id));
    EXPECT_EQ(data.Diamond(), 0);
    ASSERT_EQ(ZombieModeManager::Instance()->listPlayer.size(), squad + 1);
    EXPECT_EQ(ZombieModeManager::Instance()->listPlayer.back()->characterID, id);
}

}  // namespace
