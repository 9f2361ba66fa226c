#pragma once
// The battle's news for the home view: a hero that became available to
// unlock and a skin won in the battle. Class-wide, kept across the scene
// reload that follows a battle, never saved (a new run starts empty). The
// battle state writes them at the end of a battle; the home view reads and
// clears them. The home popup takes them over by deriving from this struct,
// so they read as `HomePopup::newCharacterAvailable` and so on.
#include "engine/services/Platform.h"

struct HomePopupNews {
    static inline engine::services::RunScoped<bool> newCharacterAvailable{false};
    static inline engine::services::RunScoped<int> newCharacterRescueID{0};
    static inline engine::services::RunScoped<bool> newSkin{false};
    static inline engine::services::RunScoped<int> idCharacterSkin{0};
    static inline engine::services::RunScoped<int> idNewSkin{0};
};
