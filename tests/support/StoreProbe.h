#pragma once
// Stands in for the store popup in tests of the screens that send a player
// short of diamonds there: remembers the parameters of every opening.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Templates.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIPopup.h"
#include "framework/ui/CanvasManager.h"

namespace testsupport {

class StoreProbe : public BaseUIPopup {
public:
    static inline std::vector<InitParams> openings;
    StoreProbe() { openOnShow = false; }
    void Init(const InitParams& params) override {
        BaseUIPopup::Init(params);
        openings.push_back(params);
    }
    // Registers the probe under the store's popup identifier.
    static void Register(engine::Engine& engine, const std::string& identifier) {
        engine.templates().Register(CanvasManager::DefaultDataPath() + identifier, [](engine::World& w) {
            auto* root = engine::RectTransform::Create(w, "IAPShopPopup");
            root->gameObject().AddComponent<StoreProbe>();
            return &root->gameObject();
        });
    }
};

}  // namespace testsupport
