/*
 * Turns linear progress into eased progress for a chosen curve. EaseValue settles the ends itself
 * and hands values strictly between 0 and 1 to Curve, which picks a formula by switch. InOutPow
 * and OutBounce hold shapes that several cases share, the bounce cases by mirroring and halving.
 * Nothing is stored between calls, so a result depends just on the curve and t.
 */
#include "engine/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double c1 = kBackOvershoot;
constexpr double c2 = c1 * 1.525;
constexpr double c3 = c1 + 1;
// Sets the elastic swing: with 10t in the sine, c4 gives one full swing per 0.3 of t, and c5 with
// 20t one per 0.225.
constexpr double c4 = 2 * kPi / 3;
constexpr double c5 = 2 * kPi / 4.5;

// The halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
double InOutPow(double t, int n) {
    return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1 - std::pow(2 - 2 * t, n) / 2;
}

// The pieces join at height 1: n1 is d1 squared, so the first reaches 1 at t = 1/d1, and the
// second gives 0.25 + 0.75 at t = 2/d1.
double OutBounce(double t) {
    constexpr double n1 = 7.5625;
    constexpr double d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        // Shifts t so this dip's lowest point is at zero; it lies at 1.5/2.75, about 0.545, with
        // value 0.75.
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// Computed in double so the curves are smooth near their ends in float.
double Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return std::pow(t, 4);
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return std::pow(t, 5);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // At t = 0 this would give 2^-10, about 0.001, so the exact 0 has to come from EaseValue.
        case Ease::InExpo: return std::pow(2.0, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, 10 - 20 * t)) / 2;
        // EaseValue keeps t below 1 here, so the root's argument can't go negative.
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        // Dips below 0 before rising: at t = 0.5 it is 0.3377 - 0.4254, about -0.088.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3) + c1 * (t - 1) * (t - 1);
        case Ease::InOutBack: {
            // u covers 0 to 1 in the first half; in the second, taking off 2 makes it run from -1
            // to 0. At t = 0.5 that gives (-1 + 2) / 2 = 0.5, where the first half ends.
            double u = 2 * t;
            if (t < 0.5) return u * u * ((c2 + 1) * u - c2) / 2;
            u -= 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::InElastic: return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * c4);
        case Ease::OutElastic: return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5 ? -std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * c5) / 2
                           : std::pow(2.0, 10 - 20 * t) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half is a bounce at half size: t = 0.25 uses OutBounce(0.5) = 0.765625 and gives
        // about 0.117.
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached just for a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are pinned: several curves (expo, elastic, back) only come
    // close to 0 or 1 there in floating point.
    if (!(t > 0)) return 0;  // NaN counts as the start
    if (t >= 1) return 1;
    return static_cast<float>(Curve(ease, t));
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
    }
    return "?";
}

}  // namespace engine
