#pragma once
// The one-line toast: shows its panel with a message. Hiding the panel is
// the panel's own business (its template), not the manager's.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "framework/core/SingletonBehaviour.h"

class ToastMgr : public SingletonBehaviour<ToastMgr> {
public:
    // The message label's text and the panel.
    std::string toastText;
    engine::Ref<engine::GameObject> panel;

    void OnCreate() override;

    // May be called from any thread: the panel shows with `mess` at the
    // main-thread queue point of the next frame, so of several toasts in one
    // frame the last one's text stays. `callBack` is not used.
    void Show(std::string mess, std::function<void()> callBack = {});

private:
    engine::MainThreadQueue* queue_ = nullptr;
};
