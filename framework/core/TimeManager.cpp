/*
 * Routes pause events and direct calls to the engine clock's time scale. Each path overwrites the
 * same value and none remembers the earlier one, so a ContinueGame during slow motion ends it at
 * scale 1.
 */
#include "framework/core/TimeManager.h"

#include "engine/Engine.h"

namespace {

engine::Clock& GameClock() { return engine::Engine::Current().clock(); }

constexpr float kBaseFixedStep = 0.02f;

}  // namespace

void TimeManager::OnFirstFrame() {
    EventDispatcher::RegisterListener(EventID::PauseGame, EventCallback(this, &TimeManager::OnPauseGame));
    EventDispatcher::RegisterListener(EventID::ContinueGame, EventCallback(this, &TimeManager::OnContinueGame));
    registered_ = true;
}

void TimeManager::OnRemove() {
    // Removal may come before the first frame, when there is nothing to unregister.
    if (!registered_) return;
    EventDispatcher::RemoveListener(EventID::PauseGame, EventCallback(this, &TimeManager::OnPauseGame));
    EventDispatcher::RemoveListener(EventID::ContinueGame, EventCallback(this, &TimeManager::OnContinueGame));
    registered_ = false;
}

void TimeManager::OnPauseGame(engine::Component*, const std::any&) { SetTimeScale(0); }
void TimeManager::OnContinueGame(engine::Component*, const std::any&) { SetTimeScale(1); }

void TimeManager::SetPause(bool pause) { SetTimeScale(pause ? 0.0f : 1.0f); }

void TimeManager::SetTimeScale(float value) { GameClock().SetTimeScale(value); }

void TimeManager::Slomotion() { Slomotion(slowdownFactor); }

void TimeManager::Slomotion(float slowdown) {
    engine::Clock& clock = GameClock();
    clock.SetTimeScale(slowdown);
    // Uses the scale read back from the clock; the default factor 0.5 gives a step of 0.5 x 0.02 =
    // 0.01 s.
    clock.SetFixedDeltaTime(clock.timeScale() * kBaseFixedStep);
}

void TimeManager::DoNormal() { GameClock().SetTimeScale(1); }
