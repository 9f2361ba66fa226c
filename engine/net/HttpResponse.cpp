/*
 * Maps each error to a fixed phrase held in static storage, so the returned view never dangles.
 */
#include "engine/net/HttpResponse.h"

namespace engine::net {

std::string_view ToString(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::BadUrl: return "bad address";
        case HttpError::SchemeRefused: return "scheme refused";
        case HttpError::Connection: return "connection";
        case HttpError::TimedOut: return "timed out";
        case HttpError::TooLarge: return "too large";
        case HttpError::RedirectRefused: return "redirect refused";
        case HttpError::TooManyRedirects: return "too many redirects";
        case HttpError::Canceled: return "canceled";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new enumerator has no phrase.
    return "unknown";
}

}  // namespace engine::net
