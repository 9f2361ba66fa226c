#pragma once
// Short texts for amounts and timers: coin and diamond counters, prices and
// reward amounts go through `AbbreviateNumber`; level and offer timers
// through the two time texts. Pure functions of their argument; any thread.
#include <cstdint>
#include <map>
#include <string>

class AbbrevationUtility {
public:
    AbbrevationUtility() = delete;

    // Thresholds and their suffixes, sorted by threshold: 1000 "K",
    // 1000000 "M", 1000000000 "B". Made at the first use.
    static const std::map<int64_t, std::string>& abbrevations();

    // The largest threshold not above the amount's absolute value gives the
    // text: the whole quotient, ".", the truncated tenth and the suffix
    // (1999 gives "1.9K", 999999 "999.9K", 3000000000 "3.0B"); below 1000
    // the plain digits. The decimal is cut, never rounded, and always shown
    // once a suffix is used. The comparison is exact over the whole 64-bit
    // range, so 999999999 gives "999.9M". A negative amount gives the text of
    // its absolute value with "-" in front ("-1.5K"); the most negative
    // amount included.
    static std::string AbbreviateNumber(int64_t number);

    // "HH:MM:SS" of the floored hours, minutes and seconds of `time` seconds,
    // each with at least two digits (hours may have more): 3725.9 gives
    // "01:02:05". A negative time (a countdown that overshot) shows as 0.
    static std::string AbbrevationTimeHMS(float time);
    // The same parts as "HH:MM:SS" from one hour up, else "MM:SS": 59.5 gives
    // "00:59", 754 "12:34", 3600 "01:00:00", 3661 "01:01:01".
    static std::string AbbrevationTimeAuto(float time);
};
