/*
 * Runs one GET as a loop of single requests and applies the request's limits around each. A pass
 * checks the scheme and the time left, calls the backend's hop, checks what it gave, then either
 * moves on to a redirect's target or returns the answer. Failures are returned as responses too,
 * carrying the address reached and the redirects followed so far.
 */
#include "engine/net/HttpExchange.h"

#include <optional>
#include <utility>

namespace engine::net {

namespace {

// Status, headers and body keep their defaults, even when the failure comes after a redirect
// answer had arrived.
HttpResponse Failure(HttpError error, std::string text, std::string url, int redirects) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(text);
    r.url = std::move(url);
    r.redirectsFollowed = redirects;
    return r;
}

}  // namespace

bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpResponse RunExchange(const HttpRequest& request, const HopFn& hop, const ElapsedFn& elapsed) {
    std::optional<Url> url = Url::Parse(request.url);
    if (!url || !url->isHttp()) return Failure(HttpError::BadUrl, "not an http or https address", request.url, 0);
    int redirects = 0;
    for (;;) {
        // Kept as text because `url` is replaced on a redirect. A refused redirect is thus
        // reported under the address that sent it, not its target.
        const std::string address = url->ToString();
        if (request.httpsOnly && !url->isHttps())
            return Failure(HttpError::SchemeRefused, "only https addresses are asked", address, redirects);
        // The limit spans the whole chain: with 10 seconds allowed and 7 spent on the first hop,
        // the second gets 3.
        const double left = request.timeLimitSeconds - elapsed();
        if (left <= 0) return Failure(HttpError::TimedOut, "the time limit ran out", address, redirects);

        HopResult answer = hop(*url, request.headers, left, request.maxBodyBytes);
        if (answer.error != HttpError::None)
            return Failure(answer.error, std::move(answer.errorText), address, redirects);
        // Checked here as well as in the hop, so no backend can hand back
        // more than the request allows.
        if (elapsed() > request.timeLimitSeconds)
            return Failure(HttpError::TimedOut, "the time limit ran out", address, redirects);
        if (answer.body.size() > request.maxBodyBytes)
            return Failure(HttpError::TooLarge, "the answer is larger than " + std::to_string(request.maxBodyBytes) +
                                                    " bytes",
                           address, redirects);

        const std::optional<std::string> location = FindHeader(answer.headers, "Location");
        // A redirect status without a Location falls through and is returned as an ordinary
        // answer, as is any redirect under the Never policy.
        if (request.redirects != RedirectPolicy::Never && IsRedirectStatus(answer.status) && location) {
            // Resolved against the address just asked, not the first one, since a Location may be
            // relative.
            std::optional<Url> next = url->Resolve(*location);
            if (!next || !next->isHttp())
                return Failure(HttpError::BadUrl, "a redirect to a bad address", address, redirects);
            if (request.httpsOnly && !next->isHttps())
                return Failure(HttpError::SchemeRefused, "a redirect to plain http; only https addresses are asked",
                               address, redirects);
            if (request.redirects == RedirectPolicy::SameHost && !next->SameHostAs(*url))
                return Failure(HttpError::RedirectRefused, "a redirect to another host (" + next->host() + ")",
                               address, redirects);
            // Tested before counting: with a maximum of 5, the sixth redirect finds the count at 5
            // and fails; a maximum of 0 refuses the first.
            if (redirects >= request.maxRedirects)
                return Failure(HttpError::TooManyRedirects,
                               "more than " + std::to_string(request.maxRedirects) + " redirects", address, redirects);
            ++redirects;
            url = std::move(next);
            continue;
        }

        HttpResponse r;
        r.status = answer.status;
        r.headers = std::move(answer.headers);
        r.body = std::move(answer.body);
        r.url = address;
        r.redirectsFollowed = redirects;
        return r;
    }
}

}  // namespace engine::net
