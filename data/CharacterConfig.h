#pragma once
// The character roster: one entry per character with its skins, stats
// table and unlock condition. Reached through GameData (`charaterConfig`)
// and its look-ups by id and type; only read while the game runs.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/AssetReading.h"
#include "data/CharacterStatsBaseData.h"
#include "data/GameTypes.h"

// Only `CompleteWorld` makes a character available by itself (the roster
// screen, once GameData::LevelUnlocked reaches `worldCompleteID`).
enum class TypeConditionCharacterUnlock {
    None = 0,
    CompleteWorld = 1,
    DefeatBoss = 2,
};

struct ConditionCharacterUnlock {
    TypeConditionCharacterUnlock typeCondition = TypeConditionCharacterUnlock::None;
    int32_t worldCompleteID = 0;
};

struct SkinStatsInfo {
    std::string skinName;  // display name of the skin
};

struct SkinStatsBaseData {
    std::vector<SkinStatsInfo> listSkinStatsInfoData;  // indexed by skin id
};

struct CharConfig {
    std::string nameCharater;  // for designers only
    int32_t id = 0;            // equals the value of `type`
    CharacterNameType type = CharacterNameType::Pistol;
    AssetRef<CharacterStatsBaseData> characterStatsBaseData;
    std::string skeletonDataAsset;  // skeleton data shown in menus (skin "B0")
    std::string objCharater;        // template path of the squad member
    bool isFreeChar = false;        // owned the moment it becomes available
    int32_t skinCount = 0;          // skin ids run 0 .. skinCount - 1
    int32_t selectedSkin = 0;       // worn when the character is not owned
    std::vector<int32_t> listIdSkinAds;  // skins obtained by watching an ad
    SkinStatsBaseData skinStatsBaseData;
    ConditionCharacterUnlock conditionCharacterUnlock;

    // Row 0 of the stats table (set-up and prices), nullptr when the table
    // is missing or empty.
    const CharacterStatsInfo* FirstStatsRow() const {
        if (!characterStatsBaseData || characterStatsBaseData->characterStatsInfos.empty()) return nullptr;
        return &characterStatsBaseData->characterStatsInfos.front();
    }
};

struct CharacterConfig {
    std::vector<CharConfig> charConfig;
};

// The stats table is named by asset name ("characterStatsBaseData":
// "CharacterStats/Pistol"); ConfigAssets resolves it.
void from_json(const nlohmann::json& j, ConditionCharacterUnlock& value);
void from_json(const nlohmann::json& j, SkinStatsInfo& value);
void from_json(const nlohmann::json& j, SkinStatsBaseData& value);
void from_json(const nlohmann::json& j, CharConfig& value);
void from_json(const nlohmann::json& j, CharacterConfig& value);
