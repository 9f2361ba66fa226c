/*
 * Builds the cross-promotion panel in code and registers the builder under the template's path.
 * The builder creates a canvas root, adds the panel component, then makes both views and the close
 * button, and stores the parts in the component's fields. Button handlers reach the component
 * through a Ref, which is why it is added before the views.
 */
#include "services/MoreGameFullManagerTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/FrameworkTemplates.h"
#include "services/MoreGameFullManager.h"

using engine::RectTransform;
using engine::Vec2;

namespace {

// Over the menus and popups of every scene.
constexpr int kSortingOrder = 900;

// One view: the picture at `size` in the middle and a store button under it.
engine::GameObject* MakeView(engine::World& w, engine::Transform& parent, const char* name, Vec2 size,
                             engine::Ref<engine::Image>& picture, MoreGameFullManager& panel) {
    // Stretched over its parent, so the picture and the button are placed relative to the whole
    // panel.
    RectTransform* view = RectTransform::Create(w, name, &parent);
    view->Stretch();
    RectTransform* image = RectTransform::Create(w, "Picture", &view->transform());
    image->SetSizeDelta(size);
    auto* img = image->gameObject().AddComponent<engine::Image>();
    img->SetPreserveAspect(true);
    // `picture` is a reference to one of the panel's own fields, so this assignment is what lets
    // ShowMoregame find the view later.
    picture = img;
    // The offset starts from the picture's lower edge: a height of 560 gives -280 - 90 = -370, and
    // 1280 gives -640 - 90 = -730. A new picture size moves the button with it.
    engine::Button* download = FrameworkTemplates::MakeButton(w, view->transform(), "DownloadButton",
                                                              {0, -size.y / 2 - 90}, {420, 120}, "PLAY NOW");
    download->onClick.AddListener([ref = engine::Ref<MoreGameFullManager>(&panel)] {
        if (ref) ref->ButtonDownloadClick();
    });
    return &view->gameObject();
}

engine::GameObject* BuildMoreGameFull(engine::World& w) {
    RectTransform* root = RectTransform::Create(w, "MoreGameFull");
    root->Stretch();
    auto* canvas = root->gameObject().AddComponent<engine::Canvas>();
    canvas->SetSortingLayerName("UI");
    canvas->SetSortingOrder(kSortingOrder);
    auto* panel = root->gameObject().AddComponent<MoreGameFullManager>();

    FrameworkTemplates::MakeDim(w, root->transform());
    panel->landscapeContent = MakeView(w, root->transform(), "LandscapeContent", {1000, 560}, panel->ImgLandscape, *panel);
    panel->portraitContent = MakeView(w, root->transform(), "PortraitContent", {720, 1280}, panel->ImgPortrait, *panel);
    // Starts hidden so that the two views do not overlap before ShowMoregame chooses one of them.
    panel->portraitContent->SetActive(false);

    engine::Button* close = FrameworkTemplates::MakeButton(w, root->transform(), "CloseButton", {0, 0}, {110, 110}, "X");
    auto* rt = close->gameObject().GetComponent<RectTransform>();
    // Anchors the button to the top right corner, so the negative offsets below move it left and
    // down into the screen at any screen size.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-80, -80});
    close->onClick.AddListener([ref = engine::Ref<MoreGameFullManager>(panel)] {
        if (ref) ref->ButtonCloseClick();
    });
    // Lets OnShow hide the button and ActiveCloseBtn bring it back; both skip the step while this
    // field is empty.
    panel->closeBtn = &close->gameObject();
    return &root->gameObject();
}

}  // namespace

void RegisterMoreGameFullManagerTemplate(engine::Engine& engine) {
    // Hands over the function itself, not a finished panel, so this has to run before a panel is
    // requested by that path.
    engine.templates().Register(std::string(MoreGameFullManagerTemplate::kPath), BuildMoreGameFull);
}
