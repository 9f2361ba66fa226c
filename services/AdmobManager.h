#pragma once
// An ads manager kept for a second mediation: it carries its settings only
// and does no ad work (every operation is the base's). Its ad unit ids are
// read from the settings asset by the build that uses it; none live in code.
#include <string>
#include <vector>

#include "services/AdsManager.h"

class AdmobManager : public AdsManager {
public:
    bool showMediationDebugger = false;
    std::vector<std::string> bannerIDs;
    std::vector<std::string> interstitialIDs;
    std::vector<std::string> rewardVideoIDs;
};
