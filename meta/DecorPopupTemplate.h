#pragma once
// The template of the decoration popup (DecorPopup.h), as a code recipe:
//
//   "Prefabs/UI/Popup/DecorPopup"   pushed as "Popup/DecorPopup"
//
//   DecorPopup       DecorPopup (on the popup layer)
//     Dim            full-screen dimmer
//     Panel          Title "DECOR", an empty "Content" area, CloseButton (CloseClick)
//
// Call once per Engine, after RegisterFrameworkTemplates.
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace DecorPopupTemplate {
inline constexpr std::string_view kPath = "Prefabs/UI/Popup/DecorPopup";
}  // namespace DecorPopupTemplate

void RegisterDecorPopupTemplate(engine::Engine& engine);
