#pragma once
// The test-mode ad panel: what the facade shows in place of an ad while the
// test mode is on (API::ShowAdsFake). It shows a title, counts its waiting
// seconds down on real time (an ad plays while the game is paused too) and
// then offers its close button, whose tap answers the request with true.
// Built by the templates "BannerAdsFake" and "FullScreenAdsFake"
// (AdsFakeTemplate.h). Main thread only.
#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class AdsFake : public engine::Component {
public:
    using ResultCallback = std::function<void(bool)>;

    // Font sizes of the counter text: counting, and the closing word.
    static constexpr float kCountFontSize = 150;
    static constexpr float kDoneFontSize = 50;

    engine::Ref<engine::Text> titleAds;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Button> closeButton;
    // The answer of the request the panel stands for; called once.
    ResultCallback closeAction;
    int timeToClose = 5;
    // The time scale found at the last Init (kept, not restored).
    float timeScale = 1;

    // The close button's click list gets CloseButton.
    void OnFirstFrame() override;
    void OnRemove() override;

    // Sets the panel up for one request: drawn on top of its siblings, the
    // title shown, the sound silenced unless the panel is a banner (its
    // object's name holds "Banner"). With a waiting time above 0 the close
    // button hides and the counter shows the seconds left, one less each
    // second of real time, until the button shows with "SUCCESSFULLY"; with
    // 0 the button and "SUCCESSFULLY" show at once. A request whose panel
    // was still set up for an earlier one replaces that one's answer.
    void Init(std::string_view title, ResultCallback onClosed, int waitingTime);
    // Sound back, panel hidden, then the request's answer true. A second
    // tap finds no answer left.
    void CloseButton();

private:
    engine::Sequence TimeCountDown();
    void ShowDone();

    engine::ListenerId closeListener_ = -1;
};
