// The analytics ids are sent by name and some are stored by value: a few of
// both are pinned, and every id of every kind reads back from its name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/AnalyticID.h"

namespace {

using A = AnalyticID;

// The expected numbers and names are written out as literals, so renaming an id or inserting one
// in the middle of its list fails here even though the ids would still round-trip.
TEST(AnalyticIDNames, PinnedValuesAndNames) {
    struct Case {
        int value;
        std::string name;
        int expectedValue;
        const char* expectedName;
    };
    // The spelling is part of what is sent, GetDiamiondAds included, so it has to stay as it is.
    const Case cases[] = {
        {static_cast<int>(A::AdsType::rewarded), A::Name(A::AdsType::rewarded), 3, "rewarded"},
        {static_cast<int>(A::AdsType::app_open), A::Name(A::AdsType::app_open), 5, "app_open"},
        {static_cast<int>(A::MonetizationState::show_request), A::Name(A::MonetizationState::show_request), 12,
         "show_request"},
        {static_cast<int>(A::LocationTracking::GetDiamiondAds), A::Name(A::LocationTracking::GetDiamiondAds), 2,
         "GetDiamiondAds"},
        {static_cast<int>(A::LocationTracking::X2RewardWinPopup), A::Name(A::LocationTracking::X2RewardWinPopup), 22,
         "X2RewardWinPopup"},
        {static_cast<int>(A::ScreenID::UI_home), A::Name(A::ScreenID::UI_home), 0, "UI_home"},
        {static_cast<int>(A::ScreenID::Pup_buy_itemingame), A::Name(A::ScreenID::Pup_buy_itemingame), 14,
         "Pup_buy_itemingame"},
        {static_cast<int>(A::ButtonID::thanks), A::Name(A::ButtonID::thanks), 24, "thanks"},
        {static_cast<int>(A::ButtonID::Button_personal), A::Name(A::ButtonID::Button_personal), 67,
         "Button_personal"},
        {static_cast<int>(A::GameItemState::unlimited), A::Name(A::GameItemState::unlimited), 8, "unlimited"},
        {static_cast<int>(A::UseBehaviourState::uninstall), A::Name(A::UseBehaviourState::uninstall), 2,
         "uninstall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedName);
        EXPECT_EQ(c.value, c.expectedValue);
        EXPECT_EQ(c.name, c.expectedName);
    }
    EXPECT_EQ(A::Name(static_cast<A::AdsType>(42)), "42") << "a value outside the list is sent as its number";
}

// Requires the values of E to run from 0 to expectedCount - 1 without gaps, each with a name of
// its own that leads back to the same value.
template <class E>
void ExpectRoundTrips(int expectedCount) {
    EXPECT_EQ(static_cast<int>(EnumCount<E>()), expectedCount);
    std::set<std::string> names;
    for (int v = 0; v < expectedCount; ++v) {
        SCOPED_TRACE(v);
        const auto member = EnumFromValue<E>(v);
        // An ASSERT because the optional is dereferenced next. It leaves this helper only, so the
        // other kinds are still checked.
        ASSERT_TRUE(member);
        const std::string name = A::Name(*member);
        // A value outside the list is named by its number, so a name equal to the number means the
        // id has none.
        EXPECT_NE(name, std::to_string(v)) << "a listed id has a name";
        EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
        EXPECT_EQ(EnumFromName<E>(name), member);
    }
    // The first value past the end must be refused and not turned into an id.
    EXPECT_EQ(EnumFromValue<E>(expectedCount), std::nullopt);
}

TEST(AnalyticIDNames, EveryIdRoundTripsThroughItsName) {
// A macro so that the kind's name can serve both as template argument and as trace text.
#define ROUND_TRIP(E, n)          \
    {                             \
        SCOPED_TRACE(#E);         \
        ExpectRoundTrips<A::E>(n); \
    }
    // The count is one more than the last value: AdsType has 6 ids, and app_open, pinned above at
    // 5, is the last.
    ROUND_TRIP(AdsType, 6)
    ROUND_TRIP(MonetizationState, 13)
    ROUND_TRIP(LocationTracking, 23)
    ROUND_TRIP(ScreenID, 22)
    ROUND_TRIP(ButtonID, 68)
    ROUND_TRIP(GameEconomyState, 3)
    ROUND_TRIP(GameItemState, 9)
    ROUND_TRIP(GameModeName, 1)
    ROUND_TRIP(GamePlayEvent, 4)
    ROUND_TRIP(GamePlayParam, 6)
    ROUND_TRIP(UseBehaviourState, 3)
#undef ROUND_TRIP
}

}  // namespace
