/*
 * Guards the platform's leaderboard service behind connection and sign-in checks. The two Show
 * methods test the connection first, so an offline player gets the "No Internet" dialog whatever
 * the sign-in state. The "Try" button leads back to Login, which does not reopen the screen that
 * was asked for. Posting scores opens no dialog.
 */
#include "services/LeaderBoardMgr.h"

#include "engine/Log.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/Platform.h"
#include "framework/ui/DialogMessage.h"
#include "services/Utilities.h"

namespace {

engine::services::ILeaderboard& Service() { return engine::services::Platform::Leaderboard(); }

void LogScoreResult(bool ok) { engine::Log::Info(ok ? "post hi score sucess" : "fail post hi score"); }

}  // namespace

void LeaderBoardMgr::OnFirstFrame() {
    if (Utilities::IsInternetAvailable()) Login();
}

void LeaderBoardMgr::Login() {
    // Makes repeated calls harmless: the first frame and the "Try" button both come here, and a
    // signed-in player is not asked again.
    if (Service().IsSignedIn()) return;
    Service().SignIn([](bool ok) {
        engine::Log::Info(ok ? "You've successfully logged in" : "Login failed for some reason");
    });
}

void LeaderBoardMgr::PostHighScoreToLeaderBoard(int hiScore, int star) {
    // Scores posted while signed out are dropped, not queued for a later sign-in.
    if (!Service().IsSignedIn()) return;
    Service().ReportScore(hiScore, "", LogScoreResult);
    engine::Log::Info("---add leader board score");
    Service().ReportScore(star, "", LogScoreResult);
}

void LeaderBoardMgr::ReportProgresstAchievement(const std::string& achivementID, int step) {
    if (step != 100) return;
    Service().ReportProgress(achivementID, 100.0, nullptr);
}

void LeaderBoardMgr::OpenNoInternet() {
    // Instance() is used only after this check, so a scene without the panel gets a log line
    // instead of a dialog.
    if (!DialogMessage::Exists()) {
        engine::Log::Warning("LeaderBoard: no message panel in the scene (No Internet)");
        return;
    }
    DialogMessage::Instance()->OpenDialog(kTitle, "No Internet", nullptr);
}

void LeaderBoardMgr::OpenNotAvailable() {
    if (!DialogMessage::Exists()) {
        engine::Log::Warning("LeaderBoard: no message panel in the scene (Not available)");
        return;
    }
    // The button may be pressed long after this call, so the callback holds a Ref and tests it
    // before calling Login.
    DialogMessage::Instance()->OpenDialog(kTitle, "Not available. Try again", "Cancel", "Try",
                                          [self = engine::Ref<LeaderBoardMgr>(this)] {
                                              if (self) self->Login();
                                          },
                                          nullptr);
}

void LeaderBoardMgr::ShowAchievement() {
    if (!Utilities::IsInternetAvailable()) return OpenNoInternet();
    if (Service().IsSignedIn()) return Service().ShowAchievementsScreen();
    OpenNotAvailable();
}

void LeaderBoardMgr::ShowLeaderBoard() {
    if (!Utilities::IsInternetAvailable()) return OpenNoInternet();
    if (!Service().IsSignedIn()) OpenNotAvailable();
}
