// The two offers the home view opens after a battle: the rescued hero sold
// for diamonds (the store opened over the offer when they are short) and
// the new skin, free on the two early levels when the remote switch allows,
// otherwise for an ad with the no-thanks button held back 3 s of real time.
// Each grant ends in the save file and happens once, late ad answers
// included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/HomePopupNews.h"
#include "combat/MixSkinManager.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "meta/HeroCardFixture.h"
#include "meta/NewCharacterPopup.h"
#include "meta/NewSkinPopup.h"

namespace herooffertest {

using herocards::kAk47;
using herocards::kArcher;
using herocards::kPistol;
using herocards::StoreProbe;

// Opens the two offer popups by writing the hero or skin into HomePopupNews and pushing the popup
// without parameters, then checks the outcome in the progress, the save file, the bus posts and
// the analytics. The news fields are static and a popup object is reused between pushes, so the
// news has to be written before each push. OpenRescue and OpenSkin do this in the right order and
// share Open. Ad answers are given by calling the stored callbacks by hand, also after the popup
// has closed or been opened for something else.
class HeroOfferTest : public herocards::HeroCardTest {
protected:
    // Pushed with no parameters, as the home view does, past its first frame.
    template <class Popup>
    Popup* Open(const char* identifier) {
        auto* popup = dynamic_cast<Popup*>(CanvasManager::Push(identifier));
        EXPECT_NE(popup, nullptr);
        Frames(1);
        // An offer that closed itself during that frame still comes back as a pointer, so a caller
        // has to ask IsOpen whether it is showing.
        return popup;
    }
    static bool IsOpen(const char* identifier) { return CanvasManager::IsPopupShow(identifier); }
    NewCharacterPopup* OpenRescue(int hero) {
        HomePopupNews::newCharacterRescueID = hero;
        return Open<NewCharacterPopup>(NewCharacterPopup::kIdentifier);
    }
    NewSkinPopup* OpenSkin(int hero, int skin) {
        HomePopupNews::idCharacterSkin = hero;
        HomePopupNews::idNewSkin = skin;
        return Open<NewSkinPopup>(NewSkinPopup::kIdentifier);
    }
    // Copies the loaded defaults, changes the one switch and puts the whole record back, so the
    // other remote values keep their content. Call it before opening the skin popup, which picks
    // its buttons from the switch when shown.
    void FreeFirstSkin(bool on) {
        nlohmann::json defaults = *eng().assets().LoadJson("RemoteDefaults");
        defaults["GameConfig"]["FreeFirstSkin"] = on;
        eng().assets().Put("RemoteDefaults", defaults);
    }
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
};

// ---- The rescued hero -----------------------------------------------------------------

TEST_F(HeroOfferTest, TheRescuedHeroIsSoldForTheDiamondsShownAndTheStoreOpensWhenShort) {
    // The rows are built from the configured price, so they follow a price change as long as it
    // stays at or below 500. A price of 0 would make the row one diamond short start at -1 and
    // hide purchases from the balance comparison below, hence the assertion.
    const int64_t price = GameConfiguration::GetDiamondUnlockChar(kAk47);
    ASSERT_GT(price, 0);
    enum class Owned { No, BeforePush, WhileOpen };
    struct Case {
        const char* name;
        int hero;
        Owned owned;
        int64_t diamonds;
        int taps;  // the first on the button, the rest straight to its handler
        int64_t diamondsAfter;
        bool ownedAfter, offered, staysOpen, storeOpened;
    };
    const std::vector<Case> cases = {
        {"diamonds enough", kAk47, Owned::No, 500, 1, 500 - price, true, true, false, false},
        {"one diamond short", kAk47, Owned::No, price - 1, 1, price - 1, false, true, true, true},
        {"exactly the price", kAk47, Owned::No, price, 1, 0, true, true, false, false},
        {"double tap", kAk47, Owned::No, 500, 2, 500 - price, true, true, false, false},
        {"bought elsewhere while open", kAk47, Owned::WhileOpen, 500, 1, 500, true, true, false, false},
        {"owned before the offer", kAk47, Owned::BeforePush, 500, 0, 500, true, false, false, false},
        {"unknown hero", 42, Owned::No, 500, 0, 500, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasManager::PopAllLayer(eUILayer::Popup);
        // Locks the hero first, which takes back the ownership a preceding row may have left
        // behind.
        MakeAvailable(kAk47);
        if (c.owned == Owned::BeforePush) Data().UnlockCharacter(kAk47);
        Data().SetDiamond(c.diamonds);
        engine::LogCapture log;
        ClearRecords();
        NewCharacterPopup* popup = OpenRescue(c.hero);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(IsOpen(NewCharacterPopup::kIdentifier), c.offered);
        if (c.offered) {
            EXPECT_FALSE(Shown(popup->getFreeButton)) << "the ad unlock is never offered";
            ASSERT_TRUE(Shown(popup->buyWithDiamondButton));
            EXPECT_EQ(popup->valueDiamondText->text(), std::to_string(price)) << "the price charged";
            // The hero becomes owned between the show and the tap, so ownership must be checked
            // again at the tap: the offer closes and the 500 diamonds stay.
            if (c.owned == Owned::WhileOpen) Data().UnlockCharacter(kAk47);
            Tap(popup->buyWithDiamondButton);
        }
        // Goes straight to the handler because the first tap has already closed the popup; the
        // repeated call must not charge a second time.
        for (int i = 1; i < c.taps; ++i) popup->UnlockCharacterDiamond();
        Frames(1);

        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Data().IsCharacterUnlocked(kAk47), c.ownedAfter);
        EXPECT_EQ(IsOpen(NewCharacterPopup::kIdentifier), c.staysOpen);
        ASSERT_EQ(StoreProbe::openings.size(), c.storeOpened ? 1u : 0u);
        if (c.storeOpened) {
            EXPECT_TRUE(StoreProbe::openings[0].empty()) << "the store opens on no page";
        }
        const herocards::SavedHeroes saved = Saved();
        EXPECT_EQ(saved.diamond, c.diamondsAfter);
        EXPECT_EQ(saved.Owns(kAk47), c.ownedAfter);
        // A changed balance marks a purchase made through the offer. Ownership would not do, since
        // it is also true in the rows where the hero came another way and no post or event is
        // expected.
        const bool bought = c.diamondsAfter != c.diamonds;
        EXPECT_EQ(posts[EventID::UpdatePlayerStats], bought ? 1 : 0);
        EXPECT_EQ(posts[EventID::UpdateData], bought ? 1 : 0);
        EXPECT_EQ(Sent("user_diamond_skin_purchase", GameConfiguration::GetNameCharById(kAk47, 0)), bought ? 1 : 0);
        if (c.owned != Owned::No || c.hero == 42) {
            EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, "cannot be given"), 1);
        }
    }
}

TEST_F(HeroOfferTest, TheRescueOfferReadsTheNewsAtEveryShowAndClosingBuysNothing) {
    MakeAvailable(kAk47);
    MakeAvailable(kArcher);
    Data().SetDiamond(1000);
    NewCharacterPopup* first = OpenRescue(kAk47);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->characterIndex, kAk47);
    ASSERT_TRUE(first->skeletonGraphic && first->skeletonGraphic->valid());
    Tap(first->closeButton);
    EXPECT_FALSE(IsOpen(NewCharacterPopup::kIdentifier));
    EXPECT_EQ(Data().Diamond(), 1000);
    EXPECT_FALSE(Data().IsCharacterUnlocked(kAk47));
    EXPECT_TRUE(Data().IsCharacterAvailable(kAk47)) << "still for sale on the roster and the cards";

    // The cached popup comes back with the next battle's hero.
    NewCharacterPopup* second = OpenRescue(kArcher);
    // Being the same object, the popup still held the first hero's index and price, and both have
    // to be replaced by the second show.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->characterIndex, kArcher);
    EXPECT_EQ(second->valueDiamondText->text(), std::to_string(GameConfiguration::GetDiamondUnlockChar(kArcher)));
    Tap(second->buyWithDiamondButton);
    EXPECT_TRUE(Data().IsCharacterUnlocked(kArcher));
    EXPECT_FALSE(Data().IsCharacterUnlocked(kAk47));
    EXPECT_EQ(Data().Diamond(), 1000 - GameConfiguration::GetDiamondUnlockChar(kArcher));
}

// The offer keeps its ad button hidden, so the unlock is started through its handler. Two calls
// must leave one request, and that request must still give the hero after the popup is closed.
TEST_F(HeroOfferTest, TheRescueAdUnlockAsksOnceAndALateAnswerGivesTheHeroOnce) {
    MakeAvailable(kAk47);
    NewCharacterPopup* popup = OpenRescue(kAk47);
    ASSERT_NE(popup, nullptr);
    popup->UnlockCharacterAds();
    popup->UnlockCharacterAds();
    ASSERT_EQ(ads->rewards.size(), 1u);
    EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::NewCharacterPopup);
    EXPECT_FALSE(popup->getFreeButton->interactable());

    Tap(popup->closeButton);
    ASSERT_FALSE(IsOpen(NewCharacterPopup::kIdentifier));
    // Cleared after closing, so the single UpdatePlayerStats counted below can only come from the
    // two answers.
    posts.clear();
    ads->rewards[0](true);
    ads->rewards[0](true);
    EXPECT_TRUE(Data().IsCharacterUnlocked(kAk47));
    EXPECT_TRUE(Saved().Owns(kAk47));
    EXPECT_EQ(posts[EventID::UpdatePlayerStats], 1);
    EXPECT_FALSE(IsOpen(NewCharacterPopup::kIdentifier));
}

// ---- The new skin ------------------------------------------------------------------------

TEST_F(HeroOfferTest, TheSkinIsFreeOnTheTwoEarlyLevelsWhenTheRemoteSwitchAllows) {
    struct Case {
        const char* name;
        int level;
        bool freeFirstSkin;
        bool free;
    };
    // Levels 3 and 6 are free with the switch on, while 4 and 7 just after them are not. Level 6
    // with the switch off shows that the level alone is not enough.
    const std::vector<Case> cases = {
        {"level 6, switch on", 6, true, true},   {"level 3, switch on", 3, true, true},
        {"level 7, switch on", 7, true, false},  {"level 6, switch off", 6, false, false},
        {"level 4, switch on", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeFirstSkin(c.freeFirstSkin);
        Data().SetCurrentLevel(c.level);
        NewSkinPopup* popup = OpenSkin(kPistol, 2);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Shown(popup->getButton), c.free);
        EXPECT_EQ(Shown(popup->getFreeButton), !c.free);
        EXPECT_FALSE(Shown(popup->noThanksButton)) << "no way out at first";
        if (!c.free) {
            // Real time: the wait runs while the game is paused.
            eng().clock().SetTimeScale(0);
            // The two runs bracket the 3 s wait: the button is still hidden at 2.9 s and must be
            // there at 3.1 s.
            Run(2.9);
            EXPECT_FALSE(Shown(popup->noThanksButton));
            Run(0.2);
            EXPECT_TRUE(Shown(popup->noThanksButton));
            // The clock is shared by the rows, so the pause must end before the next one starts.
            eng().clock().SetTimeScale(1);
            Tap(popup->noThanksButton);
        } else {
            Run(3.5);
            EXPECT_FALSE(Shown(popup->noThanksButton)) << "the free skin has no no-thanks button";
            CanvasManager::Pop(NewSkinPopup::kIdentifier);
        }
        EXPECT_FALSE(IsOpen(NewSkinPopup::kIdentifier));
        EXPECT_FALSE(Data().CheckSkinUnlockByCharId(kPistol, 2)) << "nothing granted by closing";
    }
}

TEST_F(HeroOfferTest, TheSkinGrantEndsInTheSaveOnceWhateverTheWay) {
    enum class Way { Free, Ad };
    struct Case {
        const char* name;
        Way way;
        int hero, skin;
        bool ownsSkinBefore;
        bool grantedWhileOpen;  // the same skin came another way meanwhile
        int taps;
        std::vector<bool> answers;
        bool granted, staysOpen;
    };
    const std::vector<Case> cases = {
        {"free", Way::Free, kPistol, 2, false, false, 1, {}, true, false},
        {"free, double tap", Way::Free, kPistol, 2, false, false, 2, {}, true, false},
        {"ad earned", Way::Ad, kPistol, 3, false, false, 1, {true}, true, false},
        {"ad failed", Way::Ad, kPistol, 3, false, false, 1, {false}, false, true},
        {"ad double tap", Way::Ad, kPistol, 3, false, false, 2, {true}, true, false},
        {"ad answered twice", Way::Ad, kPistol, 3, false, false, 1, {true, true}, true, false},
        {"skin came another way during the ad", Way::Ad, kPistol, 3, false, true, 1, {true}, true, false},
        {"skin owned before the offer", Way::Ad, kPistol, 1, true, false, 0, {}, true, false},
        {"hero not owned", Way::Free, kAk47, 2, false, false, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasManager::PopAllLayer(eUILayer::Popup);
        FreeFirstSkin(true);
        // With the switch on, level 6 brings up the free button and level 7 the ad button.
        Data().SetCurrentLevel(c.way == Way::Free ? 6 : 7);
        MakeAvailable(kAk47);
        // A reference into the progress record, so the assignment below really removes skins
        // granted by earlier rows. The pointer is valid because the pistol hero is owned from the
        // start.
        auto& skins = Data().GetCharacterData(kPistol)->UnlockedSkin;
        skins = {0};
        if (c.ownsSkinBefore) skins.push_back(c.skin);
        // The first two rows both grant skin 2; without this reset the check that the new skin is
        // worn could pass on what the first row left.
        Data().SetSkinByIdCharacter(kPistol, 0);
        // Capturing starts before the popup opens because an offer that cannot be granted warns
        // while opening. The other records are cleared only after the opening, so they count just
        // what the taps and answers cause.
        engine::LogCapture log;
        NewSkinPopup* popup = OpenSkin(c.hero, c.skin);
        ASSERT_NE(popup, nullptr);
        ClearRecords();
        const bool offered = c.taps > 0;
        ASSERT_EQ(IsOpen(NewSkinPopup::kIdentifier), offered) << "an offer that cannot be granted closes at once";
        if (offered) {
            const engine::Ref<engine::Button> button = c.way == Way::Free ? popup->getButton : popup->getFreeButton;
            ASSERT_TRUE(Shown(button));
            Tap(button);
        }
        for (int i = 1; i < c.taps; ++i) {
            if (c.way == Way::Free) popup->GetSkin();
            else popup->GetFreeSkin();
        }
        const size_t asked = c.way == Way::Ad && offered ? 1u : 0u;
        ASSERT_EQ(ads->rewards.size(), asked) << "one ad until the answer";
        if (asked) {
            EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::NewCharacterPopup);
            EXPECT_FALSE(popup->getFreeButton->interactable());
            if (c.grantedWhileOpen) Data().UnlockSkinByIdCharacter(c.hero, c.skin);
            for (bool answer : c.answers) ads->rewards[0](answer);
            EXPECT_TRUE(popup->getFreeButton->interactable());
        }
        Frames(1);

        // granted says whether the skin is owned at the end, however it came; this narrows it to a
        // grant made by the offer. When the skin arrives during the ad, granted is true but this
        // is false, so no post or event is expected.
        const bool grantedNow = c.granted && !c.ownsSkinBefore && !c.grantedWhileOpen;
        EXPECT_EQ(Data().CheckSkinUnlockByCharId(c.hero, c.skin), c.granted);
        EXPECT_EQ(IsOpen(NewSkinPopup::kIdentifier), c.staysOpen);
        const herocards::SavedHeroes saved = Saved();
        if (grantedNow) {
            const auto& owned = saved.skins.at(c.hero);
            EXPECT_EQ(std::count(owned.begin(), owned.end(), c.skin), 1);
            EXPECT_EQ(saved.selectedSkin.at(c.hero), c.skin) << "the new skin is worn";
        }
        EXPECT_EQ(posts[EventID::ChangeSkin], grantedNow ? 1 : 0);
        EXPECT_EQ(posts[EventID::UpdateData], grantedNow ? 1 : 0);
        EXPECT_EQ(posts[EventID::UpdatePlayerStats], grantedNow ? 1 : 0);
        // Expected for the free skin as well as for the one earned with an ad.
        EXPECT_EQ(Sent("user_ads_skin_purchase", GameConfiguration::GetNameCharById(c.hero, c.skin)),
                  grantedNow ? 1 : 0);
        if (c.ownsSkinBefore || c.grantedWhileOpen || c.hero == kAk47) {
            EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, "cannot be given"), 1);
        }
    }
}

// When the answer arrives, the same popup object already offers skin 2. The request therefore has
// to keep the skin it was made for: 4 is granted once, 2 is not, and the new offer stays open with
// its ad button usable.
TEST_F(HeroOfferTest, ASkinAdEarnedAfterTheOfferClosedIsStillGrantedOnce) {
    FreeFirstSkin(false);
    NewSkinPopup* popup = OpenSkin(kPistol, 4);
    ASSERT_NE(popup, nullptr);
    Tap(popup->getFreeButton);
    ASSERT_EQ(ads->rewards.size(), 1u);
    popup->CloseButtonClick();
    ASSERT_FALSE(IsOpen(NewSkinPopup::kIdentifier));

    // Reopened for another skin before the first ad answers.
    NewSkinPopup* again = OpenSkin(kPistol, 2);
    ASSERT_EQ(again, popup);
    ads->rewards[0](true);
    ads->rewards[0](true);
    EXPECT_TRUE(Data().CheckSkinUnlockByCharId(kPistol, 4)) << "the skin the ad was asked for";
    EXPECT_FALSE(Data().CheckSkinUnlockByCharId(kPistol, 2));
    EXPECT_TRUE(IsOpen(NewSkinPopup::kIdentifier)) << "the new offer is not closed by the old answer";
    EXPECT_TRUE(again->getFreeButton->interactable());
    // Copied on purpose: Saved() returns a temporary, and a reference into its map would dangle
    // after this statement.
    const auto owned = Saved().skins.at(kPistol);
    EXPECT_EQ(std::count(owned.begin(), owned.end(), 4), 1);
}

TEST_F(HeroOfferTest, TheSkinOfferShowsTheOfferedSkinAndTheAkHeadOnlyForItsOwnSkin) {
    FreeFirstSkin(false);
    MakeAvailable(kAk47);
    // The skin offer closes at once for a hero that is not owned, so the hero is unlocked before
    // the loop.
    Data().UnlockCharacter(kAk47);
    struct Case {
        int hero, skin;
        bool head;
    };
    // The head belongs to skin 3 of kAk47 alone: another skin of that hero and skin 3 of another
    // hero must both hide it. The row that shows it comes first, so the reused popup also has to
    // switch it off again.
    for (const Case& c : {Case{kAk47, 3, true}, Case{kAk47, 2, false}, Case{kPistol, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.hero) + "/" + std::to_string(c.skin));
        NewSkinPopup* popup = OpenSkin(c.hero, c.skin);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->akHeadObj->activeSelf(), c.head);
        ASSERT_TRUE(popup->skeletonGraphic->valid());
        EXPECT_EQ(popup->charConfig->id, c.hero);
        popup->CloseButtonClick();
    }
}

}  // namespace herooffertest
