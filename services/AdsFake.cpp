/*
 * Runs one simulated ad at a time on a reusable panel: Init stores the answer and either starts a
 * countdown or goes straight to the finished state, and the close button delivers the answer. The
 * listener volume belongs to the whole engine, so a full-screen Init mutes everything until
 * CloseButton sets it to 1.
 */
#include "services/AdsFake.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kDone = "SUCCESSFULLY";

void SetVolume(float volume) { engine::Engine::Current().audio().SetListenerVolume(volume); }

}  // namespace

void AdsFake::OnFirstFrame() {
    if (!closeButton) return;
    engine::Ref<AdsFake> self(this);
    closeListener_ = closeButton->onClick.AddListener([self] {
        if (self) self->CloseButton();
    });
}

void AdsFake::OnRemove() {
    // -1 means no listener was added, as when OnFirstFrame found no button.
    if (closeButton && closeListener_ >= 0) closeButton->onClick.RemoveListener(closeListener_);
    closeListener_ = -1;
}

void AdsFake::Init(std::string_view title, ResultCallback onClosed, int waitingTime) {
    transform().SetAsLastSibling();
    closeAction = std::move(onClosed);
    if (titleAds) titleAds->SetText(std::string(title));
    timeScale = gameObject().world().engine().clock().timeScale();
    if (gameObject().name().find("Banner") == std::string::npos) SetVolume(0);
    // Needed for the path without waiting too: a countdown left from an earlier Init would write
    // its number over the closing word.
    StopSequence("TimeCountDown");
    if (waitingTime > 0) {
        timeToClose = waitingTime;
        if (closeButton) closeButton->gameObject().SetActive(false);
        if (timeText) timeText->SetFontSize(kCountFontSize);
        StartSequence("TimeCountDown", TimeCountDown());
    } else {
        ShowDone();
    }
}

engine::Sequence AdsFake::TimeCountDown() {
    while (true) {
        if (timeText) timeText->SetText(std::to_string(timeToClose));
        co_await engine::Wait::RealSeconds(1);
        // The post-decrement yields the number just displayed. Starting at 3, the text reads 3, 2,
        // 1 for a second each, and the loop ends after the 1.
        const int shown = timeToClose--;
        if (shown <= 1) break;
    }
    ShowDone();
}

void AdsFake::ShowDone() {
    if (closeButton) closeButton->gameObject().SetActive(true);
    if (timeText) {
        timeText->SetFontSize(kDoneFontSize);
        timeText->SetText(kDone);
    }
}

void AdsFake::CloseButton() {
    SetVolume(1);
    gameObject().SetActive(false);
    // Taken first: the answer may ask for the next ad, which sets up this panel again.
    ResultCallback done = std::move(closeAction);
    closeAction = nullptr;
    if (done) done(true);
}
