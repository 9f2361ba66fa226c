#include "GameScenes.h"

#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace {

// Reports the splash scene's life in the log, second by second, so a
// person running the headless build can follow the frame loop.
class SplashProbe : public engine::Component {
public:
    void OnCreate() override { engine::Log::Info("Spl: scene objects created"); }
    void OnFirstFrame() override {
        engine::Log::Info("Spl: first frame");
        StartSequence("Heartbeat", Heartbeat());
    }
    void OnRemove() override { engine::Log::Info("Spl: scene unloaded"); }

private:
    engine::Sequence Heartbeat() {
        for (int second = 1;; ++second) {
            co_await engine::Wait::Seconds(1.0);
            auto& clock = engine::Engine::Current().clock();
            engine::Log::Info("Spl: " + std::to_string(second) + " s, frame " + std::to_string(clock.frameCount()));
        }
    }
};

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.scenes().Register("Spl", [](engine::World& world) {
        world.CreateObject("SplashSceneManager")->AddComponent<SplashProbe>();
    });
    engine.scenes().Register("GamePlay", [](engine::World& world) { world.CreateObject("GamePlay"); });
}
