// The in-level item records: the shipped asset gives one record per usable
// item, the look-up finds them by kind, and a broken asset is refused with
// a line naming the asset and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ConfigAssets.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Json = nlohmann::json;

TEST(ItemIngameDataTest, ShippedRecordsServeEveryUsableItem) {
    engine::Assets assets(testsupport::SourceAssets());
    // The capture has to exist before the load, since the loop below turns each captured line,
    // whatever its level, into a failure.
    engine::LogCapture log;
    auto items = ConfigAssets::LoadItemIngameData(assets);
    ASSERT_TRUE(items);
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
    // Six records and six different kinds found below leave no room for a duplicate or an extra
    // record.
    EXPECT_EQ(items->listItemIngame.size(), 6u);
    for (ItemIngameType type : {ItemIngameType::Heal, ItemIngameType::Shockware, ItemIngameType::RocketRain,
                                ItemIngameType::BlackHole, ItemIngameType::FreezeArea, ItemIngameType::Shield}) {
        SCOPED_TRACE(std::string(ToString(type)));
        const ItemIngameInfo* info = items->GetItemIngameInfo(type);
        // Stops the test before a null record is read.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type, type);
        EXPECT_FALSE(info->nameItem.empty());
        EXPECT_FALSE(info->icon.empty());
        EXPECT_GT(info->timeCountdownUse, 0);
    }
    // Pickups and coins have no record.
    EXPECT_EQ(items->GetItemIngameInfo(ItemIngameType::Coin), nullptr);
    EXPECT_EQ(items->GetItemIngameInfo(ItemIngameType::None), nullptr);
}

// Gives each test its own copy of the shipped asset to break, so the source file stays as it is.
class ItemIngameDataFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::MakeTempFolder("items");
        // Without an overwrite option copy_file throws when the target exists, so the folder must
        // not hold the asset yet.
        fs::copy_file(testsupport::SourceAssets() / "ItemIngameData.json", folder_ / "ItemIngameData.json");
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code a failed removal does not throw, and a folder already gone is no
        // error.
        fs::remove_all(folder_, ec);
    }
    void Edit(const std::function<void(Json&)>& change) {
        Json json;
        {
            // The inner block closes the reader before the same file is opened for writing.
            std::ifstream in(folder_ / "ItemIngameData.json");
            json = Json::parse(in);
        }
        change(json);
        // The temporary stream is flushed and closed at the end of this statement, so a load that
        // follows reads the whole text.
        std::ofstream(folder_ / "ItemIngameData.json", std::ios::binary | std::ios::trunc) << json.dump(2);
    }
    fs::path folder_;
};

TEST_F(ItemIngameDataFaultTest, EachFaultNamesTheAssetAndTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // The cases lean on the order of the shipped records: record 0 is Shield, so erasing it leaves
    // Shield without a record, and giving record 1 type 9 makes a second Shield. Reordering the
    // asset means changing the expected texts.
    const std::vector<Case> cases = {
        {"a kind missing", [](Json& j) { j["listItemIngame"].erase(0); },
         "Asset 'ItemIngameData': listItemIngame: no record for Shield"},
        {"a duplicate kind", [](Json& j) { j["listItemIngame"][1]["type"] = 9; },
         "listItemIngame[1].type: duplicate type Shield (first at listItemIngame[0])"},
        {"a pickup kind", [](Json& j) { j["listItemIngame"][2]["type"] = 4; },
         "listItemIngame[2].type: Coin is no usable item"},
        {"a negative cooldown", [](Json& j) { j["listItemIngame"][3]["timeCountdownUse"] = -1; },
         "listItemIngame[3].timeCountdownUse: is below 0"},
        {"a missing field", [](Json& j) { j["listItemIngame"][4].erase("timeCountdownUse"); },
         "listItemIngame[4].timeCountdownUse: missing"},
        {"no icon", [](Json& j) { j["listItemIngame"][5]["icon"] = ""; }, "listItemIngame[5].icon: no icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so the old folder goes first and a fresh copy
        // follows. Without this the faults would add up from case to case.
        TearDown();
        SetUp();
        Edit(c.edit);
        engine::LogCapture log;
        engine::Assets assets(folder_);
        EXPECT_EQ(ConfigAssets::LoadItemIngameData(assets), nullptr);
        // The match is on part of a line, which lets most cases leave out the asset's name.
        EXPECT_GE(log.CountContaining(LogLevel::Error, c.expected), 1);
        // When the expected text is absent, what was logged instead is shown.
        if (log.CountContaining(LogLevel::Error, c.expected) == 0)
            for (const auto& line : log.Lines()) ADD_FAILURE() << "logged: " << line.text;
    }
}

}  // namespace
