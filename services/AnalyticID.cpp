/*
 * Turns analytics ids into text and looks up attribution tokens in the settings. The Name
 * overloads share one template that reads the name table of the value's own type, and the token
 * getters pass their own name as the key to Get. A getter therefore finds its token only when the
 * settings hold exactly that key.
 */
#include "services/AnalyticID.h"

#include "services/API.h"
#include "services/BrelvoSettings.h"

namespace {

// The argument's type selects the table. AdsType 3 gives "rewarded", while a cast value of 9,
// which is not in that list, gives "9" instead of an empty text.
template <NamedEnum E>
std::string NameOf(E value) {
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

}  // namespace

std::string AnalyticID::Name(AdsType value) { return NameOf(value); }
std::string AnalyticID::Name(MonetizationState value) { return NameOf(value); }
std::string AnalyticID::Name(LocationTracking value) { return NameOf(value); }
std::string AnalyticID::Name(ScreenID value) { return NameOf(value); }
std::string AnalyticID::Name(ButtonID value) { return NameOf(value); }
std::string AnalyticID::Name(GameEconomyState value) { return NameOf(value); }
std::string AnalyticID::Name(GameItemState value) { return NameOf(value); }
std::string AnalyticID::Name(GameModeName value) { return NameOf(value); }
std::string AnalyticID::Name(GamePlayEvent value) { return NameOf(value); }
std::string AnalyticID::Name(GamePlayParam value) { return NameOf(value); }
std::string AnalyticID::Name(UseBehaviourState value) { return NameOf(value); }

std::string AnalyticID::AdjustEventToken::Get(std::string_view name) {
    // Read at each use: the facade loads the settings asset once.
    const BrelvoSettings* settings = API::Instance()->GetBrelvoSettings(/*logName=*/false);
    // Missing settings and a missing key look the same to the caller: both give the empty text,
    // which AdjustAnalytics::TrackEvent does not send.
    if (!settings) return {};
    auto it = settings->adjustEventTokens.find(std::string(name));
    return it == settings->adjustEventTokens.end() ? std::string() : it->second;
}

std::string AnalyticID::AdjustEventToken::first_open() { return Get("first_open"); }
std::string AnalyticID::AdjustEventToken::inter_click() { return Get("inter_click"); }
std::string AnalyticID::AdjustEventToken::inter_impression() { return Get("inter_impression"); }
std::string AnalyticID::AdjustEventToken::reward_click() { return Get("reward_click"); }
std::string AnalyticID::AdjustEventToken::reward_completed() { return Get("reward_completed"); }
std::string AnalyticID::AdjustEventToken::reward_impression() { return Get("reward_impression"); }
