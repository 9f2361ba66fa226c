#pragma once
// Number, time and date texts with fixed patterns, written and read the same
// way on every device.
//
// Culture. Numbers are always written and read with the "en" number format
// (a point before the decimals, a comma between groups of three digits).
// Dates use the English form too: Gregorian digits, "-" and ":" as written in
// the patterns. The engine has no notion of a device culture, and a
// culture-dependent separator or calendar would make a date text written on
// one device unreadable on another.
//
// Composite formatting (`FormatNumber` and the time texts): "{index}",
// "{index,alignment}" and "{index,alignment:format}", "{{" and "}}" for
// braces. The supported number formats are:
//   ""/"G"  plain: integers in decimal digits; floating values in the
//           shortest text that reads back the same (an exponent, "1E+15" or
//           "1E-05", from 1e15 up and below 1e-4)
//   "Dn"    integers only, at least n digits
//   "Fn"    n decimals (2 when n is left out)
//   "Nn"    n decimals with group separators (2 when n is left out)
//   custom  made of "0" (a digit always shown), "#" (a digit shown when
//           needed), "." and "," between integer placeholders (groups of
//           three): "00", "0.0", "#,##0.00"
// Decimals are cut by rounding half away from zero on the exact value (2.5
// with "F0" gives 3, 0.125 with "F2" gives 0.13). A value that rounds to zero
// shows no sign. Texts ignore their format. Anything else (another format
// letter, a custom character outside "0#.,", a bad brace, an index past the
// arguments) throws std::invalid_argument.
//
// Everything runs on the main thread or any other: nothing here keeps state.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/DateTime.h"

class StringFormat {
public:
    StringFormat() = delete;

    // The kinds of date-time text.
    enum class DateTimeFormat { OnlyDate = 0, OnlyTime = 1, DateAndTime = 2 };

    // One value handed to `FormatNumber`: any integer, any floating value or a text.
    class Arg {
    public:
        template <std::integral T>
        Arg(T v) : value_(static_cast<int64_t>(v)) {}  // NOLINT: reads as the plain value
        template <std::floating_point T>
        Arg(T v) : value_(static_cast<double>(v)) {}  // NOLINT
        Arg(std::string v) : value_(std::move(v)) {}  // NOLINT
        Arg(const char* v) : value_(std::string(v)) {}  // NOLINT
        Arg(std::string_view v) : value_(std::string(v)) {}  // NOLINT

        const std::variant<int64_t, double, std::string>& value() const { return value_; }

    private:
        std::variant<int64_t, double, std::string> value_;
    };

    // `args` written into `format` by composite formatting (see the file
    // comment), numbers in the "en" number format.
    static std::string FormatNumber(std::string_view format, const std::vector<Arg>& args);

    // "mm:ss": minutes and seconds of `time` seconds ("{0:00}:{1:00}", the
    // minutes not wrapped at 60); "hh:mm:ss": hours, minutes and seconds (the
    // hours not wrapped at 24). Divisions truncate toward zero. Any other
    // format throws std::invalid_argument("Format không hợp lệ hoặc chưa code").
    static std::string FormatTime(std::string_view format, int64_t time);
    // Whole days, hours within the day and minutes within the hour of `time`
    // seconds, as "{0:00}:{1:00}:{2:00}"; the seconds are not shown.
    static std::string FormatTime22(int64_t time);

    // The date-time with the pattern of its kind: "dd-MM-yyyy",
    // "HH:mm:ss" or "dd-MM-yyyy HH:mm:ss". A value outside the three kinds
    // throws std::invalid_argument("Chưa code định dạng này").
    static std::string DateTimeToString(engine::DateTime dateTime, DateTimeFormat dateTimeFormat);
    // The text read with exactly the pattern of its kind (two digits for day,
    // month, hour, minute and second, four for the year, a real calendar
    // date). A time-only text gives that time on today's local date (the
    // running engine's clock; 0001-01-01 without an engine); a date-only text
    // gives midnight. A text that does not match throws
    // std::invalid_argument (a parse error); a kind outside the three throws
    // as `DateTimeToString` does.
    static engine::DateTime StringToDateTime(std::string_view timeString, DateTimeFormat dateTimeFormat);

    // `s` read as a decimal number in the "en" number format: blanks around
    // it, a leading sign, group commas in the whole part, a point, an
    // exponent; "Infinity", "-Infinity" and "NaN" (any case). A value past
    // the float range gives an infinity. Anything else throws
    // std::invalid_argument("Input string was not in a correct format.").
    static float FloatFromString(std::string_view s);
    // True and the number when `FloatFromString` succeeds; false and 0 on any
    // failure, a missing text included.
    static bool TryFloatFromString(std::optional<std::string_view> s, float& result);

private:
    struct NumberFormat {
        char decimalSeparator = '.';
        char groupSeparator = ',';
        int groupSize = 3;
    };
    // The number format of the culture "en".
    static NumberFormat GetNumberFormat();
};
