// The shared random source: replayable from a seed, ranges with the right
// ends, and scripted draws for boundaries.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Random.h"

namespace {

TEST(Random, SameSeedReplaysTheSameDraws) {
    // Twenty draws from 1000 values make an accidental match between two seeds very unlikely.
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(engine::Random::Range(0, 1000));
        return out;
    };
    engine::Random::Seed(42);
    auto first = draw();
    engine::Random::Seed(42);
    EXPECT_EQ(draw(), first);
    engine::Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, IntegerRangeIncludesLowAndExcludesHigh) {
    // The source is shared by all tests, so seeding here keeps the result independent of what ran
    // before.
    engine::Random::Seed(7);
    std::set<int> seen;
    // With 2000 draws over five values, missing one is practically impossible.
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(engine::Random::Range(5, 5), 5);  // empty range: the low end
    // A reversed range also gives its first argument.
    EXPECT_EQ(engine::Random::Range(5, 1), 5);
}

TEST(Random, ScriptedUnitValuesLandOnTheEnds) {
    struct Case {
        double unit;
        int intLo, intHi, expectedInt;
        float fLo, fHi, expectedFloat;
    };
    // The unit value scales the range: 0.999 over -3 to 3 gives -3 + 5.994 = 2.994, rounded down
    // to 2, and over -1 to 1 gives 0.998. A unit of 1.0 would reach 10 and is kept at 9.
    const std::vector<Case> cases = {
        {0.0, 0, 10, 0, 2.f, 4.f, 2.f},
        {1.0, 0, 10, 9, 2.f, 4.f, 4.f},  // the float range includes its top, the integer one does not
        {0.5, 0, 10, 5, 2.f, 4.f, 3.f},
        {0.999, -3, 3, 2, -1.f, 1.f, 0.998f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Two equal values because each Range() call uses one: the first for the integer, the
        // second for the float.
        engine::Random::Script({c.unit, c.unit});
        EXPECT_EQ(engine::Random::Range(c.intLo, c.intHi), c.expectedInt);
        EXPECT_NEAR(engine::Random::Range(c.fLo, c.fHi), c.expectedFloat, 1e-5);
    }
    // The script is shared state as well and must not feed later tests.
    engine::Random::ClearScript();
}

TEST(Random, InsideUnitShapesStayInside) {
    engine::Random::Seed(9);
    for (int i = 0; i < 500; ++i) {
        // The small excess over 1 allows for float rounding in the length.
        EXPECT_LE(engine::Random::InsideUnitCircle().Length(), 1.0001f);
        EXPECT_LE(engine::Random::InsideUnitSphere().Length(), 1.0001f);
        float v = engine::Random::Value();
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
}

}  // namespace
