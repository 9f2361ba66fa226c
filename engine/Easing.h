#pragma once
// Easing curves: map the linear progress t of a tween (0..1) to the eased
// progress applied to its value. Robert Penner's standard set, with
//   c1 = 1.70158 (the back overshoot), c2 = c1 * 1.525, c3 = c1 + 1,
//   c4 = 2*pi/3, c5 = 2*pi/4.5, n1 = 7.5625, d1 = 2.75.
//
//   Linear        t
//   InSine        1 - cos(t*pi/2)
//   OutSine       sin(t*pi/2)
//   InOutSine     (1 - cos(pi*t)) / 2
//   InQuad        t^2                 OutQuad   1 - (1-t)^2
//   InCubic       t^3                 OutCubic  1 - (1-t)^3
//   InQuart       t^4                 OutQuart  1 - (1-t)^4
//   InQuint       t^5                 OutQuint  1 - (1-t)^5
//   InOutPow(n)   t < 1/2 ? 2^(n-1) t^n : 1 - (2-2t)^n / 2     (Quad n=2 .. Quint n=5)
//   InExpo        2^(10t-10)          OutExpo   1 - 2^(-10t)
//   InOutExpo     t < 1/2 ? 2^(20t-10)/2 : (2 - 2^(10-20t))/2
//   InCirc        1 - sqrt(1-t^2)     OutCirc   sqrt(1-(t-1)^2)
//   InOutCirc     t < 1/2 ? (1 - sqrt(1-4t^2))/2 : (sqrt(1-(2-2t)^2) + 1)/2
//   InBack        c3 t^3 - c1 t^2     OutBack   1 + c3 (t-1)^3 + c1 (t-1)^2
//   InOutBack     t < 1/2 ? (2t)^2 ((c2+1) 2t - c2) / 2
//                         : ((2t-2)^2 ((c2+1)(2t-2) + c2) + 2) / 2
//   InElastic     -2^(10t-10) sin((10t-10.75) c4)
//   OutElastic    2^(-10t) sin((10t-0.75) c4) + 1
//   InOutElastic  t < 1/2 ? -2^(20t-10) sin((20t-11.125) c5) / 2
//                         : 2^(10-20t) sin((20t-11.125) c5) / 2 + 1
//   OutBounce     four parabolas: t < 1/d1: n1 t^2; t < 2/d1: n1 (t-1.5/d1)^2 + 0.75;
//                 t < 2.5/d1: n1 (t-2.25/d1)^2 + 0.9375; else n1 (t-2.625/d1)^2 + 0.984375
//   InBounce      1 - OutBounce(1-t)
//   InOutBounce   t < 1/2 ? (1 - OutBounce(1-2t))/2 : (1 + OutBounce(2t-1))/2
//
// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween
// that reaches its end lands on its end value. Back and elastic curves leave
// 0..1 in between (overshoot), which tweens apply as they are.
//
// The default easing of a single tween is OutQuad (a soft stop, what UI pops
// and moves want without asking); a tween sequence defaults to Linear so its
// nested tweens keep their own timing.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

// The eased progress for linear progress t (clamped to 0..1 first).
float EaseValue(Ease ease, float t);

// "OutQuad" and so on, for logs and test traces.
std::string_view EaseName(Ease ease);

}  // namespace engine
