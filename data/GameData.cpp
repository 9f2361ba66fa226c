/*
 * Moves the player's record between save text and memory, and turns property changes into saves.
 * On creation the assets load first, then the record is registered with the store and loaded:
 * CheckData judges a text and keeps what it read in checked_, and SetData takes that copy for the
 * chosen text and corrects it with CheckLoaded. Later changes through the setters reach Save by
 * way of Write, which skips values already there; the two currencies add a spend amount and an
 * event on the way. Pausing, losing focus and removal flush the store's queued writes, and removal
 * does so before the record is unregistered.
 */
#include "data/GameData.h"

#include <algorithm>
#include <cmath>

#include "data/GameConfiguration.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveGameManager.h"
#include "services/API.h"
#include "services/TrackingManager.h"

namespace {

// Relies on character ids running from 0 without gaps up to the type count, which is itself not an
// id.
bool IsKnownCharacter(int id) { return id >= 0 && id < kCharacterNameTypeCount; }

// Checks on values read from the save, so a hand-edited or damaged record
// cannot send the game to a level or character that does not exist.
void CheckLoaded(GameDataSave& d, const CharacterConfig* roster) {
    // The two ranges differ: CurrentLevel must index a real level, so 250 becomes 99, while
    // LevelUnlocked may also hold -1 and the level count itself, so 250 becomes 100.
    d.CurrentLevel = std::clamp(d.CurrentLevel, 0, GameConfiguration::TotalLevel - 1);
    d.LevelUnlocked = std::clamp(d.LevelUnlocked, -1, GameConfiguration::TotalLevel);

    std::erase_if(d.listCharacterData, [](const CharacterData& c) { return !IsKnownCharacter(c.id); });
    std::erase_if(d.ListCharacterAvailableID, [](int id) { return !IsKnownCharacter(id); });
    std::erase_if(d.ListCharacterTryShowed, [](int id) { return !IsKnownCharacter(id); });
    std::erase_if(d.ListGetNewSkinCharacterData,
                  [](const GetNewSkinCharacterData& c) { return !IsKnownCharacter(c.characterID); });
    // Skin ids beyond a character's skin count become skin 0, which every
    // character owns: worn, it is skin 0; owned, it is skin 0 once.
    if (roster) {
        for (CharacterData& c : d.listCharacterData) {
            const CharConfig* conf = nullptr;
            for (const CharConfig& cc : roster->charConfig)
                if (cc.id == c.id) conf = &cc;
            // Without a roster entry there is no skin count to judge by, so this character's skin
            // ids stay as loaded.
            if (!conf) continue;
            auto bad = [conf](int skin) { return skin < 0 || skin >= conf->skinCount; };
            if (bad(c.selectedSkin)) c.selectedSkin = 0;
            // Leaving here when no id is bad also guarantees that the replacement below produces
            // at least one 0. The search for the first 0 therefore cannot reach the end, which
            // std::next needs.
            if (std::none_of(c.UnlockedSkin.begin(), c.UnlockedSkin.end(), bad)) continue;
            // With a skin count of 4, the owned list 0, 2, 9, 7 becomes 0, 2, 0, 0; the zeros
            // after the first are then removed, which leaves 0, 2 in their old order.
            std::replace_if(c.UnlockedSkin.begin(), c.UnlockedSkin.end(), bad, 0);
            const auto firstZero = std::find(c.UnlockedSkin.begin(), c.UnlockedSkin.end(), 0);
            c.UnlockedSkin.erase(std::remove(std::next(firstZero), c.UnlockedSkin.end(), 0), c.UnlockedSkin.end());
        }
    }

    for (ItemIngameDataBase& item : d.ListItemIngameData) item.amount = std::max<int64_t>(item.amount, 0);
}

// Whether a member's value as the text held it is the value read back.
// Lists are judged by their kind and length: their elements are read
// leniently one by one, and one that cannot be read is skipped, which a
// copy that reads whole does not lose. Floats survive within their precision.
bool MemberSurvives(const nlohmann::json& given, const nlohmann::ordered_json& kept) {
    if (kept.is_array()) return given.is_array() && given.size() == kept.size();
    // Floats are tested before the general number case, because is_number is true for them too and
    // an exact comparison would reject values that were only rounded to float. An integer in the
    // text is accepted here.
    if (kept.is_number_float()) {
        if (!given.is_number()) return false;
        const double a = given.get<double>(), b = kept.get<double>();
        // The tolerance is absolute up to 1 and relative above it: 0.000001 for 0.5, 0.001 for
        // 1000. A number too large for a float reads back as infinity and fails the finite test.
        return std::isfinite(b) && std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a));
    }
    // An integer member must be written as an integer: 5.0 or the text "5" does not survive.
    // Converting to plain json gives both sides the same type for the comparison.
    if (kept.is_number()) return given.is_number_integer() && given == nlohmann::json(kept);
    return given == nlohmann::json(kept);
}

}  // namespace

// ---- Component steps and persistence --------------------------------------

void GameData::OnCreate() {
    // Must run before the test below, since it is what makes the first instance I; a later
    // instance does not take over the player state registration.
    ManualSingleton<GameData>::OnCreate();
    // The framework and the services read the settings through this.
    if (I() == this) IPlayerState::Register(this, this);
    // The roster and tables first, so the checks on load can use them.
    LoadConfigAssets();
    LoadData();
}

void GameData::OnFirstFrame() {
    if (!AudioManager::Exists()) return;
    // Each of these stores the value back here and saves.
    AudioManager* audio = AudioManager::Instance();
    // All three are read before the first call, because the audio manager writes back into Data
    // while these calls run. A value that comes back unchanged costs no save.
    const float master = Data.MasterVolume, music = Data.MusicVolume, effects = Data.SoundFXVolume;
    audio->SetMasterWithVolume(master);
    audio->SetMusicVolume(music);
    audio->SetSoundFXVolume(effects);
}

void GameData::OnRemove() {
    ManualSingleton<GameData>::OnRemove();
    IPlayerState::Withdraw(this);
    SaveGameManager::I().Flush();
    // The store keeps a plain pointer: it must not outlive this component.
    SaveGameManager::I().UnregisterMandatoryData(kSaveName, this);
}

void GameData::OnAppPause(bool paused) {
    if (paused) SaveGameManager::I().Flush();
}

void GameData::OnAppFocus(bool focused) {
    if (!focused) SaveGameManager::I().Flush();
}

void GameData::LoadData() {
    // Registration comes before the load so that the store has an owner to hand the record's text
    // to.
    RegisterSaveData();
    SaveGameManager::I().Load(true, true, true);
    // FirstOpen is true once the first start has been handled. It is set after both dates, so a
    // start interrupted before that point stamps them again next time.
    if (!Data.FirstOpen) {
        const std::string now = engine::Engine::Current().device().clock().NowLocal().ToText();
        SetFirstDate(now);
        SetSubDate(now);
        SetFirstOpen(true);
        // A fresh record: the services facade sends the first-open event once.
        API::NoteFreshProgress();
    }
}

void GameData::SaveData() {
    RegisterSaveData();
    Save();
}

void GameData::Save() {
    // Raised before the request, so DataChanged already answers true while the store works on it.
    dataChanged_ = true;
    SaveGameManager::I().Save(true, false, true);
}

nlohmann::ordered_json GameData::GetData() { return Data.ToJson(); }

RecordCheck GameData::CheckData(const std::string& data, std::string* problem) const {
    auto refuse = [problem](const char* why) {
        if (problem) *problem = why;
        return RecordCheck::Unreadable;
    };
    if (data.empty()) return refuse("missing");
    // With exceptions off, a broken text gives a discarded value to test for instead of a throw.
    const nlohmann::json json = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return refuse("not JSON (cut short, broken, or a number beyond range)");
    if (!json.is_object()) return refuse("not a JSON object");
    // The record read back as it would be written: a member whose value did
    // not survive was of the wrong type or out of range and is dropped.
    GameDataSave record = GameDataSave::FromJson(json);
    const nlohmann::ordered_json read = record.ToJson();
    // Drops the oldest entry before adding, so the list never grows past four records even when
    // checks are not followed by a SetData.
    if (checked_.size() >= 4) checked_.erase(checked_.begin());  // a load checks at most three copies
    checked_.emplace_back(data, std::move(record));
    std::string dropped;
    // Walks the members the record itself writes. One absent from the text is not counted as
    // dropped, and extra members in the text are not reported.
    for (const auto& [key, kept] : read.items()) {
        auto it = json.find(key);
        if (it == json.end() || MemberSurvives(*it, kept)) continue;
        dropped += (dropped.empty() ? "" : ", ") + key;
    }
    if (dropped.empty()) return RecordCheck::Readable;
    if (problem) *problem = "values of the wrong type or range dropped: " + dropped;
    return RecordCheck::Partly;
}

void GameData::SetData(const std::string& data) {
    if (data.empty()) {
        Data = GameDataSave();
        return;
    }
    std::optional<GameDataSave> loaded;
    // Several copies may have been checked, so the chosen one is found by its whole text. Its
    // record is moved out before the list is cleared.
    for (auto& [text, record] : checked_)
        if (text == data) {
            loaded = std::move(record);
            break;
        }
    checked_.clear();
    // Reached when this text did not go through CheckData beforehand, or its entry has since been
    // pushed out.
    if (!loaded) loaded = GameDataSave::FromText(data);
    Data = loaded ? std::move(*loaded) : GameDataSave();
    // Corrects memory only; the file receives the corrected values with the next save. With no
    // roster loaded, the skin ids are not checked.
    CheckLoaded(Data, charaterConfig.get());
}

void GameData::OnAllDataLoaded() { engine::Log::Info("All Data Loaded!!!"); }

void GameData::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveName, this); }

// ---- Writes with their own rules -------------------------------------------

void GameData::WriteCurrency(int64_t GameDataSave::*field, int64_t GameDataSave::*used, int64_t v,
                             const char* eventName, const char* parameterName) {
    // The member pointers let coins and diamonds share these steps. Going from 500 to 320 stores
    // 180 as the amount used, sends 180 with the event, then stores 320. A second spend of 180
    // leaves the used amount as it is but still sends its event. An increase only stores the new
    // balance.
    const int64_t current = Data.*field;
    if (v == current) return;
    if (v < current) {
        Write(Data.*used, current - v);
        Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(eventName, {{parameterName, Data.*used}});
    }
    Write(Data.*field, v);
}

void GameData::SetCoin(int64_t v) {
    WriteCurrency(&GameDataSave::Coin, &GameDataSave::TotalUsedCoin, v, "coin_tracking", "used_coin");
}

void GameData::SetDiamond(int64_t v) {
    WriteCurrency(&GameDataSave::Diamond, &GameDataSave::TotalUsedDiamond, v, "diamond_tracking", "used_diamond");
}

void GameData::SetCurrentLevel(int v) {
    // A level above the limit is ignored and the old one kept, whereas SetLevelUnlocked lowers
    // such a value to the limit.
    if (v <= GameConfiguration::TotalLevel) Write(Data.CurrentLevel, v);
}

// A smaller value is stored as given, so callers must compare first if the record is to stay the
// highest level.
void GameData::SetLevelUnlocked(int v) { Write(Data.LevelUnlocked, std::min(v, GameConfiguration::TotalLevel)); }

// ---- Plain writes -----------------------------------------------------------

void GameData::SetMuteAll(bool v) { Write(Data.MuteAll, v); }
void GameData::SetMusic(bool v) { Write(Data.Music, v); }
void GameData::SetSoundFX(bool v) { Write(Data.SoundFX, v); }
void GameData::SetVibrate(bool v) { Write(Data.Vibrate, v); }
void GameData::SetMasterVolume(float v) { Write(Data.MasterVolume, v); }
void GameData::SetMusicVolume(float v) { Write(Data.MusicVolume, v); }
void GameData::SetSoundFXVolume(float v) { Write(Data.SoundFXVolume, v); }
// Leaves FixedJoystickChosen alone, so until the player has chosen, IsFixedJoystick keeps
// answering with the remote default whatever is stored here.
void GameData::SetFixedJoystick(bool v) { Write(Data.FixedJoystick, v); }
void GameData::ChooseFixedJoystick(bool fixed) {
    // Both conditions are needed: a first choice that matches the stored kind must still be
    // recorded as the player's own.
    if (Data.FixedJoystickChosen && Data.FixedJoystick == fixed) return;
    Data.FixedJoystickChosen = true;
    Data.FixedJoystick = fixed;
    Save();
}
void GameData::SetFirstOpen(bool v) { Write(Data.FirstOpen, v); }
void GameData::SetFirstPlay(bool v) { Write(Data.FirstPlay, v); }
// The text setters take their argument by value and move it on; Write compares before it moves, so
// an equal text is left unused and nothing is saved.
void GameData::SetFirstDate(std::string v) { Write(Data.FirstDate, std::move(v)); }
void GameData::SetSubDate(std::string v) { Write(Data.SubDate, std::move(v)); }
void GameData::SetRated(bool v) { Write(Data.Rated, v); }
void GameData::SetRemoveAds(bool v) { Write(Data.RemoveAds, v); }
void GameData::SetRemoveStartPack(bool v) { Write(Data.RemoveStarterPack, v); }
void GameData::SetRemoveRamboPack(bool v) { Write(Data.RemoveRamboPack, v); }
void GameData::SetRemoveWeaponSupportPack(bool v) { Write(Data.RemoveWeaponSupportPack, v); }
void GameData::SetRemoveBillionarePack(bool v) { Write(Data.RemoveBillionarePack, v); }
void GameData::SetControlTutorial(bool v) { Write(Data.ControlTutorial, v); }
void GameData::SetUpgradeTut(bool v) { Write(Data.UpgradeTut, v); }
void GameData::SetBestScore(int v) { Write(Data.BestScore, v); }
void GameData::SetSelectSkinTut(bool v) { Write(Data.SelectSkinTut, v); }
void GameData::SetIdSelectSkinTut(int v) { Write(Data.IdSelectSkinTut, v); }
void GameData::SetGDPR(bool v) { Write(Data.GDPR, v); }
void GameData::SetGDPRShowed(bool v) { Write(Data.GDPRShowed, v); }
// Sends no event, and the next decrease through SetCoin overwrites the value with its own amount.
void GameData::SetTotalUsedCoin(int64_t v) { Write(Data.TotalUsedCoin, v); }
void GameData::SetTotalUsedDiamond(int64_t v) { Write(Data.TotalUsedDiamond, v); }
void GameData::SetCountPlayGame(int v) { Write(Data.CountPlayGame, v); }
void GameData::SetMaxWave(int v) { Write(Data.MaxWave, v); }
void GameData::SetLevelGetNewSkin(int v) { Write(Data.LevelGetNewSkin, v); }
void GameData::SetCharacterType(int v) { Write(Data.CharacterType, v); }
void GameData::SetLastCharacterUpgrade(int v) { Write(Data.LastCharacterUpgrade, v); }
void GameData::SetIndexOfDayDaily(int v) { Write(Data.indexOfDayDaily, v); }
void GameData::SetDayClamReward(int v) { Write(Data.dayClamReward, v); }
void GameData::SetDay(int v) { Write(Data.Day, v); }
void GameData::SetFirstDay(int v) { Write(Data.FirstDay, v); }
void GameData::SetStartAngleSpin(float v) { Write(Data.StartAngleSpin, v); }
void GameData::SetTimeSpineFree(std::string v) { Write(Data.timeSpinFree, std::move(v)); }
void GameData::SetTimeSpin(std::string v) { Write(Data.TimeSpin, std::move(v)); }
void GameData::SetNumberSpin(int v) { Write(Data.numberSpin, v); }
void GameData::SetTimeEvent(std::string v) { Write(Data.TimeEvent, std::move(v)); }
void GameData::SetIndexUpgradeMagnet(int v) { Write(Data.indexUpgradeMagnet, v); }
void GameData::SetCountRewardLottery(int v) { Write(Data.CountRewardLottery, v); }
void GameData::SetLevelShowLottery(int v) { Write(Data.LevelShowLottery, v); }
void GameData::SetLevelTryCharacter(int v) { Write(Data.LevelTryCharacter, v); }
void GameData::SetTimeResetPersonal(std::string v) { Write(Data.timeResetPersonal, std::move(v)); }
