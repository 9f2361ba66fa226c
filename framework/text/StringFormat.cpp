/*
 * Turns numbers, times and dates into text and parses dates and floats back. FormatNumber walks a
 * pattern and passes each item to FormatValue, which in most numeric cases turns the argument into
 * Digits and hands them to Compose, so rounding, padding and grouping work on decimal characters
 * instead of floating-point values. The FormatTime functions only split seconds and reuse
 * FormatNumber. StringToDateTime reads the fixed columns that DateTimeToString writes. Malformed
 * patterns and texts throw std::invalid_argument; TryFloatFromString turns that into false.
 */
#include "framework/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/Device.h"
#include "engine/Engine.h"

namespace {

const char* const kBadFormat = "Input string was not in a correct format.";
const char* const kBadTimeFormat = "Format không hợp lệ hoặc chưa code";
const char* const kBadDateKind = "Chưa code định dạng này";

// Being noreturn lets a case in FormatValue end with this call and no return value.
[[noreturn]] void BadSpecifier(std::string_view spec) {
    throw std::invalid_argument("Format specifier was invalid: \"" + std::string(spec) + "\"");
}

// A number as exact decimal digits of its magnitude and a sign.
struct Digits {
    // Also set for -0.0 and for values that later round to zero; Compose drops the sign in those
    // cases.
    bool negative = false;
    std::string whole;     // no leading zeros; empty for 0
    std::string fraction;  // exact, trailing zeros allowed
};

Digits FromInteger(int64_t v) {
    Digits d;
    d.negative = v < 0;
    // The magnitude in unsigned arithmetic, so INT64_MIN has one too.
    const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // Zero leaves `whole` empty, so the minimum digit count alone decides whether a 0 is shown:
    // the pattern "0" prints "0", while "#" prints nothing.
    if (magnitude != 0) d.whole = std::to_string(magnitude);
    return d;
}

// Needs a finite value, which FormatValue ensures before calling. The digits are those of the
// stored double, not of the literal it came from: 2.675 is held as 2.67499..., so "F2" gives
// "2.67".
Digits FromDouble(double v) {
    Digits d;
    d.negative = std::signbit(v);
    // Every finite double has an exact decimal expansion with at most 1074
    // decimals; reading it whole lets the rounding below be exact.
    std::array<char, 1500> buffer{};
    // The largest double has 309 whole digits; with the point and 1074 decimals that is 1384
    // characters, so the buffer cannot run out and the error code needs no check.
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(v), std::chars_format::fixed, 1074);
    std::string_view text(buffer.data(), static_cast<size_t>(r.ptr - buffer.data()));
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    d.whole = std::string(whole);
    if (point != std::string_view::npos) d.fraction = std::string(text.substr(point + 1));
    return d;
}

// Rounds to `decimals` places, half away from zero, and pads with zeros.
void RoundTo(Digits& d, size_t decimals) {
    if (d.fraction.size() > decimals) {
        // The first dropped digit settles the rounding, because half goes away from zero and
        // whatever follows it cannot change the outcome.
        const bool up = d.fraction[decimals] >= '5';
        d.fraction.resize(decimals);
        if (up) {
            // Whole part and decimals are joined so a carry can cross the point. 0.96875 to one
            // decimal starts as "9", turns to "0", gains a leading 1 and splits into whole "1" and
            // fraction "0".
            std::string all = d.whole + d.fraction;
            int i = static_cast<int>(all.size()) - 1;
            for (; i >= 0; --i) {
                if (all[i] == '9') {
                    all[i] = '0';
                } else {
                    ++all[i];
                    break;
                }
            }
            // The carry ran off the front: 99.5 to no decimals goes from "99" to "00" to "100".
            // This also covers an empty string, as when 0.5 rounds to 1.
            if (i < 0) all.insert(all.begin(), '1');
            d.whole = all.substr(0, all.size() - decimals);
            d.fraction = all.substr(all.size() - decimals);
            const size_t first = d.whole.find_first_not_of('0');
            d.whole = first == std::string::npos ? std::string() : d.whole.substr(first);
        }
    }
    // The fraction is no longer than `decimals` by now, so the subtraction cannot wrap. Integers
    // arrive with an empty fraction and get all their zeros here.
    d.fraction.append(decimals - d.fraction.size(), '0');
}

// An empty part counts as zero, since the search finds nothing there either.
bool IsZero(const Digits& d) {
    return d.whole.find_first_not_of('0') == std::string::npos && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& whole, char separator, int size) {
    std::string out;
    const int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in wherever the digits still to come form full groups: 1234567 gets one
        // with 6 left and one with 3 left. The test on `i` keeps 123 from becoming ",123".
        if (i > 0 && (n - i) % size == 0) out += separator;
        out += whole[i];
    }
    return out;
}

// Sign, whole part (at least `minWhole` digits, grouped when asked), point
// and decimals, after rounding. No sign on a result that shows as zero.
std::string Compose(Digits d, size_t minWhole, bool group, size_t minDecimals, size_t maxDecimals) {
    // Rounding pads to the maximum first, then the loop takes optional zeros off down to the
    // minimum: 1.5 under "0.0##" goes through 1.500 to "1.5".
    RoundTo(d, maxDecimals);
    while (d.fraction.size() > minDecimals && d.fraction.back() == '0') d.fraction.pop_back();
    // Must follow the rounding: -0.004 under "F2" has become 0.00 and prints without a sign, while
    // -0.006 prints "-0.01".
    const bool negative = d.negative && !IsZero(d);
    std::string whole = d.whole;
    // Padding comes before grouping so the added zeros are grouped too: 5 under "0,000" gives
    // "0,005".
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    if (group) whole = Grouped(whole, ',', 3);
    std::string out = negative ? "-" : "";
    out += whole;
    if (!d.fraction.empty()) out += "." + d.fraction;
    return out;
}

// The shortest text that reads back as `v`, with an exponent from 1e15 up
// and below 1e-4.
std::string ShortestDouble(double v) {
    // Negative zero keeps its sign here, unlike in Compose.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    std::array<char, 64> buffer{};
    // Without a precision, to_chars gives the fewest digits that read back exactly. The scientific
    // form separates digits from scale: 1234.5 comes as "1.2345e+03", which leaves mantissa
    // "12345" and exponent 3.
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(v), std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<size_t>(r.ptr - buffer.data()));
    const size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.') mantissa += c;
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is skipped; a minus is read as part of the
    // number.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    std::string out = v < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += mantissa.substr(0, 1);
        if (mantissa.size() > 1) out += "." + mantissa.substr(1);
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (exponent < 0) {
        // The exponent counts places to the first digit: 0.00012 has mantissa "12" and exponent
        // -4, so three zeros go in between.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else {
        const size_t wholeDigits = static_cast<size_t>(exponent) + 1;
        // Too few digits to reach the point, so zeros fill up: 1200 has mantissa "12" and four
        // whole digits.
        if (mantissa.size() <= wholeDigits) {
            out += mantissa + std::string(wholeDigits - mantissa.size(), '0');
        } else {
            out += mantissa.substr(0, wholeDigits) + "." + mantissa.substr(wholeDigits);
        }
    }
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// A standard format: one letter and an optional precision of up to two digits.
bool SplitStandard(std::string_view spec, char& letter, std::optional<int>& precision) {
    // False means the text is a custom pattern. Once it starts with a letter it is a standard
    // format or an error, never a custom pattern.
    if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
    std::string_view rest = spec.substr(1);
    if (rest.size() > 2 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        BadSpecifier(spec);
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    // Left empty when no precision is given, so FormatValue can tell "F" (two decimals) from "F0".
    precision.reset();
    if (!rest.empty()) precision = std::stoi(std::string(rest));
    return true;
}

std::string FormatCustom(const Digits& value, std::string_view spec) {
    const size_t point = spec.find('.');
    const std::string_view whole = spec.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : spec.substr(point + 1);
    // A second point falls into the fraction part, where the next loop refuses it.
    for (char c : whole)
        if (c != '0' && c != '#' && c != ',') BadSpecifier(spec);
    for (char c : fraction)
        if (c != '0' && c != '#') BadSpecifier(spec);
    // A comma must sit between placeholders; a trailing one would scale the
    // number in other formatters, which this subset does not offer.
    bool group = false;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != ',') continue;
        if (i == 0 || i + 1 == whole.size() || whole[i + 1] == ',') BadSpecifier(spec);
        group = true;
    }
    const size_t minWhole = static_cast<size_t>(std::count(whole.begin(), whole.end(), '0'));
    const size_t lastZero = fraction.rfind('0');
    // Decimals up to the last '0' are required and those after it optional: "0.0#" shows 1.5 as
    // "1.5" and 1.256 as "1.26".
    const size_t minDecimals = lastZero == std::string_view::npos ? 0 : lastZero + 1;
    return Compose(value, minWhole, group, minDecimals, fraction.size());
}

std::string FormatValue(const StringFormat::Arg& arg, std::string_view spec) {
    // Text arguments ignore the specifier, even an invalid one; alignment still applies in
    // FormatNumber.
    if (const auto* text = std::get_if<std::string>(&arg.value())) return *text;
    const auto* integer = std::get_if<int64_t>(&arg.value());
    const double real = integer ? 0.0 : std::get<double>(arg.value());
    // Must come before FromDouble, which has no digits for these. The specifier is not checked on
    // this path.
    if (!integer && !std::isfinite(real)) return NonFinite(real);
    const Digits digits = integer ? FromInteger(*integer) : FromDouble(real);

    char letter = 0;
    std::optional<int> precision;
    // Doubles take the shortest text here, not the exact digits, so 0.1 prints as "0.1" and not as
    // its long binary expansion.
    if (spec.empty()) return integer ? std::to_string(*integer) : ShortestDouble(real);
    if (SplitStandard(spec, letter, precision)) {
        switch (letter) {
            case 'G':
                if (precision) BadSpecifier(spec);
                return integer ? std::to_string(*integer) : ShortestDouble(real);
            case 'D': {
                if (!integer) BadSpecifier(spec);
                // The precision is a minimum digit count, with the sign on top: "D3" turns -7 into
                // "-007".
                return Compose(digits, static_cast<size_t>(precision.value_or(1)), false, 0, 0);
            }
            case 'F':
            case 'N': {
                const auto decimals = static_cast<size_t>(precision.value_or(2));
                return Compose(digits, 1, letter == 'N', decimals, decimals);
            }
            default:
                BadSpecifier(spec);
        }
    }
    return FormatCustom(digits, spec);
}

// A positive alignment pads on the left, a negative one on the right. The width is a minimum;
// longer text is never cut.
std::string Aligned(std::string text, int alignment) {
    const size_t width = static_cast<size_t>(std::abs(alignment));
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return alignment > 0 ? pad + text : text + pad;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative char values, which bytes of
               // non-ASCII text can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Two(int v) { return fmt::format("{:02}", v); }

[[noreturn]] void NotADateTime(std::string_view text) {
    throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// Exactly `count` decimal digits at `pos`.
int ReadDigits(std::string_view text, size_t pos, size_t count) {
    // The bounds are checked before any character is read, so a text that is too short ends in the
    // same error as a wrong character.
    if (pos + count > text.size()) NotADateTime(text);
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') NotADateTime(text);
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

void Expect(std::string_view text, size_t pos, char c) {
    if (pos >= text.size() || text[pos] != c) NotADateTime(text);
}

}  // namespace

// FloatFromString takes its separators from here, but Compose writes ',' and '.' itself, so
// changing these would not change formatted numbers.
StringFormat::NumberFormat StringFormat::GetNumberFormat() { return NumberFormat{}; }

// An item is {index,alignment:specifier}, with the last two optional. For example, "{0,6:0.0}"
// with 2.25 rounds to "2.3" and pads it to "   2.3".
std::string StringFormat::FormatNumber(std::string_view format, const std::vector<Arg>& args) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw std::invalid_argument(kBadFormat);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first closing brace ends the item, so a specifier cannot contain one.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) throw std::invalid_argument(kBadFormat);
        std::string_view item = format.substr(i + 1, close - i - 1);
        i = close + 1;

        std::string_view spec;
        // The colon is split off before the comma is looked for, because a specifier may hold
        // commas: in "{0:#,##0}" the comma would otherwise be taken for an alignment.
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const size_t comma = item.find(','); comma != std::string_view::npos) {
            const std::string_view a = Trim(item.substr(comma + 1));
            const auto r = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // The end pointer check refuses trailing characters, such as "5x", which from_chars
            // would otherwise read as 5.
            if (a.empty() || r.ec != std::errc() || r.ptr != a.data() + a.size()) throw std::invalid_argument(kBadFormat);
            item = item.substr(0, comma);
        }
        item = Trim(item);
        size_t index = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size())
            throw std::invalid_argument(kBadFormat);
        if (index >= args.size())
            throw std::invalid_argument(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        out += Aligned(FormatValue(args[index], spec), alignment);
    }
    return out;
}

std::string StringFormat::FormatTime(std::string_view format, int64_t time) {
    // Minutes are not wrapped at the hour: 3725 gives "62:05" here and "01:02:05" with the longer
    // pattern.
    if (format == "mm:ss") return FormatNumber("{0:00}:{1:00}", {time / 60, time % 60});
    if (format == "hh:mm:ss") return FormatNumber("{0:00}:{1:00}:{2:00}", {time / 3600, (time % 3600) / 60, time % 60});
    throw std::invalid_argument(kBadTimeFormat);
}

std::string StringFormat::FormatTime22(int64_t time) {
    // Days, hours and minutes; the remaining seconds are dropped. 93784 is 1 day, 2 hours, 3
    // minutes and 4 seconds and gives "01:02:03".
    return FormatNumber("{0:00}:{1:00}:{2:00}", {time / 86400, (time % 86400) / 3600, (time % 3600) / 60});
}

std::string StringFormat::DateTimeToString(engine::DateTime t, DateTimeFormat kind) {
    // Day first, with fixed widths. StringToDateTime relies on these exact columns, so the two
    // must change together.
    const std::string date = Two(t.day()) + "-" + Two(t.month()) + "-" + fmt::format("{:04}", t.year());
    const std::string time = Two(t.hour()) + ":" + Two(t.minute()) + ":" + Two(t.second());
    switch (kind) {
        case DateTimeFormat::OnlyDate:
            return date;
        case DateTimeFormat::OnlyTime:
            return time;
        case DateTimeFormat::DateAndTime:
            return date + " " + time;
    }
    throw std::invalid_argument(kBadDateKind);
}

engine::DateTime StringFormat::StringToDateTime(std::string_view text, DateTimeFormat kind) {
    if (kind != DateTimeFormat::OnlyDate && kind != DateTimeFormat::OnlyTime && kind != DateTimeFormat::DateAndTime)
        throw std::invalid_argument(kBadDateKind);
    // What the text does not supply keeps these values: a date alone means midnight, and a time
    // alone without a running engine falls on 1 January of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    size_t pos = 0;
    if (kind != DateTimeFormat::OnlyTime) {
        day = ReadDigits(text, 0, 2);
        Expect(text, 2, '-');
        month = ReadDigits(text, 3, 2);
        Expect(text, 5, '-');
        year = ReadDigits(text, 6, 4);
        pos = 10;
        // The month is tested before DaysInMonth is called with it. The day limit depends on the
        // year, so 29-02-2023 is refused.
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month)) NotADateTime(text);
    } else if (engine::Engine::HasCurrent()) {
        const engine::DateTime today = engine::Engine::Current().device().clock().NowLocal();
        year = today.year();
        month = today.month();
        day = today.day();
    }
    if (kind != DateTimeFormat::OnlyDate) {
        if (kind == DateTimeFormat::DateAndTime) Expect(text, pos++, ' ');
        hour = ReadDigits(text, pos, 2);
        Expect(text, pos + 2, ':');
        minute = ReadDigits(text, pos + 3, 2);
        Expect(text, pos + 5, ':');
        second = ReadDigits(text, pos + 6, 2);
        pos += 8;
        if (hour > 23 || minute > 59 || second > 59) NotADateTime(text);
    }
    // `pos` is the length the kind requires (10, 8 or 19), so trailing characters, blanks
    // included, are an error.
    if (pos != text.size()) NotADateTime(text);
    return engine::DateTime::FromParts(year, month, day, hour, minute, second);
}

float StringFormat::FloatFromString(std::string_view s) {
    const NumberFormat nf = GetNumberFormat();
    std::string_view body = Trim(s);
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsNoCase(body, "Infinity") || body == "∞")
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    // "-NaN" is not accepted: it goes on to the scan below, which throws at its first letter.
    if (EqualsNoCase(body, "NaN") && !negative) return std::numeric_limits<float>::quiet_NaN();

    // Group separators may stand anywhere in the whole part; they carry no value.
    std::string plain;
    bool seenPoint = false, seenExponent = false, seenDigit = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            plain += c;
        } else if (c == nf.groupSeparator && !seenPoint && !seenExponent && seenDigit) {
            continue;
        } else if (c == nf.decimalSeparator && !seenPoint && !seenExponent) {
            seenPoint = true;
            plain += '.';
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExponent) {
            seenExponent = true;
            plain += 'e';
            // A sign is taken only directly after the exponent letter; anywhere else in the body
            // it is an error.
            if (i + 1 < body.size() && (body[i + 1] == '+' || body[i + 1] == '-')) plain += body[++i];
        } else {
            throw std::invalid_argument(kBadFormat);
        }
    }
    if (!seenDigit) throw std::invalid_argument(kBadFormat);
    float value = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Catches what the scan lets through, such as "1e": from_chars stops before the 'e' and leaves
    // it unread. It also runs before the range check, so the fallback sees only fully read
    // numbers.
    if (r.ptr != plain.data() + plain.size()) throw std::invalid_argument(kBadFormat);
    if (r.ec == std::errc::result_out_of_range) {
        // Past the float range: an infinity, or 0 for a value too small.
        value = static_cast<float>(std::strtod(plain.c_str(), nullptr));
    } else if (r.ec != std::errc()) {
        throw std::invalid_argument(kBadFormat);
    }
    // The sign was removed before parsing and returns here, so "-0" gives negative zero.
    return negative ? -value : value;
}

// `result` is 0 whenever this returns false. A number past the float range is no failure: "1e50"
// returns true with infinity.
bool StringFormat::TryFloatFromString(std::optional<std::string_view> s, float& result) {
    result = 0;
    if (!s) return false;
    try {
        result = FloatFromString(*s);
        return true;
    } catch (const std::exception&) {
        result = 0;
        return false;
    }
}
