/*
 * Keeps the game object alive if no instance is set, otherwise destroys it.
 */
#include "framework/PersistentObject.h"

#include "engine/World.h"

void PersistentObject::OnCreate() {
    if (!instance) {
        instance = this;
        gameObject().KeepAlive();
    } else {
        gameObject().world().Destroy(&gameObject());
    }
}
