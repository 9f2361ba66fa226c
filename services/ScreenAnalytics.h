#pragma once
// Lets a screen or a button of a template report itself to analytics, at
// its first frame:
//   Screen mode: sends "screen_appear" with "screenID" = the screen's name;
//   Button mode: adds to the click list of the Button on its own object a
//     handler that sends "screen_follow" with one parameter named after the
//     screen whose value is the button's name (the screen the button is on,
//     and which button was pressed). Without a Button there, a warning.
// The handler leaves the click list when this component goes.
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "services/AnalyticID.h"

namespace engine {
class Button;
}  // namespace engine

class ScreenAnalytics : public engine::Component {
public:
    enum class TrackingType { Screen = 0, Button = 1 };

    AnalyticID::ScreenID screenID = AnalyticID::ScreenID::UI_home;
    AnalyticID::ButtonID buttonID = AnalyticID::ButtonID::Button_play;
    TrackingType trackingType = TrackingType::Button;

    void OnFirstFrame() override;
    void OnRemove() override;

private:
    void SendFollow() const;

    engine::Ref<engine::Button> button_;
    engine::ListenerId listener_ = -1;
};
