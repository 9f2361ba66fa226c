/*
 * Reads the flag on each call, so flipping it takes effect from the next message.
 */
#include "framework/core/DebugManager.h"

#include "engine/Log.h"

void DebugManager::Log(std::string_view message) const {
    if (DEBUG) engine::Log::Info(message);
}

void DebugManager::LogError(std::string_view message) const {
    if (DEBUG) engine::Log::Error(message);
}
