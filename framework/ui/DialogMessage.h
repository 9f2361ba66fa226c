#pragma once
// The scene's message panel (a SingletonBehaviour): a title, a message and
// either one OK button or a yes and a no button, each with a callback. It
// is shown and hidden, never destroyed; a press hides the panel first and
// then runs the matching callback. Opened by the services' leaderboard
// button; the template's buttons are bound to the press operations by name.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DialogMessage : public SingletonBehaviour<DialogMessage> {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> tileText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::GameObject> dialogPanel;
    engine::Ref<engine::GameObject> yesObj;
    engine::Ref<engine::GameObject> noObj;
    engine::Ref<engine::GameObject> okObj;
    Action okAction;      // may be empty
    Action cancelAction;  // may be empty

    // Shows the panel with only the OK button (yes and no hidden). A cancel
    // callback left from an earlier two-button use is dropped.
    void OpenDialog(const std::string& title, const std::string& message, Action okAction);
    // Shows the panel with the yes and no buttons (OK hidden).
    void OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                    const std::string& yes, Action okAction, Action cancelAction);

    // Hide the panel, then run okAction / cancelAction when set.
    void OnPressOkButton();
    void OnPressCancelButton();
    void OnPressCloseButton();

private:
    void HideThen(const Action& action);
};
