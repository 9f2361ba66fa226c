#pragma once
// Lets the device's back key (Escape on desktop) press a button: in the
// frame the key goes down, the button on the same object fires its click
// list once; holding the key does not repeat it. Only while the component
// is active and the button is interactable, so a button that is switched
// off (one waiting for an ad's answer, say) cannot be pressed this way.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
}

class AndroidBackButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;

    // Finds the button on its object.
    void OnCreate() override;
    void Tick() override;
};
