#pragma once
// The no-internet panel of the splash scene, with its retry button.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/services/Platform.h"
#include "framework/core/SingletonBehaviour.h"

class NetworkManager : public SingletonBehaviour<NetworkManager> {
public:
    engine::Ref<engine::GameObject> panel;

    // Shows the panel.
    void ShowPanel();
    // The retry button's handler (bound to the panel's button by the UI
    // layer): hides the panel and, when a splash manager exists, runs its
    // retry check (which shows the panel again 0.1 s later while still
    // offline, or goes on loading the game).
    void RetryButtonClick();

    // The splash manager registers its retry check here; the check runs only
    // while its owner is alive. A later registration replaces the earlier.
    static void SetRetryCheck(const engine::Component* owner, std::function<void()> check);

private:
    struct RetryCheck {
        engine::Ref<const engine::Component> owner;
        std::function<void()> check;
    };
    static inline engine::services::RunScoped<RetryCheck> retryCheck;
};
