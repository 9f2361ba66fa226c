#pragma once
// One HTTP GET as the game asks for it: the address, the header fields, and
// the limits every exchange is held to, whichever backend runs it.
#include <cstddef>
#include <string>

#include "engine/net/HttpHeaders.h"

namespace engine::net {

// Which redirect answers (301, 302, 303, 307, 308 with a Location) are followed.
enum class RedirectPolicy {
    // None: the redirect answer itself is the result (its status and body).
    Never,
    // Only to the same scheme, host and port; a redirect anywhere else ends
    // the exchange with HttpError::RedirectRefused.
    SameHost,
    // To any http or https address (an https-only request still refuses http).
    AnyHost,
};

struct HttpRequest {
    std::string url;
    HttpHeaders headers;
    // The whole exchange, from the call to the last byte of the last answer,
    // redirects and the connection set-ups included, in seconds (real time
    // for the real backend, simulated time for the simulation).
    double timeLimitSeconds = 10;
    // The most bytes an answer's body may have; a longer one (or one that
    // announces a longer length) ends the exchange with HttpError::TooLarge.
    size_t maxBodyBytes = 1024 * 1024;
    RedirectPolicy redirects = RedirectPolicy::SameHost;
    // Redirects followed at most; one more is HttpError::TooManyRedirects.
    int maxRedirects = 5;
    // Plain http refused (at the start and on every redirect).
    bool httpsOnly = false;
};

}  // namespace engine::net
