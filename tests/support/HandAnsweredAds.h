#pragma once
// An ads manager whose answers the test gives by hand: every banner show and
// hide is counted, every interstitial and rewarded request is kept with its
// placement until the test calls its callback (or never does).
#include <utility>
#include <vector>

#include "services/AdsManager.h"

namespace testsupport {

class HandAnsweredAds : public AdsManager {
public:
    int bannerShows = 0;
    int bannerHides = 0;
    std::vector<ResultCallback> interstitials;
    std::vector<AnalyticID::LocationTracking> interstitialPlaces;
    std::vector<ResultCallback> rewards;
    std::vector<AnalyticID::LocationTracking> rewardPlaces;

    void ShowAdsBanner(BannerPosition, AnalyticID::LocationTracking, const Tracking&) override { ++bannerShows; }
    void HideAdsBanner() override { ++bannerHides; }
    void ShowAdsInterstitial(ResultCallback cb, AnalyticID::LocationTracking place, const Tracking&) override {
        interstitials.push_back(std::move(cb));
        interstitialPlaces.push_back(place);
    }
    void ShowAdsReward(ResultCallback cb, AnalyticID::LocationTracking place, const Tracking&) override {
        rewards.push_back(std::move(cb));
        rewardPlaces.push_back(place);
    }
};

}  // namespace testsupport
