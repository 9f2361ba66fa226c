#pragma once
// The pre-prompt panel shown before the platform's tracking-permission
// request. The request is never ready on this platform, so the panel never
// shows; `NextClick` can be bound to the panel's button. No code calls these.
// "ShowedATT" (preferences, 1 once the pre-prompt was shown) is read, never
// written by the game.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/core/SingletonBehaviour.h"

class ATTPopup : public SingletonBehaviour<ATTPopup> {
public:
    engine::Ref<engine::GameObject> attPreObject;
    std::function<void()> nextAction;

    // False, doing nothing, when the request is not ready or the pre-prompt
    // was shown before; otherwise adds `callBack` to nextAction, shows the
    // panel and answers true.
    bool CheckATTReadly(std::function<void()> callBack);
    // Hides the panel and runs nextAction when set.
    void NextClick();

    static bool ShowedATT();
    static void SetShowedATT(bool showed);
};
