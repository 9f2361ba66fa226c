#include "services/SetLayerAdmix.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

bool SetLayerAdmix::UseAdverty() {
    const std::optional<std::string> text = Brelvo::FirebaseService::FirebaseRemote::ReadText("GameConfig");
    if (!text) return true;
    const nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
    if (!config.is_object()) {
        engine::Log::Warning("SetLayerAdmix: the remote GameConfig does not parse; in-world ads stay");
        return true;
    }
    const auto it = config.find("useAdverty");
    if (it == config.end()) return true;
    if (!it->is_boolean()) {
        engine::Log::Warning("SetLayerAdmix: the remote GameConfig's useAdverty is not a bool; in-world ads stay");
        return true;
    }
    return it->get<bool>();
}

void SetLayerAdmix::OnFirstFrame() {
    if (API::IsRemoveAds() || !UseAdverty()) engine::Engine::Current().world().Destroy(&gameObject());
}
