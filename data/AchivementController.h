#pragma once
// The game's way into the achievement store: achievements by their text key
// ("01" to "33"), and the rules that turn acquisitions into progress. It
// sits on the store's own object (so it outlives scene changes with it) and
// forwards to `_achievementManager`; when that store is gone it forwards to
// the store's `instance`, so a controller made elsewhere still reaches the
// living store. Every call does nothing without a store or for a key the
// list does not hold.
#include <string_view>

#include "data/GameTypes.h"
#include "engine/Object.h"
#include "framework/core/SingletonBehaviour.h"

class AchievementManager;

class AchivementController : public SingletonBehaviour<AchivementController> {
public:
    static constexpr std::string_view kDefaultKey = "SettedDefaultAchievement";

    engine::Ref<AchievementManager> _achievementManager;

    // Sets "SettedDefaultAchievement" to 1 when it reads 0 (or is missing).
    void OnFirstFrame() override;

    void SetAchievementProgress(std::string_view key, float progress);
    void AddAchievementProgress(std::string_view key, float progress);
    void Unlock(std::string_view key);
    bool IsAchievementUnlocked(std::string_view key) const;
    void ResetAllAchievementState();

    // n = owned characters - 1; "04", "05" and "06", where not unlocked, get
    // progress n. Call after the player is given a character.
    void CheckAchievementCharacterUnlock();
    // The bought character's own achievement gets progress 1: Shotgun "07",
    // Archer "08", Ak47 "09", Shuriken "10", Flamethrower "11", Gatling "12",
    // Witch "13"; Pistol, TwoPistol and Bazoka have none.
    void CheckBuyCharacterAchievement(CharacterNameType characterName);

    // The key of a character's own achievement; empty for those without one.
    static std::string_view BuyCharacterKey(CharacterNameType characterName);

private:
    AchievementManager* Store() const;
};
