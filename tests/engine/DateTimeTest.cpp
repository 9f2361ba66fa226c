/*
 * Exercises engine::DateTime, a calendar value that counts ticks of 100 nanoseconds from
 * 0001-01-01 and converts to and from calendar fields, text and Unix seconds. The tests check it
 * from two sides: tables of known answers, and a long walk that compares it with the C library day
 * by day. Many tables write their inputs as text and turn them into values through one shared
 * helper, so a broken Parse also shows up as failures in the arithmetic and weekday tests.
 * Building from fields clamps values that are out of range, while parsing refuses them, and
 * separate tests pin each behaviour.
 */
#include "engine/DateTime.h"

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::DateTime;

namespace {

// Meant for literals that must parse. A failed parse is reported with its text but does not stop
// the test: value_or supplies a default DateTime, so an empty optional is not read and the
// caller's own checks still run.
DateTime At(const char* text) {
    auto parsed = DateTime::Parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(DateTime());
}

// Tick counts of the .NET calendar, which the stored dates share.
TEST(DateTime, TicksMatchTheDotNetCalendar) {
    struct Case {
        int year, month, day, hour, minute, second;
        int64_t ticks;
    };
    // A day is 86,400 seconds of 10,000,000 ticks, which gives the 864'000'000'000 of the second
    // row. The 1970 row is 719,162 such days.
    const std::vector<Case> cases = {
        {1, 1, 1, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 0, 864'000'000'000},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const DateTime t = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.ticks(), c.ticks);
        EXPECT_EQ(t.year(), c.year);
        EXPECT_EQ(t.month(), c.month);
        EXPECT_EQ(t.day(), c.day);
        EXPECT_EQ(t.hour(), c.hour);
        EXPECT_EQ(t.minute(), c.minute);
        EXPECT_EQ(t.second(), c.second);
    }
    // The largest tick count must still print as the last second of year 9999 and not spill into a
    // year 10000.
    EXPECT_EQ(DateTime(DateTime::kMaxTicks).ToText(), "9999-12-31 23:59:59");
}

// Every day of three centuries against the C library's own UTC calendar:
// fields, weekday, day of year, Unix seconds, and a day number that grows by
// exactly one from each day to the next, across month and year ends.
TEST(DateTime, AgreesWithTheSystemCalendarDayByDay) {
    // tm_year counts from 1900 and tm_mon from 0, hence the subtraction. timegm reads the fields
    // as UTC; mktime would apply the machine's time zone and shift the samples.
    std::tm start{};
    start.tm_year = 1900 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    const std::time_t first = timegm(&start);
    std::tm end{};
    end.tm_year = 2200 - 1900;
    end.tm_mon = 0;
    end.tm_mday = 1;
    const std::time_t last = timegm(&end);

    // Starts one below the first day's number, so the first pass of the loop satisfies the
    // "previous plus one" check without a special case.
    int64_t previousDay = DateTime::FromUnixSeconds(first).DayNumber() - 1;
    int failures = 0;
    int64_t index = 0;
    // Unix time has no leap seconds, so a step of 86400 lands on each midnight. The offset added
    // to it stays below a day, at most 23:59:59; index 25, for example, samples 01:25:55. The loop
    // gives up after five failures, since one calendar error could otherwise repeat for thousands
    // of days.
    for (std::time_t day = first; day < last && failures < 5; day += 86400, ++index) {
        // One sample a day, its time of day walking through hours, minutes and seconds.
        const std::time_t t = day + (index % 24) * 3600 + (index % 60) * 60 + (index * 7) % 60;
        std::tm c{};
        gmtime_r(&t, &c);
        const DateTime d = DateTime::FromUnixSeconds(t);
        const DateTime fromParts =
            DateTime::FromParts(c.tm_year + 1900, c.tm_mon + 1, c.tm_mday, c.tm_hour, c.tm_min, c.tm_sec);
        // tm_mon and tm_yday start at 0 while DateTime's month and day of year start at 1, hence
        // the added ones; tm_wday needs no shift because both sides count from Sunday as 0. A
        // single flag makes a bad day count as one failure however many fields differ.
        const bool same = d.year() == c.tm_year + 1900 && d.month() == c.tm_mon + 1 && d.day() == c.tm_mday &&
                          d.hour() == c.tm_hour && d.minute() == c.tm_min && d.second() == c.tm_sec &&
                          d.dayOfWeek() == c.tm_wday && d.dayOfYear() == c.tm_yday + 1 &&
                          d.DayNumber() == previousDay + 1 && d.ToUnixSeconds() == t && fromParts == d;
        if (!same) {
            ++failures;
            ADD_FAILURE() << "disagrees at " << d.ToText() << " (unix " << t << ")";
        }
        // Follows the number actually returned, not an expected one, so a lasting shift in day
        // numbers is reported where it begins and not again on each later day.
        previousDay = d.DayNumber();
    }
}

TEST(DateTime, ArithmeticAcrossMonthAndYearEnds) {
    enum class Unit { Seconds, Minutes, Hours, Days };
    struct Case {
        const char* start;
        Unit unit;
        double amount;
        const char* expected;
    };
    // Amounts may be negative or fractional. 1.5 days after noon on 31 December is 36 hours, which
    // ends at midnight on 2 January. 365 days from 1 January 2024 reaches only 31 December,
    // because that year has 366.
    const std::vector<Case> cases = {
        {"2023-12-31 23:59:59", Unit::Seconds, 1, "2024-01-01 00:00:00"},
        {"2024-01-01 00:00:00", Unit::Minutes, -1, "2023-12-31 23:59:00"},
        {"2024-01-31 22:30:00", Unit::Hours, 2, "2024-02-01 00:30:00"},
        {"2024-02-28 12:00:00", Unit::Days, 1, "2024-02-29 12:00:00"},  // leap year
        {"2024-02-29 00:00:00", Unit::Days, 1, "2024-03-01 00:00:00"},
        {"2023-02-28 00:00:00", Unit::Days, 1, "2023-03-01 00:00:00"},  // common year
        {"1900-02-28 00:00:00", Unit::Days, 1, "1900-03-01 00:00:00"},  // century, not leap
        {"2000-02-28 00:00:00", Unit::Days, 1, "2000-02-29 00:00:00"},  // 400th year, leap
        {"2024-03-01 00:00:00", Unit::Days, -1, "2024-02-29 00:00:00"},
        {"2024-04-30 08:00:00", Unit::Days, 1, "2024-05-01 08:00:00"},
        {"2024-01-01 00:00:00", Unit::Days, 365, "2024-12-31 00:00:00"},
        {"2023-01-01 00:00:00", Unit::Days, 365, "2024-01-01 00:00:00"},
        {"2024-12-31 12:00:00", Unit::Days, 1.5, "2025-01-02 00:00:00"},
        {"2024-06-15 10:00:00", Unit::Hours, 0.25, "2024-06-15 10:15:00"},
        {"2024-06-15 10:00:00", Unit::Minutes, 24 * 60 * 30, "2024-07-15 10:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const DateTime t = At(c.start);
        DateTime r;
        switch (c.unit) {
            case Unit::Seconds: r = t.AddSeconds(c.amount); break;
            case Unit::Minutes: r = t.AddMinutes(c.amount); break;
            case Unit::Hours: r = t.AddHours(c.amount); break;
            case Unit::Days: r = t.AddDays(c.amount); break;
        }
        EXPECT_EQ(r.ToText(), c.expected);
    }
}

TEST(DateTime, WholeDaysBetweenDates) {
    struct Case {
        const char* from;
        const char* to;
        int64_t days;
    };
    const std::vector<Case> cases = {
        {"2023-12-31 23:59:59", "2024-01-01 00:00:00", 1},  // a second apart, a calendar day apart
        {"2024-01-01", "2025-01-01", 366},
        {"2023-01-01", "2024-01-01", 365},
        {"2100-02-28", "2100-03-01", 1},
        {"2024-02-01", "2024-03-01", 29},
        {"2024-03-10 23:00:00", "2024-03-10 01:00:00", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        // DayNumber ignores the time of day, so the last row gives 0 although its end lies 22
        // hours before its start.
        EXPECT_EQ(At(c.to).DayNumber() - At(c.from).DayNumber(), c.days);
        // Date() must cut both values to midnight first. In the first row the raw times are 1
        // second apart, but their dates are 86400 seconds apart.
        EXPECT_EQ(At(c.to).Date().SecondsSince(At(c.from).Date()), c.days * 86400.0);
    }
}

TEST(DateTime, FromPartsClampsFields) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    // Fields are limited, not carried over: month 13 becomes December of the same year, not
    // January of the next. The day is held to the length of the resulting month, so 30 February
    // gives 28 in 2023 and 29 in 2024.
    const std::vector<Case> cases = {
        {2023, 2, 30, 0, 0, 0, "2023-02-28 00:00:00"},
        {2024, 2, 30, 0, 0, 0, "2024-02-29 00:00:00"},
        {2024, 13, 5, 0, 0, 0, "2024-12-05 00:00:00"},
        {2024, 0, 0, 0, 0, 0, "2024-01-01 00:00:00"},
        {2024, 4, 31, 25, 61, -3, "2024-04-30 23:59:00"},
        {0, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"},
        {12000, 1, 1, 0, 0, 0, "9999-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second).ToText(), c.expected);
    }
}

TEST(DateTime, ArithmeticStopsAtTheCalendarEnds) {
    // Ten seconds into the calendar minus sixty would be a negative tick count; the result stops
    // at 0 instead.
    EXPECT_EQ(At("0001-01-01 00:00:10").AddSeconds(-60).ticks(), 0);
    EXPECT_EQ(At("9999-12-31 23:59:00").AddDays(2).ticks(), DateTime::kMaxTicks);
    // 1e300 days is far beyond int64_t, and converting such a double to an integer is undefined in
    // C++, so the limit has to apply before the conversion.
    EXPECT_EQ(At("2024-01-01").AddDays(1e300).ticks(), DateTime::kMaxTicks);
}

TEST(DateTime, UnixSecondsRoundTrip) {
    // The large values are midnights at the start of 1900 and 2100, so both signs are covered well
    // away from the epoch.
    for (int64_t s : {int64_t{0}, int64_t{-1}, int64_t{1'700'000'000}, int64_t{-2'208'988'800}, int64_t{4'102'444'800}}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(DateTime::FromUnixSeconds(s).ToUnixSeconds(), s);
    }
    EXPECT_EQ(At("1969-12-31 23:59:59").ToUnixSeconds(), -1);
    // Part of a second before the epoch still belongs to the second before it.
    EXPECT_EQ(DateTime(DateTime::FromUnixSeconds(0).ticks() - 1).ToUnixSeconds(), -1);
}

TEST(DateTime, TextRoundTripsToTheSecond) {
    const std::vector<const char*> texts = {
        "0001-01-01 00:00:00", "0005-03-07 04:05:06", "1999-12-31 23:59:59",
        "2024-02-29 12:34:56", "2100-02-28 00:00:01", "9999-12-31 23:59:59",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto parsed = DateTime::Parse(text);
        // ASSERT leaves the test here, because the next check dereferences the optional.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToText(), text);
    }
    EXPECT_EQ(At("2024-02-29").ToText(), "2024-02-29 00:00:00");
    // Ticks below the second are dropped by the text, not rounded.
    const DateTime precise = At("2024-05-05 05:05:05").AddSeconds(0.999);
    EXPECT_EQ(precise.ToText(), "2024-05-05 05:05:05");
    EXPECT_EQ(At(precise.ToText().c_str()).ticks(), At("2024-05-05 05:05:05").ticks());
}

TEST(DateTime, ParseRejectsAnythingButTheInvariantForm) {
    // Out-of-range fields are refused here, where FromParts would clamp them. The elements are
    // std::string so that the last one can hold its zero byte: length 11 is the ten date
    // characters plus that byte, while a plain C string would end early and read as a valid date.
    const std::vector<std::string> texts = {
        "",
        "2024-13-01 00:00:00",
        "2024-00-10 00:00:00",
        "2023-02-29 00:00:00",
        "2024-02-30",
        "2024-04-31",
        "2024-01-00",
        "0000-01-01",
        "2024-01-01 24:00:00",
        "2024-01-01 23:60:00",
        "2024-01-01 23:59:60",
        "2024-1-01 00:00:00",
        "2024-01-01T00:00:00",
        "2024-01-01 00:00:00Z",
        " 2024-01-01",
        "2024-01-01 ",
        "2024/01/01",
        "2024-01-01 00:00",
        "+024-01-01",
        "2024-01-01 0a:00:00",
        "2024-01-01 -1:00:00",
        "1/2/2024 3:04:05 PM",
        std::string("2024-01-01\0", 11),
    };
    for (const auto& text : texts) {
        // The quotes make leading and trailing spaces, and the empty text, visible in a failure
        // message.
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_FALSE(DateTime::Parse(text).has_value());
    }
}

TEST(DateTime, WeekdayAndDayOfYear) {
    struct Case {
        const char* date;
        int dayOfWeek;
        int dayOfYear;
    };
    // Weekdays run from 0 for Sunday to 6 for Saturday, and the day of year starts at 1. 1 March
    // 2024 is day 31 + 29 + 1 = 61.
    const std::vector<Case> cases = {
        {"0001-01-01", 1, 1},    // a Monday
        {"2000-01-01", 6, 1},    // a Saturday
        {"2024-12-31", 2, 366},  // leap year's last day, a Tuesday
        {"2023-12-31", 0, 365},  // a Sunday
        {"2024-03-01", 5, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(At(c.date).dayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(At(c.date).dayOfYear(), c.dayOfYear);
    }
}

TEST(DateTime, DaysInMonthAndLeapYears) {
    struct Case {
        int year;
        bool leap;
        int february;
    };
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 and 2400 divide
    // by 400 and are leap years.
    const std::vector<Case> cases = {{2023, false, 28}, {2024, true, 29}, {1900, false, 28},
                                     {2000, true, 29},  {2100, false, 28}, {2400, true, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.february);
    }
    // Lengths for a common year, matching the 2023 used below. Months start at 1 and the array at
    // 0, hence m - 1.
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DateTime::DaysInMonth(2023, m), lengths[m - 1]) << "month " << m;
}

}  // namespace
