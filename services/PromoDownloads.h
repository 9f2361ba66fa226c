#pragma once
// The downloads of the cross promotion: the full-screen picture, the list
// icons and the hosted files of the more-games and store buttons. Each goes
// over HTTPS only, with a time limit over the whole exchange and a size cap
// on the body; plain http, a status other than 2xx, a body past the cap, a
// slow server and (for pictures) bytes that do not decode as a PNG within
// the picture caps all count as absent: a warning naming the address's
// origin only, and `done` gets nullopt.
//
// Main thread: the calls return at once and `done` runs later on the main
// thread (the network's rules, engine/net/Network.h). A caller whose object
// may be gone by then captures an `engine::Ref` and tests it.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Picture.h"
#include "engine/services/Platform.h"

namespace PromoDownloads {

// Seconds for the whole exchange; this run's value (a slow network's
// tests shorten it).
inline engine::services::RunScoped<double> timeLimitSeconds{10};
inline constexpr size_t kMaxTextBytes = 64 * 1024;
inline constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
inline constexpr engine::PictureCaps kPictureCaps{4096, 4096 * 2048};

using TextDone = std::function<void(std::optional<std::string>)>;
using PictureDone = std::function<void(std::shared_ptr<const engine::Picture>)>;

// The body of `url`.
void GetText(const std::string& url, TextDone done);
// The PNG picture at `url`, decoded (null when absent).
void GetPicture(const std::string& url, PictureDone done);

// A fresh sprite name under `prefix` for a downloaded picture, put into the
// running engine's sprite catalog so images can show it.
std::string ShowAsSprite(const std::string& prefix, std::shared_ptr<const engine::Picture> picture);

}  // namespace PromoDownloads
