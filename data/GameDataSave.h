#pragma once
// The player's saved progress: one plain record and its nested records,
// written as JSON with the field names as keys, in declared order (the order
// is part of the save file's form). Enumerations are written as their integer
// values; 64-bit amounts stay exact.
//
// Reading is forgiving, because a save that fails to read costs the player
// everything: a member the text lacks keeps the constructor's value, an
// unknown member is ignored, and a member of the wrong type (or an int out of
// 32-bit range, or a number past a float's range) keeps the constructor's
// value too. A list element of the
// wrong shape, or whose identifying field (a hero's or offer item's "id",
// "characterID", an item's "type", "slotID", "bossID") is missing or of the
// wrong type, is skipped whole with a warning line: read with the
// constructor's values it would stand for another thing. Only a text that is
// not a JSON object at all is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameTypes.h"

enum class PersonalRewardType {
    SKIN = 0,
    CHARACTER = 1,
    ITEM = 2,
};

// An owned character.
struct CharacterData {
    int id = 0;  // its CharacterNameType
    int level = 1;
    int selectedSkin = 0;              // skin id worn
    std::vector<int> UnlockedSkin{0};  // skin ids owned
};

// The skins of one character already offered as new skins.
struct GetNewSkinCharacterData {
    int characterID = 0;
    std::vector<int> listIdSkinGetNew;
};

// Stock of one in-level item.
struct ItemIngameDataBase {
    ItemIngameType type = ItemIngameType::None;
    int64_t amount = -1;  // every creator sets it
};

// One equip slot.
struct ItemIngameSlotEquipData {
    int slotID = -1;
    ItemIngameType type = ItemIngameType::None;
};

// How often a boss has been defeated.
struct BossDefeatLevelData {
    int bossID = 0;
    int defeatTimes = 0;
};

// One item of the current personal offer.
struct PersonalItemData {
    int id = 0;
    PersonalRewardType rewardType = PersonalRewardType::SKIN;
    int rewardID = 0;
    int64_t rewardValue = 0;
    int progress = 0;
    bool isFlip = false;
    bool isCollected = false;
};

// Run time only, never saved: the skins of a character not yet owned.
struct SkinCharacterNotUnlockData {
    int characterID = 0;
    std::vector<int> listIDSkinNotUnlock;
};

// The progress record. Member initialisers are the new record's values.
struct GameDataSave {
    bool MuteAll = false;
    bool Music = true;
    bool SoundFX = true;
    bool Vibrate = true;
    float MasterVolume = 1;
    float MusicVolume = 1;
    float SoundFXVolume = 1;
    bool FixedJoystick = false;
    bool FirstOpen = false;
    bool FirstPlay = false;
    std::string FirstDate;
    std::string SubDate;
    bool Rated = false;
    bool RemoveAds = false;
    bool RemoveStarterPack = false;
    bool RemoveRamboPack = false;
    bool RemoveWeaponSupportPack = false;
    bool RemoveBillionarePack = false;
    bool ControlTutorial = false;
    bool UpgradeTut = false;
    int BestScore = 0;
    bool SelectSkinTut = false;
    int IdSelectSkinTut = -1;
    bool GDPR = true;
    bool GDPRShowed = false;
    int64_t Coin = 150;
    int64_t Diamond = 5;
    int64_t TotalUsedCoin = 0;
    int64_t TotalUsedDiamond = 0;
    int CurrentLevel = 0;
    int LevelUnlocked = -1;
    int CountPlayGame = 0;
    int MaxWave = 0;
    int LevelGetNewSkin = 0;
    std::vector<GetNewSkinCharacterData> ListGetNewSkinCharacterData;
    int CharacterType = 0;
    int LastCharacterUpgrade = -1;
    std::vector<CharacterData> listCharacterData{CharacterData{}};
    std::vector<int> ListCharacterAvailableID{0};
    int indexOfDayDaily = 0;
    int dayClamReward = 0;
    int Day = 0;
    int FirstDay = 0;
    float StartAngleSpin = 0;
    std::string timeSpinFree;
    std::string TimeSpin;
    int numberSpin = 0;
    std::string timeEventFree;
    std::string TimeEvent;
    int indexUpgradeMagnet = 0;
    std::vector<ItemIngameDataBase> ListItemIngameData{
        {ItemIngameType::Shield, 1}, {ItemIngameType::RocketRain, 1}, {ItemIngameType::Shockware, 1}};
    std::vector<ItemIngameSlotEquipData> ListItemIngameSlotEquiped;
    std::vector<BossDefeatLevelData> ListBossDefeatInLevel;
    int CountRewardLottery = 0;
    int LevelShowLottery = 0;
    int LevelTryCharacter = 0;
    std::vector<int> ListCharacterTryShowed;
    std::vector<PersonalItemData> ListPersonalItemData;
    std::string timeResetPersonal;
    // The player has picked the joystick kind in the settings; until then
    // the remote setting gives the kind. A save written before this key
    // existed reads false.
    bool FixedJoystickChosen = false;

    // The record as JSON, keys in declared order.
    nlohmann::ordered_json ToJson() const;
    // ToJson() as compact text (the form stored in the save file).
    std::string ToText() const;
    // The record read from JSON text (see the file comment); nullopt when
    // the text is not a JSON object. Never throws; logs only skipped list
    // elements.
    static std::optional<GameDataSave> FromText(std::string_view text);
    static GameDataSave FromJson(const nlohmann::json& json);
};

// JSON of the nested records, keys in declared order.
void to_json(nlohmann::ordered_json& j, const CharacterData& v);
void to_json(nlohmann::ordered_json& j, const GetNewSkinCharacterData& v);
void to_json(nlohmann::ordered_json& j, const ItemIngameDataBase& v);
void to_json(nlohmann::ordered_json& j, const ItemIngameSlotEquipData& v);
void to_json(nlohmann::ordered_json& j, const BossDefeatLevelData& v);
void to_json(nlohmann::ordered_json& j, const PersonalItemData& v);
