/*
 * Fills the character roster from JSON, one overload per record. Reading CharacterConfig runs down
 * through List and Record into the nested overloads, and an error travels back up the same way,
 * gaining a path such as "charConfig[0].skinStatsBaseData.listSkinStatsInfoData[1].skinName".
 */
#include "data/CharacterConfig.h"

#include <nlohmann/json.hpp>

using namespace AssetRead;

void from_json(const nlohmann::json& j, ConditionCharacterUnlock& value) {
    RequireObject(j);
    value.typeCondition = Enum(j, "typeCondition", TypeConditionCharacterUnlock::None,
                               TypeConditionCharacterUnlock::DefeatBoss);
    value.worldCompleteID = Int(j, "worldCompleteID");
}

void from_json(const nlohmann::json& j, SkinStatsInfo& value) {
    RequireObject(j);
    value.skinName = Text(j, "skinName");
}

void from_json(const nlohmann::json& j, SkinStatsBaseData& value) {
    RequireObject(j);
    value.listSkinStatsInfoData = List<SkinStatsInfo>(j, "listSkinStatsInfoData");
}

// Fields are assigned as they are read, so a throw leaves value partly filled. List drops such an
// entry together with the whole list.
void from_json(const nlohmann::json& j, CharConfig& value) {
    RequireObject(j);
    value.nameCharater = TextOr(j, "nameCharater", "");
    value.id = Int(j, "id");
    value.type = Enum(j, "type", CharacterNameType::Pistol, CharacterNameType::Witch);
    // Stores the name with no table yet, so FirstStatsRow gives nullptr until the reference is
    // resolved.
    value.characterStatsBaseData = {Text(j, "characterStatsBaseData"), nullptr};
    value.skeletonDataAsset = Text(j, "skeletonDataAsset");
    value.objCharater = Text(j, "objCharater");
    value.isFreeChar = Bool(j, "isFreeChar");
    value.skinCount = Int(j, "skinCount");
    value.selectedSkin = Int(j, "selectedSkin");
    value.listIdSkinAds = IntList(j, "listIdSkinAds");
    value.skinStatsBaseData = Record<SkinStatsBaseData>(j, "skinStatsBaseData");
    value.conditionCharacterUnlock = Record<ConditionCharacterUnlock>(j, "conditionCharacterUnlock");
}

void from_json(const nlohmann::json& j, CharacterConfig& value) {
    RequireObject(j);
    value.charConfig = List<CharConfig>(j, "charConfig");
}
