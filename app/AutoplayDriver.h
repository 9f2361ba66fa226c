#pragma once
// A small built-in player for `--autoplay`: it plays as a person would. On
// the home content it presses Play; in the battle it holds the fire control
// and steers the on-screen joystick (as a finger would) towards the nearest
// zombie, or, with none in sight, into the zone of the mission the level
// waits for (pressing the mission popup's continue once it shows), else
// towards the next wave's area; with a
// crowd close by it taps an item button that has stock; once the
// gate is open it walks the squad into it and lets the gate walk run. It
// logs the battle's milestones with their game times (level loaded, play,
// waves, boss, gate open, win or lose).
//
// Until the battle popups exist, it also does what their buttons would: a
// won level is recorded (the saved level advances by one, as the win
// popup's continue does) and the play scene is loaded again for the next
// level; a lost one is played again.
//
// It lives beside the engine, not in a scene, and looks at the game once a
// frame from the input phase. Main thread only.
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
    static constexpr double kAfterEndSeconds = 2.5;  // game s from Win/Lose to the next level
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
        double endedAt = 0;
        bool won = false;
        bool leaving = false;  // the next load was asked for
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
    void EndLevel();

    engine::Engine& engine_;
    int hook_ = -1;
    LevelState level_;
    int won_ = 0;
    int lost_ = 0;
    bool fingerDown_ = false;
    int framesPressed_ = 0;  // frames since the finger went down
    engine::Vec2 fingerAt_;
    std::vector<std::string> milestones_;
};
