// The item buttons answer a finger or the mouse in the real play scene: a
// tap on a stocked button fires its item, a tap during its cooldown does
// nothing, and a tap on an empty one pauses the battle under the buy-item
// popup.
#include <gtest/gtest.h>

#include <string>

#include "GameScenes.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/BuyItemPopup.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/UseItemIngameSlotController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/flow/TransitionFX.h"
#include "framework/ui/CanvasManager.h"
#include "support/EngineFixture.h"

namespace {

class ItemTapTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameScenes(eng());
    }
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const auto frames = static_cast<long>(seconds * 60);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            eng().step(1.0f / 60);
        }
        return done();
    }
    void Tap(const engine::GameObject& target) {
        const auto* rect = target.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << target.name();
        eng().input().InjectTap(rect->ScreenCenter());
        Frames(2);
    }
    // The first level running (a fresh save goes straight into it) with the
    // control tutorial done: while it is not, the item buttons stay hidden
    // for the scene, so the scene is loaded again after it is recorded.
    void ToBattle() {
        eng().scenes().LoadScene("Spl");
        ASSERT_TRUE(RunUntil([] { return GameData::I() && SceneLoadManager::Exists() && GameplayMenu::IsInstanceValid(); },
                             30));
        GameData::I()->SetControlTutorial(true);
        SceneLoadManager::Instance()->LoadSceneHome();
        Frames(2);
        ASSERT_TRUE(RunUntil(
            [] {
                return ZombieModeManager::Exists() && ZombieModeManager::Instance()->isPlayGame &&
                       TransitionFX::fadeDone;
            },
            30));
        // Past the battle menu's first-second click blocker.
        Frames(90);
    }
};

TEST_F(ItemTapTest, TappedItemButtonsFireTheirItemsAndAnEmptyOneOpensTheShop) {
    ToBattle();
    ZombieModeManager* battle = ZombieModeManager::Instance();
    ASSERT_TRUE(GameplayMenu::isGamePlay);

    GamePlayUI* ui = GamePlayUI::Instance();
    ASSERT_EQ(ui->listUseItemIngameSlot.size(), 3u);
    UseItemIngameSlotController* shield = ui->listUseItemIngameSlot[0].get();
    ASSERT_TRUE(shield && shield->info);
    ASSERT_EQ(shield->info->type, ItemIngameType::Shield);
    GameData* data = GameData::I();
    data->SetAmountItemIngame(ItemIngameType::Shield, 1 - data->AmountItemIngame(ItemIngameType::Shield));
    ASSERT_EQ(data->AmountItemIngame(ItemIngameType::Shield), 1);
    Frames(1);

    Tap(shield->gameObject());
    EXPECT_EQ(data->AmountItemIngame(ItemIngameType::Shield), 0);
    EXPECT_EQ(battle->usedItemCount, 1);
    EXPECT_FALSE(shield->isItemCanUse);
    // The shockwave is felt: the scene has its haptics manager (vibration is
    // on in a fresh save).
    UseItemIngameSlotController* shockwave = ui->listUseItemIngameSlot[2].get();
    ASSERT_TRUE(shockwave && shockwave->info);
    ASSERT_EQ(shockwave->info->type, ItemIngameType::Shockware);
    ASSERT_GT(data->AmountItemIngame(ItemIngameType::Shockware), 0);
    {
        engine::HapticsCapture haptics;
        Tap(shockwave->gameObject());
        EXPECT_EQ(battle->usedItemCount, 2);
        EXPECT_FALSE(haptics.Played().empty());
    }
    // During the cooldown a tap does nothing.
    Tap(shield->gameObject());
    EXPECT_EQ(battle->usedItemCount, 2);
    EXPECT_EQ(eng().clock().timeScale(), 1);

    // Once cooled down, a tap on the empty button opens the shop, paused.
    ASSERT_TRUE(RunUntil([&] { return shield->isItemCanUse; }, shield->info->timeCountdownUse + 2));
    Tap(shield->gameObject());
    EXPECT_EQ(battle->usedItemCount, 2);
    EXPECT_EQ(eng().clock().timeScale(), 0);
    EXPECT_NE(dynamic_cast<BuyItemPopup*>(CanvasManager::GetCurrentMenu()), nullptr);
}

}  // namespace
