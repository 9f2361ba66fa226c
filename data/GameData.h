#pragma once
// The one owner of the player's progress. It holds the saved record, registers
// it with the save store as "GameDataSave", reloads it every time it is
// created and writes the whole save file after every change: there is no
// batching, so the file always holds the latest state. Every other part reads
// and changes progress through its properties (getter `X()`, setter `SetX(v)`;
// each setter that changes the value saves at once, one that stores the value
// already there writes nothing) and operations, reached through
// `GameData::I()`. Main thread only; a setter blocks for the duration of the
// file write, unless the save store writes in the background (as during a
// battle): then pausing, losing focus and going away wait for the writes.
//
// GameData posts no events: callers that change currencies or items post
// `UpdateData` / `UpdateItem` themselves where screens must refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/ConfigAssets.h"
#include "data/DebugActions.h"
#include "data/GameDataSave.h"
#include "framework/save/ISaveData.h"
#include "framework/core/ManualSingleton.h"
#include "framework/core/PlayerState.h"

class GameData : public ManualSingleton<GameData>, public ISaveData, public IPlayerState {
public:
    // The record's name in the save file.
    static constexpr const char* kSaveName = "GameDataSave";

    // The record; replaced whole on every load. Lists and nested records are
    // handed out live.
    GameDataSave Data;
    int valueZombieInProgress = 1;  // kept; nothing reads it
    int valueBossInProgress = 2;    // kept; nothing reads it
    // The roster, item-resource, boss and level-economy assets and the
    // operations on the record's lists (owned characters, skins, item stock,
    // equip slots, personal offers, boss defeats) attach here with the game
    // data tables.

    // ---- Component steps and persistence -----------------------------------

    // The first instance becomes `I`, then LoadData.
    void OnCreate() override;
    // Hands the stored volumes to an audio manager that already exists.
    void OnFirstFrame() override;
    // Clears `I` (when this is it), waits for the save store's queued writes
    // and withdraws this record from the store when this component is still
    // the registered owner.
    void OnRemove() override;
    // Pausing and losing focus wait for the save store's queued writes, so
    // a kill in the background loses nothing.
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;

    // RegisterSaveData, a load of every group with notification, then the
    // first-open rule (stamps FirstDate and SubDate, sets FirstOpen, saves).
    void LoadData();
    // RegisterSaveData, then Save.
    void SaveData();
    // Marks the record changed and asks the store to write the mandatory
    // records with backup.
    void Save();

    // ISaveData
    nlohmann::ordered_json GetData() override;
    // The empty text (no record in the file), text that is not JSON (cut
    // short, broken, a number beyond a double) or not a JSON object cannot be
    // read; a record whose members of the wrong type or range would be
    // dropped (see GameDataSave) reads partly, naming them in `problem`.
    RecordCheck CheckData(const std::string& data, std::string* problem) const override;
    // Empty text: a new record. Otherwise the record read from the text (a
    // text that is not a JSON object gives a new record, without a line; the
    // store hands over no such text, see CheckData),
    // with the loaded values checked: CurrentLevel into 0..GameConfiguration::TotalLevel-1,
    // LevelUnlocked into -1..GameConfiguration::TotalLevel, entries of unknown characters
    // dropped, negative item stock read as 0.
    void SetData(const std::string& data) override;
    // Logs "All Data Loaded!!!".
    void OnAllDataLoaded() override;
    // Registers this component as the mandatory record "GameDataSave".
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    // Plain write of the flag; does not save.
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // ---- Properties (each setter stores the value and saves) ---------------

    bool MuteAll() const override { return Data.MuteAll; }
    void SetMuteAll(bool v) override;
    bool Music() const override { return Data.Music; }
    void SetMusic(bool v) override;
    bool SoundFX() const override { return Data.SoundFX; }
    void SetSoundFX(bool v) override;
    bool Vibrate() const override { return Data.Vibrate; }
    void SetVibrate(bool v);
    float MasterVolume() const override { return Data.MasterVolume; }
    void SetMasterVolume(float v) override;
    float MusicVolume() const override { return Data.MusicVolume; }
    void SetMusicVolume(float v) override;
    float SoundFXVolume() const override { return Data.SoundFXVolume; }
    void SetSoundFXVolume(float v) override;
    bool FixedJoystick() const { return Data.FixedJoystick; }
    void SetFixedJoystick(bool v);
    // Whether the player has picked the joystick kind (ChooseFixedJoystick).
    bool FixedJoystickChosen() const { return Data.FixedJoystickChosen; }
    // The settings toggle: stores the kind as the player's own choice (both
    // fields, one save). From then on the remote default no longer applies.
    void ChooseFixedJoystick(bool fixed);
    // The joystick kind in force: the player's choice once made, else
    // `remoteDefault`.
    bool IsFixedJoystick(bool remoteDefault) const {
        return Data.FixedJoystickChosen ? Data.FixedJoystick : remoteDefault;
    }
    bool FirstOpen() const override { return Data.FirstOpen; }
    void SetFirstOpen(bool v) override;
    bool FirstPlay() const override { return Data.FirstPlay; }
    void SetFirstPlay(bool v) override;
    // Local date and time texts ("yyyy-MM-dd HH:mm:ss").
    const std::string& FirstDate() const { return Data.FirstDate; }
    void SetFirstDate(std::string v);
    const std::string& SubDate() const { return Data.SubDate; }
    void SetSubDate(std::string v);
    bool Rated() const { return Data.Rated; }
    void SetRated(bool v);
    bool RemoveAds() const override { return Data.RemoveAds; }
    void SetRemoveAds(bool v) override;
    // Reads and writes the field RemoveStarterPack.
    bool RemoveStartPack() const override { return Data.RemoveStarterPack; }
    void SetRemoveStartPack(bool v) override;
    bool RemoveRamboPack() const override { return Data.RemoveRamboPack; }
    void SetRemoveRamboPack(bool v) override;
    bool RemoveWeaponSupportPack() const override { return Data.RemoveWeaponSupportPack; }
    void SetRemoveWeaponSupportPack(bool v) override;
    bool RemoveBillionarePack() const override { return Data.RemoveBillionarePack; }
    void SetRemoveBillionarePack(bool v) override;
    bool ControlTutorial() const { return Data.ControlTutorial; }
    void SetControlTutorial(bool v);
    bool UpgradeTut() const { return Data.UpgradeTut; }
    void SetUpgradeTut(bool v);
    int BestScore() const { return Data.BestScore; }
    void SetBestScore(int v);
    bool SelectSkinTut() const { return Data.SelectSkinTut; }
    void SetSelectSkinTut(bool v);
    int IdSelectSkinTut() const { return Data.IdSelectSkinTut; }
    void SetIdSelectSkinTut(int v);
    bool GDPR() const { return Data.GDPR; }
    void SetGDPR(bool v);
    bool GDPRShowed() const { return Data.GDPRShowed; }
    void SetGDPRShowed(bool v);

    int64_t Coin() const override { return Data.Coin; }
    // A decrease first stores its amount in TotalUsedCoin (the latest spend,
    // not a running total), saves and sends "coin_tracking" with "used_coin";
    // then the value is stored and saved. Neither clamps nor refuses
    // negative values: callers check the balance before spending. Writing
    // the balance already there does nothing.
    void SetCoin(int64_t v);
    int64_t Diamond() const override { return Data.Diamond; }
    // As SetCoin, with TotalUsedDiamond and "diamond_tracking" / "used_diamond".
    void SetDiamond(int64_t v);
    int64_t TotalUsedCoin() const { return Data.TotalUsedCoin; }
    void SetTotalUsedCoin(int64_t v);
    int64_t TotalUsedDiamond() const { return Data.TotalUsedDiamond; }
    void SetTotalUsedDiamond(int64_t v);

    // 0-based index of the level to play.
    int CurrentLevel() const override { return Data.CurrentLevel; }
    // Takes v only when v <= GameConfiguration::TotalLevel (negative values as
    // they are); saves when that changed the value.
    void SetCurrentLevel(int v);
    // Highest level index ever started.
    int LevelUnlocked() const { return Data.LevelUnlocked; }
    // Stores min(v, GameConfiguration::TotalLevel) and saves when that changed the value.
    void SetLevelUnlocked(int v);
    int CountPlayGame() const { return Data.CountPlayGame; }
    void SetCountPlayGame(int v);
    int MaxWave() const { return Data.MaxWave; }
    void SetMaxWave(int v);
    int LevelGetNewSkin() const { return Data.LevelGetNewSkin; }
    void SetLevelGetNewSkin(int v);
    int CharacterType() const { return Data.CharacterType; }
    void SetCharacterType(int v);
    int LastCharacterUpgrade() const { return Data.LastCharacterUpgrade; }
    void SetLastCharacterUpgrade(int v);

    int IndexOfDayDaily() const { return Data.indexOfDayDaily; }
    void SetIndexOfDayDaily(int v);
    int DayClamReward() const { return Data.dayClamReward; }
    void SetDayClamReward(int v);
    int Day() const { return Data.Day; }
    void SetDay(int v);
    int FirstDay() const { return Data.FirstDay; }
    void SetFirstDay(int v);
    float StartAngleSpin() const { return Data.StartAngleSpin; }
    void SetStartAngleSpin(float v);
    // Reads and writes the field timeSpinFree.
    const std::string& TimeSpineFree() const { return Data.timeSpinFree; }
    void SetTimeSpineFree(std::string v);
    const std::string& TimeSpin() const { return Data.TimeSpin; }
    void SetTimeSpin(std::string v);
    int NumberSpin() const { return Data.numberSpin; }
    void SetNumberSpin(int v);
    // UTC date and time text.
    const std::string& TimeEvent() const { return Data.TimeEvent; }
    void SetTimeEvent(std::string v);
    int IndexUpgradeMagnet() const { return Data.indexUpgradeMagnet; }
    void SetIndexUpgradeMagnet(int v);
    int CountRewardLottery() const { return Data.CountRewardLottery; }
    void SetCountRewardLottery(int v);
    int LevelShowLottery() const { return Data.LevelShowLottery; }
    void SetLevelShowLottery(int v);
    int LevelTryCharacter() const { return Data.LevelTryCharacter; }
    void SetLevelTryCharacter(int v);
    const std::string& TimeResetPersonal() const { return Data.timeResetPersonal; }
    void SetTimeResetPersonal(std::string v);

    // Number of owned characters.
    int NumberCharaterUnlock() const { return static_cast<int>(Data.listCharacterData.size()); }

private:
    // Stores `value` in `field` and saves, when it differs from the value
    // there: a settings tap reaches several setters with the same value.
    template <class T, class V>
    void Write(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        Save();
    }
    // The shared steps of SetCoin and SetDiamond.
    void WriteCurrency(int64_t GameDataSave::*field, int64_t GameDataSave::*used, int64_t v,
                       const char* eventName, const char* parameterName);

    bool dataChanged_ = false;
    // The record texts CheckData judged readable (whole or partly) since the
    // last SetData, with what it read, so the SetData that follows on load
    // does not parse the chosen copy again.
    mutable std::vector<std::pair<std::string, GameDataSave>> checked_;

    // ===== Roster, items, offers and economy =================================
    // (GameDataRoster.cpp, GameDataItems.cpp.) Every operation that changes
    // the record saves at once, but for GetIDCharacterCanTry's emptying of the
    // trial list, which waits for the next save. Look-ups hand out the live
    // saved objects; the "List..." queries that build lists give new ones.
public:
    // The editor-set assets (read only while the game runs). LoadConfigAssets
    // fills the ones still empty from the shipped assets.
    std::shared_ptr<const CharacterConfig> charaterConfig;
    std::shared_ptr<const ItemResourceData> itemResourceData;
    std::shared_ptr<const BossConfig> bossConfig;
    std::shared_ptr<const ZombieLevelData> levelData;
    // Loads each empty asset field through ConfigAssets from the engine's
    // assets; an asset that fails its checks stays empty (its errors are
    // logged) and the look-ups into it answer none.
    void LoadConfigAssets();
    // Number of entries in the roster asset.
    int NumberCharater() const;

    // -- Owned and available characters, skins, offers ----------------------
    bool IsCharacterAvailable(int id) const;
    // Owned: a saved CharacterData with that id exists.
    bool IsCharacterUnlocked(int id) const;
    // Adds the id to the available list when missing (saves when added).
    void SetCharacterAvailable(int id);
    std::vector<int>& ListCharacterAvailableID() { return Data.ListCharacterAvailableID; }
    // An available character not yet owned becomes owned at level 1 with skin
    // 0 (saves); otherwise nothing.
    void UnlockCharacter(int id);
    // Removes the first owned record of that id (saves when removed).
    void LockCharacter(int id);
    // The saved record of an available and owned character, else nullptr.
    CharacterData* GetCharacterData(int id);
    // Copies value.level into the owned record of value.id (saves when owned).
    void SetCharacterData(const CharacterData& value);
    std::vector<CharacterData>& ListCharacterData() { return Data.listCharacterData; }
    // The three skin writes act on the owned record and save; nothing for a
    // character not owned.
    void UnlockSkinByIdCharacter(int idCharacter, int idSkinUnlock);              // adds and selects
    void UnlockSkinByIdCharacterNotSelected(int idCharacter, int idSkinUnlock);   // adds only
    void SetSkinByIdCharacter(int idCharacter, int idSkinUnlock);                 // selects, unchecked
    // The selected skin of an owned character; for one not owned, the skin
    // its roster entry wears when not owned (0 without an entry).
    int GetSkinByIdCharacter(int idCharacter) const;
    bool CheckSkinUnlockByCharId(int idChar, int idSkin) const;
    // Whether a purchase can be granted, asked before any coin or diamond is
    // taken: a roster character that is available and not owned yet; a skin
    // of the character's skin count that the owned character lacks.
    bool CanGrantCharacter(int id) const;
    bool CanGrantSkin(int idCharacter, int idSkin) const;
    bool AllCharacterUnlocked() const;
    // First id of the roster order that is available and not owned; -1.
    int NextIdCharacterCanUnlock() const;
    // True for the first id of the roster order and ids outside it; otherwise
    // whether the id before it in that order is owned.
    bool PreviousCharacterUnlocked(int id) const;
    // First id of the roster order not owned; -1.
    int IdCharacterUnlockLess() const;
    std::vector<int> ListIDCharacterNotUnlock() const;
    std::vector<SkinCharacterNotUnlockData> ListSkinCharacterNotUnlock() const;
    bool IsAllSkinOfCharacterUnlocked() const;
    bool IsCharacterFullSkinWithID(int id) const;
    GetNewSkinCharacterData* GetNewSkinCharacterDataWithId(int id);
    // Skins not owned and not yet offered, per owned character; when there
    // are none, the offered list starts afresh (saved) and they are counted
    // again.
    std::vector<GetNewSkinCharacterData> ListSkinCharacterCanGetNew();
    // Empties the offered list (saves) when no skin can be offered.
    void ResetListSkinCharacterGetNew();
    void SetSkinCharacterGetNew(int idChar, int idSkin);
    void SetCharacterTry(int id);
    // A random roster character not owned and not yet offered for a trial
    // (the offered list starts afresh, unsaved, once all were offered); -1
    // when every character is owned.
    int GetIDCharacterCanTry();
#if SQUADGAME_DEBUG_ACTIONS
    // Debug builds only: every roster character available and owned, and
    // brought into a running battle when not already in the squad.
    void UnlockAllCharacter();
    // Debug builds only: every owned character gets all its skins, the last
    // one selected.
    void UnlockFullSkin();
#endif

    // -- In-level item stock and equip slots --------------------------------
    int64_t AmountItemIngame(ItemIngameType itemType) const;
    // Adds a signed amount to the kind's stock (a new kind starts at
    // max(amount, 0)); None: nothing, no save.
    void SetAmountItemIngame(ItemIngameType itemType, int64_t amountValue);
    bool IsItemIngameEquiped(ItemIngameType itemType) const;
    // None when slotID is not below the number of slot records, or no record
    // has that id.
    ItemIngameType GetTypeItemInSlot(int slotID) const;
    // Nothing when the kind is already in any slot; otherwise that slot takes
    // it (a record is appended for a new slot id); saves when changed.
    void SetItemIngameEquip(ItemIngameType itemType, int slotID);
    // The first slot holding the kind becomes None (saves when changed).
    void RemoveItemIngameEquiped(ItemIngameType itemType);
    std::vector<ItemIngameSlotEquipData>& ListItemIngameSlotEquiped() { return Data.ListItemIngameSlotEquiped; }

    // -- Personal offer -------------------------------------------------------
    // The saved item of the same id takes progress, isFlip and isCollected;
    // an unknown id is appended whole. Saves.
    void SetPresonalItemData(const PersonalItemData& item);
    PersonalItemData* GetPersonalItemData(int id);
    void ResetListPersonalItemData();
    std::vector<PersonalItemData>& ListPersonalItemData() { return Data.ListPersonalItemData; }

    // -- Bosses ---------------------------------------------------------------
    bool IsBossInLevelDefeated(int bossID) const;
    // One more defeat of that boss (a record appended for the first). Saves.
    void SetBossDefeatInLevel(int bossID);

    // -- Economy figures over the owned characters' next-upgrade coin costs ---
    int64_t HighestCoinUpgradeCharacterCurrent() const;  // 0 when none is above 0
    int64_t LowestCoinUpgradeCharacterCurrent() const;   // 0 when none is owned
    int64_t TotalCoinUpgradeCharacterCurrent() const;
    // The total divided by (owned count + 1), truncated.
    int64_t AverageCoinUpgradeCharacter() const;
    // Sum of each owned character's first-row damage grown to its level by
    // the health coefficient (the rule the item and turret damage is tuned on).
    int64_t TotalDameOfAllCharacter() const;

    // -- Asset look-ups (first match in list order, nullptr for none) --------
    const CharConfig* GetConfigCharaterById(int _id) const;
    const CharConfig* GetConfigCharacterByType(CharacterNameType _type) const;
    // A uniformly random roster entry (nullptr for an empty roster).
    const CharConfig* GetConfigCharacterRandom() const;
    const CharacterConfig* ListCharacterConfig() const { return charaterConfig.get(); }
    bool CheckIdSkinBuyWithAds(CharacterNameType type, int idSkin) const;
    const ItemResourceInfo* GetItemResourceInfo(ItemResourceType itemType) const;
    const BossInfoConfig* GetConfigBossById(int _id) const;
    const BossInfoConfig* GetConfigBossByType(BossType _type) const;
    // Row `level` of the level table, the last row past the end (row 0 for a
    // negative index); nullptr only when there is no table.
    const LevelDataInfo* GetLevelDataInfo(int level) const;

private:
    // The first pass of the new-skin offers: per owned character, the skins
    // neither owned nor already offered.
    std::vector<GetNewSkinCharacterData> SkinsNotOwnedNorOffered();
};
