#pragma once
// A switchable log front for scene code: `Log` and `LogError` reach the
// platform log only while `DEBUG` is set. The platform log has its own switch
// on top of this one (engine/Log.h).
#include <string_view>

#include "framework/core/SingletonBehaviour.h"

class DebugManager : public SingletonBehaviour<DebugManager> {
public:
    bool DEBUG = true;

    // An information line, when `DEBUG` is set. Any time, at once.
    void Log(std::string_view message) const;
    // An error line, when `DEBUG` is set. Any time, at once.
    void LogError(std::string_view message) const;
};
