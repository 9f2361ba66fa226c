#pragma once
// The animation names that character, zombie and boss skeletons carry. Every
// skeleton of assets/Skeletons/ is authored with the names its owner plays;
// a name a skeleton lacks plays nothing (see CharacterAnimationController).
// Fixed at start-up; the lists are the choices a caller draws from.
#include <string>
#include <vector>

struct CharacterState {
    static inline const std::vector<std::string> Attack{"attack", "attack2", "attack3"};
    static inline const std::string Idle = "idle";
    // Second idle of the figures in the roster and character-trial popups.
    static inline const std::string Idle2 = "idle2";
    // Figure standing in an empty hero slot of the home battlefield.
    static inline const std::string Idle3 = "idle3";
    // A squad member standing after it walked into the exit gate.
    static inline const std::string Idle4 = "idle4";
    static inline const std::string JumpUp = "jump_up";
    static inline const std::string JumpDown = "jump_down";
    static inline const std::string Push = "push";
    // A delivered teammate waiting to be picked up.
    static inline const std::string Wait = "wait";
    // End-of-level, freed-captive and menu dances; the caller picks one.
    static inline const std::vector<std::string> Dances{"dance_1", "dance_2", "dance_3",
                                                        "dance_4", "dance_5", "dance_6"};
    static inline const std::string IdleGun = "idle_gun";
    static inline const std::string IdleArm = "idle_arm";
    // Legs-only idle under the shooting overlay.
    static inline const std::string IdleLeg = "idle_leg";
    static inline const std::string RunArm = "run_arm";
    // The running overlay; played through the wrapper's runGunAnimationReference.
    static inline const std::string RunGun = "run_gun";
    static inline const std::string RunLeg = "run_leg";
    // Running away from the side the member faces.
    static inline const std::string RunBackLeg = "runback_leg";
    // The shooting overlay; played through the wrapper's shootZombieAnimationReference.
    static inline const std::string Shoot = "shoot";
    // A captive whose cage was broken.
    static inline const std::string EscapeCage = "escape";
    // Ordinary zombies' attacks; the caller picks one.
    static inline const std::vector<std::string> ZombieNormalAttack{"attack", "attack2"};
    static inline const std::string ZombieSpeedAttack = "attack1";
    static inline const std::string ZombieJumpAttack = "attack1";
    static inline const std::string ZombieBoomAttack = "attack";
    // Death of zombies and bosses.
    static inline const std::string ZombieDie = "die";
    static inline const std::string ZombieRun = "run";
    // A zombie rising at its spawn point.
    static inline const std::string ZombieSpawn = "spawn";
    static inline const std::vector<std::string> BossZombieAttack{"attack", "attack2"};
};
