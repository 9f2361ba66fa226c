#pragma once
// Tweens of the camera, on the one tween system (engine/Tween.h), with the
// camera component as their target: `Tweens().Kill(camera)` stops them and
// a destroyed camera's tweens die silently. Like every tween they start
// from the value at the tween's start; `SetSpeedBased()` turns the duration
// into units per second (the battle grows the view at 5 a second, linear).
#include "engine/Tween.h"

namespace engine {

class Camera;

// The orthographic size; a size below 0.01 is taken as 0.01, so the view
// never collapses or turns inside out.
TweenRef DoOrthoSize(Camera& camera, float endSize, float duration);

}  // namespace engine
