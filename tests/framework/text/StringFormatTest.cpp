// Number, time and date texts with fixed patterns: the supported composite
// formats, the two Vietnamese failure texts, exact date patterns and the
// culture-independent float reader.
#include "framework/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

using engine::DateTime;
using Kind = StringFormat::DateTimeFormat;

namespace {

// Returns the message of the std::invalid_argument that f throws. Another exception type passes
// through and fails the calling test, and a run without an exception gives "(no error)", so a
// missing throw shows up as an ordinary text mismatch.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "(no error)";
}

// Each row is one composite format, its arguments and the exact text. The argument type matters as
// well as its value: 5 and 5.00 take the integer and the floating path, and a text argument is
// left as it is.
TEST(StringFormatNumber, SupportedFormats) {
    struct Case {
        const char* format;
        std::vector<StringFormat::Arg> args;
        const char* text;
    };
    // Rounding comes before grouping: 999.5 with N0 is a tie, becomes 1000 and then gets its
    // separator, "1,000". The lowest int64_t is in the table because its magnitude,
    // 9223372036854775808, does not fit a positive int64_t, so a formatter that simply negates the
    // number would overflow.
    const std::vector<Case> cases = {
        {"{0}", {42}, "42"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {123.0}, "123"},
        {"{0}", {1e14}, "100000000000000"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {1.5f}, "1.5"},
        {"{0} and {1}", {"coins", 3}, "coins and 3"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:00}", {-5}, "-05"},
        {"{0:D3}", {7}, "007"},
        {"{0:d}", {-12}, "-12"},
        {"{0:F2}", {5}, "5.00"},
        {"{0:F}", {1.0}, "1.00"},
        {"{0:F1}", {2.25}, "2.3"},    // an exact tie goes away from zero
        {"{0:F0}", {2.5}, "3"},
        {"{0:F0}", {-2.5}, "-3"},
        {"{0:F2}", {1.005}, "1.00"},  // 1.005 is stored a little below
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F0}", {-0.4}, "0"},      // no sign on a zero
        {"{0:F1}", {9.96}, "10.0"},   // the carry reaches the whole part
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:N0}", {999.5}, "1,000"},
        {"{0:N0}", {std::numeric_limits<int64_t>::min()}, "-9,223,372,036,854,775,808"},
        {"{0:0.00}", {0.125}, "0.13"},
        {"{0:0.##}", {2.5}, "2.5"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:#,##0.00}", {-1234.567}, "-1,234.57"},
        {"{0:.00}", {0.5}, ".50"},
        {"[{0,5}|{1,-4}]", {42, "ab"}, "[   42|ab  ]"},
        {"{{0}} is {0}", {1}, "{0} is 1"},
        {"{0:F2}", {std::numeric_limits<double>::infinity()}, "Infinity"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0:00}", {"text"}, "text"},  // texts ignore their format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(StringFormat::FormatNumber(c.format, c.args), c.text);
    }
}

TEST(StringFormatNumber, UnsupportedOrMalformedFormatsThrow) {
    struct Case {
        const char* format;
        std::vector<StringFormat::Arg> args;
    };
    // Every row must be refused with an exception, not passed through or partly formatted.
    // "{0:D2}" fails because of the argument 1.5 and "{1}" because of the argument count, so the
    // check needs the values as well as the format string.
    const std::vector<Case> cases = {
        {"{1}", {1}},        // index past the arguments
        {"{0", {1}},         // unclosed
        {"a}b", {1}},        // lone closing brace
        {"{x}", {1}},        // not an index
        {"{0:X}", {255}},    // format letter outside the subset
        {"{0:D2}", {1.5}},   // D takes integers only
        {"{0:0,}", {1000}},  // scaling comma
        {"{0:0%}", {1}},     // custom character outside the subset
        {"{0:F100}", {1}},   // precision past two digits
        {"{0,x}", {1}},      // bad alignment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_THROW(StringFormat::FormatNumber(c.format, c.args), std::invalid_argument);
    }
}

TEST(StringFormatTime, MinutesSecondsAndHours) {
    struct Case {
        const char* format;
        int64_t time;
        const char* text;
    };
    // The leading part takes whatever is left over: 6000 / 60 gives 100 minutes, and 90000 / 3600
    // gives 25 hours. A middle part does wrap: 3725 is 1 * 3600 + 2 * 60 + 5, hence "01:02:05".
    const std::vector<Case> cases = {
        {"mm:ss", 125, "02:05"},
        {"mm:ss", 0, "00:00"},
        {"mm:ss", 6000, "100:00"},  // minutes do not wrap
        {"hh:mm:ss", 3725, "01:02:05"},
        {"hh:mm:ss", 90000, "25:00:00"},  // hours do not wrap at 24
        {"hh:mm:ss", 59, "00:00:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.time));
        EXPECT_EQ(StringFormat::FormatTime(c.format, c.time), c.text);
    }
    // The pattern is matched as a whole and with its case: "HH:mm:ss" differs from an accepted one
    // by its capitals alone and still fails. The time 1 is valid, so the error comes from the
    // pattern.
    for (const char* bad : {"HH:mm:ss", "m:ss", "", "ss"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ErrorOf([&] { StringFormat::FormatTime(bad, 1); }), "Format không hợp lệ hoặc chưa code");
    }
}

TEST(StringFormatTime, DaysHoursMinutesDropTheSeconds) {
    struct Case {
        int64_t time;
        const char* text;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each part, and the last second is dropped. 86399 is
    // one second short of a day and must stay at 23:59 without rounding up to "01:00:00".
    const std::vector<Case> cases = {
        {90061, "01:01:01"},
        {59, "00:00:00"},
        {86399, "00:23:59"},
        {86400 * 100, "100:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(StringFormat::FormatTime22(c.time), c.text);
    }
}

TEST(StringFormatDate, PatternsRoundTrip) {
    // Day, month, hour, minute and second all have one digit and differ from each other, so a
    // missing leading zero or two swapped parts changes the text.
    const DateTime t = DateTime::FromParts(2024, 3, 5, 7, 8, 9);
    struct Case {
        Kind kind;
        const char* text;
        // What reading the text gives. A date-only text has lost the time of day, so it cannot
        // return t itself.
        DateTime readBack;
    };
    const std::vector<Case> cases = {
        {Kind::DateAndTime, "05-03-2024 07:08:09", t},
        {Kind::OnlyDate, "05-03-2024", DateTime::FromParts(2024, 3, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringFormat::DateTimeToString(t, c.kind), c.text);
        EXPECT_EQ(StringFormat::StringToDateTime(c.text, c.kind), c.readBack);
    }
    // Checked for writing only: reading a time-only text depends on the current date and needs the
    // clock set by the fixture below.
    EXPECT_EQ(StringFormat::DateTimeToString(t, Kind::OnlyTime), "07:08:09");
}

class StringFormatClockTest : public testsupport::EngineTest {};

TEST_F(StringFormatClockTest, TimeOnlyTextFallsOnTodaysLocalDate) {
    // With a zone offset of 0 the local date equals the date set on the next line. The clock
    // stands at 22:00, after the time being read, so the result shows that today's date is taken
    // even when the time has already passed.
    eng().device().clock().SetZoneOffsetMinutes(0);
    eng().device().clock().SetNow(DateTime::FromParts(2030, 12, 31, 22, 0, 0));
    EXPECT_EQ(StringFormat::StringToDateTime("07:08:09", Kind::OnlyTime), DateTime::FromParts(2030, 12, 31, 7, 8, 9));
}

TEST(StringFormatDate, TextsThatDoNotMatchThePatternThrow) {
    struct Case {
        const char* text;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"5-03-2024 07:08:09", Kind::DateAndTime},   // one-digit day
        {"05-03-2024", Kind::DateAndTime},           // time missing
        {"05-03-2024 07:08:09 ", Kind::DateAndTime},  // trailing blank
        {"05/03/2024", Kind::OnlyDate},
        {"31-02-2024", Kind::OnlyDate},  // no such day
        {"29-02-2023", Kind::OnlyDate},
        {"00-01-2024", Kind::OnlyDate},
        {"24:00:00", Kind::OnlyTime},
        {"07:60:00", Kind::OnlyTime},
        {"", Kind::OnlyTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW(StringFormat::StringToDateTime(c.text, c.kind), std::invalid_argument);
    }
    // The counterpart of 29-02-2023 above: the same day and month are accepted in a leap year, so
    // the refusal there depends on the year.
    EXPECT_NO_THROW(StringFormat::StringToDateTime("29-02-2024", Kind::OnlyDate));
}

TEST(StringFormatDate, UnknownKindFailsWithItsText) {
    // A value outside the named kinds. Both directions must report it, and the date text passed to
    // the reader is well formed, so the kind is the sole reason to fail.
    const auto unknown = static_cast<Kind>(3);
    EXPECT_EQ(ErrorOf([&] { StringFormat::DateTimeToString(DateTime::FromParts(2024, 1, 1), unknown); }),
              "Chưa code định dạng này");
    EXPECT_EQ(ErrorOf([&] { StringFormat::StringToDateTime("01-01-2024", unknown); }), "Chưa code định dạng này");
}

TEST(StringFormatFloat, ReadsTheEnglishFormOnly) {
    struct Case {
        const char* text;
        float value;
    };
    // The expected values are exactly representable as floats, so they can be compared with
    // EXPECT_EQ. 1e-50 is smaller than the smallest float and reads as 0 with success, not as an
    // error.
    const std::vector<Case> cases = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"+3", 3.0f},
        {"1,234.5", 1234.5f},
        {"1,5", 15.0f},  // a comma separates groups, never decimals
        {".5", 0.5f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {"1e-50", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringFormat::FloatFromString(c.text), c.value);
        // Starts at a value that no row expects, so a reader that returns true without writing its
        // result is noticed.
        float out = -1;
        EXPECT_TRUE(StringFormat::TryFloatFromString(std::string_view(c.text), out));
        EXPECT_EQ(out, c.value);
    }
    // 3.5e39 is past the largest float, about 3.4e38, and becomes infinity; like the underflow
    // above, this counts as a successful read.
    EXPECT_EQ(StringFormat::FloatFromString("3.5e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(StringFormat::FloatFromString("-Infinity"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(StringFormat::FloatFromString("NaN")));
}

TEST(StringFormatFloat, FailuresThrowOrGiveFalseAndZero) {
    // Several of these, such as "inf", "0x10" and the leading part of "1.5f", would be taken by
    // the C library's strtof. The reader must refuse them and must use up the whole text.
    for (const char* bad : {"abc", "", " ", "1.5.2", "1e", ",5", "inf", "0x10", "1.5f", "--1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ErrorOf([&] { StringFormat::FloatFromString(bad); }), "Input string was not in a correct format.");
        // Starts nonzero to prove that a failed read overwrites the caller's variable with 0
        // instead of leaving it alone.
        float out = 7;
        EXPECT_FALSE(StringFormat::TryFloatFromString(std::string_view(bad), out));
        EXPECT_EQ(out, 0.0f);
    }
    float out = 7;
    // An absent text takes the same path as an unreadable one: false and 0, without an exception.
    EXPECT_FALSE(StringFormat::TryFloatFromString(std::nullopt, out));
    EXPECT_EQ(out, 0.0f);
}

}  // namespace
