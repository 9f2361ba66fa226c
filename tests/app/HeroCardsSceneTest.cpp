// The hero cards and the rescued-hero offer in the real play scene: the
// card list placed on the home content takes over the battle display's
// upgrade tutorial, a coin upgrade there ends it, and a hero bought from the
// offer joins the squad parked on the home battlefield.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameScenes.h"
#include "battle/HomePopupNews.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/flow/TransitionFX.h"
#include "framework/ui/CanvasManager.h"
#include "meta/HeroCardList.h"
#include "meta/HeroCardListTemplate.h"
#include "meta/NewCharacterPopup.h"
#include "meta/UpgradeCharacter.h"
#include "HomeSceneTest.h"
#include "support/EngineFixture.h"

namespace {

class HeroCardsSceneTest : public testsupport::HomeSceneTest {
protected:
    // A player on the upgrade tutorial's level opens the game on the home content.
    void ToHome() {
        HomeSceneTest::ToHome([](GameData& d) { d.SetCurrentLevel(HeroCardList::kTutorialLevel); });
    }
    void Tap(const engine::Component* control) {
        ASSERT_NE(control, nullptr);
        eng().input().InjectTap(control->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(2);
    }
    static int InSquad(CharacterNameType type) {
        const auto& squad = ZombieModeManager::Instance()->listPlayerAlive;
        return static_cast<int>(std::count_if(squad.begin(), squad.end(), [type](const auto& m) { return m && m->type == type; }));
    }
};

TEST_F(HeroCardsSceneTest, TheCardsAndTheRescueOfferWorkOnTheHomeContent) {
    ToHome();
    GameData& data = *GameData::I();
    ASSERT_FALSE(data.UpgradeTut());

    // Where the home view puts the list: its bottom band.
    engine::GameObject* go = eng().templates().Instantiate(HeroCardListTemplate::kPath,
                                                           &GameplayMenu::I()->menuContent->transform());
    ASSERT_NE(go, nullptr);
    auto* root = go->GetComponent<engine::RectTransform>();
    root->SetAnchors({0.5f, 0}, {0.5f, 0});
    root->SetPivot({0.5f, 0});
    root->SetAnchoredPosition({0, 40});
    Frames(2);
    HeroCardList* list = go->GetComponent<HeroCardList>();
    ASSERT_TRUE(GamePlayUI::Exists());
    GamePlayUI* display = GamePlayUI::Instance();
    EXPECT_EQ(display->scrollRect.get(), list->scrollRect.get());
    EXPECT_EQ(display->firstUpgradeItem.get(), &list->cards.front()->gameObject());
    EXPECT_TRUE(list->tutorialHint->activeSelf());

    data.SetCoin(1000);
    UpgradeCharacter* pistol = list->cards.front().get();
    ASSERT_TRUE(pistol->buyCoinBtn->gameObject().activeInHierarchy());
    Tap(pistol->buyCoinBtn.get());
    EXPECT_EQ(data.GetCharacterData(0)->level, 2);
    EXPECT_EQ(data.Coin(), 1000 - GameConfiguration::GetCoinUpgradeChar(0, 1));
    EXPECT_TRUE(data.UpgradeTut());
    EXPECT_FALSE(list->tutorialHint->activeSelf());

    // The battle rescued the Ak47; the home view opens the offer.
    data.SetCharacterAvailable(1);
    data.SetDiamond(1000);
    HomePopupNews::newCharacterRescueID = 1;
    ASSERT_EQ(InSquad(CharacterNameType::Ak47), 0);
    auto* offer = dynamic_cast<NewCharacterPopup*>(CanvasManager::Push(NewCharacterPopup::kIdentifier));
    ASSERT_NE(offer, nullptr);
    Frames(2);
    Tap(offer->buyWithDiamondButton.get());
    EXPECT_TRUE(data.IsCharacterUnlocked(1));
    EXPECT_EQ(data.Diamond(), 1000 - GameConfiguration::GetDiamondUnlockChar(1));
    EXPECT_FALSE(CanvasManager::IsPopupShow(NewCharacterPopup::kIdentifier));
    EXPECT_EQ(InSquad(CharacterNameType::Ak47), 1) << "on the home battlefield at once";
    // Its card now sells upgrades instead of the hero.
    UpgradeCharacter* ak = list->cards.at(3).get();
    EXPECT_EQ(ak->idCharacter, 1);
    EXPECT_TRUE(ak->stats->activeSelf());
    EXPECT_FALSE(ak->getCharacterDiamondBtn->gameObject().activeSelf());
}

}  // namespace
