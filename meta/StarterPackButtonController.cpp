/*
 * Writes the given countdown string into the button's text, if there is one.
 */
#include "meta/StarterPackButtonController.h"

#include "engine/ui/Text.h"

void StarterPackButtonController::SetText(const std::string& text) {
    if (timeText) timeText->SetText(text);
}
