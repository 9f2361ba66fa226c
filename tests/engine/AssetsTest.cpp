// What an asset file may hold before it is refused: nesting depth, size,
// and where its name may point. Each refusal is one error line naming the
// asset; none of them crashes or leaves a half-read asset in the cache.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "tests/engine/TempFolder.h"

namespace {

using engine::LogLevel;

// `depth` arrays one inside the other, around a number.
std::string Nested(int depth) { return std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']'); }

class AssetsTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        const auto path = Dir() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path Dir() const { return temp_.path() / "assets"; }

    enginetest::TempFolder temp_;
};

TEST_F(AssetsTest, NestingIsCappedWithAnErrorLine) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"AtTheCap", Nested(engine::kMaxJsonDepth), true},
        {"OneTooDeep", Nested(engine::kMaxJsonDepth + 1), false},
        // Deep enough that copying or walking the tree recursively overflows the stack.
        {"FiftyThousand", Nested(50'000), false},
        {"DeepObjects", [] {
             std::string s;
             for (int i = 0; i < 50'000; ++i) s += "{\"a\":";
             return s + "1" + std::string(50'000, '}');
         }(),
         false},
        // Brackets inside a text are not nesting.
        {"BracketsInAText", "{\"a\":\"" + std::string(10'000, '[') + "\"}", true},
    };
    for (const Case& c : cases) Write(std::string(c.name) + ".json", c.text);
    engine::Assets assets(Dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        const engine::JsonAsset json = assets.LoadJson(c.name);
        EXPECT_EQ(json.has_value(), c.loads);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset '" + std::string(c.name) + "': nested deeper than " +
                                                            std::to_string(engine::kMaxJsonDepth) + " levels"),
                  c.loads ? 0 : 1);
        // A refused asset is not cached: asking again refuses again.
        EXPECT_EQ(assets.LoadJson(c.name).has_value(), c.loads);
    }
}

TEST_F(AssetsTest, ReadersShareTheCachedTreeInsteadOfCopyingIt) {
    Write("Good.json", R"({"count": 3})");
    engine::Assets assets(Dir());
    const engine::JsonAsset first = assets.LoadJson("Good");
    const engine::JsonAsset second = assets.LoadJson("Good");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.shared().get(), second.shared().get());
    EXPECT_EQ((*first)["count"], 3);

    assets.Put("Made", nlohmann::json{{"x", 1}});
    EXPECT_EQ(assets.LoadJson("Made").shared().get(), assets.LoadJson("Made").shared().get());
    // A tree too deep for a recursive copy goes in and out of the cache.
    assets.Put("Deep", nlohmann::json::parse(Nested(50'000)));
    EXPECT_TRUE(assets.LoadJson("Deep"));
}

TEST_F(AssetsTest, FilesPastTheSizeCapAreRefused) {
    // Spaces around a number: valid JSON of any length.
    Write("AtTheCap.json", std::string(engine::kMaxAssetBytes - 1, ' ') + "1");
    Write("PastTheCap.json", std::string(engine::kMaxAssetBytes, ' ') + "1");
    engine::Assets assets(Dir());
    engine::LogCapture log;
    EXPECT_TRUE(assets.LoadJson("AtTheCap"));
    EXPECT_FALSE(assets.LoadJson("PastTheCap"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Asset 'PastTheCap': larger than 64 MiB"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'AtTheCap'"), 0);
}

TEST_F(AssetsTest, NamesStayInsideTheAssetsFolder) {
    Write("Inside/Good.json", R"({"where": "inside"})");
    std::ofstream(temp_.path() / "Secret.json") << R"({"where": "outside"})";
    engine::Assets assets(Dir());
    struct Case {
        std::string name;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"Inside/Good", true},
        {"Inside/../Inside/Good", true},
        {"../Secret", false},
        {"Inside/../../Secret", false},
        {(temp_.path() / "Secret").string(), false},  // an absolute path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ(assets.Exists(c.name), c.inside);
        const engine::JsonAsset json = assets.LoadJson(c.name);
        ASSERT_EQ(json.has_value(), c.inside);
        if (c.inside) {
            EXPECT_EQ((*json)["where"], "inside");
        }
        EXPECT_EQ(log.Count(LogLevel::Error, "Asset '" + c.name + "': outside the assets folder"), c.inside ? 0 : 1);
    }
}

TEST(ParseJsonCapped, RefusesOnlyWhatIsTooDeep) {
    using Json = nlohmann::ordered_json;
    EXPECT_EQ(engine::ParseJsonCapped<Json>(R"({"b":1,"a":[2]})").dump(), R"({"b":1,"a":[2]})");
    EXPECT_NO_THROW(engine::ParseJsonCapped<Json>(Nested(3), 3));
    EXPECT_THROW(engine::ParseJsonCapped<Json>(Nested(4), 3), engine::JsonTooDeep);
    EXPECT_THROW(engine::ParseJsonCapped<Json>("[1,"), Json::parse_error);
}

}  // namespace
