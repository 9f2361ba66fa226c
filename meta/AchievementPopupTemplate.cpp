/*
 * Builds the achievement list popup in code and registers the recipe with the engine's templates.
 * The builder works from the outside in, ending with the click blocker, and on the way hands the
 * popup its scroll view, content, row template and range. Both close controls are tied to the
 * popup's Close by name. No rows are made here; the popup adds them under the content when it is
 * initialised.
 */
#include "meta/AchievementPopupTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/audio/ButtonSound.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/AchievementPopup.h"

using engine::RectTransform;
using engine::Vec2;

namespace {

constexpr Vec2 kPanelSize{1020, 1500};
// 20 wider than the content, so a centred column of 960 leaves 10 free on each side.
constexpr Vec2 kViewSize{AchievementPopup::kContentWidth + 20, 1260};

// The operation is given as text, so the compiler does not check it: the name must match one the
// target offers, as AchievementPopup does with "Close".
void Bind(engine::Button& button, engine::Object& target, std::string operation) {
    button.onClick.AddBoundCall({engine::Ref<engine::Object>(&target), std::move(operation), {}, false});
}

engine::GameObject* BuildAchievementPopup(engine::World& w) {
    auto* popup = FrameworkTemplates::MakePopupRoot<AchievementPopup>(w, "AchievementPopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();

    engine::Image* dim = FrameworkTemplates::MakeDim(w, root->transform());
    Bind(*dim->gameObject().AddComponent<engine::Button>(), *popup, "Close");

    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), kPanelSize);
    engine::Transform& p = panel->transform();
    FrameworkTemplates::MakeLabel(w, p, "Title", {0, 680}, {700, 90}, 56, "ACHIEVEMENTS");

    // The view takes the drags that start between rows too.
    RectTransform* view = RectTransform::Create(w, "ScrollView", &p);
    view->SetSizeDelta(kViewSize);
    view->SetAnchoredPosition({0, -50});
    auto* viewImage = view->gameObject().AddComponent<engine::Image>();
    viewImage->SetColor({0, 0, 0, 0.2f});
    view->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);

    RectTransform* content = RectTransform::Create(w, "Content", &view->transform());
    // Anchor and pivot both sit at the middle of the view's top edge, so a change of height moves
    // only the bottom edge and the first row stays at the top.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    // The height starts at 0 because the row count is not known yet; AddAchievements sets it for
    // the range.
    content->SetSizeDelta({AchievementPopup::kContentWidth, 0});
    scroll->SetContent(content);
    popup->scrollRect = scroll;
    popup->scrollContent = content;

    engine::Button* close =
        FrameworkTemplates::MakeButton(w, p, "CloseButton", {kPanelSize.x / 2 - 80, 680}, {110, 90}, "X");
    close->gameObject().AddComponent<ButtonSound>();
    Bind(*close, *popup, "Close");

    popup->rowTemplate = AchievementTemplates::kRow;
    popup->startAchievementID = 0;
    popup->endAchievementID = -1;  // the whole list

    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = FrameworkTemplates::MakeClickBlocker(w, &root->transform());
    return &go;
}

}  // namespace

void RegisterAchievementPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(AchievementPopupTemplate::kPath), BuildAchievementPopup);
}
