/*
 * Forwards achievement calls made by text key to a store that works by list position, translating
 * the key with FindAchievementIndex on each call. The store is resolved again every time, so a
 * controller whose own store is gone still finds the shared instance, and calls made with neither
 * are dropped. Acquiring characters goes through the same calls, once for the size of the roster
 * and once for the kind acquired.
 */
#include "data/AchivementController.h"

#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/Preferences.h"

AchievementManager* AchivementController::Store() const {
    if (AchievementManager* own = _achievementManager.get()) return own;
    return AchievementManager::instance.get();
}

void AchivementController::OnFirstFrame() {
    engine::Preferences& prefs = gameObject().world().engine().preferences();
    // Only a zero is replaced, so a value already saved under this key is left as it is.
    if (prefs.GetInt(kDefaultKey) == 0) prefs.SetInt(kDefaultKey, 1);
}

void AchivementController::SetAchievementProgress(std::string_view key, float progress) {
    if (AchievementManager* store = Store()) store->SetAchievementProgress(store->FindAchievementIndex(key), progress);
}

void AchivementController::AddAchievementProgress(std::string_view key, float progress) {
    if (AchievementManager* store = Store()) store->AddAchievementProgress(store->FindAchievementIndex(key), progress);
}

void AchivementController::Unlock(std::string_view key) {
    if (AchievementManager* store = Store()) store->Unlock(store->FindAchievementIndex(key));
}

bool AchivementController::IsAchievementUnlocked(std::string_view key) const {
    const AchievementManager* store = Store();
    return store && store->AchievementUnlocked(key);
}

void AchivementController::ResetAllAchievementState() {
    if (AchievementManager* store = Store()) store->ResetAchievementState();
}

void AchivementController::CheckAchievementCharacterUnlock() {
    GameData* data = GameData::I();
    if (!data) return;
    // The size is unsigned, so it becomes a float before 1 is taken off: an empty list gives -1
    // instead of wrapping to a huge number. With 4 characters owned, the keys are set to 3;
    // setting rather than adding makes repeated calls harmless.
    const float owned = static_cast<float>(data->ListCharacterData().size());
    for (std::string_view key : {"04", "05", "06"})
        if (!IsAchievementUnlocked(key)) SetAchievementProgress(key, owned - 1);
}

std::string_view AchivementController::BuyCharacterKey(CharacterNameType characterName) {
    switch (characterName) {
        case CharacterNameType::Shotgun: return "07";
        case CharacterNameType::Archer: return "08";
        case CharacterNameType::Ak47: return "09";
        case CharacterNameType::Shuriken: return "10";
        case CharacterNameType::Flamethrower: return "11";
        case CharacterNameType::Gatling: return "12";
        case CharacterNameType::Witch: return "13";
        case CharacterNameType::Pistol:
        case CharacterNameType::TwoPistol:
        case CharacterNameType::Bazoka: break;
    }
    return {};
}

void AchivementController::CheckBuyCharacterAchievement(CharacterNameType characterName) {
    // An empty key marks a kind without its own achievement and must not reach the store.
    const std::string_view key = BuyCharacterKey(characterName);
    if (!key.empty()) SetAchievementProgress(key, 1);
}
