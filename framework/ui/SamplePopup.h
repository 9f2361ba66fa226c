#pragma once
// A small popup of the framework's own ("Popup/SamplePopup"): a title, a
// message and a close button, following the shared popup protocol
// (BaseUIPopup.h). It shows the protocol end to end and lets tests and tools
// push a real popup; the game's own popups are built the same way.
//
// Init takes up to two texts: the title, then the message. The close button
// and the back key (HandleSafeChoice) start its closing animation; a held
// back key does not restart a closing already under way.
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SamplePopup : public BaseUIPopup {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> closeButton;

    void Init(const InitParams& initParams) override;
    void HandleSafeChoice() override;
};
