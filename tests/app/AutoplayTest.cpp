// The whole game, headless, played by the built-in driver from a fresh data
// folder, as `./run --headless --autoplay` plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AutoplayDriver.h"
#include "GameScenes.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameData.h"
#include "framework/flow/SceneLoadManager.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

class AutoplayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameScenes(eng());
    }
    // Steps at 60 frames a second until `done` or `seconds` of game time.
    template <class Done>
    void RunUntil(Done done, double seconds) {
        const auto frames = static_cast<long>(seconds * 60);
        for (long i = 0; i < frames && !done(); ++i) eng().step(1.0f / 60);
    }
    static int Count(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    // Index of the first milestone containing `text`, or -1.
    static int Find(const std::vector<std::string>& lines, const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(AutoplayTest, AFreshPlayerWinsLevelOneIsPaidByTheWinPopupAndStartsLevelTwo) {
    auto driver = std::make_unique<AutoplayDriver>(eng());
    eng().scenes().LoadScene("Spl");
    RunUntil([&] { return driver->levelsWon() + driver->levelsLost() > 0; }, 300);
    ASSERT_EQ(driver->levelsWon(), 1) << "lost: " << driver->levelsLost();
    // The milestones in the order a battle runs them.
    const std::vector<std::string> lines = driver->milestones();
    const int loaded = Find(lines, "level 1 loaded");
    const int play = Find(lines, "play started");
    const int wave = Find(lines, "wave 1 of");
    const int gate = Find(lines, "gate open");
    const int win = Find(lines, "win");
    ASSERT_GE(loaded, 0);
    EXPECT_LT(loaded, play);
    EXPECT_LT(play, wave);
    EXPECT_LT(wave, gate);
    EXPECT_LT(gate, win);
    EXPECT_EQ(Find(lines, "lose"), -1);
    // The win popup pays its reward, its continue loads the next level, and
    // the driver starts it.
    RunUntil([&] { return Count(driver->milestones(), "play started") >= 2; }, 90);
    const std::vector<std::string> after = driver->milestones();
    const int shown = Find(after, "win popup: ");
    const int pressed = Find(after, "win popup: continue");
    const int next = Find(after, "level 2 loaded");
    EXPECT_EQ(Count(after, "play started"), 2);
    EXPECT_LT(next, static_cast<int>(after.size()) - 1);  // its play followed
    ASSERT_GE(shown, 0);
    EXPECT_LT(win, shown);
    EXPECT_LT(shown, pressed);
    EXPECT_LT(pressed, next);
    const AutoplayDriver::WinReward reward = driver->lastWinReward();
    ASSERT_TRUE(reward.seen);
    EXPECT_GT(reward.coins, 0);
    ASSERT_NE(GameData::I(), nullptr);
    EXPECT_EQ(GameData::I()->CurrentLevel(), 1);
    EXPECT_GE(GameData::I()->LevelUnlocked(), 0);
    const int64_t coins = reward.coinsBefore + reward.coins;
    const int64_t diamonds = reward.diamondsBefore + reward.diamonds;
    EXPECT_EQ(GameData::I()->Coin(), coins);
    EXPECT_EQ(GameData::I()->Diamond(), diamonds);
    // The save holds the level and the payment across a restart.
    driver.reset();  // it hooks the engine that goes now
    MakeEngine();
    RegisterGameScenes(eng());
    eng().scenes().LoadScene("Spl");
    RunUntil([] { return GameData::I() != nullptr; }, 5);
    ASSERT_NE(GameData::I(), nullptr);
    EXPECT_EQ(GameData::I()->CurrentLevel(), 1);
    EXPECT_EQ(GameData::I()->Coin(), coins);
    EXPECT_EQ(GameData::I()->Diamond(), diamonds);

    // The local analytics record holds the levels' start and end, in order,
    // with their parameters.
    std::ifstream record(folder_ / "data" / "analytics.jsonl");
    ASSERT_TRUE(record) << "no analytics record in the data folder";
    std::vector<std::string> events;
    for (std::string line; std::getline(record, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || entry.value("kind", "") != "event") continue;
        const std::string name = entry.value("name", "");
        if (name != "world_start" && name != "world_end") continue;
        std::string text = name;
        for (const auto& [key, value] : entry["params"].items()) text += " " + key + "=" + value.dump();
        events.push_back(text);
    }
    auto at = [&](const std::string& text) {
        const auto it = std::find(events.begin(), events.end(), text);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    };
    const int start1 = at("world_start start_world_id=1");
    const int end1 = at("world_end end_world_id=1 end_world_result_win=1");
    const int start2 = at("world_start start_world_id=2");
    EXPECT_GE(start1, 0);
    EXPECT_GT(end1, start1);
    EXPECT_GT(start2, end1);
}

TEST_F(AutoplayTest, TheDriverDeclinesTheCharacterTrialAndPlaysTheLevel) {
    auto driver = std::make_unique<AutoplayDriver>(eng());
    eng().scenes().LoadScene("Spl");
    RunUntil([] { return GameData::I() && SceneLoadManager::Exists() && GameplayMenu::IsInstanceValid(); }, 30);
    ASSERT_NE(GameData::I(), nullptr);
    // Level number 5 offers a locked hero on trial.
    GameData::I()->SetCurrentLevel(4);
    SceneLoadManager::Instance()->LoadSceneHome();
    RunUntil([&] { return Find(driver->milestones(), "play started") >= 0; }, 60);
    const std::vector<std::string> lines = driver->milestones();
    const int declined = Find(lines, "declined the character trial");
    ASSERT_GE(declined, 0);
    EXPECT_LT(declined, Find(lines, "play started"));
    EXPECT_EQ(GameData::I()->LevelTryCharacter(), 4);
}

}  // namespace
