#pragma once
// The one shared random source of the game. Every pick goes through it, so a
// seeded run replays exactly. The algorithm is PCG32 (XSH-RR, 64-bit state):
// small, fast and with a documented output sequence.
//
// Draws map a unit value u in [0, 1) to their range:
//   Range(int lo, int hi)     lo + floor(u * (hi - lo)), in [lo, hi); lo when hi <= lo
//   Range(float lo, float hi) lo + (hi - lo) * v with v in [0, 1], both ends included
//   Value()                   v in [0, 1], both ends included
// Tests can script the next unit values (`Script`) to land a draw exactly on a
// boundary; a scripted 1.0 gives the top of an inclusive range and hi - 1 of
// an integer range.
#include <cstdint>
#include <deque>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int lo, int hi);
    static float Range(float lo, float hi);
    static float Value();
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static uint32_t NextU32();

    // Queue unit values in [0, 1] that the next draws use instead of the generator.
    static void Script(std::initializer_list<double> units);
    static void ClearScript();

private:
    static double NextUnitHalfOpen();  // [0, 1)
    static double NextUnitClosed();    // [0, 1]
};

// A generator of its own, for components that keep one (seeded from the clock
// by their owner). Same algorithm as the shared one.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL) { SetSeed(seed); }
    void SetSeed(uint64_t seed);
    uint32_t Next();
    int Range(int lo, int hi);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace engine
