#pragma once
// A fresh engine with a progress owner (GameData) over a new save, and small
// builders for in-memory rosters, so a test states exactly the characters,
// skins and stats its case needs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"
#include "support/EngineFixture.h"

namespace rosterfixture {

// A first stats row with the fields the price and growth rules read.
inline CharacterStatsInfo StatsRow(int64_t maxHealth, int64_t damage, int64_t baseUpgradeCost,
                                   float upgradeCostCoefficient, float upgradeHealthCoefficient = 1,
                                   float upgradeDamageCoefficient = 1, int64_t baseDiamondUpgradeCost = 3) {
    CharacterStatsInfo row;
    row.levelName = "LEVEL 1";
    row.level = 1;
    row.maxHealth = maxHealth;
    row.damage = damage;
    row.moveSpeed = 5;
    row.shootSpeed = 1;
    row.percentCriticalDamage = 5;
    row.attackRange = 7;
    row.baseUpgradeCost = baseUpgradeCost;
    row.upgradeCostCoefficient = upgradeCostCoefficient;
    row.upgradeHealthCoefficient = upgradeHealthCoefficient;
    row.upgradeDamageCoefficient = upgradeDamageCoefficient;
    row.baseDiamondUpgradeCost = baseDiamondUpgradeCost;
    return row;
}

// A roster entry of `skinCount` skins named "Skin <n>", with a one-row stats table.
inline CharConfig Character(int id, int skinCount = 3, CharacterStatsInfo first = StatsRow(120, 10, 100, 1.1f)) {
    CharConfig c;
    c.nameCharater = "Character " + std::to_string(id);
    c.id = id;
    c.type = static_cast<CharacterNameType>(id);
    auto table = std::make_shared<CharacterStatsBaseData>();
    table->assetName = "CharacterStats/Test" + std::to_string(id);
    table->characterStatsInfos = {first};
    c.characterStatsBaseData = {table->assetName, table};
    c.skeletonDataAsset = "Spine/Test";
    c.objCharater = "Prefabs/Characters/Test" + std::to_string(id);
    c.skinCount = skinCount;
    for (int s = 0; s < skinCount; ++s) c.skinStatsBaseData.listSkinStatsInfoData.push_back({"Skin " + std::to_string(s)});
    return c;
}

inline std::shared_ptr<const CharacterConfig> Roster(std::vector<CharConfig> entries) {
    auto roster = std::make_shared<CharacterConfig>();
    roster->charConfig = std::move(entries);
    return roster;
}

class RosterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SaveGameManager::I().mMandatory.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }

    // The progress owner over the current save, with the given roster (the
    // shipped assets when none is given).
    GameData& Start(std::shared_ptr<const CharacterConfig> roster = nullptr) {
        GameData* data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
        EXPECT_EQ(GameData::I(), data);
        data->charaterConfig = std::move(roster);
        data->LoadConfigAssets();
        return *data;
    }
    // The process ends and starts again on the same data folder.
    GameData& Restart(std::shared_ptr<const CharacterConfig> roster = nullptr) {
        MakeEngine();
        SaveGameManager::I().mMandatory.clear();
        return Start(std::move(roster));
    }

    // The progress record as the save file holds it now.
    GameDataSave Stored() {
        const std::string path = SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto container = SaveFileFormat::DecodeFile(bytes, eng().device().UniqueId());
        for (const auto& [name, text] : container.records)
            if (name == "GameDataSave") {
                auto record = GameDataSave::FromText(text);
                if (record) return *record;
            }
        ADD_FAILURE() << "no readable GameDataSave record in the save file";
        return {};
    }
};

}  // namespace rosterfixture
