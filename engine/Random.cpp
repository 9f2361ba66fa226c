/*
 * Turns one shared, seedable generator into the draws of the game: integers, floats, and points in
 * a disc or a ball. Apart from NextU32, each draw starts from a unit value, taken from the
 * scripted queue while it holds any and otherwise from the generator. The two share static state,
 * so the order of calls decides what each caller gets.
 */
#include "engine/Random.h"

#include <cmath>

namespace engine {
namespace {

Pcg32& Shared() {
    static Pcg32 rng(0x2545F4914F6CDD1DULL);
    return rng;
}

std::deque<double>& Scripted() {
    static std::deque<double> q;
    return q;
}

}  // namespace

// Steps once from zero, adds the seed and steps again, so the seed is mixed into the state before
// the first number is handed out. The same seed restarts the same run.
void Pcg32::SetSeed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the top five bits of the old state. The mask turns a rotation of 0 into a
    // left shift of 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Pcg32::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiplies and keeps the high half instead of taking a remainder: with span 10, a draw of
    // 0x80000000 gives offset 5.
    return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}

void Random::Seed(uint64_t seed) { Shared().SetSeed(seed); }
uint32_t Random::NextU32() { return Shared().Next(); }

void Random::Script(std::initializer_list<double> units) {
    for (double u : units) Scripted().push_back(u);
}
void Random::ClearScript() { Scripted().clear(); }

double Random::NextUnitHalfOpen() {
    if (!Scripted().empty()) {
        double u = Scripted().front();
        Scripted().pop_front();
        return u;
    }
    return Shared().Next() * (1.0 / 4294967296.0);
}

double Random::NextUnitClosed() {
    if (!Scripted().empty()) return NextUnitHalfOpen();
    // Dividing by 2^32 - 1 lets the largest draw reach exactly 1.0, which the half-open version
    // never does by itself.
    return Shared().Next() * (1.0 / 4294967295.0);
}

int Random::Range(int lo, int hi) {
    // An empty range returns before drawing, so it uses up neither a scripted value nor a
    // generator step.
    if (hi <= lo) return lo;
    double span = static_cast<double>(hi) - lo;
    auto offset = static_cast<int64_t>(std::floor(NextUnitHalfOpen() * span));
    // Matters for a scripted 1.0: Range(0, 3) computes offset 3, which is pulled back to 2.
    if (offset >= static_cast<int64_t>(span)) offset = static_cast<int64_t>(span) - 1;
    if (offset < 0) offset = 0;
    return static_cast<int>(lo + offset);
}

float Random::Range(float lo, float hi) {
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * NextUnitClosed());
}

float Random::Value() { return static_cast<float>(NextUnitClosed()); }

Vec2 Random::InsideUnitCircle() {
    // Uniform over the disc: radius from the square root of a unit draw.
    double angle = NextUnitHalfOpen() * 2.0 * 3.14159265358979323846;
    double r = std::sqrt(NextUnitClosed());
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
}

Vec3 Random::InsideUnitSphere() {
    // Rejection sampling keeps the distribution uniform; bounded in practice.
    for (int i = 0; i < 64; ++i) {
        Vec3 p{static_cast<float>(NextUnitClosed() * 2 - 1), static_cast<float>(NextUnitClosed() * 2 - 1),
               static_cast<float>(NextUnitClosed() * 2 - 1)};
        if (p.SqrLength() <= 1.0f) return p;
    }
    // After 64 misses the result is a default Vec3, so the loop cannot run forever.
    return {};
}

}  // namespace engine
