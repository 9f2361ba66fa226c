// Small fixture levels played through the whole game headless by the
// built-in driver, from the level's load to its end: the milestones come in
// the battle's order; a won level is paid by its win popup and leads to the
// next, a lost one never opens its gate and is replayed from the lose popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AutoplayDriver.h"
#include "GameScenes.h"
#include "OpenRoomLevel.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using testsupport::OpenRoomLevel;

class LevelBattleTest : public testsupport::EngineTest {
protected:
    // Plays until the level ends, or with `until` until `times` milestones hold that text.
    void Play(const nlohmann::json& level, const char* until = nullptr, int times = 1) {
        RegisterGameScenes(eng());
        // The fixture stands in for the first level's file.
        eng().assets().Put("Levels/Level_1", level);
        AutoplayDriver driver(eng());
        eng().scenes().LoadScene("Spl");
        auto done = [&] {
            if (!until) return driver.levelsWon() + driver.levelsLost() > 0;
            int seen = 0;
            for (const auto& l : driver.milestones()) seen += l.find(until) != std::string::npos;
            return seen >= times;
        };
        for (long i = 0; i < 240 * 60 && !done(); ++i) eng().step(1.0f / 60);
        won = driver.levelsWon();
        lost = driver.levelsLost();
        lines = driver.milestones();
        reward = driver.lastWinReward();
    }
    // Milestone indexes of `texts`, in the order given (-1 when missing).
    std::vector<int> Order(std::initializer_list<const char*> texts) const {
        std::vector<int> at;
        for (const char* text : texts) {
            int found = -1;
            for (size_t i = 0; i < lines.size() && found < 0; ++i)
                if (lines[i].find(text) != std::string::npos) found = static_cast<int>(i);
            at.push_back(found);
        }
        return at;
    }
    int LastOf(const char* text) const {
        int found = -1;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) found = static_cast<int>(i);
        return found;
    }
    static bool Increasing(const std::vector<int>& at) {
        for (size_t i = 0; i < at.size(); ++i)
            if (at[i] < 0 || (i > 0 && at[i] <= at[i - 1])) return false;
        return true;
    }
    int won = 0;
    int lost = 0;
    AutoplayDriver::WinReward reward;
    std::vector<std::string> lines;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST_F(LevelBattleTest, AClearedRoomOpensTheGateAndTheWalkThroughItWins) {
    // On to the next level's play: the win popup paid on the way.
    Play(OpenRoomLevel("Normal", 1, 3, 14), "level 2 loaded");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(Increasing(Order({"level 1 loaded", "play started", "wave 1 of 1 spawning (3 zombies)", "gate open",
                                  "squad walking through the gate", "win", "win popup: ", "win popup: continue",
                                  "level 2 loaded"})))
        << Joined(lines);
    ASSERT_NE(GameData::I(), nullptr);
    EXPECT_GE(GameData::I()->LevelUnlocked(), 0);  // the first start was recorded
    EXPECT_EQ(GameData::I()->CurrentLevel(), 1);
    ASSERT_TRUE(reward.seen);
    EXPECT_EQ(GameData::I()->Coin(), reward.coinsBefore + reward.coins);
    EXPECT_EQ(GameData::I()->Diamond(), reward.diamondsBefore + reward.diamonds);
}

TEST_F(LevelBattleTest, ASquadOverrunByTheWaveLosesAndTheGateStaysShut) {
    // Twenty quick runners dropped right beside the start: one pistol cannot
    // hold them, and they are too fast to be kited into a corner standoff
    // (slower kinds can be, depending on the draws).
    // Then the revive is declined and the lose popup's replay plays it again.
    Play(OpenRoomLevel("SpeedZombie", 20, 20, 6), "level 1 loaded", 2);
    EXPECT_EQ(won, 0);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(Increasing(Order({"level 1 loaded", "play started", "wave 1 of 1 spawning (20 zombies)", "lose",
                                  "revive popup: no thanks", "lose popup: replay"})))
        << Joined(lines);
    int loads = 0;
    for (const auto& l : lines) loads += l.find("level 1 loaded") != std::string::npos;
    EXPECT_EQ(loads, 2) << Joined(lines);
    ASSERT_NE(GameData::I(), nullptr);
    EXPECT_EQ(GameData::I()->CurrentLevel(), 0);  // a loss does not advance
    EXPECT_EQ(Order({"gate open"})[0], -1) << Joined(lines);
}

// A mission level: the room is cleared, but the gate waits for the mission;
// the squad walks into its zone, the popup pauses the battle until its
// continue, and only then is the mission counted and the gate opened.
TEST_F(LevelBattleTest, AMissionLevelOpensItsGateOnlyOnceTheMissionIsDone) {
    struct Case {
        const char* kind;
        const char* missions;
    };
    const Case cases[] = {
        {"Mission", R"([{"kind": "Mission", "at": [3, 10], "variant": "NormalFixer", "mission": "BookLabRoom"}])"},
        {"Rescue", R"([{"kind": "Mission", "at": [3, 10], "variant": "Rescue", "character": "Archer"}])"},
        {"Dark", R"([{"kind": "Mission", "at": [3, 10], "variant": "Electronic"}])"},
        // Two missions: the second is activated by the first's completion.
        {"Mission", R"([{"kind": "Mission", "at": [3, 10], "variant": "NormalFixer"},
                        {"kind": "Mission", "at": [13, 12], "variant": "NormalFixer", "mission": "TreeMedRoom"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        nlohmann::json level = OpenRoomLevel("Normal", 1, 3, 14);
        level["levelType"] = c.kind;
        level["objects"] = nlohmann::json::parse(c.missions);
        const size_t missions = level["objects"].size();
        Play(level);
        EXPECT_EQ(won, 1);
        EXPECT_EQ(lost, 0);
        EXPECT_TRUE(Increasing(Order({"level 1 loaded", "play started", "mission done", "gate open", "win"})))
            << Joined(lines);
        size_t done = 0;
        for (const std::string& line : lines) done += line.find("mission done") != std::string::npos;
        EXPECT_EQ(done, missions);
        // The gate opens only after the last one.
        EXPECT_LT(LastOf("mission done"), Order({"gate open"})[0]) << Joined(lines);
    }
}

}  // namespace
