// The game's kinds: their integers are in the save, the remote records and
// the assets, so a few are pinned here, and every member of every kind reads
// back from its name and from its value.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/GameTypes.h"

namespace {

// A member inserted ahead of a pinned one moves it and fails here: with one more before Witch,
// Witch is 10 and no longer 9.
TEST(GameTypes, ValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(CharacterNameType::Pistol), 0);
    EXPECT_EQ(static_cast<int>(CharacterNameType::Bazoka), 4);
    EXPECT_EQ(static_cast<int>(CharacterNameType::Witch), 9);
    EXPECT_EQ(static_cast<int>(ItemIngameType::Shockware), 2);
    EXPECT_EQ(static_cast<int>(ItemIngameType::BigCoin), 11);
    EXPECT_EQ(static_cast<int>(ItemResourceType::Diamond), 2);
    EXPECT_EQ(static_cast<int>(ItemResourceType::SpeedUpTime), 14);
    EXPECT_EQ(static_cast<int>(ZombieType::Boss), 1);
    EXPECT_EQ(static_cast<int>(ZombieType::AxitZombie), 9);
    EXPECT_EQ(static_cast<int>(BossType::Boss_12), 11);
    // A count is one past the last value, so Witch at 9 gives 10. kItemResourceTypeLast is the
    // last value itself, 14, for a kind of 15 members.
    EXPECT_EQ(kCharacterNameTypeCount, 10);
    EXPECT_EQ(kItemResourceTypeLast, 14);
    EXPECT_EQ(kZombieTypeCount, 10);
    EXPECT_EQ(kBossTypeCount, 12);
    EXPECT_EQ(ToString(CharacterNameType::Ak47), "Ak47");
    EXPECT_EQ(ToString(ItemResourceType::BigHpUp), "BigHpUp");
    EXPECT_EQ(ToString(BossType::Boss_10), "Boss_10");
}

// Requires the values of E to run from 0 to expectedCount - 1 without a gap. The count comes from
// the caller as a plain number, so a new member also needs its call below changed.
template <class E>
void ExpectRoundTrips(int expectedCount) {
    EXPECT_EQ(static_cast<int>(EnumCount<E>()), expectedCount);
    std::set<std::string_view> names;
    for (int v = 0; v < expectedCount; ++v) {
        SCOPED_TRACE(v);
        const auto member = EnumFromValue<E>(v);
        // The assert leaves this helper before an empty result is dereferenced; the caller goes on
        // to the next kind.
        ASSERT_TRUE(member);
        const std::string_view name = ToString(*member);
        EXPECT_FALSE(name.empty());
        // The set holds views, not copies, so the text behind ToString must outlive the loop.
        EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
        EXPECT_EQ(EnumFromName<E>(name), member);
    }
    // Values just outside the range must give an empty result, not a neighbouring member.
    EXPECT_EQ(EnumFromValue<E>(expectedCount), std::nullopt);
    EXPECT_EQ(ToString(static_cast<E>(expectedCount)), "");
    EXPECT_EQ(ToString(static_cast<E>(-1)), "");
}

TEST(GameTypes, EveryMemberRoundTripsThroughItsNameAndValue) {
    {
        SCOPED_TRACE("CharacterNameType");
        ExpectRoundTrips<CharacterNameType>(10);
    }
    {
        SCOPED_TRACE("ItemIngameType");
        ExpectRoundTrips<ItemIngameType>(12);
    }
    {
        SCOPED_TRACE("ItemResourceType");
        ExpectRoundTrips<ItemResourceType>(15);
    }
    {
        SCOPED_TRACE("ZombieType");
        ExpectRoundTrips<ZombieType>(10);
    }
    {
        SCOPED_TRACE("BossType");
        ExpectRoundTrips<BossType>(12);
    }
    EXPECT_EQ(EnumFromName<ZombieType>("tankzombie"), std::nullopt) << "names are case-sensitive";
}

}  // namespace
