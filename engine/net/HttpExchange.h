#pragma once
// The rules of one GET that both backends share: the address checks, the
// time limit over the whole exchange, the body cap and the redirects. A
// backend gives the one thing that differs, a single request to a single
// address (a "hop"), and the exchange's clock.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/Url.h"

namespace engine::net {

// What one request to one address gave.
struct HopResult {
    HttpError error = HttpError::None;  // None: an answer came
    std::string errorText;
    int status = 0;
    HttpHeaders headers;
    std::string body;
};

// One request: the address, the header fields, the seconds left of the time
// limit (always > 0) and the body cap. It returns by then with an answer or
// an error (TimedOut when the time ran out, TooLarge past the cap).
using HopFn =
    std::function<HopResult(const Url& url, const HttpHeaders& headers, double secondsLeft, size_t maxBodyBytes)>;
// Seconds since the exchange began, on the backend's clock.
using ElapsedFn = std::function<double()>;

// Runs `request` hop by hop under its rules. Any thread (as the hops allow).
HttpResponse RunExchange(const HttpRequest& request, const HopFn& hop, const ElapsedFn& elapsed);

// 301, 302, 303, 307 and 308: the statuses that send the client elsewhere.
bool IsRedirectStatus(int status);

}  // namespace engine::net
