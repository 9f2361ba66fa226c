#pragma once
// A small open room for the played-level tests: the squad starts low, the
// one wave's area covers the start, the gate stands at the top; `count`
// zombies of one kind and level come from one spawn point at height
// `spawnY`.
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline nlohmann::json OpenRoomLevel(const std::string& zombieType, int level, int count, float spawnY) {
    return nlohmann::json::parse(R"({
      "levelType": "Normal",
      "size": [16, 20],
      "camera": {"left": 0, "right": 16, "bottom": 0, "top": 20},
      "rooms": [{"maxZombieOnMapAtTime": 20, "waves": [{
        "batch": [4, 6], "countdown": 0.5,
        "entries": [{"zombieType": ")" + zombieType + R"(", "levelZombie": )" + std::to_string(level) +
                                 R"(, "countZombieSpawn": )" + std::to_string(count) + R"(}],
        "spawnPoints": [[8, )" + std::to_string(spawnY) + R"(]],
        "trigger": {"at": [8, 6], "size": [16, 12]}}]}],
      "startPoints": [[9.25, 4]],
      "gate": [8, 18]
    })");
}

}  // namespace testsupport
