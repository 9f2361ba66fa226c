/*
 * Keeps one level instance under this object and replaces it on request. LoadLevel wraps Load in a
 * screen fade; Load sets linkLevel, and Instantiate builds from it at once or, when an old level
 * must go first, from a sequence that waits for its removal. A first load also reports the level
 * start and may advance the unlocked level.
 */
#include "battle/LevelZombieManager.h"

#include <algorithm>

#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/flow/TransitionFX.h"
#include "services/TrackingManager.h"

namespace {

constexpr int kFallbackLevel = 1;

void Track(std::string_view name, const Brelvo::Analytics::AnalyticsParameters& parameters = {}) {
    using Brelvo::Analytics::TrackingManager;
    if (!TrackingManager::Exists()) return;
    if (parameters.empty())
        TrackingManager::Instance()->TrackEvent(name);
    else
        TrackingManager::Instance()->TrackEvent(name, parameters);
}

}  // namespace

std::string LevelZombieManager::LevelPath(int indexLevel) { return "Levels/Level_" + std::to_string(indexLevel); }

// The saved level is zero-based and template numbers start at 1, so a saved 4 loads level 5.
// Without a record, level 1 is loaded.
void LevelZombieManager::OnCreate() {
    if (!CheckInstance()) return;
    const GameData* data = GameData::I();
    const int current = data ? data->CurrentLevel() : 0;
    Load(std::clamp(current + 1, 0, GameConfiguration::TotalLevel));
}

void LevelZombieManager::Load(int indexLevel) {
    linkLevel = linkResoureLevel + std::to_string(indexLevel);
    // The old level is switched off at once, but its replacement waits until ObjLevel reads null,
    // so the two do not coexist. This path returns before the reporting below.
    if (engine::GameObject* old = ObjLevel.get()) {
        old->SetActive(false);
        old->world().Destroy(old);
        StartSequence("DelayLoadScene", DelayLoadScene());
        return;
    }
    Instantiate();

    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Warning("LevelZombieManager: no progress record; the level start is not reported");
        return;
    }
    // The level played after the last one is the last one again.
    const int level = std::clamp(data->CurrentLevel(), 0, GameConfiguration::TotalLevel - 1);
    const int number = level + 1;
    Track("world_start", {{"start_world_id_retry", number}});
    Track("world_retry_" + std::to_string(number));
    // True only for a level beyond the unlocked one: with level 3 and 2 unlocked, "world_start_4"
    // is sent and 3 is stored. A replay skips this.
    if (level > data->LevelUnlocked()) {
        Track("world_start_" + std::to_string(number));
        data->SetLevelUnlocked(data->LevelUnlocked() + 1);
        Track("world_start", {{"start_world_id", number}});
    }
}

void LevelZombieManager::LoadLevel(int indexLevel) {
    if (!TransitionFX::Exists()) {
        Load(indexLevel);
        return;
    }
    // The level changes behind the closed mask, which opens 0.2 s later.
    engine::Ref<LevelZombieManager> self(this);
    // The fade may outlive this object, so the callback checks a reference instead of using this.
    TransitionFX::Instance()->StartFade([self, indexLevel] {
        LevelZombieManager* loader = self.get();
        if (!loader) return;
        loader->Load(indexLevel);
        loader->StartSequence("DelayShowEndFade", loader->DelayShowEndFade());
    });
}

engine::Sequence LevelZombieManager::DelayLoadScene() {
    co_await engine::Wait::Until([this] { return !ObjLevel; });
    Instantiate();
}

engine::Sequence LevelZombieManager::DelayShowEndFade() {
    co_await engine::Wait::Seconds(kEndFadeDelay);
    if (TransitionFX::Exists()) TransitionFX::Instance()->EndFade({});
}

// Tries the wanted template, then level 1 unless that was the one that failed. If both fail,
// ObjLevel is null and the next Load builds directly.
void LevelZombieManager::Instantiate() {
    engine::Templates& templates = engine::Engine::Current().templates();
    const std::string wanted = linkLevel;
    engine::GameObject* level = nullptr;
    if (!templates.Has(wanted))
        engine::Log::Error("LevelZombieManager: no level template " + wanted);
    else if (!(level = templates.Instantiate(wanted, &transform())))
        engine::Log::Error("LevelZombieManager: the level template " + wanted + " did not build");
    const std::string fallback = LevelPath(kFallbackLevel);
    if (!level && wanted != fallback) {
        engine::Log::Error("LevelZombieManager: loading " + fallback + " instead of " + wanted);
        linkLevel = fallback;
        level = templates.Instantiate(fallback, &transform());
        if (!level) engine::Log::Error("LevelZombieManager: the fallback level " + fallback + " did not load either");
    }
    ObjLevel = level;
}
