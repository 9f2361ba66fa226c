/*
 * Converts between tick counts and calendar fields. A tick count is split into a day number and
 * the ticks within that day; DaysFromCivil and CivilFromDays translate the day number and are each
 * other's inverse. The getters work everything out from ticks_ on each call, so there is no cached
 * state to keep in step. FromParts clamps fields that are out of range, while Parse refuses them
 * before it calls FromParts.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

// Day 0 is 0001-01-01. The two conversions count years from March 1 so the
// leap day falls at the end of the counted year, which keeps the month
// lengths a fixed pattern (the classic civil-from-days arithmetic on
// 400-year eras of 146097 days). Shifting by 306 days moves the origin from
// 0000-03-01 to 0001-01-01.
constexpr int64_t kDaysFromMarch0ToJan1 = 306;
// 400 * 365 days plus 97 leap days (100 fourth years, less 4 centuries, plus 1 for the 400th
// year).
constexpr int64_t kDaysPerEra = 146097;
// 0001-01-01 .. 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;
constexpr int64_t kUnixEpochTicks = kUnixEpochDays * DateTime::kTicksPerDay;

struct Civil {
    int year;
    int month;
    int day;
};

// Plain division rounds toward zero, which would put negative values in the wrong era or day: -1 /
// 400 is 0, but FloorDiv(-1, 400) is -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 306
// = 719162, which is kUnixEpochDays.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February belong to the year that began the March before.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                                  // [0, 399]
    // Five months from March on have 153 days, so (153 * n + 2) / 5 gives the days before month n:
    // 31 for April (n = 1), 61 for May (n = 2).
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return era * kDaysPerEra + doe - kDaysFromMarch0ToJan1;
}

Civil CivilFromDays(int64_t days) {
    const int64_t z = days + kDaysFromMarch0ToJan1;
    const int64_t era = FloorDiv(z, kDaysPerEra);
    const int64_t doe = z - era * kDaysPerEra;                                   // [0, 146096]
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would be 400, outside the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    // Reverses the month formula: doy 30 gives 0 (March 31), doy 31 gives 1 (April 1).
    const int64_t mp = (5 * doy + 2) / 153;                                      // [0, 11], March = 0
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t year = yoe + era * 400 + (month <= 2);
    return {static_cast<int>(year), month, day};
}

int64_t Days(int64_t ticks) { return FloorDiv(ticks, DateTime::kTicksPerDay); }
// Stays within 0 and kTicksPerDay - 1 even for negative ticks, because Days rounds down.
int64_t TicksOfDay(int64_t ticks) { return ticks - Days(ticks) * DateTime::kTicksPerDay; }

int64_t ClampTicks(long double ticks) {
    if (!(ticks > 0)) return 0;  // also catches NaN
    // Compared before rounding, since a value too large for int64_t, or infinity, has no valid
    // conversion.
    if (ticks >= static_cast<long double>(DateTime::kMaxTicks)) return DateTime::kMaxTicks;
    return static_cast<int64_t>(std::llround(ticks));
}

// Reads exactly `n` decimal digits at `pos`; no sign, no spaces.
std::optional<int> Digits(std::string_view text, size_t pos, size_t n) {
    // Does not check the length; the caller must make sure that pos + n lies within the text.
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index valid: month 0 counts as January, 13 as December.
    month = std::clamp(month, 1, 12);
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Has to follow the year and month clamps, as its limit depends on both: 2023-02-31 becomes
    // 2023-02-28.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    const int64_t seconds = int64_t{hour} * 3600 + minute * 60 + second;
    return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + seconds * kTicksPerSecond);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // The limits are in seconds and applied before the multiplication, which therefore cannot
    // overflow. The upper one lands on 9999-12-31 23:59:59.
    const int64_t lo = -kUnixEpochTicks / kTicksPerSecond;
    const int64_t hi = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
    return DateTime(kUnixEpochTicks + std::clamp(seconds, lo, hi) * kTicksPerSecond);
}

// Rounds down, so half a second before 1970 gives -1 and not 0.
int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ticks_ - kUnixEpochTicks, kTicksPerSecond); }

int DateTime::year() const { return CivilFromDays(Days(ticks_)).year; }
int DateTime::month() const { return CivilFromDays(Days(ticks_)).month; }
int DateTime::day() const { return CivilFromDays(Days(ticks_)).day; }
int DateTime::hour() const { return static_cast<int>(TicksOfDay(ticks_) / (kTicksPerSecond * 3600)); }
// At 13:45:30 the day is 825 whole minutes old, and 825 % 60 = 45.
int DateTime::minute() const { return static_cast<int>(TicksOfDay(ticks_) / (kTicksPerSecond * 60) % 60); }
int DateTime::second() const { return static_cast<int>(TicksOfDay(ticks_) / kTicksPerSecond % 60); }

int DateTime::dayOfYear() const {
    const int64_t days = Days(ticks_);
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1) + 1);
}

// Day 0 gives (0 + 7 + 1) % 7 = 1, Monday. The + 7 keeps the result from going negative for days
// before 0.
int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((Days(ticks_) % 7 + 7 + 1) % 7);
}

// AddMinutes, AddHours and AddDays come through here as well. A sum below zero or NaN ends at tick
// 0, one too large at kMaxTicks.
DateTime DateTime::AddSeconds(double s) const {
    return DateTime(ClampTicks(static_cast<long double>(ticks_) + static_cast<long double>(s) * kTicksPerSecond));
}

std::string DateTime::ToText() const {
    // Fractions of a second are dropped. The zero padding gives the fixed width that Parse
    // expects.
    const Civil c = CivilFromDays(Days(ticks_));
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, hour(), minute(), second());
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", nothing more: a device-culture
    // form would not read back the same on another device.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    // The length test above makes these fixed positions valid to read.
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    // Refused here because FromParts would quietly turn 2023-02-30 into the 28th. The month is
    // tested before DaysInMonth uses it.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;

    // A text with only a date means midnight.
    int hour = 0, minute = 0, second = 0;
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
        const auto h = Digits(text, 11, 2);
        const auto m = Digits(text, 14, 2);
        const auto s = Digits(text, 17, 2);
        if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        second = *s;
    }
    return FromParts(*year, *month, *day, hour, minute, second);
}

}  // namespace engine
