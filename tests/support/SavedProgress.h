#pragma once
// The progress record as the save file on disk holds it now, for tests that
// check what was written rather than what the game keeps in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"

namespace testsupport {

// The progress record's JSON; null (with a test failure) when the file has
// no readable one.
inline nlohmann::json SavedProgressJson(engine::Engine& engine) {
    std::ifstream in(SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto container = SaveFileFormat::DecodeFile(bytes, engine.device().UniqueId());
    EXPECT_EQ(container.state, SaveFileFormat::ContainerState::Ok);
    for (const auto& [name, text] : container.records)
        if (name == GameData::kSaveName) return nlohmann::json::parse(text);
    ADD_FAILURE() << "no progress record in the save file";
    return nullptr;
}

}  // namespace testsupport
