/*
 * Moves each toast onto the main-thread queue, where the panel and text are changed, unless the
 * manager is gone by then.
 */
#include "services/ToastMgr.h"

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

void ToastMgr::OnCreate() {
    if (!CheckInstance()) return;
    queue_ = &engine::Engine::Current().mainThread();
}

void ToastMgr::Show(std::string mess, std::function<void()>) {
    engine::Ref<ToastMgr> self(this);
    // Uses the current engine's queue when OnCreate stored none.
    auto* queue = queue_ ? queue_ : &engine::Engine::Current().mainThread();
    queue->Enqueue([self, mess = std::move(mess)] {
        if (!self) return;
        if (self->panel) self->panel->SetActive(true);
        self->toastText = mess;
    });
}
