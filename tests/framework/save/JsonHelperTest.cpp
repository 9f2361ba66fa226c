/*
 * Checks that JsonHelper turns lists into JSON text and back without loss. A bare array is read
 * directly, while a list is written as an object whose single key "Items" holds the array. A small
 * struct with its own conversion functions and a defaulted equality lets whole vectors be compared
 * after the round trip.
 */
#include "framework/save/JsonHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct Reward {
    std::string name;
    int amount = 0;
    bool operator==(const Reward&) const = default;
};
// nlohmann finds this function and from_json by argument-dependent lookup, so both have to stay in
// the namespace of Reward.
void to_json(nlohmann::json& j, const Reward& r) { j = {{"name", r.name}, {"amount", r.amount}}; }
void from_json(const nlohmann::json& j, Reward& r) {
    // value() supplies the default when the key is absent, but still throws if the key holds a
    // value of the wrong type.
    r.name = j.value("name", std::string());
    r.amount = j.value("amount", 0);
}

TEST(JsonHelper, BareArraysReadThroughTheirWrappers) {
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[1,2]"), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[]"), std::vector<int>{});
    EXPECT_EQ(JsonHelper::getJsonList<std::string>(R"(["a", "b"])"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(JsonHelper::getJsonList<Reward>(R"([{"name":"coin","amount":5}])"),
              (std::vector<Reward>{{"coin", 5}}));
}

TEST(JsonHelper, ListsAreWrittenUnderItems) {
    const std::vector<Reward> rewards{{"coin", 5}, {"gem", 1}};
    const std::string compact = JsonHelper::ToJson(rewards);
    const auto parsed = nlohmann::json::parse(compact);
    ASSERT_TRUE(parsed.is_object());
    EXPECT_EQ(parsed.size(), 1u);
    ASSERT_TRUE(parsed.contains("Items"));
    EXPECT_EQ(parsed["Items"][1]["name"], "gem");
    EXPECT_EQ(compact.find('\n'), std::string::npos);

    const std::string pretty = JsonHelper::ToJson(rewards, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(pretty), parsed);
    EXPECT_EQ(JsonHelper::ToJson(rewards, false), compact);

    EXPECT_EQ(JsonHelper::FromJson<Reward>(compact), rewards);
    EXPECT_EQ(JsonHelper::FromJson<Reward>(pretty), rewards);
}

TEST(JsonHelper, ReadingKeepsDefaultsAndRejectsBrokenText) {
    // An object without "Items" is valid and gives an empty list, whereas broken text or an
    // element of the wrong type throws.
    EXPECT_TRUE(JsonHelper::FromJson<int>(R"({"Other": [1]})").empty());
    EXPECT_EQ(JsonHelper::FromJson<int>(R"({"Items": [3], "extra": true})"), std::vector<int>{3});
    EXPECT_THROW(JsonHelper::FromJson<int>("{\"Items\": [1,"), nlohmann::json::exception);
    EXPECT_THROW(JsonHelper::getJsonArray<int>("[1, \"two\"]"), nlohmann::json::exception);
    EXPECT_THROW(JsonHelper::getJsonArray<int>("1]"), nlohmann::json::exception);
}

}  // namespace
