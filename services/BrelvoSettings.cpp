/*
 * Fills the settings structs from parsed JSON, one named member at a time, and masks secrets for
 * log lines. Both from_json overloads go through Take and TakeEnum, which leave a field at its
 * default when the member is absent and let the library's exception through when its type does not
 * fit.
 */
#include "services/BrelvoSettings.h"

namespace {

// A member that is present but null is not treated as absent: reading null into a string or number
// throws. Fields taken before the throw keep their new values, so a caller passing its own object
// should discard it.
template <class T>
void Take(const nlohmann::json& j, const char* name, T& field) {
    if (auto it = j.find(name); it != j.end()) it->get_to(field);
}

// Enums are stored as numbers, so mediationType 2 means Applovin. Renumbering an enum changes what
// existing assets mean.
template <class E>
void TakeEnum(const nlohmann::json& j, const char* name, E& field) {
    if (auto it = j.find(name); it != j.end()) field = static_cast<E>(it->get<int>());
}

}  // namespace

void from_json(const nlohmann::json& j, AdsIdsGroup& g) {
    TakeEnum(j, "placement", g.placement);
    Take(j, "adsIds", g.adsIds);
}

void from_json(const nlohmann::json& j, BrelvoSettings& s) {
    Take(j, "buildVersion", s.buildVersion);
    Take(j, "useSpine", s.useSpine);
    Take(j, "useGGReview", s.useGGReview);
    Take(j, "useFirebase", s.useFirebase);
    Take(j, "useLocalNotification", s.useLocalNotification);
    TakeEnum(j, "mmpType", s.mmpType);
    Take(j, "adjustAppToken", s.adjustAppToken);
    Take(j, "afDevKey", s.afDevKey);
    Take(j, "afAppID", s.afAppID);
    Take(j, "singularAPIKey", s.singularAPIKey);
    Take(j, "singularAPISecret", s.singularAPISecret);
    TakeEnum(j, "mediationType", s.mediationType);
    Take(j, "useAdsIngame", s.useAdsIngame);
    Take(j, "useAdmobAppOpen", s.useAdmobAppOpen);
    Take(j, "useAdmobCollapsibleBanner", s.useAdmobCollapsibleBanner);
    Take(j, "mixAdmodAndMediation", s.mixAdmodAndMediation);
    Take(j, "useAdmobNativeAds", s.useAdmobNativeAds);
    Take(j, "admobAppID", s.admobAppID);
    // The library calls the AdsIdsGroup overload above for each element and keeps the array's
    // order, which matters because the app-open manager uses only the first group.
    Take(j, "admobAppOpenID", s.admobAppOpenID);
    Take(j, "admobBannerIDs", s.admobBannerIDs);
    Take(j, "admobInterstitialIDs", s.admobInterstitialIDs);
    Take(j, "admobRewardVideoIDs", s.admobRewardVideoIDs);
    Take(j, "admobNativeIDs", s.admobNativeIDs);
    Take(j, "admobCollapsibleBannerIDs", s.admobCollapsibleBannerIDs);
    Take(j, "irsAppKey", s.irsAppKey);
    Take(j, "applovingSDKKey", s.applovingSDKKey);
    Take(j, "applovinBannerID", s.applovinBannerID);
    Take(j, "applovinInterstitialID", s.applovinInterstitialID);
    Take(j, "applovinRewardVideoID", s.applovinRewardVideoID);
    Take(j, "adjustEventTokens", s.adjustEventTokens);
    Take(j, "allowedLinkHosts", s.allowedLinkHosts);
    Take(j, "moreGameButtonUrl", s.moreGameButtonUrl);
    Take(j, "openStoreUrl", s.openStoreUrl);
    Take(j, "remoteConfigUrl", s.remoteConfigUrl);
    Take(j, "remoteConfigKey", s.remoteConfigKey);
    Take(j, "remoteConfigTimeLimitSeconds", s.remoteConfigTimeLimitSeconds);
}

std::string MaskSecret(std::string_view secret) {
    if (secret.empty()) return {};
    // Two visible characters would be a third or more of a text this short. At eight characters,
    // abcdefgh becomes ******gh; the length is kept in both cases.
    if (secret.size() <= 6) return std::string(secret.size(), '*');
    return std::string(secret.size() - 2, '*') + std::string(secret.substr(secret.size() - 2));
}
