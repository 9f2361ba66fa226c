#pragma once
namespace engine {
class Engine;
}
// Registers the game's scenes ("Spl", "GamePlay") with the engine.
void RegisterGameScenes(engine::Engine& engine);
