#pragma once
// What the three boss classes share around a boss's life: the roster entry
// looked up for a boss, the appear sound, the haptic, achievement and
// analytics calls of a defeat, and the defeat's bookkeeping (the progress
// record, the room's boss list and the boss notice). Each call skips what is
// absent (no progress owner, no achievement store, no room, no display).
#include <optional>
#include <string_view>

#include "data/BossConfig.h"
#include "data/GameTypes.h"

class ZombieBase;

class BossBookkeeping {
public:
    BossBookkeeping() = delete;

    // The roster entry of `type` from the progress owner; none without one
    // or without that entry.
    static std::optional<BossInfoConfig> LookUp(BossType type);
    // A boss skeleton has no "spawn": a boss that goes live at once stands
    // in "idle" rather than keeping the pose of its last death until it moves.
    static void StandUp(ZombieBase& boss);
    // The sound through the sound manager, when it exists and the name is set.
    static void PlayAppear(std::string_view sound);
    // The medium haptic of a boss's death.
    static void Vibrate();
    // Whether the analytics event of a defeat goes out: only on the first
    // play-through (`GameData::FirstPlay`); with `onlyFirstDefeat`, only
    // while the roster entry's defeat is not recorded yet (and never without
    // an entry).
    static bool ShouldSendDefeatEvent(const std::optional<BossInfoConfig>& info, bool onlyFirstDefeat);
    static void TrackEvent(std::string_view eventName);
    static void SetAchievement(std::string_view key);
    // The end of every boss's death: the defeat recorded with the entry's id
    // (when there is an entry), the room told (when there is one), the boss
    // notice and zombie progress hidden (when a display is lent).
    static void RecordDefeat(ZombieBase& boss, const std::optional<BossInfoConfig>& info);
    // The completed-mission flourish of the battle display, when one is lent.
    static void CompletedMission();
    // Starts a timed sequence on `boss` that waits until its skeleton is
    // there, then calls SetFollowPlayer(value).
    static void StartWaitFollowPlayer(ZombieBase& boss, bool value);
};
