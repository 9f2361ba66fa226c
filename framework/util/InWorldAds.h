#pragma once
// The in-world ad placement service: ads drawn on objects of the game world.
// The game starts it once, at the splash's first frame, with user data that
// declares nothing about the player (no age segment, no gender, no feature
// list); the placements themselves are scene objects that join with the ad
// services.
//
// This is the service as the headless build has it: one per run of the
// application (an engine extension), recording each start so the log and
// tests can tell it was started and with what. A platform backend replaces
// the recording when the ad services are built.
//
// Main thread only; needs a current Engine.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

enum class InWorldAdAgeSegment { NotGiven = 0, Under13 = 1, Teen = 2, Adult = 3 };
enum class InWorldAdGender { NotGiven = 0, Female = 1, Male = 2, Other = 3 };

struct InWorldAdUserData {
    InWorldAdAgeSegment ageSegment = InWorldAdAgeSegment::NotGiven;
    InWorldAdGender gender = InWorldAdGender::NotGiven;
    std::vector<std::string> features;
};

class InWorldAds {
public:
    explicit InWorldAds(engine::Engine&) {}

    // The service of the current run.
    static InWorldAds& Current();

    // Starts the service (logged); a second start is recorded too.
    void Start(InWorldAdUserData user);
    int startCount() const { return starts_; }
    // The user data of the last start; none before the first.
    const std::optional<InWorldAdUserData>& userData() const { return user_; }

private:
    int starts_ = 0;
    std::optional<InWorldAdUserData> user_;
};
