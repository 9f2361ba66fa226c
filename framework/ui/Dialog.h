#pragma once
// A message box made from its template "Dialog" (SingletonResource: the
// template named after the class, the object kept across scene changes),
// with a title, a message and one or two buttons with callbacks.
//
// Every press destroys the dialog's object first and then runs the
// callback, so a callback that opens a dialog again gets a fresh one from
// `Dialog::Instance()` (the old one tests as gone from the call on; its
// teardown runs at the end of the frame). The buttons of the template are
// bound to the press operations by name (engine/Operations.h).
#include <functional>
#include <string>

#include "engine/Object.h"
#include "framework/core/SingletonResource.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class Dialog : public SingletonResource<Dialog> {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> tileText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::GameObject> yesObj;
    engine::Ref<engine::GameObject> noObj;
    Action okAction;      // may be empty
    Action cancelAction;  // may be empty

    // One button: title, message and the yes label; only the yes button
    // shows. A cancel callback left from an earlier opening is dropped, so the
    // close button only closes.
    void OpenDialog(const std::string& title, const std::string& message, const std::string& yes, Action okAction);
    // Two buttons: all labels and both callbacks; both buttons show.
    void OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                    const std::string& yes, Action okAction, Action cancelAction);

    // Destroy the dialog's object, then run okAction / cancelAction when set.
    void OnPressOkButton();
    void OnPressCancelButton();
    void OnPressCloseButton();

private:
    void CloseThen(Action action);
};
