#pragma once
// The pooled objects of the reward fly-in, as code recipes (engine/Templates.h),
// and the pool entries that use them:
//   "Prefabs/Pool/ItemRewardUIShow"  the reward panel: a 220 x 220 Image, its
//                                    first child "Amount" a Text under it
//   "Prefabs/Pool/CoinPrefab"        a 64 x 64 coin icon (Image)
//   "Prefabs/Pool/DiamondPrefabs"    a 64 x 64 diamond icon (Image)
//   "Prefabs/Pool/CoinIngame"        a world coin (SpriteRenderer, 0.4 units)
// Call Register once per Engine before the pools are built; add
// `PoolEntries()` to the pool list of a scene that shows rewards.
#include <string_view>
#include <vector>

#include "framework/pool/PoolingManager.h"

namespace engine {
class Templates;
}

namespace AddItemEffectTemplates {

inline constexpr std::string_view kRewardPanel = "Prefabs/Pool/ItemRewardUIShow";
inline constexpr std::string_view kCoinIcon = "Prefabs/Pool/CoinPrefab";
inline constexpr std::string_view kDiamondIcon = "Prefabs/Pool/DiamondPrefabs";
inline constexpr std::string_view kWorldCoin = "Prefabs/Pool/CoinIngame";

void Register(engine::Templates& templates);

// The four pools: one panel and ten of each icon and coin made up front
// (a fly-in sends up to ten icons; pools grow when more are in use).
std::vector<PoolingInfo> PoolEntries();

}  // namespace AddItemEffectTemplates
