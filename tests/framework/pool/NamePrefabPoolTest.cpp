// The pool keys: their integers are stored in the pool list asset, so a few
// are pinned here, and every key reads back from its name and its value.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/pool/NamePrefabPool.h"

namespace {

// The case's name is a second check of its own: it has to match ToString as well as label the
// failing row.
TEST(NamePrefabPoolKeys, ValuesAreFixed) {
    struct Case {
        NamePrefabPool key;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {NamePrefabPool::None, 0, "None"},
        {NamePrefabPool::Blood, 1, "Blood"},
        {NamePrefabPool::Shockware, 16, "Shockware"},
        {NamePrefabPool::ZombieNormal, 24, "ZombieNormal"},
        {NamePrefabPool::TeamateIngame, 50, "TeamateIngame"},
        {NamePrefabPool::PistolBullet0, 81, "PistolBullet0"},
        {NamePrefabPool::Boss11, 159, "Boss11"},
        {NamePrefabPool::StarExplosionVFX, 176, "StarExplosionVFX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.key), c.value);
        EXPECT_EQ(ToString(c.key), c.name);
    }
    // The last pinned key is 176, so a count of 177 leaves no value after it. Adding a key at the
    // end means changing this number too.
    EXPECT_EQ(kNamePrefabPoolCount, 177);
}

TEST(NamePrefabPoolKeys, EveryKeyRoundTripsThroughItsNameAndValue) {
    // The set keeps views, not copies, so the text returned by ToString has to outlive the whole
    // loop.
    std::set<std::string_view> names;
    for (int v = 0; v < kNamePrefabPoolCount; ++v) {
        SCOPED_TRACE(v);
        const auto key = NamePrefabPoolFromValue(v);
        // Stops here on an empty result, because the next lines dereference the optional.
        ASSERT_TRUE(key);
        const std::string_view name = ToString(*key);
        EXPECT_FALSE(name.empty());
        // insert reports false in second when the name is already in the set, which is how two
        // keys sharing one name are caught.
        EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
        EXPECT_EQ(NamePrefabPoolFromName(name), key);
        EXPECT_EQ(EnumName(*key), name);
    }
}

TEST(NamePrefabPoolKeys, UnknownNamesAndValuesAreNone) {
    EXPECT_EQ(NamePrefabPoolFromValue(-1), std::nullopt);
    // The count is one past the last value, so together with -1 this tests both edges of the valid
    // range.
    EXPECT_EQ(NamePrefabPoolFromValue(kNamePrefabPoolCount), std::nullopt);
    EXPECT_EQ(ToString(static_cast<NamePrefabPool>(kNamePrefabPoolCount)), "");
    EXPECT_EQ(NamePrefabPoolFromName("zombienormal"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(NamePrefabPoolFromName(""), std::nullopt);
}

}  // namespace
