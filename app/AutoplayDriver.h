#pragma once
// A small built-in player for `--autoplay`: it plays as a person would. On
// the home content it presses Play and declines the character trial; in the
// battle it holds the fire control
// and steers the on-screen joystick (as a finger would) towards the nearest
// zombie, or, with none in sight, into the zone of the mission the level
// waits for (pressing the mission popup's continue once it shows), else
// towards the next wave's area; with a
// crowd close by it taps an item button that has stock; once the
// gate is open it walks the squad into it and lets the gate walk run. It
// logs the battle's milestones with their game times (level loaded, play,
// waves, boss, gate open, win or lose).
//
// When a level ends it presses the end-of-battle popups' own buttons, once
// each is ready: the win popup's continue (its "No thanks", shown when the
// reward has flown in) after noting what the popup pays, the revive popup's
// decline once it shows, the new-unlock popup's claim and the lose popup's
// replay. The popups then pay, save and reload the play scene themselves.
//
// It lives beside the engine, not in a scene, and looks at the game once a
// frame from the input phase. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Engine;
class Joystick;
}  // namespace engine

class MissionInLevelController;

class AutoplayDriver {
public:
    static constexpr float kReachWave = 1.0f;         // steer into a wave area until this close
    static constexpr int kPressSettleFrames = 3;      // frames a press takes to reach the stick
    static constexpr float kKeepAway = 4.5f;          // backs off from a zombie this close
    static constexpr float kCloseIn = 8.0f;           // closes in on one further away

    explicit AutoplayDriver(engine::Engine& engine);
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    int levelsWon() const { return won_; }
    int levelsLost() const { return lost_; }
    // What the last win popup showed as its reward, and the coin and
    // diamond balances when it opened (before it paid anything).
    struct WinReward {
        bool seen = false;
        int64_t coins = 0, diamonds = 0;
        int64_t coinsBefore = 0, diamondsBefore = 0;
    };
    const WinReward& lastWinReward() const { return winReward_; }
    // Every milestone line so far (also logged).
    const std::vector<std::string>& milestones() const { return milestones_; }

    // One look at the game (the input-phase hook calls it).
    void Frame();

private:
    struct LevelState {
        int loadCount = -1;
        bool reportedLoad = false;
        bool pressedPlay = false;
        bool reportedPlay = false;
        std::vector<bool> wavesStarted;
        bool bossAnnounced = false;
        int bossesDefeated = 0;
        bool gateOpen = false;
        bool atGate = false;
        bool ended = false;
        bool won = false;
        bool leaving = false;  // the button that reloads the scene was pressed
        bool sawWinPopup = false;
        bool declined = false;
        bool claimed = false;
        bool shooting = false;
        double lastItemAt = -1e9;
    };
    // Items: at most one every few seconds, when this many zombies are this near.
    static constexpr double kItemPauseSeconds = 6;
    static constexpr int kCrowd = 5;
    static constexpr float kCrowdRadius = 6;

    void Milestone(const std::string& text);
    void ReportProgress();
    void Steer();
    void UseItems();
    // The mission popup is open: presses its continue once it shows; true
    // while the popup is open (the battle is paused behind it).
    bool PressMissionContinue();
    // The first mission left that is active, or null.
    const MissionInLevelController* ActiveMission() const;
    // Holds the joystick towards `direction` (zero: lets go).
    void Hold(engine::Joystick* stick, engine::Vec2 direction);
    // Presses the end-of-battle popups' buttons (see the header comment).
    void PressPopups();

    engine::Engine& engine_;
    int hook_ = -1;
    LevelState level_;
    int won_ = 0;
    int lost_ = 0;
    bool fingerDown_ = false;
    int framesPressed_ = 0;  // frames since the finger went down
    engine::Vec2 fingerAt_;
    WinReward winReward_;
    std::vector<std::string> milestones_;
};
