#include "data/GameDataSave.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "engine/Log.h"

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Lenient member reads: `out` changes only when the member is there and has
// the field's type (see the header comment for why).
bool ReadValue(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ReadValue(const Json& j, int64_t& out) {
    if (j.is_number_integer()) {  // signed and unsigned
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = j.get<int64_t>();
        return true;
    }
    return false;
}

bool ReadValue(const Json& j, int& out) {
    int64_t wide = 0;
    if (!ReadValue(j, wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(wide);
    return true;
}

// A number past a float's range would read as infinity, which the record
// writes as null: the value would change at the next save.
bool ReadValue(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const float value = static_cast<float>(j.get<double>());
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ReadValue(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

template <class E>
    requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& out) {
    int value = 0;
    if (!ReadValue(j, value)) return false;
    out = static_cast<E>(value);
    return true;
}

bool ReadValue(const Json& j, CharacterData& out);
bool ReadValue(const Json& j, GetNewSkinCharacterData& out);
bool ReadValue(const Json& j, ItemIngameDataBase& out);
bool ReadValue(const Json& j, ItemIngameSlotEquipData& out);
bool ReadValue(const Json& j, BossDefeatLevelData& out);
bool ReadValue(const Json& j, PersonalItemData& out);

// A list member replaces the constructor's list. An element of the wrong
// shape, or one whose identifying field is missing or of the wrong type, is
// skipped with a warning: read with the constructor's values it would be
// another thing than the one saved (a hero entry without a readable id would
// read as a second Pistol).
template <class T>
void ReadList(const Json& j, const char* key, std::vector<T>& out) {
    if (!j.is_array()) return;
    std::vector<T> list;
    list.reserve(j.size());
    size_t skipped = 0, first = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        T item{};
        if (ReadValue(j[i], item)) {
            list.push_back(std::move(item));
        } else if (skipped++ == 0) {
            first = i;
        }
    }
    // One line per list, however many elements a damaged save holds.
    if (skipped > 0)
        engine::Log::Warning("GameDataSave: skipped " + std::to_string(skipped) + " of " + std::to_string(j.size()) +
                             " elements of \"" + key + "\" (first: element " + std::to_string(first) +
                             "), not of the element's shape or an identifying field missing or of the wrong type");
    out = std::move(list);
}

template <class T>
void Read(const Json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it != object.end()) ReadValue(*it, out);
}

template <class T>
void Read(const Json& object, const char* key, std::vector<T>& out) {
    auto it = object.find(key);
    if (it != object.end()) ReadList(*it, key, out);
}

// An identifying field: present and of the field's type.
template <class T>
bool Require(const Json& object, const char* key, T& out) {
    auto it = object.find(key);
    return it != object.end() && ReadValue(*it, out);
}

bool ReadValue(const Json& j, CharacterData& out) {
    if (!j.is_object()) return false;
    CharacterData v;
    if (!Require(j, "id", v.id)) return false;
    Read(j, "level", v.level);
    Read(j, "selectedSkin", v.selectedSkin);
    Read(j, "UnlockedSkin", v.UnlockedSkin);
    out = std::move(v);
    return true;
}

bool ReadValue(const Json& j, GetNewSkinCharacterData& out) {
    if (!j.is_object()) return false;
    GetNewSkinCharacterData v;
    if (!Require(j, "characterID", v.characterID)) return false;
    Read(j, "listIdSkinGetNew", v.listIdSkinGetNew);
    out = std::move(v);
    return true;
}

bool ReadValue(const Json& j, ItemIngameDataBase& out) {
    if (!j.is_object()) return false;
    ItemIngameDataBase v;
    if (!Require(j, "type", v.type)) return false;
    Read(j, "amount", v.amount);
    out = v;
    return true;
}

bool ReadValue(const Json& j, ItemIngameSlotEquipData& out) {
    if (!j.is_object()) return false;
    ItemIngameSlotEquipData v;
    if (!Require(j, "slotID", v.slotID)) return false;
    Read(j, "type", v.type);
    out = v;
    return true;
}

bool ReadValue(const Json& j, BossDefeatLevelData& out) {
    if (!j.is_object()) return false;
    BossDefeatLevelData v;
    if (!Require(j, "bossID", v.bossID)) return false;
    Read(j, "defeatTimes", v.defeatTimes);
    out = v;
    return true;
}

bool ReadValue(const Json& j, PersonalItemData& out) {
    if (!j.is_object()) return false;
    PersonalItemData v;
    if (!Require(j, "id", v.id)) return false;
    Read(j, "rewardType", v.rewardType);
    Read(j, "rewardID", v.rewardID);
    Read(j, "rewardValue", v.rewardValue);
    Read(j, "progress", v.progress);
    Read(j, "isFlip", v.isFlip);
    Read(j, "isCollected", v.isCollected);
    out = v;
    return true;
}

// A float as the double of its shortest decimal form, so 0.3f is written
// "0.3" rather than "0.30000001192092896"; it reads back as the same float.
double FloatForJson(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return value;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// Enumerations are written as their integer values.
template <class E>
    requires std::is_enum_v<E>
int AsInt(E e) {
    return static_cast<int>(e);
}

}  // namespace

void to_json(OJson& j, const CharacterData& v) {
    j = OJson::object();
    j["id"] = v.id;
    j["level"] = v.level;
    j["selectedSkin"] = v.selectedSkin;
    j["UnlockedSkin"] = v.UnlockedSkin;
}

void to_json(OJson& j, const GetNewSkinCharacterData& v) {
    j = OJson::object();
    j["characterID"] = v.characterID;
    j["listIdSkinGetNew"] = v.listIdSkinGetNew;
}

void to_json(OJson& j, const ItemIngameDataBase& v) {
    j = OJson::object();
    j["type"] = AsInt(v.type);
    j["amount"] = v.amount;
}

void to_json(OJson& j, const ItemIngameSlotEquipData& v) {
    j = OJson::object();
    j["slotID"] = v.slotID;
    j["type"] = AsInt(v.type);
}

void to_json(OJson& j, const BossDefeatLevelData& v) {
    j = OJson::object();
    j["bossID"] = v.bossID;
    j["defeatTimes"] = v.defeatTimes;
}

void to_json(OJson& j, const PersonalItemData& v) {
    j = OJson::object();
    j["id"] = v.id;
    j["rewardType"] = AsInt(v.rewardType);
    j["rewardID"] = v.rewardID;
    j["rewardValue"] = v.rewardValue;
    j["progress"] = v.progress;
    j["isFlip"] = v.isFlip;
    j["isCollected"] = v.isCollected;
}

// The one list of the record's members, in declared order, for writing and
// reading alike, so the two can never disagree on a key.
template <class Record, class Visitor>
static void VisitMembers(Record& d, Visitor&& visit) {
    visit("MuteAll", d.MuteAll);
    visit("Music", d.Music);
    visit("SoundFX", d.SoundFX);
    visit("Vibrate", d.Vibrate);
    visit("MasterVolume", d.MasterVolume);
    visit("MusicVolume", d.MusicVolume);
    visit("SoundFXVolume", d.SoundFXVolume);
    visit("FixedJoystick", d.FixedJoystick);
    visit("FirstOpen", d.FirstOpen);
    visit("FirstPlay", d.FirstPlay);
    visit("FirstDate", d.FirstDate);
    visit("SubDate", d.SubDate);
    visit("Rated", d.Rated);
    visit("RemoveAds", d.RemoveAds);
    visit("RemoveStarterPack", d.RemoveStarterPack);
    visit("RemoveRamboPack", d.RemoveRamboPack);
    visit("RemoveWeaponSupportPack", d.RemoveWeaponSupportPack);
    visit("RemoveBillionarePack", d.RemoveBillionarePack);
    visit("ControlTutorial", d.ControlTutorial);
    visit("UpgradeTut", d.UpgradeTut);
    visit("BestScore", d.BestScore);
    visit("SelectSkinTut", d.SelectSkinTut);
    visit("IdSelectSkinTut", d.IdSelectSkinTut);
    visit("GDPR", d.GDPR);
    visit("GDPRShowed", d.GDPRShowed);
    visit("Coin", d.Coin);
    visit("Diamond", d.Diamond);
    visit("TotalUsedCoin", d.TotalUsedCoin);
    visit("TotalUsedDiamond", d.TotalUsedDiamond);
    visit("CurrentLevel", d.CurrentLevel);
    visit("LevelUnlocked", d.LevelUnlocked);
    visit("CountPlayGame", d.CountPlayGame);
    visit("MaxWave", d.MaxWave);
    visit("LevelGetNewSkin", d.LevelGetNewSkin);
    visit("ListGetNewSkinCharacterData", d.ListGetNewSkinCharacterData);
    visit("CharacterType", d.CharacterType);
    visit("LastCharacterUpgrade", d.LastCharacterUpgrade);
    visit("listCharacterData", d.listCharacterData);
    visit("ListCharacterAvailableID", d.ListCharacterAvailableID);
    visit("indexOfDayDaily", d.indexOfDayDaily);
    visit("dayClamReward", d.dayClamReward);
    visit("Day", d.Day);
    visit("FirstDay", d.FirstDay);
    visit("StartAngleSpin", d.StartAngleSpin);
    visit("timeSpinFree", d.timeSpinFree);
    visit("TimeSpin", d.TimeSpin);
    visit("numberSpin", d.numberSpin);
    visit("timeEventFree", d.timeEventFree);
    visit("TimeEvent", d.TimeEvent);
    visit("indexUpgradeMagnet", d.indexUpgradeMagnet);
    visit("ListItemIngameData", d.ListItemIngameData);
    visit("ListItemIngameSlotEquiped", d.ListItemIngameSlotEquiped);
    visit("ListBossDefeatInLevel", d.ListBossDefeatInLevel);
    visit("CountRewardLottery", d.CountRewardLottery);
    visit("LevelShowLottery", d.LevelShowLottery);
    visit("LevelTryCharacter", d.LevelTryCharacter);
    visit("ListCharacterTryShowed", d.ListCharacterTryShowed);
    visit("ListPersonalItemData", d.ListPersonalItemData);
    visit("timeResetPersonal", d.timeResetPersonal);
    visit("FixedJoystickChosen", d.FixedJoystickChosen);
}

nlohmann::ordered_json GameDataSave::ToJson() const {
    OJson j = OJson::object();
    VisitMembers(*this, [&j](const char* key, const auto& value) {
        // Appended, not looked up: the keys are distinct and already in order.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            j.emplace(key, FloatForJson(value));
        else
            j.emplace(key, value);
    });
    return j;
}

std::string GameDataSave::ToText() const { return ToJson().dump(); }

GameDataSave GameDataSave::FromJson(const nlohmann::json& json) {
    GameDataSave record;
    if (!json.is_object()) return record;
    VisitMembers(record, [&json](const char* key, auto& value) { Read(json, key, value); });
    return record;
}

std::optional<GameDataSave> GameDataSave::FromText(std::string_view text) {
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return std::nullopt;  // also the parser's "discarded" value
    return FromJson(json);
}
