#pragma once
// Makes the links of a rich-text label tappable: a tap on the label finds
// the link under the pointer (through the label's own event camera, none on
// an overlay canvas) and asks LinkOpener (LinkOpener.h) to open its id as an address;
// a tap beside every link does nothing.
#include "engine/Component.h"
#include "engine/ui/PointerEvent.h"

class TextHyperlink : public engine::Component, public engine::ReceivesPointer<engine::Pointer::Tap> {
public:
    void OnPointerTap(const engine::PointerEvent& e) override;
};
