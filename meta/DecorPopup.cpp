/*
 * Registers the close operation under its name during static initialisation, so a button can call
 * it by text.
 */
#include "meta/DecorPopup.h"

#include "engine/Operations.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<DecorPopup>("CloseClick", &DecorPopup::CloseClick);
    return true;
}();

}  // namespace

DecorPopup::DecorPopup() {
    (void)kRegistered;
    _UILayer = eUILayer::Popup;
}

void DecorPopup::CloseClick() { Pop(); }
