#pragma once
// The battle display's objects on the play scene's canvas, as a code recipe
// (the display lives on the canvas itself, so this builds under it rather
// than as a template of its own):
//
//   Canvas                       GamePlayUI
//     FloatingJoystick           lower left, shows where the finger goes down
//     FixedJoystick              bottom left (hidden until chosen)
//     BattleHud                  shown while a level runs
//       UseItemButton            the three item buttons, bottom right
//       BoomCounter              bomb icon and "x<count>", top left
//       ZombieProgress           caption (with tick), bar, boss icons; top
//       BossNotification         the boss banner: icon and health fill
//       MissionText              the goal caption (with tick)
//       MissionButton            the mission button (canvas group, hand hint)
//       KillText                 the kill-streak text
//       TimeText                 the bonus level's timer
//       ShootTutorial            the hint above the shoot button
//       TutorialInfor            the tutorial information panel (hidden)
//     MenuDots                   the menu buttons' dots and the gift dot
//     CountdownPanel             the resume countdown (CountdownContinue)
//
// The HUD follows GameplayMenu::isGamePlay every frame, so the home content
// shows no battle counters.
#include "engine/Math.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

class GamePlayUI;

namespace GamePlayUITemplate {
// Seconds of the resume countdown panel's animation (real time).
inline constexpr float kCountdownSeconds = 3.0f;
// How many boss icons the kill progress holds.
inline constexpr int kBossIcons = 3;

// Adds GamePlayUI to `canvas` and builds its objects under it.
GamePlayUI* Build(engine::World& world, engine::GameObject& canvas);
}  // namespace GamePlayUITemplate
