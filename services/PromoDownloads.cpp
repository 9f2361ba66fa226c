/*
 * Fetches texts and pictures for the promotion code through one limited HTTPS request helper.
 * GetPicture adds PNG decoding to it, and ShowAsSprite then gives a decoded picture a name that
 * images can use. Failures are logged here and reach the caller as an absent value.
 */
#include "services/PromoDownloads.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/Net.h"
#include "engine/net/Network.h"
#include "engine/net/Url.h"
#include "engine/render/DrawSystem.h"

namespace PromoDownloads {

namespace {

// Reduces an address to its origin, so that paths and queries stay out of the log.
std::string Shown(const std::string& address) {
    if (auto url = engine::net::Url::Parse(address)) return url->Origin();
    return "(an address that does not parse)";
}

void Get(const std::string& url, size_t maxBytes, std::function<void(std::optional<std::string>)> done) {
    engine::net::HttpRequest request;
    request.url = url;
    request.httpsOnly = true;
    request.maxBodyBytes = maxBytes;
    request.timeLimitSeconds = timeLimitSeconds;
    const std::string shown = Shown(url);
    engine::net::Net::Current().Get(std::move(request), [shown, done = std::move(done)](const engine::net::HttpResponse& r) {
        if (!r.ok()) {
            // A transport error is logged by name; otherwise the server answered with an
            // unsuccessful status, such as "HTTP status 404".
            const std::string why = r.error != engine::net::HttpError::None ? std::string(engine::net::ToString(r.error))
                                                                             : "HTTP status " + std::to_string(r.status);
            engine::Log::Warning("Moregame: download from " + shown + " failed: " + why);
            if (done) done(std::nullopt);
            return;
        }
        if (done) done(r.body);
    });
}

}  // namespace

void GetText(const std::string& url, TextDone done) { Get(url, kMaxTextBytes, std::move(done)); }

void GetPicture(const std::string& url, PictureDone done) {
    // Worked out now because the caller's string may be gone when the callback runs.
    const std::string shown = Shown(url);
    Get(url, kMaxPictureBytes, [shown, done = std::move(done)](std::optional<std::string> body) {
        std::shared_ptr<const engine::Picture> picture;
        // Without a body Get has already logged the reason, so only a decoding failure warns here.
        // In both cases done still runs, with null.
        if (body) {
            std::string why;
            if (auto decoded = engine::Picture::DecodePng(*body, kPictureCaps, &why))
                picture = std::make_shared<const engine::Picture>(std::move(*decoded));
            else
                engine::Log::Warning("Moregame: the picture from " + shown + " does not decode: " + why);
        }
        if (done) done(std::move(picture));
    });
}

std::string ShowAsSprite(const std::string& prefix, std::shared_ptr<const engine::Picture> picture) {
    // Names are never reused: the drawing backend keeps a texture per name.
    static uint64_t next = 0;
    // The counter is shared by all prefixes: if an icon gets "moregame/icon/1", a full picture
    // registered next gets "moregame/full/2".
    std::string name = prefix + "/" + std::to_string(++next);
    engine::DrawSystem::Of(engine::Engine::Current()).sprites().PutPicture(name, std::move(picture));
    return name;
}

}  // namespace PromoDownloads
