/*
 * Builds the overlay's children in OnCreate, then rewrites the label in each Tick from the
 * engine's unscaled clock, so the dots keep counting while the time scale is 0. LabelAt depends on
 * nothing but the time it is given.
 */
#include "framework/ui/SystemLoadingPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/CanvasManager.h"

std::string SystemLoadingPopup::LabelAt(double realTime) {
    const double t = std::fmod(realTime, 3.0);
    std::string label = "Loading.";
    // The spaces keep the text at ten characters whatever the time: 7.5 s gives t = 1.5 and
    // "Loading.. ".
    label += t >= 1 ? '.' : ' ';
    label += t >= 2 ? '.' : ' ';
    return label;
}

void SystemLoadingPopup::OnCreate() {
    _UILayer = eUILayer::AlwaysOnTop;
    engine::World& world = gameObject().world();

    auto* background = engine::RectTransform::Create(world, "Background", &transform());
    background->Stretch();
    background->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.75f});

    auto* label = engine::RectTransform::Create(world, "WaitText", &transform());
    label->Stretch();
    auto* text = label->gameObject().AddComponent<engine::Text>();
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    text->SetWordWrap(false);
    float size = 80;
    if (engine::RectTransform* ui = CanvasManager::UIRectTrans()) {
        const engine::Vec2 s = ui->size();
        // A shorter side of 540 gives 80 * 540 / 1080 = 40.
        size = 80 * std::min(s.x, s.y) / CanvasManager::kReferenceHeight;
    }
    text->SetFontSize(size);
    text->SetText("Loading...");
    mWaitText = text;
}

void SystemLoadingPopup::Tick() {
    // Repeated each frame because a sibling added since the last one would otherwise come after
    // the overlay.
    transform().SetAsLastSibling();
    if (mWaitText) mWaitText->SetText(LabelAt(gameObject().world().engine().clock().unscaledTime()));
}
