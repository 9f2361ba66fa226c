#pragma once
// The item card (ContentShopItem.h), as a code recipe for the templates that
// place one:
//
//   <name>              RectTransform, a dark Image, ContentShopItem
//     Icon              the item's icon (iconItemSelected)
//     Name, Detail      the catalogue's name (upper case) and detail
//     Amount            "x" and the stock (txtAmountItem)
//     PriceButton       buys one for diamonds (buyDiamondBtn, bound to
//                       "BuyWithDiamondButtonClick"): a diamond icon and
//                       the abbreviated price (txtPriceDiamond)
//     AdsButton         buys one for a rewarded ad (buyAdsBtn, bound to
//                       "BuyWithAdsButtonClick")
// Every button carries a ButtonSound. The card is built inactive and
// switched on last, so its first show already sees its kind and controls.
#include <string>

#include "data/GameTypes.h"
#include "engine/Math.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

class ContentShopItem;

ContentShopItem* MakeContentShopItem(engine::World& world, engine::Transform& parent, std::string name,
                                     engine::Vec2 position, ItemIngameType itemType,
                                     ItemResourceType itemResourceType);
