#pragma once
// Store buttons switched on and off by a hosted JSON file: both hidden at
// the first frame, then the file at `url` (by default the settings'
// `openStoreUrl`; empty: nothing is downloaded and both stay hidden) says
// which shows. A network, HTTP or parse error is logged and both stay
// hidden. What the two buttons open is not settled: their handlers do
// nothing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class GameObject;
}

class OpenStore : public engine::Component {
public:
    struct StoreData {
        std::string Android;
        std::string IOS;
        bool ShowAndroid = false;
        bool ShowIOS = false;
        // nullopt unless one JSON object with fields of the right types.
        static std::optional<StoreData> Parse(std::string_view text);
    };

    // Empty: the settings' `openStoreUrl` at the first frame.
    std::string url;
    engine::Ref<engine::GameObject> androidButton;
    engine::Ref<engine::GameObject> iosButton;
    StoreData data;

    void OnFirstFrame() override;
    void ClickOpenAndroidStore() {}
    void ClickOpenIOSStore() {}

private:
    engine::Sequence GetText();
};
