#include "engine/CameraRig.h"

#include "engine/CameraFollow.h"
#include "engine/CameraShake.h"
#include "engine/Engine.h"

namespace engine {

CameraRig::CameraRig(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(FrameHook::CameraFollow, [this] { Run(); });
}

CameraRig::~CameraRig() { engine_.RemoveHook(hook_); }

void CameraRig::Run() {
    // Copies: a follow or shake may be switched off by nothing here, but the
    // lists must not change under the loops if one ever is.
    const std::vector<CameraShake*> shakes = ActiveRegistry<CameraShake>::Of(engine_).members();
    const std::vector<CameraFollow*> follows = ActiveRegistry<CameraFollow>::Of(engine_).members();
    const Clock& clock = engine_.clock();
    for (CameraShake* s : shakes)
        if (s->IsAlive()) s->Unapply();
    for (CameraFollow* f : follows)
        if (f->IsAlive()) f->Follow(f->useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
    for (CameraShake* s : shakes)
        if (s->IsAlive()) s->Apply(s->useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

}  // namespace engine
