#pragma once
// The large progress record the save benchmarks share: every character
// owned at a high level with all its skins, every item stocked and
// equipped, long offer and boss lists.
#include "data/GameDataSave.h"
#include "data/GameTypes.h"

namespace benchsave {

inline void FillLargeRecord(GameDataSave& d) {
    d.listCharacterData.clear();
    d.ListCharacterAvailableID.clear();
    d.ListGetNewSkinCharacterData.clear();
    for (int id = 0; id < kCharacterNameTypeCount; ++id) {
        CharacterData c;
        c.id = id;
        c.level = 100;
        c.selectedSkin = 7;
        c.UnlockedSkin.clear();
        for (int skin = 0; skin < 12; ++skin) c.UnlockedSkin.push_back(skin);
        d.listCharacterData.push_back(c);
        d.ListCharacterAvailableID.push_back(id);
        d.ListGetNewSkinCharacterData.push_back({id, c.UnlockedSkin});
        d.ListCharacterTryShowed.push_back(id);
    }
    d.ListItemIngameData.clear();
    for (int type = 1; type <= 11; ++type)
        d.ListItemIngameData.push_back({static_cast<ItemIngameType>(type), 9'000'000'000LL + type});
    for (int slot = 0; slot < 3; ++slot)
        d.ListItemIngameSlotEquiped.push_back({slot, static_cast<ItemIngameType>(slot + 1)});
    for (int boss = 0; boss < kBossTypeCount; ++boss) d.ListBossDefeatInLevel.push_back({boss, 99});
    for (int i = 0; i < 6; ++i)
        d.ListPersonalItemData.push_back({i, PersonalRewardType::ITEM, i, 1'000'000, i, true, false});
    d.Coin = 9'007'199'254'740'993LL;
    d.Diamond = 123'456'789;
    d.FirstDate = d.SubDate = d.TimeSpin = d.TimeEvent = d.timeResetPersonal = "2024-03-05 10:20:30";
    d.FirstOpen = true;
    d.CurrentLevel = 99;
    d.LevelUnlocked = 100;
}

}  // namespace benchsave
