#include "services/AppOpenAdManager.h"

#include "engine/Log.h"

void AppOpenAdManager::OnFirstFrame() { StartSequence("LimitSplAdsTime", LimitSplAdsTime()); }

engine::Sequence AppOpenAdManager::LimitSplAdsTime() {
    co_await engine::Wait::RealSeconds(5);
    engine::Log::Info("AppOpenAdManager: splAdsShowed true on limit");
    splAdsShowed = true;
}
