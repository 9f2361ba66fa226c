#include "services/MoregameManager.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "services/TrackingManager.h"

void MoregameManager::OnCreate() {
    auto& prefs = engine::Engine::Current().preferences();
    if (prefs.GetInt("FirstOpenMoreGame", 0) == 0) {
        prefs.SetInt("FirstOpenMoreGame", 1);
        prefs.Save();
        openFirstTime = true;
    } else {
        openFirstTime = false;
    }
    if (Instance) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void MoregameManager::ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime) {
    if ((FullMoregameShowed || openFirstTime) && !forceFirstTime) return;
    if (!featureImage || !featureItem) {
        if (callBack) callBack(false);
        return;
    }
    auto& templates = engine::Engine::Current().templates();
    if (templates.Has(MoregameFullTemplate)) templates.Instantiate(MoregameFullTemplate, &transform());
    FullMoregameShowed = true;
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent("Moregame_Impression",
                                                                {{"GameName", featureItem->GameName}});
}
