#include "services/SetLayerAdmix.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

bool SetLayerAdmix::UseAdverty() {
    // The record in force: the remote value once it has passed its checks,
    // the shipped default until then; without the remote service the
    // placements stay.
    using Brelvo::FirebaseService::FirebaseRemote;
    return !FirebaseRemote::Exists() || FirebaseRemote::Instance()->gameConfig.useAdverty;
}

void SetLayerAdmix::OnFirstFrame() {
    if (API::IsRemoveAds() || !UseAdverty()) engine::Engine::Current().world().Destroy(&gameObject());
}
