#include "meta/AchievementReward.h"

#include <limits>

#include "data/AddItemEffectManager.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "framework/core/EventDispatcher.h"

namespace AchievementReward {

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
    return a + b;
}

}  // namespace

void Pay(ItemResourceType type, int64_t amount, int icons) {
    if (amount <= 0 || (type != ItemResourceType::Coin && type != ItemResourceType::Diamond)) return;
    // With a fly-in on screen the icons credit the reward as they land;
    // without one (a scene that has none) it is credited at once.
    if (AddItemEffectManager::Exists()) {
        AddItemEffectManager::Instance()->ShowItemsUI(type, amount, icons, {});
        return;
    }
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Error("AchievementReward: no GameData, the reward is not paid");
        return;
    }
    if (type == ItemResourceType::Coin)
        data->SetCoin(SaturatingAdd(data->Coin(), amount));
    else
        data->SetDiamond(SaturatingAdd(data->Diamond(), amount));
    EventDispatcher::PostEvent(EventID::UpdateData, data);
}

}  // namespace AchievementReward
