// Amount and timer texts: the thresholds compared exactly over the whole
// 64-bit range, truncation instead of rounding, the sign of negative
// amounts, and the floored clock parts.
#include "framework/text/AbbrevationUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(AbbreviateNumber, ThresholdsTruncationAndSign) {
    struct Case {
        int64_t number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1.0K"},
        {1099, "1.0K"},  // the tenth is cut, not rounded
        {1950, "1.9K"},
        {1999, "1.9K"},
        {25400, "25.4K"},
        {999999, "999.9K"},
        {1000000, "1.0M"},
        {1250000, "1.2M"},
        {16777217, "16.7M"},   // first amount a float cannot hold
        {999999968, "999.9M"},  // in single precision this would already count as 1e9
        {999999999, "999.9M"},
        {1000000000, "1.0B"},
        {3000000000, "3.0B"},
        {1999999999999, "1999.9B"},  // no suffix above "B"
        {std::numeric_limits<int64_t>::max(), "9223372036.8B"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1.0K"},
        {-1999, "-1.9K"},
        {-999999999, "-999.9M"},
        {-3000000000, "-3.0B"},
        {std::numeric_limits<int64_t>::min(), "-9223372036.8B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text);
    }
}

TEST(AbbreviateNumber, TableIsSortedByThreshold) {
    const auto& table = AbbrevationUtility::abbrevations();
    ASSERT_EQ(table.size(), 3u);
    auto it = table.begin();
    EXPECT_EQ(it->first, 1000);
    EXPECT_EQ(it->second, "K");
    ++it;
    EXPECT_EQ(it->first, 1000000);
    EXPECT_EQ(it->second, "M");
    ++it;
    EXPECT_EQ(it->first, 1000000000);
    EXPECT_EQ(it->second, "B");
}

TEST(AbbrevationTime, HoursMinutesSecondsAreFloored) {
    struct Case {
        float time;
        const char* hms;
        const char* automatic;
    };
    const std::vector<Case> cases = {
        {0, "00:00:00", "00:00"},
        {30, "00:00:30", "00:30"},
        {59.5f, "00:00:59", "00:59"},
        {754, "00:12:34", "12:34"},
        {3599.9998f, "00:59:59", "59:59"},
        {3600, "01:00:00", "01:00:00"},  // the whole hour keeps its hour
        {3600.5f, "01:00:00", "01:00:00"},
        {3661, "01:01:01", "01:01:01"},
        {3600 + 120 + 5.9f, "01:02:05", "01:02:05"},
        {36000, "10:00:00", "10:00:00"},
        {100 * 3600 + 59, "100:00:59", "100:00:59"},
        {-5, "00:00:00", "00:00"},  // a countdown that overshot
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00", "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeHMS(c.time), c.hms);
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeAuto(c.time), c.automatic);
    }
}

}  // namespace
