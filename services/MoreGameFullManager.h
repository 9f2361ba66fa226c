#pragma once
// The full-screen cross-promotion panel (template "Moregame/MoreGameFull",
// MoreGameFullManagerTemplate.h): the featured game's picture in a portrait
// or a landscape view, a store button, and a close button that shows 3 s
// of scaled time after the panel.
//
// The callback given to ShowMoregame is answered once, with true, by the
// close button, which then destroys the panel. The store button leaves the
// panel open.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "services/MoregameManager.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class MoreGameFullManager : public engine::Component {
public:
    MoregameInfor Infor;
    engine::Ref<engine::Image> ImgLandscape;
    engine::Ref<engine::Image> ImgPortrait;
    engine::Ref<engine::Transform> contentScrollView;  // nothing reads it
    engine::Ref<engine::GameObject> closeBtn;
    std::function<void(bool)> moreGameCallBack;
    engine::Ref<engine::GameObject> landscapeContent;
    engine::Ref<engine::GameObject> portraitContent;

    // Hides the close button and shows it again after 3 s of scaled time.
    void OnShow() override;

    // `picture` is the sprite name of the downloaded picture. When forced,
    // the time scale goes back to 1 (the close button's wait runs on it).
    // The portrait view shows only for a portrait picture on a screen at
    // least as high as it is wide; otherwise the landscape view shows it.
    void ShowMoregame(const std::string& picture, std::function<void(bool)> action, bool forceFirstTime,
                      bool isPortrait);

    // Answers the callback with true (once) and destroys the panel.
    void ButtonCloseClick();
    // Opens the game's store page through the manager; the panel stays.
    void ButtonDownloadClick();

private:
    engine::Sequence ActiveCloseBtn();
    bool closed_ = false;
};
