#pragma once
// The resume countdown on the battle display's panel: the panel's countdown
// animation ends with the event "Continue", which puts the game back at time
// scale 1, hides the panel and posts ContinueGame.
#include "engine/Component.h"

class CountdownContinue : public engine::Component {
public:
    // Defined with the registration of "Continue", so any use of the class
    // brings that registration along.
    void OnCreate() override;
    // Time scale 1, this object (the panel) hidden, ContinueGame posted.
    void Continue();
};
