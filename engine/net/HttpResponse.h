#pragma once
// How one HTTP GET ended: an error before any usable answer, or the answer's
// status, header fields and body.
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpHeaders.h"

namespace engine::net {

enum class HttpError {
    None,              // an answer came; see its status
    BadUrl,            // the address (or a redirect's Location) is not an http or https address
    SchemeRefused,     // plain http where the request is https-only
    Connection,        // no connection, a failed TLS handshake, a broken read...
    TimedOut,          // the request's time limit ran out
    TooLarge,          // the body is longer than the request's cap
    RedirectRefused,   // a redirect the request's policy does not follow
    TooManyRedirects,  // more redirects than the request allows
    Canceled,          // the network was shut down while the exchange ran
};

// "connection", "timed out"... for log lines.
std::string_view ToString(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    // What went wrong, in words, for log lines; empty without an error.
    std::string errorText;
    // The last answer's status; 0 when no answer came.
    int status = 0;
    HttpHeaders headers;
    std::string body;
    // The last address asked (after the redirects followed).
    std::string url;
    int redirectsFollowed = 0;

    // An answer came and its status is 2xx.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    std::optional<std::string> Header(std::string_view name) const { return FindHeader(headers, name); }
};

}  // namespace engine::net
