#pragma once
// The platform's games service as the game uses it (engine/services/
// Leaderboard.h): signing the player in, posting the high score and the
// stars, achievement progress and the service's screens. Without internet,
// or without a signed-in player, the scene's message panel (DialogMessage)
// says so; a "Try" button there signs in again.
#include <cstdint>
#include <string>

#include "framework/core/SingletonBehaviour.h"

class LeaderBoardMgr : public SingletonBehaviour<LeaderBoardMgr> {
public:
    static constexpr const char* kTitle = "Google Play Services";

    // Signs in when the internet is there.
    void OnFirstFrame() override;
    // Asks for a sign-in when the player is not signed in; the result is logged.
    void Login();
    // Signed in only: reports `hiScore`, then `star`, to the default leaderboard.
    void PostHighScoreToLeaderBoard(int hiScore, int star);
    // Reports the achievement as complete (100 percent) only when `step` is
    // 100; any other step reports nothing.
    void ReportProgresstAchievement(const std::string& achivementID, int step);
    // No internet: "No Internet"; signed in: the service's achievements
    // screen; otherwise "Not available. Try again" with Cancel / Try.
    void ShowAchievement();
    // No internet: "No Internet"; not signed in: "Not available. Try again"
    // with Cancel / Try; signed in: nothing (not settled yet).
    void ShowLeaderBoard();

private:
    void OpenNotAvailable();
    void OpenNoInternet();
};
