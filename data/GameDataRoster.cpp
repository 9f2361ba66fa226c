// GameData: the player's roster - available and owned characters, their
// skins, the new-skin offers and the trial offers.
#include <algorithm>

#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "data/SquadSpawner.h"
#include "framework/util/Utils.h"

namespace {

// The id lists of the roster are plain vectors used as sets: the methods that add an id ask here
// first, so that none is stored twice. An empty list gives false.
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The first owned record of a character, whether or not it is still listed
// as available (the skin operations act on it either way).
template <class Records>
auto FirstRecord(Records& records, int id) -> decltype(&records.front()) {
    // The result is const or not, following the list passed in, and null when nothing matches. It
    // points into the vector, so adding or erasing a character may invalidate it.
    auto it = std::find_if(records.begin(), records.end(), [id](const CharacterData& c) { return c.id == id; });
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

// Available and owned are separate states: this one is an id in a list, while owning a character
// means having a CharacterData record.
bool GameData::IsCharacterAvailable(int id) const { return Contains(Data.ListCharacterAvailableID, id); }

bool GameData::IsCharacterUnlocked(int id) const { return FirstRecord(Data.listCharacterData, id) != nullptr; }

void GameData::SetCharacterAvailable(int id) {
    // Returning early avoids both a duplicate id and a needless save.
    if (IsCharacterAvailable(id)) return;
    Data.ListCharacterAvailableID.push_back(id);
    Save();
}

void GameData::UnlockCharacter(int id) {
    // A character must be made available before it can be owned.
    if (!IsCharacterAvailable(id) || IsCharacterUnlocked(id)) return;
    CharacterData owned;
    owned.id = id;
    owned.level = 1;
    owned.selectedSkin = 0;
    // Skin 0 is selected from the start, so it must also be listed as unlocked; otherwise it would
    // be reported as a skin still to be obtained.
    owned.UnlockedSkin = {0};
    Data.listCharacterData.push_back(owned);
    Save();
}

// The whole record goes, with its level and skins, while the character stays available. A later
// UnlockCharacter therefore starts again at level 1 with skin 0.
void GameData::LockCharacter(int id) {
    auto& records = Data.listCharacterData;
    auto it = std::find_if(records.begin(), records.end(), [id](const CharacterData& c) { return c.id == id; });
    if (it == records.end()) return;
    records.erase(it);
    Save();
}

// Null means either not available or not owned. The availability test makes this stricter than
// FirstRecord, which the skin methods use directly.
CharacterData* GameData::GetCharacterData(int id) {
    if (!IsCharacterAvailable(id)) return nullptr;
    return FirstRecord(Data.listCharacterData, id);
}

void GameData::SetCharacterData(const CharacterData& value) {
    CharacterData* owned = FirstRecord(Data.listCharacterData, value.id);
    if (!owned) return;
    // Only the level is taken over; skins in the passed value are ignored, as they change through
    // the skin methods.
    owned->level = value.level;
    Save();
}

void GameData::UnlockSkinByIdCharacter(int idCharacter, int idSkinUnlock) {
    CharacterData* owned = FirstRecord(Data.listCharacterData, idCharacter);
    if (!owned) return;
    if (!Contains(owned->UnlockedSkin, idSkinUnlock)) owned->UnlockedSkin.push_back(idSkinUnlock);
    // Selection happens even when the skin was already unlocked, so a repeated call still switches
    // to it.
    owned->selectedSkin = idSkinUnlock;
    Save();
}

void GameData::UnlockSkinByIdCharacterNotSelected(int idCharacter, int idSkinUnlock) {
    CharacterData* owned = FirstRecord(Data.listCharacterData, idCharacter);
    if (!owned) return;
    if (!Contains(owned->UnlockedSkin, idSkinUnlock)) owned->UnlockedSkin.push_back(idSkinUnlock);
    Save();
}

void GameData::SetSkinByIdCharacter(int idCharacter, int idSkinUnlock) {
    CharacterData* owned = FirstRecord(Data.listCharacterData, idCharacter);
    if (!owned) return;
    // UnlockedSkin is left as it is: selecting a skin does not unlock it.
    owned->selectedSkin = idSkinUnlock;
    Save();
}

int GameData::GetSkinByIdCharacter(int idCharacter) const {
    if (const CharacterData* owned = FirstRecord(Data.listCharacterData, idCharacter)) return owned->selectedSkin;
    // Not owned: the skin such a character wears (trials, rescued teammates).
    if (const CharConfig* config = GetConfigCharaterById(idCharacter)) return config->selectedSkin;
    return 0;
}

bool GameData::CheckSkinUnlockByCharId(int idChar, int idSkin) const {
    const CharacterData* owned = FirstRecord(Data.listCharacterData, idChar);
    return owned && Contains(owned->UnlockedSkin, idSkin);
}

// The last two conditions mirror those of UnlockCharacter, so a true answer means the unlock will
// add a record; the config is required on top.
bool GameData::CanGrantCharacter(int id) const {
    return GetConfigCharaterById(id) && IsCharacterAvailable(id) && !IsCharacterUnlocked(id);
}

bool GameData::CanGrantSkin(int idCharacter, int idSkin) const {
    const CharConfig* config = GetConfigCharaterById(idCharacter);
    // Valid skin ids run from 0 to skinCount - 1: with skinCount 4, ids 0 to 3 pass and 4 is
    // refused.
    if (!config || idSkin < 0 || idSkin >= config->skinCount) return false;
    return IsCharacterUnlocked(idCharacter) && !CheckSkinUnlockByCharId(idCharacter, idSkin);
}

bool GameData::AllCharacterUnlocked() const {
    // Without a config there is no character left to unlock, hence true.
    if (!charaterConfig) return true;
    return std::all_of(charaterConfig->charConfig.begin(), charaterConfig->charConfig.end(),
                       [this](const CharConfig& c) { return IsCharacterUnlocked(c.id); });
}

int GameData::NextIdCharacterCanUnlock() const {
    // The order of listIDCharacter decides. If it runs 1, 2, 3 with 1 owned and only 3 also
    // available, this returns 3, whereas IdCharacterUnlockLess ignores availability and returns 2.
    for (int id : GameConfiguration::listIDCharacter)
        if (IsCharacterAvailable(id) && !IsCharacterUnlocked(id)) return id;
    return -1;
}

bool GameData::PreviousCharacterUnlocked(int id) const {
    const auto& order = GameConfiguration::listIDCharacter;
    auto it = std::find(order.begin(), order.end(), id);
    // The first character has no predecessor, and an id outside the order has no position, so both
    // count as satisfied. This must precede the step back by one.
    if (it == order.end() || it == order.begin()) return true;
    return IsCharacterUnlocked(*(it - 1));
}

int GameData::IdCharacterUnlockLess() const {
    for (int id : GameConfiguration::listIDCharacter)
        if (!IsCharacterUnlocked(id)) return id;
    return -1;
}

std::vector<int> GameData::ListIDCharacterNotUnlock() const {
    std::vector<int> ids;
    for (int id : GameConfiguration::listIDCharacter)
        if (!IsCharacterUnlocked(id)) ids.push_back(id);
    return ids;
}

std::vector<SkinCharacterNotUnlockData> GameData::ListSkinCharacterNotUnlock() const {
    std::vector<SkinCharacterNotUnlockData> result;
    for (const CharacterData& owned : Data.listCharacterData) {
        const CharConfig* config = GetConfigCharaterById(owned.id);
        if (!config) continue;
        SkinCharacterNotUnlockData missing;
        missing.characterID = owned.id;
        // With skinCount 3 and skins 0 and 2 unlocked, only 1 is listed. Characters with nothing
        // missing are left out of the result.
        for (int skin = 0; skin < config->skinCount; ++skin)
            if (!Contains(owned.UnlockedSkin, skin)) missing.listIDSkinNotUnlock.push_back(skin);
        if (!missing.listIDSkinNotUnlock.empty()) result.push_back(std::move(missing));
    }
    return result;
}

// Covers owned characters only, so it is also true when none is owned.
bool GameData::IsAllSkinOfCharacterUnlocked() const { return ListSkinCharacterNotUnlock().empty(); }

bool GameData::IsCharacterFullSkinWithID(int id) const {
    const CharacterData* owned = FirstRecord(Data.listCharacterData, id);
    if (!owned) return false;
    const CharConfig* config = GetConfigCharaterById(id);
    const int skins = config ? config->skinCount : 0;
    for (int skin = 0; skin < skins; ++skin)
        if (!Contains(owned->UnlockedSkin, skin)) return false;
    return true;
}

GetNewSkinCharacterData* GameData::GetNewSkinCharacterDataWithId(int id) {
    auto& list = Data.ListGetNewSkinCharacterData;
    auto it = std::find_if(list.begin(), list.end(), [id](const GetNewSkinCharacterData& e) { return e.characterID == id; });
    return it == list.end() ? nullptr : &*it;
}

// Lists, for each owned character with a config, the skins neither unlocked nor offered before.
// With skinCount 4, skin 0 unlocked and skin 2 offered, the entry holds 1 and 3; a character with
// no such skin gets no entry.
std::vector<GetNewSkinCharacterData> GameData::SkinsNotOwnedNorOffered() {
    std::vector<GetNewSkinCharacterData> result;
    for (const CharacterData& owned : Data.listCharacterData) {
        const CharConfig* config = GetConfigCharaterById(owned.id);
        if (!config) continue;
        const GetNewSkinCharacterData* offered = GetNewSkinCharacterDataWithId(owned.id);
        GetNewSkinCharacterData entry;
        entry.characterID = owned.id;
        for (int skin = 0; skin < config->skinCount; ++skin) {
            if (Contains(owned.UnlockedSkin, skin)) continue;
            if (offered && Contains(offered->listIdSkinGetNew, skin)) continue;
            entry.listIdSkinGetNew.push_back(skin);
        }
        if (!entry.listIdSkinGetNew.empty()) result.push_back(std::move(entry));
    }
    return result;
}

std::vector<GetNewSkinCharacterData> GameData::ListSkinCharacterCanGetNew() {
    auto result = SkinsNotOwnedNorOffered();
    if (!result.empty()) return result;
    // Every skin not owned has been offered once: the offers start afresh.
    Data.ListGetNewSkinCharacterData.clear();
    Save();
    // Computed again because clearing the offers changes the answer; it can still be empty when
    // every skin is owned.
    return SkinsNotOwnedNorOffered();
}

void GameData::ResetListSkinCharacterGetNew() {
    // The offer history is dropped only once it is used up; while one skin is still unoffered,
    // nothing changes.
    if (!SkinsNotOwnedNorOffered().empty()) return;
    Data.ListGetNewSkinCharacterData.clear();
    Save();
}

void GameData::SetSkinCharacterGetNew(int idChar, int idSkin) {
    if (GetNewSkinCharacterData* entry = GetNewSkinCharacterDataWithId(idChar)) {
        if (Contains(entry->listIdSkinGetNew, idSkin)) return;
        entry->listIdSkinGetNew.push_back(idSkin);
    } else {
        GetNewSkinCharacterData added;
        added.characterID = idChar;
        added.listIdSkinGetNew = {idSkin};
        Data.ListGetNewSkinCharacterData.push_back(std::move(added));
    }
    Save();
}

void GameData::SetCharacterTry(int id) {
    if (Contains(Data.ListCharacterTryShowed, id)) return;
    Data.ListCharacterTryShowed.push_back(id);
    Save();
}

int GameData::GetIDCharacterCanTry() {
    std::vector<int> locked;
    if (charaterConfig)
        for (const CharConfig& c : charaterConfig->charConfig)
            if (!IsCharacterUnlocked(c.id)) locked.push_back(c.id);
    if (locked.empty()) return -1;
    // Held by reference so that the clear below empties the saved list, not a copy.
    auto& shown = Data.ListCharacterTryShowed;
    if (std::all_of(locked.begin(), locked.end(), [&](int id) { return Contains(shown, id); })) {
        // Every locked character was offered: start again. Not written now;
        // the next save (closing the offer through SetCharacterTry) carries it.
        shown.clear();
    }
    // Never empty here: either some locked id was not yet shown, or the list was just cleared and
    // all qualify. With 3 and 5 locked and 3 shown, only 5 remains; with both shown, both return.
    std::vector<int> candidates;
    for (int id : locked)
        if (!Contains(shown, id)) candidates.push_back(id);
    return Utils::GetRandom(candidates);
}

#if SQUADGAME_DEBUG_ACTIONS
void GameData::UnlockAllCharacter() {
    if (!charaterConfig) return;
    for (const CharConfig& c : charaterConfig->charConfig) {
        // Must come before UnlockCharacter, which refuses a character that is not available.
        SetCharacterAvailable(c.id);
        UnlockCharacter(c.id);
        if (ISquadSpawner* battle = ISquadSpawner::Current()) battle->SpawnIntoBattle(c.id);
    }
}

void GameData::UnlockFullSkin() {
    if (!charaterConfig) return;
    for (const CharConfig& c : charaterConfig->charConfig) {
        if (!IsCharacterAvailable(c.id) || !IsCharacterUnlocked(c.id)) continue;
        // Each call also selects the skin it unlocks, so the last one ends up worn: with skinCount
        // 4, skin 3.
        for (int skin = 0; skin < c.skinCount; ++skin) UnlockSkinByIdCharacter(c.id, skin);
    }
}
#endif
