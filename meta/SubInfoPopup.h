#pragma once
// The subscription's info panel inside the store screen (IAPShopPopup): a
// plain panel, never on the menu stack. The store shows it by activating its
// object (IAPShopPopup::OpenSubPopup), which starts the shared opening
// animation; Close plays the closing one, at whose end the panel
// deactivates its own object instead of popping.
//
// It shares the popup animation protocol of BaseUIPopup.h (the same clips
// and clip calls), which is why it derives from it; it is never pushed, so
// nothing of the stack applies to it.
#include "framework/ui/BaseUIPopup.h"

class SubInfoPopup : public BaseUIPopup {
public:
    // The closing animation (CloseAnimator).
    void Close();
    // The end of the closing animation: the panel's object is deactivated.
    void Pop() override;
};
