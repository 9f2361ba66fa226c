/*
 * Steps an image's alpha up or down once per frame, and loads a scene after an upward run. Fade
 * owns alpha; SetColorImage paints it, then advances it by reference.
 */
#include "framework/flow/SceneFader.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "framework/core/EventDispatcher.h"

void SceneFader::OnShow() { StartSequence("Fade", Fade(FadeDirection::Out)); }

engine::Sequence SceneFader::Fade(FadeDirection direction) {
    const bool in = direction == FadeDirection::In;
    float alpha = in ? 0.0f : 1.0f;
    if (in && fadeOutUIImage) fadeOutUIImage->SetEnabled(true);
    while (in ? alpha <= 1.0f : alpha >= 0.0f) {
        SetColorImage(alpha, direction);
        co_await engine::Wait::NextFrame();
    }
    if (!fadeOutUIImage) co_return;
    if (in) {
        fadeOutUIImage->SetAlpha(1);
    } else {
        fadeOutUIImage->SetEnabled(false);
    }
}

void SceneFader::SetColorImage(float& alpha, FadeDirection direction) {
    if (fadeOutUIImage) fadeOutUIImage->SetAlpha(alpha);
    // At 0.02 s per frame and a fadeSpeed of 0.8, each step is 0.025, so a fade takes about 40
    // frames.
    const float step = engine::Engine::Current().clock().deltaTime() / fadeSpeed;
    alpha += direction == FadeDirection::In ? step : -step;
}

void SceneFader::LoadScene(const std::string& sceneName) {
    StartSequence("FadeAndLoadScene", FadeAndLoadScene(FadeDirection::In, sceneName));
}

// Takes the name by value because the sequence outlives the call that started it.
engine::Sequence SceneFader::FadeAndLoadScene(FadeDirection direction, std::string sceneName) {
    co_await Fade(direction);
    EventDispatcher::ClearAllListener();
    engine::Engine::Current().scenes().LoadScene(sceneName);
}
