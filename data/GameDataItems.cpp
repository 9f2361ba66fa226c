// GameData: the in-level item stock and equip slots, the personal offer,
// boss defeats, the economy figures and the look-ups into the assets.
#include <algorithm>

#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "framework/util/Utils.h"

namespace {

// The record look-ups below share this linear search: it returns a pointer to the first element
// that satisfies the predicate, or null when none does or the list is empty. Through decltype on
// front() the pointer is const for a const list, so const methods can use it too. It points into
// the container itself, so a later push_back or clear may leave it dangling; methods that edit a
// record write through it first and then call Save().
template <class List, class Pred>
auto FindFirst(List& list, Pred pred) -> decltype(&list.front()) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

// ---- Assets -------------------------------------------------------------------

void GameData::LoadConfigAssets() {
    engine::Assets& assets = engine::Engine::Current().assets();
    // An asset is loaded only while its pointer is still empty, so a repeated call keeps what is
    // there and does not replace configs that callers may still point into.
    if (!charaterConfig) charaterConfig = ConfigAssets::LoadCharacterConfig(assets);
    if (!itemResourceData) itemResourceData = ConfigAssets::LoadItemResourceData(assets);
    if (!bossConfig) bossConfig = ConfigAssets::LoadBossConfig(assets);
    if (!levelData) levelData = ConfigAssets::LoadZombieLevelData(assets);
}

int GameData::NumberCharater() const {
    return charaterConfig ? static_cast<int>(charaterConfig->charConfig.size()) : 0;
}

// ---- Item stock and equip slots ---------------------------------------------

int64_t GameData::AmountItemIngame(ItemIngameType itemType) const {
    // A missing record and a record with amount 0 both read as 0.
    const auto* stock =
        FindFirst(Data.ListItemIngameData, [itemType](const ItemIngameDataBase& e) { return e.type == itemType; });
    return stock ? stock->amount : 0;
}

// The amount is a change, not a new total: with 3 in stock, passing -1 leaves 2 and passing 5
// leaves 8.
void GameData::SetAmountItemIngame(ItemIngameType itemType, int64_t amountValue) {
    if (itemType == ItemIngameType::None) return;
    if (auto* stock =
            FindFirst(Data.ListItemIngameData, [itemType](const ItemIngameDataBase& e) { return e.type == itemType; })) {
        // No lower bound: callers check the stock before they spend it.
        stock->amount += amountValue;
    } else {
        // A first record cannot start below zero: a change of -2 for an unrecorded kind stores 0,
        // a change of 2 stores 2.
        Data.ListItemIngameData.push_back({itemType, std::max<int64_t>(amountValue, 0)});
    }
    Save();
}

bool GameData::IsItemIngameEquiped(ItemIngameType itemType) const {
    // RemoveItemIngameEquiped leaves None in emptied slots, so without this test an emptied slot
    // would count as None being equipped.
    if (itemType == ItemIngameType::None) return false;
    return std::any_of(Data.ListItemIngameSlotEquiped.begin(), Data.ListItemIngameSlotEquiped.end(),
                       [itemType](const ItemIngameSlotEquipData& s) { return s.type == itemType; });
}

ItemIngameType GameData::GetTypeItemInSlot(int slotID) const {
    // The slot id is compared with the number of slot records first, so a
    // lone record for slot 2 is not found: slots are meant to be filled in order.
    if (slotID >= static_cast<int>(Data.ListItemIngameSlotEquiped.size())) return ItemIngameType::None;
    // With records for slots 0 and 1, id 1 passes the size test (1 < 2) and is searched by its
    // slotID, while id 2 has already returned None.
    const auto* slot = FindFirst(Data.ListItemIngameSlotEquiped,
                                 [slotID](const ItemIngameSlotEquipData& s) { return s.slotID == slotID; });
    return slot ? slot->type : ItemIngameType::None;
}

void GameData::SetItemIngameEquip(ItemIngameType itemType, int slotID) {
    // A kind occupies one slot at most: moving it takes a remove first.
    if (IsItemIngameEquiped(itemType)) return;
    // A known slot is overwritten, which displaces the item it held without a separate remove. A
    // record is appended only for a slot id not yet listed, so this method keeps one record per
    // slot. The stock amounts are not touched.
    if (auto* slot = FindFirst(Data.ListItemIngameSlotEquiped,
                               [slotID](const ItemIngameSlotEquipData& s) { return s.slotID == slotID; })) {
        // Only None can match here, since another kind already in the slot would have returned at
        // the equipped check; emptying an empty slot thus skips the save.
        if (slot->type == itemType) return;
        slot->type = itemType;
    } else {
        Data.ListItemIngameSlotEquiped.push_back({slotID, itemType});
    }
    Save();
}

void GameData::RemoveItemIngameEquiped(ItemIngameType itemType) {
    if (itemType == ItemIngameType::None) return;
    auto* slot = FindFirst(Data.ListItemIngameSlotEquiped,
                           [itemType](const ItemIngameSlotEquipData& s) { return s.type == itemType; });
    if (!slot) return;
    // The record stays and only its kind is cleared. GetTypeItemInSlot compares the id with the
    // record count, so erasing slot 0 out of slots 0 and 1 would make slot 1 read as None (1 >=
    // 1).
    slot->type = ItemIngameType::None;
    Save();
}

// ---- Personal offer -----------------------------------------------------------

void GameData::SetPresonalItemData(const PersonalItemData& item) {
    if (auto* saved = GetPersonalItemData(item.id)) {
        // The reward was fixed when the offer was built; only the progress moves.
        saved->progress = item.progress;
        saved->isFlip = item.isFlip;
        saved->isCollected = item.isCollected;
    } else {
        Data.ListPersonalItemData.push_back(item);
    }
    Save();
}

// Edits made through the returned pointer reach the save only with a later Save(). Do not keep it
// across a call that adds an offer or resets the list.
PersonalItemData* GameData::GetPersonalItemData(int id) {
    return FindFirst(Data.ListPersonalItemData, [id](const PersonalItemData& p) { return p.id == id; });
}

void GameData::ResetListPersonalItemData() {
    Data.ListPersonalItemData.clear();
    Save();
}

// ---- Bosses ---------------------------------------------------------------------

bool GameData::IsBossInLevelDefeated(int bossID) const {
    // The presence of a record is what counts as defeated; defeatTimes is not consulted.
    return FindFirst(Data.ListBossDefeatInLevel, [bossID](const BossDefeatLevelData& b) { return b.bossID == bossID; }) !=
           nullptr;
}

void GameData::SetBossDefeatInLevel(int bossID) {
    if (auto* record =
            FindFirst(Data.ListBossDefeatInLevel, [bossID](const BossDefeatLevelData& b) { return b.bossID == bossID; }))
        record->defeatTimes += 1;
    else
        Data.ListBossDefeatInLevel.push_back({bossID, 1});
    Save();
}

// ---- Economy figures ------------------------------------------------------------

int64_t GameData::HighestCoinUpgradeCharacterCurrent() const {
    // Starting from 0 also makes 0 the answer when no character is owned.
    int64_t highest = 0;
    for (const CharacterData& c : Data.listCharacterData)
        highest = std::max(highest, GameConfiguration::GetCoinUpgradeChar(c.id, c.level));
    return highest;
}

int64_t GameData::LowestCoinUpgradeCharacterCurrent() const {
    const auto& owned = Data.listCharacterData;
    if (owned.empty()) return 0;
    // Seeded from the first owned character, because a start of 0 would win against every positive
    // cost. The empty test above is what makes front() valid.
    int64_t lowest = GameConfiguration::GetCoinUpgradeChar(owned.front().id, owned.front().level);
    for (const CharacterData& c : owned) lowest = std::min(lowest, GameConfiguration::GetCoinUpgradeChar(c.id, c.level));
    return lowest;
}

int64_t GameData::TotalCoinUpgradeCharacterCurrent() const {
    int64_t total = 0;
    for (const CharacterData& c : Data.listCharacterData) total += GameConfiguration::GetCoinUpgradeChar(c.id, c.level);
    return total;
}

// With two owned characters whose upgrades cost 100 and 200 the result is 300 / 3 = 100. The extra
// one also keeps the division valid when nobody is owned: 0 / 1 = 0.
int64_t GameData::AverageCoinUpgradeCharacter() const {
    // The divisor is the count plus one, as the coin offers are tuned on it.
    return TotalCoinUpgradeCharacterCurrent() / (static_cast<int64_t>(Data.listCharacterData.size()) + 1);
}

int64_t GameData::TotalDameOfAllCharacter() const {
    int64_t total = 0;
    for (const CharacterData& c : Data.listCharacterData) {
        const CharConfig* config = GetConfigCharaterById(c.id);
        const CharacterStatsInfo* first = config ? config->FirstStatsRow() : nullptr;
        // A character without a config or without a stats row adds nothing to the total, and the
        // rest are still summed.
        if (!first) continue;
        // Grown by the health coefficient: the item and turret damage that
        // reads this total is balanced on it.
        total += GameConfiguration::CharacterStatsUpgradeFormula(first->damage, first->upgradeHealthCoefficient, c.level);
    }
    return total;
}

// ---- Asset look-ups -------------------------------------------------------------

const CharConfig* GameData::GetConfigCharaterById(int _id) const {
    if (!charaterConfig) return nullptr;
    return FindFirst(charaterConfig->charConfig, [_id](const CharConfig& c) { return c.id == _id; });
}

const CharConfig* GameData::GetConfigCharacterByType(CharacterNameType _type) const {
    if (!charaterConfig) return nullptr;
    return FindFirst(charaterConfig->charConfig, [_type](const CharConfig& c) { return c.type == _type; });
}

const CharConfig* GameData::GetConfigCharacterRandom() const {
    if (!charaterConfig) return nullptr;
    std::vector<const CharConfig*> entries;
    // The loop variable must be a reference: the addresses collected are those of the config's own
    // entries, which outlive this call.
    for (const CharConfig& c : charaterConfig->charConfig) entries.push_back(&c);
    return Utils::GetRandom(entries);
}

bool GameData::CheckIdSkinBuyWithAds(CharacterNameType type, int idSkin) const {
    const CharConfig* config = GetConfigCharacterByType(type);
    if (!config) return false;
    const auto& ads = config->listIdSkinAds;
    return std::find(ads.begin(), ads.end(), idSkin) != ads.end();
}

const ItemResourceInfo* GameData::GetItemResourceInfo(ItemResourceType itemType) const {
    return itemResourceData ? itemResourceData->GetInfoByType(itemType) : nullptr;
}

const BossInfoConfig* GameData::GetConfigBossById(int _id) const {
    if (!bossConfig) return nullptr;
    return FindFirst(bossConfig->listBossInfo, [_id](const BossInfoConfig& b) { return b.id == _id; });
}

const BossInfoConfig* GameData::GetConfigBossByType(BossType _type) const {
    if (!bossConfig) return nullptr;
    return FindFirst(bossConfig->listBossInfo, [_type](const BossInfoConfig& b) { return b.type == _type; });
}

const LevelDataInfo* GameData::GetLevelDataInfo(int level) const {
    if (!levelData || levelData->levelDataInfo.empty()) return nullptr;
    const auto& rows = levelData->levelDataInfo;
    // The level is a zero-based row index held within the table: with 10 rows, level 12 gives row
    // 9 and level -1 gives row 0. The empty test must come first, as clamp needs its upper bound
    // not to be below its lower one.
    const int index = std::clamp(level, 0, static_cast<int>(rows.size()) - 1);
    return &rows[static_cast<size_t>(index)];
}
