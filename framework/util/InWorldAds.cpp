/*
 * Keeps a start count and the latest user data in an extension of the current engine, so a new
 * engine begins with neither.
 */
#include "framework/util/InWorldAds.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"

InWorldAds& InWorldAds::Current() { return engine::Engine::Current().Extension<InWorldAds>(); }

void InWorldAds::Start(InWorldAdUserData user) {
    ++starts_;
    // Worked out before `user` is moved from below.
    const bool anonymous = user.ageSegment == InWorldAdAgeSegment::NotGiven &&
                           user.gender == InWorldAdGender::NotGiven && user.features.empty();
    engine::Log::Info(anonymous ? "InWorldAds: started without user data"
                                : "InWorldAds: started with user data");
    user_ = std::move(user);
}
