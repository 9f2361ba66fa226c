#pragma once
// Calendar date and time to the tick (100 ns), counted from 0001-01-01
// 00:00:00 of the proleptic Gregorian calendar, the way the game's dates
// are stored and compared. It carries no zone: the wall clock hands out
// local or UTC values and the caller knows which it holds.
//
// Text form: one invariant form "yyyy-MM-dd HH:mm:ss" that round-trips to
// the second. Parsing never throws; a text that does not parse gives nullopt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
    // The last tick of 9999-12-31; arithmetic results clamp into [0, kMaxTicks].
    static constexpr int64_t kMaxTicks = kTicksPerDay * 3'652'059 - 1;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    // Invalid fields clamp into range (month 1-12, day within the month...).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Seconds since 1970-01-01 00:00:00.
    static DateTime FromUnixSeconds(int64_t seconds);
    int64_t ToUnixSeconds() const;

    int64_t ticks() const { return ticks_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfYear() const;  // 1..366
    int dayOfWeek() const;  // 0 = Sunday
    DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }
    // Whole days since 0001-01-01: a calendar-day number that grows across years.
    int64_t DayNumber() const { return ticks_ / kTicksPerDay; }

    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    double SecondsSince(DateTime earlier) const {
        return static_cast<double>(ticks_ - earlier.ticks_) / kTicksPerSecond;
    }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / 10'000.0; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

    std::string ToText() const;  // "yyyy-MM-dd HH:mm:ss"
    static std::optional<DateTime> Parse(std::string_view text);

    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    auto operator<=>(const DateTime&) const = default;

private:
    int64_t ticks_ = 0;
};

}  // namespace engine
