#pragma once
// The platform's games service: a local player who may be signed in,
// scores reported to leaderboards, achievement progress and the service's
// own achievements screen.
//
// Call rules: main thread only. Requests return at once; their answer runs
// later on the main thread (at the main-thread-queue point of a frame),
// never inside the call that made it. An answer whose owner may be gone by
// then must test its own `engine::Ref`. Every answer runs exactly once,
// unless the engine goes away first.
//
// The simulation (the headless default) answers from its script and
// records every request, for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace engine::services {

class ILeaderboard {
public:
    using Answer = std::function<void(bool ok)>;
    virtual ~ILeaderboard() = default;

    virtual bool IsSignedIn() const = 0;
    // Asks the platform to sign the local player in.
    virtual void SignIn(Answer done) = 0;
    // Reports a score to the leaderboard `boardId` (empty: the default one).
    virtual void ReportScore(int64_t score, std::string_view boardId, Answer done) = 0;
    // Reports an achievement's progress in percent (100: unlocked).
    virtual void ReportProgress(std::string_view achievementId, double percent, Answer done) = 0;
    // Shows the service's achievements screen over the game.
    virtual void ShowAchievementsScreen() = 0;
};

class SimulatedLeaderboard : public ILeaderboard {
public:
    explicit SimulatedLeaderboard(MainThreadQueue& queue) : queue_(queue) {}

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(Answer done) override;
    void ReportScore(int64_t score, std::string_view boardId, Answer done) override;
    void ReportProgress(std::string_view achievementId, double percent, Answer done) override;
    void ShowAchievementsScreen() override { ++achievementScreens_; }

    // ---- Scripts -----------------------------------------------------------
    // Whether a sign-in request succeeds (default true); a signed-in player
    // stays signed in.
    void SetSignInSucceeds(bool ok) { signInSucceeds_ = ok; }
    void SetSignedIn(bool on) { signedIn_ = on; }
    // Whether reports succeed (default true).
    void SetReportsSucceed(bool ok) { reportsSucceed_ = ok; }

    // ---- What the game asked for ---------------------------------------------
    struct Score {
        int64_t score = 0;
        std::string boardId;
    };
    struct Progress {
        std::string achievementId;
        double percent = 0;
    };
    int signInRequests() const { return signInRequests_; }
    const std::vector<Score>& scores() const { return scores_; }
    const std::vector<Progress>& progress() const { return progress_; }
    int achievementScreens() const { return achievementScreens_; }

private:
    void Later(Answer done, bool ok);

    MainThreadQueue& queue_;
    bool signedIn_ = false;
    bool signInSucceeds_ = true;
    bool reportsSucceed_ = true;
    int signInRequests_ = 0;
    int achievementScreens_ = 0;
    std::vector<Score> scores_;
    std::vector<Progress> progress_;
};

}  // namespace engine::services
