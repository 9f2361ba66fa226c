/*
 * Records each request at once and queues its answer on the main-thread queue, with the result
 * fixed at the time of the call.
 */
#include "engine/services/Leaderboard.h"

#include "engine/MainThreadQueue.h"

namespace engine::services {

void SimulatedLeaderboard::Later(Answer done, bool ok) {
    if (!done) return;
    queue_.Enqueue([done = std::move(done), ok] { done(ok); });
}

void SimulatedLeaderboard::SignIn(Answer done) {
    ++signInRequests_;
    if (signInSucceeds_) signedIn_ = true;
    // Answers with the signed-in state, so a player already signed in gets true even when sign-in
    // is scripted to fail.
    Later(std::move(done), signedIn_);
}

void SimulatedLeaderboard::ReportScore(int64_t score, std::string_view boardId, Answer done) {
    scores_.push_back({score, std::string(boardId)});
    Later(std::move(done), reportsSucceed_ && signedIn_);
}

void SimulatedLeaderboard::ReportProgress(std::string_view achievementId, double percent, Answer done) {
    progress_.push_back({std::string(achievementId), percent});
    Later(std::move(done), reportsSucceed_ && signedIn_);
}

}  // namespace engine::services
