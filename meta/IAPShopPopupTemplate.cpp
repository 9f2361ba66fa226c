/*
 * Builds the object trees of the store and of the separate starter pack popup in code, and
 * registers both builders under their template paths. Every offer card comes from MakeCard, which
 * puts a BuyIAP on the buy button; the page builders then hand each changing text either to the
 * popup, which fills it from the records, or to the offer. The order of creation matters: pages
 * are numbered by it, and later children draw over earlier ones. The builders wire references and
 * clicks but read no records, so many texts start empty.
 */
#include "meta/IAPShopPopupTemplate.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/BuyIAP.h"
#include "meta/IAPShopPopup.h"
#include "meta/StarterPackPopup.h"
#include "meta/SubInfoPopup.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeFittedPicture;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;
using Kind = BuyIAP::ItemType;

namespace {

// The panel reaches 820 up and down from its centre; the title, tabs, pages, dots and banners
// below are placed by hand within that. A page has the size of the scroll view that shows it, so
// one page fills the view.
constexpr Vec2 kPanelSize{1040, 1640};
constexpr Vec2 kPageSize{1000, 1080};
constexpr engine::Color kCardColor{0.2f, 0.24f, 0.36f, 1};
constexpr engine::Color kLimitedColor{0.45f, 0.2f, 0.25f, 1};
constexpr engine::Color kBuyColor{0.2f, 0.7f, 0.3f, 1};
constexpr engine::Color kGold{0.98f, 0.8f, 0.25f, 1};
constexpr const char* kCoinSprite = "Sprites/Items/Coin";
constexpr const char* kDiamondSprite = "Sprites/Items/Diamond";

// A card of one offer: its title, an optional picture, and the buy button
// carrying the offer, whose label is the price.
struct Card {
    // Plain pointers into the tree just built. The card owns nothing and serves only while the
    // template is being put together.
    RectTransform* rect = nullptr;
    BuyIAP* offer = nullptr;
    engine::Button* buy = nullptr;
};

// Title, picture and button are placed from the card's centre by its size, so cards of different
// heights keep the same margins. For 480 by 520 the title sits at y 220, the picture at 125 and
// the button at -200 with a width of 420.
Card MakeCard(engine::World& w, engine::Transform& page, const std::string& name, Vec2 position, Vec2 size,
              const std::string& title, Kind kind, const char* picture, engine::Color color = kCardColor) {
    Card card;
    card.rect = RectTransform::Create(w, name, &page);
    card.rect->SetSizeDelta(size);
    card.rect->SetAnchoredPosition(position);
    card.rect->gameObject().AddComponent<engine::Image>()->SetColor(color);
    engine::Transform& c = card.rect->transform();
    MakeLabel(w, c, "Title", {0, size.y / 2 - 40}, {size.x - 20, 60}, 38, title)->SetColor(kGold);
    // A null picture leaves that space free for text, as on the Rambo, VIP and ad-free cards.
    if (picture) MakeFittedPicture(w, c, "Picture", {110, 110}, {0, size.y / 2 - 135}, picture);
    // MakeSoundButton hands back its label through this pointer. The label reads "BUY" until the
    // offer or GridCard puts a price or "FREE" there.
    engine::Text* price = nullptr;
    card.buy = MakeSoundButton(w, c, "BuyButton", {0, -size.y / 2 + 60}, {size.x - 60, 90}, "BUY", &price);
    card.buy->GetComponent<engine::Image>()->SetColor(kBuyColor);
    price->SetFontSize(42);
    // The offer sits on the button's own object, so hiding the buy button of a sold or closed pack
    // takes the offer with it.
    card.offer = card.buy->gameObject().AddComponent<BuyIAP>();
    card.offer->itemType = kind;
    card.offer->button = card.buy;
    card.offer->priceText = price;
    return card;
}

// The box is 2.4 times the font size high, which leaves room for two lines: size 40 gives 96. Its
// width is the card's less 30. Without a text the label starts blank and waits for the popup or
// the offer.
engine::Text* CardText(engine::World& w, const Card& card, const char* name, float y, float size,
                       const std::string& text = "") {
    return MakeLabel(w, card.rect->transform(), name, {0, y}, {card.rect->size().x - 30, size * 2.4f}, size, text);
}

// Sets a size but no position. The page's number is its place among the children of the content,
// so the order of these calls must follow the page constants of IAPShopPopup.
RectTransform* Page(engine::World& w, engine::Transform& content, const char* name) {
    RectTransform* page = RectTransform::Create(w, name, &content);
    page->SetSizeDelta(kPageSize);
    return page;
}

// Page 0: the limited packs, each with the offer's countdown.
void BuildLimitedPage(engine::World& w, engine::Transform& content, IAPShopPopup& popup) {
    engine::Transform& p = Page(w, content, "LimitedPage")->transform();
    // Four cards at 250 and 270 from the centre leave gaps of 20 both ways and span 980 by 1060,
    // just inside the 1000 by 1080 page. A larger card would overlap its neighbour or be cut by
    // the mask.
    const Vec2 size{480, 520};
    Card starter = MakeCard(w, p, "StarterCard", {-250, 270}, size, "STARTER PACK", Kind::buyStarterPack,
                            kDiamondSprite, kLimitedColor);
    // The offer writes the diamonds it grants into the card's amount.
    popup.diamondStarterPackText = CardText(w, starter, "Diamonds", 50, 40);
    starter.offer->txtAmountDiamon = popup.diamondStarterPackText;
    popup.itemStarterPackText = CardText(w, starter, "Items", -10, 30, "+ rockets and heals");
    // The time text and the buy button of each limited pack go to the popup, whose pack checks
    // write the state and hide the button. A pack without them would show neither "SOLD" nor
    // "CLOSED".
    popup.timeStarterPackText = CardText(w, starter, "Time", -80, 40);
    popup.buyStarterPackButton = starter.buy;

    Card rambo = MakeCard(w, p, "RamboCard", {250, 270}, size, "RAMBO RECRUIT", Kind::buyRamboRecruit, nullptr,
                          kLimitedColor);
    // Sits at y 120, where the other limited cards have their picture.
    popup.unlockHeroRamboPackText = CardText(w, rambo, "Unlock", 120, 32);
    popup.itemRamboPackText = CardText(w, rambo, "Items", 20, 34);
    popup.timeRamboPackText = CardText(w, rambo, "Time", -80, 40);
    popup.buyRamboPackButton = rambo.buy;

    Card weapon = MakeCard(w, p, "WeaponCard", {-250, -270}, size, "WEAPON SUPPORT", Kind::buyWeaponSupport,
                           "Sprites/Items/RocketRain", kLimitedColor);
    // Both texts get the same number from WriteTexts, since the pack gives as many rockets as
    // heals.
    popup.item1WeaponPackText = CardText(w, weapon, "Rockets", 50, 36);
    popup.item2WeaponPackText = CardText(w, weapon, "Heals", 0, 36);
    popup.timeWeaponPackText = CardText(w, weapon, "Time", -80, 40);
    popup.buyWeaponPackButton = weapon.buy;

    Card billionare = MakeCard(w, p, "BillionareCard", {250, -270}, size, "BILLIONAIRE", Kind::buyBillionarePack,
                               kDiamondSprite, kLimitedColor);
    popup.diamondBillionarePackText = CardText(w, billionare, "Diamonds", 50, 36);
    billionare.offer->txtAmountDiamon = popup.diamondBillionarePackText;
    // A fixed text: its 20 must be changed together with IAPManager::kBillionareUpgrades, or the
    // card promises something other than the grant.
    popup.coinBillionarePackText = CardText(w, billionare, "Coins", 0, 30, "+ coins for 20 upgrades");
    popup.timeBillionarePackText = CardText(w, billionare, "Time", -80, 40);
    popup.buyBillionarePackButton = billionare.buy;
}

// Page 1: the subscription and the ad-free offers.
void BuildVipPage(engine::World& w, engine::Transform& content, IAPShopPopup& popup) {
    engine::Transform& p = Page(w, content, "VipPage")->transform();
    // The wide card spans y 50 to 530 and the three cards below it -510 to 10, which leaves a gap
    // of 40 between the rows.
    Card vip = MakeCard(w, p, "VipCard", {0, 290}, {980, 480}, "VIP MEMBER", Kind::buySub, nullptr);
    popup.vipmemberInfoText = CardText(w, vip, "Info", 20, 40);
    // A child of the card, so its position counts from the card's centre and puts it in the top
    // right corner, clear of the title and the buy button.
    engine::Button* info = MakeSoundButton(w, vip.rect->transform(), "InfoButton", {420, 170}, {90, 90}, "?");
    info->onClick.AddListener([self = engine::Ref<IAPShopPopup>(&popup)] {
        if (self) self->OpenSubPopup();
    });

    const Vec2 size{320, 520};
    Card removeAds = MakeCard(w, p, "RemoveAdsCard", {-330, -250}, size, "NO ADS", Kind::buyRemoveAds, nullptr);
    CardText(w, removeAds, "Info", 30, 34, "Remove ads\nfor ever");
    Card pack = MakeCard(w, p, "RemoveAdsPackCard", {0, -250}, size, "NO ADS PACK", Kind::buyRemoveAdsPack, nullptr);
    // These texts go to the offer and not to the popup, so WriteTexts never touches them.
    pack.offer->txtAmountCoin = CardText(w, pack, "Coins", 60, 34);
    pack.offer->txtAmountDiamon = CardText(w, pack, "Diamonds", 10, 34);
    pack.offer->txtOther = CardText(w, pack, "Other", -40, 30);
    pack.offer->textOther = "+ no ads";
    Card items = MakeCard(w, p, "ItemPackCard", {330, -250}, size, "ITEM PACK", Kind::buyItemPack,
                          "Sprites/Items/Heal");
    // Names the goods without amounts, so it stays true whatever the records say.
    popup.itemPackText = CardText(w, items, "Info", -20, 32, "Rockets and heals");
}

// A grid card of a diamond or coin page: the amount text below the picture.
engine::Text* GridCard(engine::World& w, engine::Transform& page, const char* name, int index, const char* title,
                       Kind kind, const char* picture, bool amountByOffer) {
    // Three cards to a row, filled from the top left. Index 4 gives column 1, row 1 and the
    // position (0, 0); index 6 gives column 0, row 2 and (-330, -360). The page holds three rows,
    // so an index of 9 or more would fall below it.
    const int column = index % 3;
    const int row = index / 3;
    const Vec2 position{-330.0f + 330.0f * static_cast<float>(column), 360.0f - 360.0f * static_cast<float>(row)};
    Card card = MakeCard(w, page, name, position, {310, 340}, title, kind, picture);
    engine::Text* amount = CardText(w, card, "Amount", -20, 27);
    // Each amount has one writer. With true the offer fills it and the caller drops the result;
    // with false the caller must store the result in the popup, or the amount stays blank.
    if (amountByOffer) {
        // Turning one side into a std::string compares the characters; two plain char pointers
        // would compare addresses. Any picture other than the coin counts as diamonds.
        if (picture == std::string(kCoinSprite)) card.offer->txtAmountCoin = amount;
        else card.offer->txtAmountDiamon = amount;
    }
    // Free kinds have no store price, so the label is settled here.
    if (BuyIAP::IsFreeKind(kind)) card.offer->priceText->SetText("FREE");
    return amount;
}

// The popup field that takes the result decides which record amount the card shows, while the kind
// decides what it grants. The two must name the same pack: BAG, for example, pairs
// bagOfDiamondInfoText with buyBagOfDiamondPack.
void BuildDiamondPage(engine::World& w, engine::Transform& content, IAPShopPopup& popup) {
    engine::Transform& p = Page(w, content, "DiamondPage")->transform();
    popup.handfulOfDiamondInfoText = GridCard(w, p, "HandfulCard", 0, "HANDFUL", Kind::diamonFree, kDiamondSprite, false);
    GridCard(w, p, "PackCard", 1, "POUCH", Kind::buyDiamond, kDiamondSprite, true);
    popup.bagOfDiamondInfoText = GridCard(w, p, "BagCard", 2, "BAG", Kind::buyBagOfDiamondPack, kDiamondSprite, false);
    popup.pileOfDiamondInfoText = GridCard(w, p, "PileCard", 3, "PILE", Kind::buyPileOfDiamondPack, kDiamondSprite, false);
    popup.boxOfDiamondInfoText = GridCard(w, p, "BoxCard", 4, "BOX", Kind::buyBoxOfDiamondPack, kDiamondSprite, false);
    popup.fineBoxOfDiamondInfoText =
        GridCard(w, p, "FineBoxCard", 5, "FINE BOX", Kind::buyFineBoxOfDiamondPack, kDiamondSprite, false);
    popup.epicBoxOfDiamondInfoText =
        GridCard(w, p, "EpicBoxCard", 6, "EPIC BOX", Kind::buyEpicBoxOfDiamondPack, kDiamondSprite, false);
}

// Same pairing as on the diamond page, except that here BAG is the free card. The five cards leave
// the last place of the second row empty.
void BuildCoinPage(engine::World& w, engine::Transform& content, IAPShopPopup& popup) {
    engine::Transform& p = Page(w, content, "CoinPage")->transform();
    popup.bagOfGoldInfoText = GridCard(w, p, "BagCard", 0, "BAG", Kind::coinFree, kCoinSprite, false);
    GridCard(w, p, "PackCard", 1, "CHEST", Kind::buyCoin, kCoinSprite, true);
    popup.boxOfGoldInfoText = GridCard(w, p, "BoxCard", 2, "BOX", Kind::buyBoxOfGoldPack, kCoinSprite, false);
    popup.bigBoxOfGoldInfoText = GridCard(w, p, "BigBoxCard", 3, "BIG BOX", Kind::buyBigBoxOfGoldPack, kCoinSprite, false);
    popup.largeBoxOfGoldInfoText =
        GridCard(w, p, "LargeBoxCard", 4, "LARGE BOX", Kind::buyLargeBoxOfGoldPack, kCoinSprite, false);
}

// A paged snap scroll of `size` whose pages are added to the returned content.
struct Scroll {
    // The view is the fixed, masked window; the content is what slides inside it and takes the
    // pages as children.
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
};
Scroll MakeScroll(engine::World& w, engine::Transform& parent, const char* name, Vec2 size, Vec2 position) {
    Scroll s;
    s.view = RectTransform::Create(w, name, &parent);
    s.view->SetSizeDelta(size);
    s.view->SetAnchoredPosition(position);
    s.view->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.15f});
    s.view->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = s.view->gameObject().AddComponent<engine::ScrollRect>();
    // Sideways only, since the pages change from left to right.
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    s.content = RectTransform::Create(w, "Content", &s.view->transform());
    // The content starts as large as the view, the size of a single page, before any page has been
    // added.
    s.content->SetSizeDelta(size);
    scroll->SetContent(s.content);
    return s;
}

// Builds the subscription details as a panel inside the store with its own animator, dim and click
// blocker, so it opens and closes without touching the store's own animation.
void BuildSubInfo(engine::World& w, engine::Transform& root, IAPShopPopup& popup) {
    const FrameworkTemplates::PopupParts parts = FrameworkTemplates::MakePopupParts(w, "SubInfo");
    parts.root->transform().SetParent(&root, false);
    parts.root->Stretch();
    auto* sub = parts.root->gameObject().AddComponent<SubInfoPopup>();
    sub->animator = parts.animator;
    sub->canvasGroup = parts.group;
    engine::Image* dim = FrameworkTemplates::MakeDim(w, parts.root->transform());
    // A tap on the dimmed area closes the panel just as the OK button does. The dim is made before
    // the panel and so lies beneath it.
    dim->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<SubInfoPopup>(sub)] {
        if (self) self->Close();
    });
    RectTransform* panel = FrameworkTemplates::MakePanel(w, parts.root->transform(), {800, 600});
    MakeLabel(w, panel->transform(), "Title", {0, 220}, {700, 80}, 52, "VIP MEMBER")->SetColor(kGold);
    // Starts empty; WriteTexts fills it at each show of the store, even while this panel is
    // inactive.
    popup.subInforTxt = MakeLabel(w, panel->transform(), "Info", {0, 20}, {740, 260}, 40, "");
    engine::Button* close = MakeSoundButton(w, panel->transform(), "CloseButton", {0, -220}, {300, 100}, "OK");
    close->onClick.AddListener([self = engine::Ref<SubInfoPopup>(sub)] {
        if (self) self->Close();
    });
    sub->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &parts.root->transform());
    // Switched off once everything is in place, so the store opens without it; OpenSubPopup
    // switches it on.
    parts.root->gameObject().SetActive(false);
    popup.subInfo = sub;
}

engine::GameObject* BuildIAPShopPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<IAPShopPopup>(w, "IAPShopPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    FrameworkTemplates::MakeDim(w, root->transform());

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), kPanelSize);
    panel->SetAnchoredPosition({0, -40});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 760}, {700, 90}, 64, "STORE")->SetColor(kGold);
    // No listener is added here: the popup binds this button itself on its first frame, and a
    // second binding would close it twice.
    popup->closeButton = MakeSoundButton(w, p, "CloseButton", {450, 760}, {100, 100}, "X");

    RectTransform* tabs = RectTransform::Create(w, "Tabs", &p);
    tabs->SetSizeDelta({1000, 100});
    tabs->SetAnchoredPosition({0, 650});
    // The names follow the page order. A new page needs a name here, a higher kPageCount and its
    // own builder call at the same position.
    const char* tabNames[IAPShopPopupTemplate::kPageCount] = {"OFFERS", "VIP", "GEMS", "COINS"};
    for (int i = 0; i < IAPShopPopupTemplate::kPageCount; ++i) {
        // Tabs stand 250 apart and are 235 wide, which leaves 15 between them; for four tabs x
        // runs from -375 to 375.
        engine::Button* tab = MakeSoundButton(w, tabs->transform(), std::string("Tab") + std::to_string(i),
                                              {-375.0f + 250.0f * static_cast<float>(i), 0}, {235, 90}, tabNames[i]);
        // The index is captured by value, so each tab keeps its own page after the loop has ended.
        tab->onClick.AddListener([self = engine::Ref<IAPShopPopup>(popup), i] {
            if (self) self->SelectPageLerp(i);
        });
    }

    Scroll pages = MakeScroll(w, p, "Pages", kPageSize, {0, 40});
    // These four calls fix the page numbers 0 to 3 that the tabs, the banners and the callers of
    // Init rely on.
    BuildLimitedPage(w, pages.content->transform(), *popup);
    BuildVipPage(w, pages.content->transform(), *popup);
    BuildDiamondPage(w, pages.content->transform(), *popup);
    BuildCoinPage(w, pages.content->transform(), *popup);
    // Added once all pages are children of the content, so the component never meets an empty
    // scroll.
    auto* snap = pages.view->gameObject().AddComponent<ScrollSnapRect2>();
    RectTransform* dots = RectTransform::Create(w, "Dots", &p);
    dots->SetSizeDelta({400, 40});
    dots->SetAnchoredPosition({0, -530});
    // One dot for each page in page order, at x -75, -25, 25 and 75, so that entry i of pageDots
    // belongs to page i.
    for (int i = 0; i < IAPShopPopupTemplate::kPageCount; ++i) {
        RectTransform* dot = RectTransform::Create(w, "Dot" + std::to_string(i), &dots->transform());
        dot->SetSizeDelta({30, 30});
        dot->SetAnchoredPosition({-75.0f + 50.0f * static_cast<float>(i), 0});
        auto* image = dot->gameObject().AddComponent<engine::Image>();
        image->SetSprite("Sprites/UI/Dot");
        // The dots only show the position; taps pass through them.
        image->SetRaycastTarget(false);
        snap->pageDots.emplace_back(&dot->gameObject());
    }
    popup->scrollSnapRect = snap;

    // Two banners that lead to the limited packs and to the subscription.
    Scroll highlights = MakeScroll(w, p, "Highlights", {1000, 200}, {0, -680});
    // Texts and targets are read by the same index, and the loop runs to 2, so a further banner
    // needs an entry in both arrays and a higher limit.
    const char* banners[] = {"Limited packs: best value!", "VIP: coins and diamonds every day"};
    const int targets[] = {IAPShopPopup::kLimitedPage, IAPShopPopup::kSubscriptionPage};
    for (int i = 0; i < 2; ++i) {
        RectTransform* banner = RectTransform::Create(w, std::string("Banner") + std::to_string(i), &highlights.content->transform());
        banner->SetSizeDelta({1000, 200});
        banner->gameObject().AddComponent<engine::Image>()->SetColor(i == 0 ? kLimitedColor : kCardColor);
        // The target page is copied into the listener because the array is local and gone by the
        // time of a click. The click moves the main pages, not the strip that holds the banner.
        banner->gameObject().AddComponent<engine::Button>()->onClick.AddListener(
            [self = engine::Ref<IAPShopPopup>(popup), page = targets[i]] {
                if (self) self->SelectPageLerp(page);
            });
        MakeLabel(w, banner->transform(), "Text", {0, 0}, {960, 160}, 44, banners[i]);
    }
    popup->scrollSnapRect_SP = highlights.view->gameObject().AddComponent<ScrollSnapRect2>();

    // Built after the panel so that it covers the store, but before the store's own click blocker,
    // which must stay on top.
    BuildSubInfo(w, root->transform(), *popup);
    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

// A second place to buy the starter pack, laid out by hand because its panel is larger than a
// card. The diamond, item and time texts start empty, and the close button gets no listener here;
// both are left to StarterPackPopup.
engine::GameObject* BuildStarterPackPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<StarterPackPopup>(w, "StarterPackPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    FrameworkTemplates::MakeDim(w, root->transform());
    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), {800, 900});
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 370}, {700, 90}, 60, "STARTER PACK")->SetColor(kGold);
    popup->closeBtn = MakeSoundButton(w, p, "CloseButton", {340, 370}, {90, 90}, "X");
    MakeFittedPicture(w, p, "Picture", {160, 160}, {0, 220}, kDiamondSprite);
    popup->diamondText = MakeLabel(w, p, "Diamonds", {0, 80}, {700, 80}, 48, "");
    popup->itemText = MakeLabel(w, p, "Items", {0, -40}, {700, 140}, 42, "");
    popup->timeText = MakeLabel(w, p, "Time", {0, -170}, {500, 70}, 44, "");
    engine::Text* price = nullptr;
    engine::Button* buy = MakeSoundButton(w, p, "BuyButton", {0, -330}, {420, 110}, "BUY", &price);
    buy->GetComponent<engine::Image>()->SetColor(kBuyColor);
    auto* offer = buy->gameObject().AddComponent<BuyIAP>();
    // The same kind as the starter card in the store, so both buttons stand for one product and
    // one set of goods.
    offer->itemType = Kind::buyStarterPack;
    offer->button = buy;
    offer->priceText = price;
    popup->buyBtn = buy;
    // Made last, as in the store, so that it lies over the buttons.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

// Stores the two builders without running them; each runs later with the world it is to build in.
// Call this before either popup is asked for by its path.
void RegisterIAPShopPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(IAPShopPopupTemplate::kPath), BuildIAPShopPopup);
    engine.templates().Register(std::string(IAPShopPopupTemplate::kStarterPackPath), BuildStarterPackPopup);
}
