#pragma once
// The decoration popup ("Popup/DecorPopup", no parameters): a titled, empty
// panel with a close button, pushed by the home view's decoration button.
// Closing pops it at once. Main thread only. Operation callable by name:
// "CloseClick".
#include "framework/ui/BaseUIMenu.h"

class DecorPopup : public BaseUIMenu {
public:
    // Out of line: it also makes sure the operation is registered, which a
    // class wired only by name would otherwise leave to the linker's whim.
    DecorPopup();

    // Pops the popup.
    void CloseClick();
};
