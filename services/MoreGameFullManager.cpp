/*
 * Runs the promotion panel from its showing to its closing. OnShow starts the close button's
 * delay, ShowMoregame stores the callback and picks the view, and ButtonCloseClick ends the panel
 * and answers the callback. The store button hands the panel to MoregameManager and leaves that
 * state untouched.
 */
#include "services/MoreGameFullManager.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

void MoreGameFullManager::OnShow() {
    if (closeBtn) closeBtn->SetActive(false);
    // Drops a wait left from an earlier show, which would bring the close button back too soon.
    StopSequence("ActiveCloseBtn");
    StartSequence("ActiveCloseBtn", ActiveCloseBtn());
}

engine::Sequence MoreGameFullManager::ActiveCloseBtn() {
    co_await engine::Wait::Seconds(3);
    if (closeBtn) closeBtn->SetActive(true);
}

void MoreGameFullManager::ShowMoregame(const std::string& picture, std::function<void(bool)> action,
                                       bool forceFirstTime, bool isPortrait) {
    engine::Engine& engine = engine::Engine::Current();
    if (forceFirstTime) engine.clock().SetTimeScale(1);
    moreGameCallBack = std::move(action);
    const engine::Device& device = engine.device();
    // A portrait picture on a 1920x1080 screen fails the test, as 1080 >= 1920 is false, and goes
    // to the landscape view; a square screen passes.
    const bool portraitView = isPortrait && device.screenHeight() >= device.screenWidth();
    if (portraitContent) portraitContent->SetActive(portraitView);
    if (landscapeContent) landscapeContent->SetActive(!portraitView);
    engine::Ref<engine::Image>& view = portraitView ? ImgPortrait : ImgLandscape;
    if (view) view->SetSprite(picture);
    else engine::Log::Warning("MoreGameFull: the panel has no picture view");
}

void MoreGameFullManager::ButtonCloseClick() {
    if (closed_) return;
    // Set before the callback runs, so a further click returns above and cannot answer twice.
    closed_ = true;
    // The panel goes first: a callback that starts something new finds it gone.
    gameObject().world().Destroy(&gameObject());
    if (auto callBack = std::move(moreGameCallBack)) callBack(true);
}

void MoreGameFullManager::ButtonDownloadClick() {
    if (!MoregameManager::Instance) {
        engine::Log::Warning("MoreGameFull: no cross-promotion manager; the store page does not open");
        return;
    }
    MoregameManager::Instance->OnClick(*this);
}
