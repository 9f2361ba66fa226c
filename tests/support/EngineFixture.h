/*
 * Gives each test an isolated engine: SetUp makes a randomly named folder, resets the shared
 * random source and log switch, then builds the engine, and TearDown destroys the engine before
 * deleting the folder. Calling MakeEngine again mid-test keeps the saved data but invalidates
 * references into the old engine.
 */
#pragma once
// A fresh engine over a fresh temporary data folder for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace testsupport {

inline std::filesystem::path MakeTempFolder(const std::string& tag) {
    std::random_device rd;
    auto path = std::filesystem::temp_directory_path() /
                ("squadgame-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
    return path;
}

inline std::filesystem::path SourceAssets() { return std::filesystem::path(SQUADGAME_SOURCE_DIR) / "assets"; }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTempFolder("test");
        engine::Random::Seed(12345);
        engine::Random::ClearScript();
        engine::Log::SetEnabled(true);
        MakeEngine();
    }
    void TearDown() override {
        engine_.reset();
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // A simulated restart: the engine goes away and comes back on the same folder.
    void MakeEngine() {
        // Assignment alone would construct the new engine while the old one still held the same
        // folder, so the old one goes first.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_ / "data", SourceAssets()});
    }
    engine::Engine& eng() { return *engine_; }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine_->step(dt);
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
