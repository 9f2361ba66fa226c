#pragma once
// The countdown text of the home view's limited-offer button. The home
// view's limited-offer timer (HomePopup::TimeCountDownEvent) writes the time
// left into it once a second, and "Closed" when the offer runs out; it is
// reached through Exists / Instance, so a scene without the button is
// simply skipped.
#include <string>

#include "engine/Object.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Text;
}  // namespace engine

class StarterPackButtonController : public SingletonBehaviour<StarterPackButtonController> {
public:
    engine::Ref<engine::Text> timeText;
    // Not used: the time left is the home view's (HomePopup::timeRemaining).
    float timeRemaining = 0;

    // timeText = text (nothing without a text).
    void SetText(const std::string& text);
};
