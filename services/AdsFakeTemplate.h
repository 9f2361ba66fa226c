#pragma once
// The templates of the test-mode ad panels (AdsFake.h), as code recipes:
//
//   "BannerAdsFake"       BannerAdsFake   Canvas (over the scene's), AdsFake
//                           Strip         a dark strip along the bottom
//                             Title, Time labels, CloseButton
//   "FullScreenAdsFake"   FullScreenAdsFake   Canvas (over the scene's), AdsFake
//                           Background    opaque, takes every tap
//                             Title, Time labels, CloseButton
//
// Each carries its own canvas, so it shows wherever the facade builds it.
// Call once per Engine, after RegisterFrameworkTemplates (start-up, test set-up).
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

namespace AdsFakeTemplate {
inline constexpr std::string_view kBannerPath = "BannerAdsFake";
inline constexpr std::string_view kFullScreenPath = "FullScreenAdsFake";
}  // namespace AdsFakeTemplate

void RegisterAdsFakeTemplates(engine::Engine& engine);
