/*
 * Builds the two test ad panels in code and registers each builder under its template name. Both
 * builders follow the same path: MakeRoot creates a stretched root with a canvas and an AdsFake, a
 * strip or background goes under it, and AddContent puts the labels and button on that child and
 * stores them in the AdsFake fields. Those fields are the link to the behaviour, since AdsFake
 * finds its widgets through them alone.
 */
#include "services/AdsFakeTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "services/AdsFake.h"

using engine::RectTransform;

namespace {

// Over the scene's canvas and its popups, under nothing.
constexpr int kSortingOrder = 200;
constexpr float kBannerHeight = 160;

// The name given here matters beyond lookup: AdsFake::Init searches its object's name for "Banner"
// to decide whether the sound is muted.
AdsFake* MakeRoot(engine::World& w, const std::string& name) {
    RectTransform* root = RectTransform::Create(w, name, nullptr);
    root->Stretch();
    auto* canvas = root->gameObject().AddComponent<engine::Canvas>();
    canvas->SetSortingLayerName("UI");
    canvas->SetSortingOrder(kSortingOrder);
    return root->gameObject().AddComponent<AdsFake>();
}

// Title, counter and close button on `panel`.
void AddContent(engine::World& w, AdsFake& fake, engine::Transform& panel, float titleY, float timeY,
                engine::Vec2 closeAt) {
    // Both labels start empty, because AdsFake::Init writes the title and the counter for each
    // request.
    fake.titleAds = FrameworkTemplates::MakeLabel(w, panel, "Title", {0, titleY}, {900, 90}, 56, "");
    fake.timeText = FrameworkTemplates::MakeLabel(w, panel, "Time", {0, timeY}, {900, 200},
                                                  AdsFake::kCountFontSize, "");
    fake.closeButton = FrameworkTemplates::MakeButton(w, panel, "CloseButton", closeAt, {110, 110}, "X");
}

engine::GameObject* BuildBanner(engine::World& w) {
    AdsFake* fake = MakeRoot(w, std::string(AdsFakeTemplate::kBannerPath));
    auto* root = fake->gameObject().GetComponent<RectTransform>();
    RectTransform* strip = RectTransform::Create(w, "Strip", &root->transform());
    // Anchored to both bottom corners with a width delta of 0, the strip is as wide as the root;
    // the pivot on its bottom edge makes its 160 units of height extend upwards.
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, kBannerHeight});
    strip->SetAnchoredPosition({0, 0});
    strip->gameObject().AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.12f, 0.95f});
    AddContent(w, *fake, strip->transform(), 30, -40, {440, 0});
    return &fake->gameObject();
}

engine::GameObject* BuildFullScreen(engine::World& w) {
    AdsFake* fake = MakeRoot(w, std::string(AdsFakeTemplate::kFullScreenPath));
    auto* root = fake->gameObject().GetComponent<RectTransform>();
    RectTransform* background = RectTransform::Create(w, "Background", &root->transform());
    background->Stretch();
    // Opaque and a raycast target: nothing under an ad takes a tap.
    background->gameObject().AddComponent<engine::Image>()->SetColor({0.05f, 0.05f, 0.08f, 1});
    AddContent(w, *fake, background->transform(), 300, 0, {420, 800});
    return &fake->gameObject();
}

}  // namespace

void RegisterAdsFakeTemplates(engine::Engine& engine) {
    // The path constant is also the root's name in the builder, which keeps the template name and
    // the object name equal.
    engine.templates().Register(std::string(AdsFakeTemplate::kBannerPath), BuildBanner);
    engine.templates().Register(std::string(AdsFakeTemplate::kFullScreenPath), BuildFullScreen);
}
