/*
 * Fills the title and message from the pushed parameters after the base popup's own Init, and
 * closes through the animator.
 */
#include "framework/ui/SamplePopup.h"

#include <string>

#include "engine/ui/Text.h"

namespace {

void SetFrom(const engine::Ref<engine::Text>& label, const InitParams& params, size_t index) {
    if (!label || index >= params.size()) return;
    // any_cast needs the exact stored type, so a std::string_view, for one, leaves the label
    // unchanged.
    if (const auto* s = std::any_cast<std::string>(&params[index]))
        label->SetText(*s);
    else if (const auto* c = std::any_cast<const char*>(&params[index]))
        label->SetText(*c);
}

}  // namespace

void SamplePopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    SetFrom(titleText, initParams, 0);
    SetFrom(messageText, initParams, 1);
}

void SamplePopup::HandleSafeChoice() {
    if (!closing()) CloseAnimator();
}
