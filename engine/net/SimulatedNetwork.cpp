/*
 * Plays the exchange rules against scripted answers, with simulated seconds in place of a network.
 * An asynchronous call works out its whole result at once and stores it with the time at which it
 * falls due; BeginFrame later moves due results to the main-thread queue. The blocking forms share
 * the same exchange and look-up code but return directly. Scripts must therefore be set before the
 * request they are meant for.
 */
#include "engine/net/SimulatedNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/net/HttpExchange.h"

namespace engine::net {

namespace {

// Scripts are keyed by the address's usual form, so "https://h/x" and
// "https://h:443/x" are one address.
std::string Key(const std::string& url) {
    const std::optional<Url> parsed = Url::Parse(url);
    // Text that does not parse is kept as given.
    return parsed ? parsed->ToString() : url;
}

// Falls back to 0 so that the blocking forms also work without an engine.
double Now() { return Engine::HasCurrent() ? Engine::Current().clock().unscaledTime() : 0.0; }

}  // namespace

void SimulatedNetwork::Answer(const std::string& url, ScriptedAnswer answer) { answers_[Key(url)] = std::move(answer); }

void SimulatedNetwork::AnswerBody(const std::string& url, std::string body, double delay) {
    ScriptedAnswer answer;
    answer.body = std::move(body);
    answer.delay = delay;
    Answer(url, std::move(answer));
}

void SimulatedNetwork::AnswerRedirect(const std::string& url, std::string location, int status) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.headers.emplace_back("Location", std::move(location));
    Answer(url, std::move(answer));
}

void SimulatedNetwork::SetHostAddresses(const std::string& host, std::vector<HostAddress> addresses) {
    hosts_[host] = std::move(addresses);
}

// `t` is the simulated time used so far. The hop advances it and RunExchange reads it as its
// clock. If a redirect takes 1 s and its target 2 s, the second hop is recorded at start + 1 and
// `took` is 3.
HttpResponse SimulatedNetwork::Exchange(const HttpRequest& request, double start, double& took) {
    double t = 0;
    HttpResponse response = RunExchange(
        request,
        [&](const Url& url, const HttpHeaders& headers, double left, size_t cap) {
            HopResult out;
            const std::string address = url.ToString();
            // Recorded before the script is looked up, so refused hops appear in the list too.
            requests_.push_back({address, headers, start + t});
            const auto it = answers_.find(address);
            if (it == answers_.end()) {
                out.error = HttpError::Connection;
                out.errorText = "connection refused";
                return out;
            }
            const ScriptedAnswer& answer = it->second;
            // Only the time left is added, so an endless delay still gives a finite due time. With
            // 2.5 s left, a delay of 3 times out after 2.5, while a delay of exactly 2.5 is
            // answered.
            if (answer.delay > left) {
                t += left;
                out.error = HttpError::TimedOut;
                out.errorText = "the time limit ran out";
                return out;
            }
            t += answer.delay;
            // A scripted failure also takes its delay first, and times out instead if that is too
            // long.
            if (answer.fails) {
                out.error = HttpError::Connection;
                out.errorText = answer.failure;
                return out;
            }
            if (answer.body.size() > cap) {
                out.error = HttpError::TooLarge;
                out.errorText = "the answer is larger than " + std::to_string(cap) + " bytes";
                return out;
            }
            out.status = answer.status;
            out.headers = answer.headers;
            out.body = answer.body;
            return out;
        },
        [&t] { return t; });
    took = t;
    return response;
}

// Records the name even if the look-up fails. Names are matched exactly, including case.
HostLookup SimulatedNetwork::Resolve(std::string_view host) {
    lookups_.emplace_back(host);
    HostLookup out;
    out.host = std::string(host);
    const auto it = hosts_.find(out.host);
    if (it == hosts_.end()) {
        out.error = "host name look-up: unknown host";
        return out;
    }
    out.addresses = it->second;
    return out;
}

void SimulatedNetwork::Get(HttpRequest request, HttpCallback done) {
    const double now = Engine::Current().clock().unscaledTime();
    double took = 0;
    HttpResponse response = Exchange(request, now, took);
    // Scripting the address again after this point does not change the stored result. The order
    // number settles ties between equal due times.
    due_.push_back({now + took, nextOrder_++, [done = std::move(done), response = std::move(response)] {
                        if (done) done(response);
                    }});
}

void SimulatedNetwork::LookUpHost(std::string host, HostLookupCallback done) {
    const double now = Engine::Current().clock().unscaledTime();
    HostLookup lookup = Resolve(host);
    due_.push_back({now + lookupDelay_, nextOrder_++, [done = std::move(done), lookup = std::move(lookup)] {
                        if (done) done(lookup);
                    }});
}

HttpResponse SimulatedNetwork::GetNow(const HttpRequest& request) {
    double took = 0;
    // The simulated duration is dropped; the caller does not wait for it.
    return Exchange(request, Now(), took);
}

HostLookup SimulatedNetwork::LookUpHostNow(std::string_view host) { return Resolve(host); }

HostLookup SimulatedNetwork::LookUpThisHostNow() { return Resolve(thisHost_); }

void SimulatedNetwork::BeginFrame(double now, MainThreadQueue& queue) {
    // Requests with different delays are stored in call order, so they are sorted by due time
    // first. With entries due at 5 and 3 and `now` at 4, the later one moves to the front and is
    // the only one handed over.
    std::stable_sort(due_.begin(), due_.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at || (a.at == b.at && a.order < b.order); });
    size_t n = 0;
    while (n < due_.size() && due_[n].at <= now) queue.Enqueue(std::move(due_[n++].deliver));
    // Removes the entries whose actions were just moved out; left in place they would be enqueued
    // again, empty.
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine::net
