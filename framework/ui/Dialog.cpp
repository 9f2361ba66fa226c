/*
 * Fills a message box and answers its buttons. An opening sets the labels, both callbacks and
 * which buttons show; a press moves the matching callback out, destroys the dialog's object and
 * runs it. The press operations are registered by name during static initialisation, so that
 * template buttons can reach them by string.
 */
#include "framework/ui/Dialog.h"

#include "engine/GameObject.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<Dialog>("OnPressOkButton", &Dialog::OnPressOkButton);
    engine::Operations::Register<Dialog>("OnPressCancelButton", &Dialog::OnPressCancelButton);
    engine::Operations::Register<Dialog>("OnPressCloseButton", &Dialog::OnPressCloseButton);
    return true;
}();

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    // An unset reference is skipped, so a template may lack a label.
    if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

}  // namespace

void Dialog::OpenDialog(const std::string& title, const std::string& message, const std::string& yes,
                        Action onOk) {
    (void)kRegistered;
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    SetLabel(yesText, yes);
    okAction = std::move(onOk);
    cancelAction = nullptr;
    Show(yesObj, true);
    Show(noObj, false);
}

void Dialog::OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                        const std::string& yes, Action onOk, Action onCancel) {
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    SetLabel(noText, no);
    SetLabel(yesText, yes);
    okAction = std::move(onOk);
    cancelAction = std::move(onCancel);
    Show(yesObj, true);
    Show(noObj, true);
}

// `action` is taken by value, so it lives in this call and not in the object being destroyed.
void Dialog::CloseThen(Action action) {
    // The callback is moved out first: it runs after this dialog is gone.
    gameObject().world().Destroy(&gameObject());
    if (action) action();
}

void Dialog::OnPressOkButton() { CloseThen(std::move(okAction)); }
void Dialog::OnPressCancelButton() { CloseThen(std::move(cancelAction)); }
// Close counts as cancel, so with two buttons it runs onCancel too.
void Dialog::OnPressCloseButton() { CloseThen(std::move(cancelAction)); }
