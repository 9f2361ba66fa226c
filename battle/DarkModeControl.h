#pragma once
// The darkness over a dark level (and over an electronic-repair mission):
// an overlay that follows the squad's follow point, darkened and cleared
// by its animator's triggers "dark" and "close dark".
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Transform;
}

class DarkModeControl : public SingletonBehaviour<DarkModeControl> {
public:
    static constexpr const char* kDarkTrigger = "dark";
    static constexpr const char* kCloseTrigger = "close dark";

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> content;  // the darkness, hidden at start
    bool isInDark = false;

    void OnCreate() override;
    // Nothing while dark; otherwise content shown, SetDark after `delaytime` s.
    void SetDarkTheme(float delaytime);
    void SetDark();
    void SetClose();
    // Only while shown and dark: isInDark cleared, SetClose after `delayTime`
    // s; content stays shown (the animator's state clears it).
    void CloseDark(float delayTime);
    // The darkness becomes a child of `character` at local (0, 0, 0).
    void FollowCharacter(engine::Transform* character);
};
