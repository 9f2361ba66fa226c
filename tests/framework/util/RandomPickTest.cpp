// Random picks and the three shuffles, each with its own rule.
#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "framework/util/APIExtention.h"
#include "framework/util/IListExtensions.h"
#include "framework/util/Utility.h"
#include "framework/util/Utils.h"

namespace {

using Shuffler = std::function<void(std::vector<int>&)>;
// Gives shuffles from different classes one signature, so the same checks can loop over them. The
// name goes into the trace to tell which one failed.
struct NamedShuffler {
    const char* name;
    Shuffler shuffle;
};

// Shuffles that draw the partner strictly below the current position. An element is therefore
// never swapped with itself, and the result is a single cycle through the whole list. The table is
// built on the first call and shared by the tests after that.
const std::vector<NamedShuffler>& CycleShuffles() {
    static const std::vector<NamedShuffler> all = {
        {"APIExtention", [](std::vector<int>& v) { APIExtention::Shuffle(v); }},
        {"Brelvo::FirebaseService::APIExtention",
         [](std::vector<int>& v) { Brelvo::FirebaseService::APIExtention::Shuffle(v); }},
    };
    return all;
}

// Shuffles whose partner range includes the current position, so an element may stay where it is
// and every order can come up.
const std::vector<NamedShuffler>& FairShuffles() {
    static const std::vector<NamedShuffler> all = {
        {"IListExtensions::Shuffle", [](std::vector<int>& v) { IListExtensions::Shuffle(v); }},
        {"Utility::ShuffleList", [](std::vector<int>& v) { AFramework::Utility::ShuffleList(v); }},
    };
    return all;
}

// The generator is shared static state, so each test starts from an empty script and a fixed seed.
// The fixed seed also makes the counting tests below give the same counts on every run, which
// keeps their bounds from failing by chance.
class RandomPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::ClearScript();
        engine::Random::Seed(2024);
    }
    // Draws that a test scripted but did not use would otherwise be handed to whichever test runs
    // next.
    void TearDown() override { engine::Random::ClearScript(); }
};

// Length of the cycle of the permutation (positions -> original indices) through 0.
int CycleLengthThroughZero(const std::vector<int>& v) {
    // Follows v from index 0 until it is back at 0: {1, 2, 0} goes 0, 1, 2, 0 and gives 3, {1, 0,
    // 2} gives 2. The length limit ends the walk if v is no permutation: {1, 1} would circle at 1
    // forever, but stops with 3, more than its size. v must not be empty, and its values must be
    // valid indices.
    int length = 0, at = 0;
    do {
        at = v[at];
        ++length;
    } while (at != 0 && length <= static_cast<int>(v.size()));
    return length;
}

// With two elements the only partner below position 1 is position 0, so the swap happens whatever
// the seed.
TEST_F(RandomPickTest, CycleShuffleAlwaysSwapsTwoElements) {
    for (const auto& s : CycleShuffles()) {
        SCOPED_TRACE(s.name);
        for (int run = 0; run < 200; ++run) {
            engine::Random::Seed(static_cast<uint64_t>(run));
            std::vector<int> v{0, 1};
            s.shuffle(v);
            ASSERT_EQ(v, (std::vector<int>{1, 0})) << "seed " << run;
        }
    }
}

// Of the six orders of three elements, the unchanged one and the three single swaps leave
// something in place. That leaves the two rotations, each expected about 300 times in 600 runs, so
// 200 is a loose lower bound.
TEST_F(RandomPickTest, CycleShuffleOfThreeGivesOnlyTheTwoRotations) {
    const std::vector<int> bca{1, 2, 0}, cab{2, 0, 1};
    for (const auto& s : CycleShuffles()) {
        SCOPED_TRACE(s.name);
        int seenBca = 0, seenCab = 0;
        for (int run = 0; run < 600; ++run) {
            engine::Random::Seed(static_cast<uint64_t>(run));
            std::vector<int> v{0, 1, 2};
            s.shuffle(v);
            if (v == bca) ++seenBca;
            else if (v == cab) ++seenCab;
            else FAIL() << "seed " << run << " gave " << v[0] << v[1] << v[2];
        }
        EXPECT_GT(seenBca, 200);
        EXPECT_GT(seenCab, 200);
    }
}

TEST_F(RandomPickTest, CycleShuffleIsOneCycleThroughEveryElement) {
    for (const auto& s : CycleShuffles()) {
        SCOPED_TRACE(s.name);
        for (int run = 0; run < 300; ++run) {
            engine::Random::Seed(static_cast<uint64_t>(run));
            std::vector<int> v{0, 1, 2, 3, 4, 5, 6};
            s.shuffle(v);
            for (int i = 0; i < 7; ++i) ASSERT_NE(v[i], i) << "seed " << run << " kept position " << i;
            // Moving every element is not enough. An order such as 1, 0, 3, 2, 5, 6, 4 keeps no
            // position but falls into three cycles, and the walk from 0 would return 2 instead of
            // 7.
            ASSERT_EQ(CycleLengthThroughZero(v), 7) << "seed " << run;
        }
    }
}

TEST_F(RandomPickTest, FairShufflesReachEveryOrderOfThreeEvenly) {
    for (const auto& s : FairShuffles()) {
        SCOPED_TRACE(s.name);
        std::map<std::vector<int>, int> seen;
        // The seed is not reset per run: the runs continue one sequence from SetUp. 6000 runs over
        // six orders give about 1000 each, with a standard deviation near 29, so the bounds of 850
        // and 1150 leave about five deviations on either side.
        for (int run = 0; run < 6000; ++run) {
            std::vector<int> v{0, 1, 2};
            s.shuffle(v);
            ++seen[v];
        }
        EXPECT_EQ(seen.size(), 6u);
        for (const auto& [order, count] : seen) {
            SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
            EXPECT_GT(count, 850);
            EXPECT_LT(count, 1150);
        }
    }
}

// Keeping and swapping are equally likely, about 200 each in 400 runs. A cycle shuffle would fail
// here with kept at 0.
TEST_F(RandomPickTest, FairShufflesKeepOrSwapTwoElements) {
    for (const auto& s : FairShuffles()) {
        SCOPED_TRACE(s.name);
        int kept = 0, swapped = 0;
        for (int run = 0; run < 400; ++run) {
            std::vector<int> v{0, 1};
            s.shuffle(v);
            (v[0] == 0 ? kept : swapped)++;
        }
        EXPECT_GT(kept, 150);
        EXPECT_GT(swapped, 150);
    }
}

// Scripted unit draws pin each shuffle's loop direction and partner range.
TEST_F(RandomPickTest, EachShufflePicksItsPartnersByItsOwnRule) {
    // A unit draw u picks the low end plus the whole part of u times the number of choices. Three
    // elements take two draws, one for each step of the loop. In the APIExtention case 0.999 * 2
    // gives partner 1 for position 2, so 0, 1, 2 becomes 0, 2, 1; then 0.0 gives partner 0 for
    // position 1, which ends in 2, 0, 1.
    struct Case {
        const char* what;
        std::function<void(std::vector<int>&)> shuffle;
        std::vector<double> units;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // back to front, partner in [0, i]: swap(2,0) then swap(1,0)
        {"IListExtensions lowest partners", [](auto& v) { IListExtensions::Shuffle(v); }, {0.0, 0.0}, {1, 2, 0}},
        // partner may be i itself
        {"IListExtensions highest partners", [](auto& v) { IListExtensions::Shuffle(v); }, {0.999, 0.999}, {0, 1, 2}},
        // front to back, partner in [i, last]: swap(0,2), then 1 stays
        {"ShuffleList", [](auto& v) { AFramework::Utility::ShuffleList(v); }, {0.999, 0.0}, {2, 1, 0}},
        {"ShuffleList second step", [](auto& v) { AFramework::Utility::ShuffleList(v); }, {0.0, 0.999}, {0, 2, 1}},
        // back to front, partner in [0, i): swap(2,1) then swap(1,0)
        {"APIExtention", [](auto& v) { APIExtention::Shuffle(v); }, {0.999, 0.0}, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Draws left over from one case would shift the partners of the next.
        engine::Random::ClearScript();
        for (double u : c.units) engine::Random::Script({u});
        std::vector<int> v{0, 1, 2};
        c.shuffle(v);
        EXPECT_EQ(v, c.expected);
    }
}

TEST_F(RandomPickTest, ShortListsStayAndDrawNothing) {
    std::vector<NamedShuffler> all = CycleShuffles();
    all.insert(all.end(), FairShuffles().begin(), FairShuffles().end());
    for (const auto& s : all) {
        SCOPED_TRACE(s.name);
        for (std::vector<int> v : {std::vector<int>{}, std::vector<int>{7}}) {
            const auto before = v;
            engine::Random::ClearScript();
            // One draw is planted as a marker. A shuffle that drew for an empty or single-element
            // list would use it up, and the Range call below could no longer count on 0.5 * 100 =
            // 50.
            engine::Random::Script({0.5});
            s.shuffle(v);
            EXPECT_EQ(v, before);
            EXPECT_EQ(engine::Random::Range(0, 100), 50);  // the scripted draw is still there
        }
    }
}

// A deque is indexed but not stored in one block, so the shuffles may not rely on contiguous
// memory. The cycle shuffle of two has a known result; the fair one does not, so the numbers are
// sorted afterwards to show that none was lost or doubled.
TEST_F(RandomPickTest, ShufflesWorkOnOtherRandomAccessLists) {
    std::deque<std::string> names{"a", "b"};
    APIExtention::Shuffle(names);
    EXPECT_EQ(names, (std::deque<std::string>{"b", "a"}));
    std::deque<int> numbers{1, 2, 3, 4};
    IListExtensions::Shuffle(numbers);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::deque<int>{1, 2, 3, 4}));
}

// ---- IListExtensions picks ---------------------------------------------------

TEST_F(RandomPickTest, RandomItemAndRemoveRandomUseOneDraw) {
    struct Case {
        double unit;
        int index;
    };
    // The index is the whole part of unit * 4. The pair 0.74 and 0.75 sits on either side of a
    // border: 2.96 gives 2 and 3.0 gives 3. The last case checks that a draw just under 1 stays
    // inside the list.
    const std::vector<Case> cases = {{0.0, 0}, {0.5, 2}, {0.74, 2}, {0.75, 3}, {0.999999, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::vector<char> source{'a', 'b', 'c', 'd'};
        engine::Random::Script({c.unit});
        EXPECT_EQ(IListExtensions::RandomItem(source), source[c.index]);

        std::vector<char> list = source;
        engine::Random::Script({c.unit});
        EXPECT_EQ(IListExtensions::RemoveRandom(list), source[c.index]);
        // The remaining elements must keep their order, which rules out removing by swapping with
        // the last one.
        std::vector<char> rest = source;
        rest.erase(rest.begin() + c.index);
        EXPECT_EQ(list, rest);
    }
}

// An empty list is an error for these picks, unlike Utils::GetRandom below, which returns a
// default. Each function reports its own text, so RemoveRandom must make its check before it could
// fail inside a shared pick.
TEST_F(RandomPickTest, PicksFromAnEmptyListFailWithTheirMessages) {
    std::vector<int> empty;
    try {
        IListExtensions::RandomItem(empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
    try {
        IListExtensions::RemoveRandom(empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
    }
    EXPECT_TRUE(empty.empty());
}

// ---- Utils::GetRandom ----------------------------------------------------------

TEST_F(RandomPickTest, GetRandomGivesTheDefaultForMissingOrEmpty) {
    const std::vector<int> empty;
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(Utils::GetRandom(empty), 0);
    EXPECT_EQ(Utils::GetRandom(missing), 0);
    EXPECT_EQ(Utils::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(Utils::GetRandom(std::vector<const char*>{}), nullptr);
    EXPECT_EQ(Utils::GetRandom(std::vector<int>{42}), 42);
    EXPECT_EQ(Utils::GetRandom(&empty), 0);
}

// Sets, lists and maps have no index, so the pick is a number of steps from the start. For the set
// 0.5 * 4 = 2 steps lead to 5; for the list 0.99 * 3 = 2.97 gives 2 steps, to "z". The map walks
// by key, so "a" comes first although "b" was written first, and the pick is the whole key and
// value pair.
TEST_F(RandomPickTest, GetRandomWalksAnyCollectionInItsOwnOrder) {
    const std::set<int> sorted{9, 1, 5, 3};  // walks 1, 3, 5, 9
    engine::Random::Script({0.5});
    EXPECT_EQ(Utils::GetRandom(sorted), 5);
    const std::list<std::string> linked{"x", "y", "z"};
    engine::Random::Script({0.99});
    EXPECT_EQ(Utils::GetRandom(linked), "z");
    const std::map<std::string, int> table{{"b", 2}, {"a", 1}};
    engine::Random::Script({0.0});
    EXPECT_EQ(Utils::GetRandom(table), (std::pair<const std::string, int>{"a", 1}));
}

TEST_F(RandomPickTest, GetRandomReachesEveryElementEvenly) {
    const std::vector<int> four{10, 20, 30, 40};
    std::map<int, int> seen;
    // 4000 picks over four elements should give about 1000 each, and the bounds allow 150 either
    // way.
    for (int i = 0; i < 4000; ++i) ++seen[Utils::GetRandom(four)];
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [value, count] : seen) {
        SCOPED_TRACE(value);
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

}  // namespace
