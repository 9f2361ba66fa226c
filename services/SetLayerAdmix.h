#pragma once
// An in-world ad placement (a billboard object in a level). At its first
// frame it removes its own object when ads are removed or the remote
// "GameConfig" turns in-world ads off (`useAdverty` false). Until the remote
// records are in, or when "GameConfig" has no readable `useAdverty`, the
// placement stays. The in-world ad service itself is started by the splash.
#include "engine/Component.h"

class SetLayerAdmix : public engine::Component {
public:
    void OnFirstFrame() override;

    // The remote "GameConfig" switch of in-world ads, as the record in force
    // holds it (true without the remote service).
    static bool UseAdverty();
};
