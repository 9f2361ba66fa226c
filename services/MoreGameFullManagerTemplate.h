#pragma once
// The template of the full-screen cross-promotion panel (MoreGameFullManager.h),
// as a code recipe:
//
//   "Moregame/MoreGameFull"
//     MoreGameFull          Canvas of its own (layer "UI", drawn over every
//                           screen), MoreGameFullManager
//       Dim                 full-screen dimmer that takes the taps beside the picture
//       LandscapeContent    ImgLandscape: the picture, wide, with the store
//                           button over it ("DownloadButton")
//       PortraitContent     ImgPortrait: the picture, tall, with its own store button
//       CloseButton         top right; hidden for the panel's first 3 s
//
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace MoreGameFullManagerTemplate {
inline constexpr std::string_view kPath = "Moregame/MoreGameFull";
}  // namespace MoreGameFullManagerTemplate

void RegisterMoreGameFullManagerTemplate(engine::Engine& engine);
