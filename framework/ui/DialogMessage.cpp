/*
 * Shows, fills and hides one lasting message panel. Each opening replaces both callbacks and sets
 * the visibility of all three buttons, so neither carries over from the previous use. A press
 * hides the panel and then runs a copy of the stored callback.
 */
#include "framework/ui/DialogMessage.h"

#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/ui/Text.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<DialogMessage>("OnPressOkButton", &DialogMessage::OnPressOkButton);
    engine::Operations::Register<DialogMessage>("OnPressCancelButton", &DialogMessage::OnPressCancelButton);
    engine::Operations::Register<DialogMessage>("OnPressCloseButton", &DialogMessage::OnPressCloseButton);
    return true;
}();

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

}  // namespace

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, Action onOk) {
    (void)kRegistered;
    Show(dialogPanel, true);
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    okAction = std::move(onOk);
    cancelAction = nullptr;
    // Yes and no are hidden explicitly because an earlier two-button opening may have left them
    // on.
    Show(okObj, true);
    Show(yesObj, false);
    Show(noObj, false);
}

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                               const std::string& yes, Action onOk, Action onCancel) {
    Show(dialogPanel, true);
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    SetLabel(noText, no);
    SetLabel(yesText, yes);
    okAction = std::move(onOk);
    cancelAction = std::move(onCancel);
    Show(okObj, false);
    Show(yesObj, true);
    Show(noObj, true);
}

void DialogMessage::HideThen(const Action& action) {
    // Hiding comes first: if the callback opens the panel again, hiding afterwards would close
    // that new message.
    Show(dialogPanel, false);
    // A copy: the callback may open the panel again and replace the stored one.
    if (Action run = action) run();
}

// The stored callback stays set after a press until the next opening replaces it.
void DialogMessage::OnPressOkButton() { HideThen(okAction); }
void DialogMessage::OnPressCancelButton() { HideThen(cancelAction); }
void DialogMessage::OnPressCloseButton() { HideThen(cancelAction); }
