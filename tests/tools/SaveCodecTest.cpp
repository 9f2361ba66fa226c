// The save tool's codec: what it prints is what the file holds, and what it
// writes back is the file the game wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "framework/save/SaveFileFormat.h"
#include "tools/SaveCodec.h"

namespace {

// Both GameFile's default and the id the tests hand to the codec, so a file opens unless a case
// swaps one of the two.
constexpr const char* kId = "0123456789abcdef0123456789abcdef";

// `depth` arrays one inside the other, around a number.
std::string Nested(int depth) { return std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']'); }

// Builds the file through SaveFileFormat alone, not through SaveCodec, so the codec is measured
// against the format's own bytes and not against itself. Scramble changes `bytes` in place.
std::string GameFile(const SaveFileFormat::Records& records, const std::string& id = kId) {
    std::string bytes = SaveFileFormat::EncodeContainer(records);
    SaveFileFormat::Scramble(bytes, id);
    return bytes;
}

// The comparison is on the scrambled bytes, so any drift in key order, spacing or number form
// fails it. Coin is 2^53 + 1, which a double cannot hold: read as one, it would come back as
// 9007199254740992. "zeta" standing before "alpha" fails if keys are sorted on the way.
TEST(SaveCodecTest, DecodeThenEncodeGivesTheGamesBytesBack) {
    struct Case {
        const char* name;
        SaveFileFormat::Records records;
    };
    const std::vector<Case> cases = {
        {"no records", {}},
        {"a record with nested lists and exact 64-bit amounts",
         {{"GameDataSave",
           R"({"MuteAll":false,"MasterVolume":0.30000001192092896,"Coin":9007199254740993,"FirstDate":"2024-02-29 23:59:59","listCharacterData":[{"id":0,"level":1,"selectedSkin":0,"UnlockedSkin":[0,3]}],"zeta":1,"alpha":2})"}}},
        {"a record text that is not an object stays a text", {{"A", "not json"}, {"B", "42"}, {"C", ""}}},
        {"a text that would not write back the same stays a text", {{"A", R"({ "spaced": true })"}}},
        {"non-ASCII text", {{"GameDataSave", R"({"name":"Zoë 🧟"})"}}},
        // The game reads a record of any depth; printing one this deep as a
        // structure would recurse past the stack.
        {"a record nested 200,000 deep stays a text", {{"Deep", Nested(200'000)}}},
        {"a record at the depth cap", {{"Capped", Nested(engine::kMaxJsonDepth)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = GameFile(c.records);
        const std::string readable = SaveCodec::Decode(file, kId);
        EXPECT_EQ(SaveCodec::Encode(readable, kId), file);
    }
}

TEST(SaveCodecTest, DecodeShowsEachRecordAsJsonInItsOwnKeyOrder) {
    const std::string file = GameFile({{"GameDataSave", R"({"b":1,"a":{"y":9007199254740993,"x":[1,2]}})"}});
    // ordered_json keeps members as they were written; plain nlohmann::json sorts them, and the
    // "b" before "a" check below would then mean nothing.
    const nlohmann::ordered_json readable = nlohmann::ordered_json::parse(SaveCodec::Decode(file, kId));
    ASSERT_EQ(readable["_keys"], nlohmann::ordered_json::array({"GameDataSave"}));
    const auto& record = readable["_values"][0];
    ASSERT_TRUE(record.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(record["a"]["y"].get<int64_t>(), 9007199254740993);
    // Pretty-printed for a person: one member per line.
    EXPECT_NE(SaveCodec::Decode(file, kId).find("\n      \"b\": 1,\n"), std::string::npos);
}

TEST(SaveCodecTest, OnlyRecordsWithinTheDepthCapAreShownAsStructures) {
    struct Case {
        int depth;
        bool structure;
    };
    // The cap itself is still a structure and one past it is already a text, so both sides of the
    // limit are pinned.
    for (const Case& c : {Case{engine::kMaxJsonDepth, true}, Case{engine::kMaxJsonDepth + 1, false},
                          Case{200'000, false}}) {
        SCOPED_TRACE(c.depth);
        const std::string record = Nested(c.depth);
        // A record shown as a text keeps the readable form shallow enough to parse.
        const auto readable = nlohmann::ordered_json::parse(SaveCodec::Decode(GameFile({{"R", record}}), kId));
        const auto& shown = readable["_values"][0];
        if (c.structure) {
            EXPECT_TRUE(shown.is_array());
        } else {
            // An assertion that stops the test, because get<std::string>() throws on a value that
            // is not a string.
            ASSERT_TRUE(shown.is_string());
            EXPECT_EQ(shown.get<std::string>(), record);
        }
    }
}

TEST(SaveCodecTest, AnEditedValueIsWhatTheGameReads) {
    const std::string file = GameFile({{"GameDataSave", R"({"Coin":150,"Diamond":5})"}});
    nlohmann::ordered_json readable = nlohmann::ordered_json::parse(SaveCodec::Decode(file, kId));
    // Assigning to an existing key keeps its place, so Coin still comes before Diamond in the
    // expected bytes.
    readable["_values"][0]["Coin"] = 123456789012345;
    std::string bytes = SaveCodec::Encode(readable.dump(2), kId);
    // The same call GameFile scrambles with also undoes it, which leaves the plain container to
    // compare.
    SaveFileFormat::Scramble(bytes, kId);
    // A record is a JSON text inside the container's JSON, hence the escaped quotes. The edited
    // structure has to be turned back into such a text, with no spaces added.
    EXPECT_EQ(bytes, R"({"_keys":["GameDataSave"],"_values":["{\"Coin\":123456789012345,\"Diamond\":5}"]})");
}

TEST(SaveCodecTest, RefusesWhatIsNotASaveOrNotItsReadableForm) {
    struct DecodeCase {
        const char* name;
        std::string bytes;
        std::string id;
    };
    // The first case is a well-formed file scrambled with one id and opened with another; the rest
    // break the file's length or the id itself.
    const std::vector<DecodeCase> decodeCases = {
        {"another device's id", GameFile({{"A", "{}"}}, "fedcba9876543210fedcba9876543210"), kId},
        {"truncated", GameFile({{"A", "{}"}}).substr(0, 10), kId},
        {"empty file", "", kId},
        {"empty id", GameFile({}), ""},
    };
    for (const DecodeCase& c : decodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(SaveCodec::Decode(c.bytes, c.id), SaveCodec::CodecError);
    }
    // Past the first two, the cases break one rule each: both lists must be there, be equally
    // long, and hold texts as keys. A record may be a text or a structure, but a bare number such
    // as 7 is refused.
    const std::vector<std::string> encodeCases = {
        "not json",
        "[]",
        R"({"_keys":["A"]})",
        R"({"_keys":["A","B"],"_values":[{}]})",
        R"({"_keys":[1],"_values":[{}]})",
        R"({"_keys":["A"],"_values":[7]})",
        // A record given as a structure deeper than the tool shows one.
        R"({"_keys":["A"],"_values":[)" + Nested(engine::kMaxJsonDepth + 1) + "]}",
        R"({"_keys":["A"],"_values":[)" + Nested(200'000) + "]}",
    };
    for (const std::string& json : encodeCases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(SaveCodec::Encode(json, kId), SaveCodec::CodecError);
    }
}

}  // namespace
