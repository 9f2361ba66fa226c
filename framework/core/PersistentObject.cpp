/*
 * A newcomer leaves the stored instance untouched and has the world destroy its own object.
 */
#include "framework/core/PersistentObject.h"

#include "engine/World.h"

void PersistentObject::OnCreate() {
    if (!instance) {
        instance = this;
        gameObject().KeepAlive();
    } else {
        gameObject().world().Destroy(&gameObject());
    }
}
