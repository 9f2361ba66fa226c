#pragma once
// The services settings asset "BrelvoSettings" (assets/BrelvoSettings.json):
// every key, token, app id, ad unit id and hosted address the services use,
// and nowhere else. The committed asset holds empty or placeholder values;
// a build for the stores gets the real ones.
//
// Reading: members the asset lacks keep the values below; a member of the
// wrong type makes the asset unreadable (an error line, no settings).
// Secrets never reach the log in clear: log lines pass them through
// `MaskSecret`.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AppOpenAdManager.h"

enum class MMPType { None = 0, Appsflyer = 1, Adjust = 2, Singular = 3 };
enum class MediationType { None = 0, Admob = 1, Applovin = 2, IronSource = 3 };

// App-open ad unit ids of one placement.
struct AdsIdsGroup {
    AppOpenAdManager::AppOpenPlacement placement = AppOpenAdManager::AppOpenPlacement::app_open_ads;
    std::vector<std::string> adsIds;
};

struct BrelvoSettings {
    // The asset's name, as the facade loads and logs it.
    static constexpr const char* BrelvoSettingsFile = "BrelvoSettings";

    std::string buildVersion;
    bool useSpine = true;
    bool useGGReview = true;
    bool useFirebase = true;
    bool useLocalNotification = false;
    MMPType mmpType = MMPType::None;
    std::string adjustAppToken;
    std::string afDevKey;
    std::string afAppID;
    std::string singularAPIKey;
    std::string singularAPISecret;
    MediationType mediationType = MediationType::None;
    bool useAdsIngame = true;
    bool useAdmobAppOpen = true;
    bool useAdmobCollapsibleBanner = true;
    bool mixAdmodAndMediation = true;
    bool useAdmobNativeAds = false;
    std::string admobAppID;
    std::vector<AdsIdsGroup> admobAppOpenID;
    std::vector<std::string> admobBannerIDs;
    std::vector<std::string> admobInterstitialIDs;
    std::vector<std::string> admobRewardVideoIDs;
    std::vector<std::string> admobNativeIDs;
    std::vector<std::string> admobCollapsibleBannerIDs;
    std::string irsAppKey;
    std::string applovingSDKKey;
    std::string applovinBannerID;
    std::string applovinInterstitialID;
    std::string applovinRewardVideoID;
    // Attribution event tokens by the game's event name ("first_open"...).
    std::map<std::string, std::string> adjustEventTokens;
    // Hosts that links may open (http and https only), and the hosted files
    // of the more-games button and the store buttons.
    std::vector<std::string> allowedLinkHosts;
    std::string moreGameButtonUrl;
    std::string openStoreUrl;
    // A hosted record set for the remote configuration: an https address
    // answering one JSON object from remote key to the key's record (an
    // object, or its JSON text). Empty: the editor defaults and the remote
    // service's values serve. The key, when set, goes with the request as
    // the "X-Api-Key" header.
    std::string remoteConfigUrl;
    std::string remoteConfigKey;
    double remoteConfigTimeLimitSeconds = 8;
};

void from_json(const nlohmann::json& j, AdsIdsGroup& g);
void from_json(const nlohmann::json& j, BrelvoSettings& s);

// A secret as a log line shows it: asterisks with only its last two
// characters (all asterisks up to six characters); the empty text stays
// empty, so a missing key still reads as missing.
std::string MaskSecret(std::string_view secret);
