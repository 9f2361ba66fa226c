#pragma once
// The network for tests: answers scripted by address, delays in simulated
// time, every request recorded. The same exchange rules as the real network
// apply (HttpExchange.h): the time limit, the body cap, the redirect policy
// and https-only are checked against the scripted answers.
//
// Timing. A scripted answer takes `delay` seconds of the engine's unscaled
// (real) time, so a game paused by a time scale of 0 still hears it; the
// hops of a redirected request add up. The whole result is decided when the
// request is made; it becomes due when its delays have passed (or when the
// time limit runs out, whichever is first), and at the start of the first
// frame at or after that time it is handed to the main-thread queue, so the
// callback runs at that frame's queue point - never inside the call. The
// blocking `...Now` forms return the same result at once.
//
// Unscripted addresses and host names fail as a network would: a
// connection error ("connection refused") and a failed look-up.
//
// Main thread only (the recorded lists too). The asynchronous forms need a
// current engine and are delivered for the engine's own simulation
// (`Net::Sim()`), whose frame hook calls `BeginFrame`.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/net/Network.h"

namespace engine {
class MainThreadQueue;
}

namespace engine::net {

// One scripted answer (or failure) of an address.
struct ScriptedAnswer {
    int status = 200;
    HttpHeaders headers;
    std::string body;
    // Simulated seconds from the request to the whole answer; `kNever` is an
    // answer that never comes (the request times out at its limit).
    double delay = 0;
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Connection (refused, reset, a bad certificate...) instead of an answer.
    bool fails = false;
    std::string failure = "connection refused";
};

class SimulatedNetwork : public Network {
public:
    void Get(HttpRequest request, HttpCallback done) override;
    void LookUpHost(std::string host, HostLookupCallback done) override;
    HttpResponse GetNow(const HttpRequest& request) override;
    HostLookup LookUpHostNow(std::string_view host) override;
    HostLookup LookUpThisHostNow() override;

    // ---- Scripts -------------------------------------------------------------

    // Every GET of exactly this address (as the request gives it, or as a
    // redirect resolves it) answers so, until scripted again.
    void Answer(const std::string& url, ScriptedAnswer answer);
    // Shorthand: status 200 with this body.
    void AnswerBody(const std::string& url, std::string body, double delay = 0);
    // Shorthand: a redirect (status 302 unless given) to `location`.
    void AnswerRedirect(const std::string& url, std::string location, int status = 302);
    // The host's addresses; a host without them fails to look up.
    void SetHostAddresses(const std::string& host, std::vector<HostAddress> addresses);
    // This machine's host name (default "localhost", with 127.0.0.1).
    void SetThisHostName(std::string name) { thisHost_ = std::move(name); }
    // Look-ups answer after this many simulated seconds (default 0).
    void SetLookupDelay(double seconds) { lookupDelay_ = seconds; }

    // ---- What the game did ------------------------------------------------------

    struct Seen {
        std::string url;  // the address of this hop in its usual form (Url::ToString)
        HttpHeaders headers;
        double at = 0;  // simulated time the hop began
    };
    // Every hop asked, in order (a redirected request gives one per hop).
    const std::vector<Seen>& requests() const { return requests_; }
    // Every host name looked up, in order.
    const std::vector<std::string>& lookups() const { return lookups_; }
    // Asynchronous results not yet handed to the queue.
    size_t pending() const { return due_.size(); }

    // Frame start: results that are due by `now` (unscaled seconds) go to
    // `queue` in the order they became due (request order on a tie).
    void BeginFrame(double now, MainThreadQueue& queue);

private:
    HttpResponse Exchange(const HttpRequest& request, double start, double& took);
    HostLookup Resolve(std::string_view host);

    std::map<std::string, ScriptedAnswer> answers_;
    std::map<std::string, std::vector<HostAddress>> hosts_{{"localhost", {{HostAddress::Family::IPv4, "127.0.0.1"}}}};
    std::string thisHost_ = "localhost";
    double lookupDelay_ = 0;
    std::vector<Seen> requests_;
    std::vector<std::string> lookups_;
    struct Due {
        double at;
        uint64_t order;
        std::function<void()> deliver;
    };
    std::vector<Due> due_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine::net
