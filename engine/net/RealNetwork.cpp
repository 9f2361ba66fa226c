/*
 * Runs HTTP GETs through httplib and host look-ups through the system resolver, either on the
 * caller's thread or on one worker. The asynchronous calls wrap their work in a job, and the
 * worker runs it and hands the callback with its result to the main-thread queue. One mutex guards
 * the job list, the running count and the stop flag. A separate abort object, with its own mutex,
 * lets the destructor stop the socket of a hop that is blocked inside httplib. The blocking calls
 * use the same exchange and resolver code directly, without the worker or the abort object.
 */
#include "engine/net/RealNetwork.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <httplib.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/net/HttpExchange.h"

namespace engine::net {

using SteadyClock = std::chrono::steady_clock;

// Shared between the worker, which registers its client here for each hop, and the destructing
// thread, which calls Request. `mutex` guards `active`; the client belongs to the hop, so the
// pointer is valid only while it is registered.
struct RealNetwork::Abort {
    std::atomic<bool> requested{false};
    std::mutex mutex;
    httplib::Client* active = nullptr;

    // The flag is set before `active` is read, while a hop registers its client before it reads
    // the flag. Whichever side comes first, either the client is stopped here or the hop sees the
    // flag. The mutex is held during stop(), so the hop cannot destroy its client meanwhile.
    void Request() {
        requested = true;
        std::lock_guard lock(mutex);
        if (active) active->stop();
    }
};

namespace {

// httplib takes its time limits as seconds and microseconds.
void SplitSeconds(double seconds, time_t& sec, time_t& usec) {
    // The lower bound keeps a spent or negative remainder from becoming a zero or negative limit.
    // For example 2.25 gives 2 s and 250000 us, and 0 gives 0 s and about 1000 us.
    if (seconds < 0.001) seconds = 0.001;
    sec = static_cast<time_t>(std::floor(seconds));
    usec = static_cast<time_t>((seconds - std::floor(seconds)) * 1e6);
}

// Marks `client` as the one a shutdown must stop, for the scope.
class ActiveClient {
public:
    ActiveClient(RealNetwork::Abort* abort, httplib::Client& client);
    ~ActiveClient();
    ActiveClient(const ActiveClient&) = delete;
    ActiveClient& operator=(const ActiveClient&) = delete;

private:
    RealNetwork::Abort* abort_;
};

// Performs one request without following redirects and reports each failure as a HopResult,
// exceptions included. A null `abort` means that nothing can cancel the hop.
HopResult Hop(const Url& url, const HttpHeaders& headers, double secondsLeft, size_t maxBodyBytes,
              RealNetwork::Abort* abort, const std::string& trustedCertificates) {
    HopResult out;
    // The socket limits set below apply to single connect, read and write steps, so a server that
    // sends slowly could keep within them for long. This deadline bounds the body transfer as a
    // whole.
    const SteadyClock::time_point deadline =
        SteadyClock::now() +
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(secondsLeft));
    try {
        httplib::Client client(url.Origin());
        if (!client.is_valid()) {
            out.error = HttpError::Connection;
            out.errorText = "no client for " + url.Origin();
            return out;
        }
        time_t sec = 0, usec = 0;
        SplitSeconds(secondsLeft, sec, usec);
        client.set_connection_timeout(sec, usec);
        client.set_read_timeout(sec, usec);
        client.set_write_timeout(sec, usec);
        // Redirects are the exchange's to follow, under the request's policy.
        client.set_follow_location(false);
        client.set_keep_alive(false);
        if (!trustedCertificates.empty()) client.set_ca_cert_path(trustedCertificates.c_str());

        // Must be declared after `client`, so that it is destroyed first and the registration is
        // gone before the client is. The flag test has to follow it: testing first would leave a
        // gap in which a shutdown finds no client to stop and the hop starts anyway.
        ActiveClient active(abort, client);
        if (abort && abort->requested) {
            out.error = HttpError::Canceled;
            out.errorText = "the network is shutting down";
            return out;
        }
        httplib::Headers sent;
        // The header map accepts repeated names, so a header given twice is sent twice.
        for (const auto& [name, value] : headers) sent.emplace(name, value);
        // Records why a callback ended the transfer. httplib reports such a stop merely as a
        // failed request, so the reason has to be kept here.
        HttpError cut = HttpError::None;
        std::string body;
        const httplib::Result result = client.Get(
            url.target(), sent,
            [&](const httplib::Response& response) {
                // A length announced past the cap ends the exchange before any byte is read.
                if (response.has_header("Content-Length")) {
                    const std::string length = response.get_header_value("Content-Length");
                    char* end = nullptr;
                    const unsigned long long n = std::strtoull(length.c_str(), &end, 10);
                    // A length without leading digits leaves `end` at the start and is ignored
                    // here; the body callback still enforces the cap. A length equal to the cap is
                    // allowed.
                    if (end != length.c_str() && n > maxBodyBytes) {
                        cut = HttpError::TooLarge;
                        return false;
                    }
                }
                return true;
            },
            [&](const char* data, size_t length) {
                if (abort && abort->requested) {
                    cut = HttpError::Canceled;
                    return false;
                }
                // Tested before appending, so the buffer never grows past the cap. With a cap of
                // 100 and 90 bytes held, a piece of 10 is taken and a piece of 11 ends the
                // exchange.
                if (body.size() + length > maxBodyBytes) {
                    cut = HttpError::TooLarge;
                    return false;
                }
                if (SteadyClock::now() > deadline) {
                    cut = HttpError::TimedOut;
                    return false;
                }
                body.append(data, length);
                return true;
            });
        // A stopped socket shows up as an ordinary httplib error, so the flag is read again to
        // report Canceled instead of Connection. A reason already set by a callback is kept.
        if (cut == HttpError::None && abort && abort->requested) cut = HttpError::Canceled;
        // Socket limits equal the time left at the start, so a failure at or after the deadline
        // counts as a timeout. An answer that completed is kept even if the deadline has just
        // passed.
        if (cut == HttpError::None && !result && SteadyClock::now() >= deadline) cut = HttpError::TimedOut;
        switch (cut) {
            case HttpError::TooLarge:
                out.error = cut;
                out.errorText = "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
                return out;
            case HttpError::Canceled:
                out.error = cut;
                out.errorText = "the network is shutting down";
                return out;
            case HttpError::TimedOut:
                out.error = cut;
                out.errorText = "the time limit ran out";
                return out;
            default:
                break;
        }
        if (!result) {
            out.error = HttpError::Connection;
            out.errorText = httplib::to_string(result.error());
            return out;
        }
        out.status = result->status;
        for (const auto& [name, value] : result->headers) out.headers.emplace_back(name, value);
        // With a content receiver httplib does not fill the result's own body, so the collected
        // pieces are used.
        out.body = std::move(body);
    } catch (const std::exception& e) {
        // Clears anything copied before the throw, so an error never carries half an answer.
        out = HopResult{};
        out.error = HttpError::Connection;
        out.errorText = e.what();
    }
    return out;
}

ActiveClient::ActiveClient(RealNetwork::Abort* abort, httplib::Client& client) : abort_(abort) {
    if (!abort_) return;
    std::lock_guard lock(abort_->mutex);
    abort_->active = &client;
}

ActiveClient::~ActiveClient() {
    if (!abort_) return;
    std::lock_guard lock(abort_->mutex);
    abort_->active = nullptr;
}

// Blocks in getaddrinfo. Returns the IPv4 and IPv6 addresses as text, in resolver order and
// without repeats; entries of other families are skipped.
HostLookup Resolve(std::string_view host) {
    HostLookup out;
    out.host = std::string(host);
    if (host.empty()) {
        out.error = "no host name";
        return out;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(out.host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        out.error = std::string("host name look-up: ") + gai_strerror(rc);
        return out;
    }
    // Frees the list on every way out, including a throw while the results are being built.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(list, &freeaddrinfo);
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if (!a->ai_addr) continue;
        HostAddress address;
        std::array<char, INET6_ADDRSTRLEN> text{};
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if (!inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size())) continue;
            address.family = HostAddress::Family::IPv4;
        } else if (a->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            if (!inet_ntop(AF_INET6, &in6->sin6_addr, text.data(), text.size())) continue;
            address.family = HostAddress::Family::IPv6;
        } else {
            continue;
        }
        address.text = text.data();
        bool seen = false;
        for (const HostAddress& known : out.addresses) seen = seen || known.text == address.text;
        if (!seen) out.addresses.push_back(std::move(address));
    }
    return out;
}

}  // namespace

// `results_` stays null, which is what makes Post refuse asynchronous work.
RealNetwork::RealNetwork() : abort_(std::make_unique<Abort>()) {}

RealNetwork::RealNetwork(MainThreadQueue& results) : results_(&results), abort_(std::make_unique<Abort>()) {}

RealNetwork::RealNetwork(MainThreadQueue& results, std::string trustedCertificatesFile)
    : results_(&results), abort_(std::make_unique<Abort>()), trustedCertificates_(std::move(trustedCertificatesFile)) {}

// The order matters. Setting `stopping_` under the lock ends deliveries and keeps the worker from
// taking another job; the abort then frees it from a blocked socket, and the notify wakes it if it
// is idle. The join must happen without `mutex_`, which the worker needs to finish. Dropped jobs
// are destroyed after the join, outside the lock.
RealNetwork::~RealNetwork() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    abort_->Request();
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void RealNetwork::Post(std::function<void()> job) {
    if (!results_) throw std::logic_error("this network answers blocking calls only");
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // The thread starts with the first job, so a network used only for blocking calls has none.
    // The new thread waits for `mutex_` until this call returns.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    wake_.notify_one();
}

void RealNetwork::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // The predicate also covers a job posted before the wait began, and wake-ups without
            // cause. Stopping wins over queued jobs.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, so pending() never misses a job between the
            // two states.
            ++running_;
        }
        // Runs unlocked: Deliver takes `mutex_` itself and would deadlock otherwise, and Post
        // would block the main thread for a whole exchange.
        job();
        std::lock_guard lock(mutex_);
        --running_;
    }
}

void RealNetwork::Deliver(std::function<void()> action) {
    // Checked under the lock the destructor sets `stopping_` with, so nothing
    // reaches the queue once shutdown has begun.
    std::lock_guard lock(mutex_);
    if (!stopping_) results_->Enqueue(std::move(action));
}

// Two jobs waiting and one running give 3. The count drops after the job returns, so a result just
// enqueued may still be counted briefly.
size_t RealNetwork::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

// Supplies RunExchange with a real hop and a clock of seconds since the start, so redirected hops
// share one time span. It may run on the worker and on a caller's thread at once;
// `trustedCertificates_` is set only at construction and needs no lock.
HttpResponse RealNetwork::Exchange(const HttpRequest& request, Abort* abort) {
    const SteadyClock::time_point start = SteadyClock::now();
    return RunExchange(
        request,
        [this, abort](const Url& url, const HttpHeaders& headers, double left, size_t cap) {
            return Hop(url, headers, left, cap, abort, trustedCertificates_);
        },
        [start] { return std::chrono::duration<double>(SteadyClock::now() - start).count(); });
}

void RealNetwork::Get(HttpRequest request, HttpCallback done) {
    // The job uses `this`, which holds because the destructor joins the worker before the members
    // go. `mutable` lets the callback be moved on. The delivered action owns its callback and
    // response and does not refer to the network.
    Post([this, request = std::move(request), done = std::move(done)]() mutable {
        HttpResponse response = Exchange(request, abort_.get());
        Deliver([done = std::move(done), response = std::move(response)] {
            if (done) done(response);
        });
    });
}

void RealNetwork::LookUpHost(std::string host, HostLookupCallback done) {
    Post([this, host = std::move(host), done = std::move(done)]() mutable {
        HostLookup lookup = Resolve(host);
        Deliver([done = std::move(done), lookup = std::move(lookup)] {
            if (done) done(lookup);
        });
    });
}

// Passes no abort object: the single `active` slot belongs to the worker's hop, and a second
// client registered there would displace it.
HttpResponse RealNetwork::GetNow(const HttpRequest& request) { return Exchange(request, nullptr); }

HostLookup RealNetwork::LookUpHostNow(std::string_view host) { return Resolve(host); }

HostLookup RealNetwork::LookUpThisHostNow() {
    std::array<char, 256> name{};
    // One byte less than the buffer is offered, so the last zero stays and the name is terminated
    // even if it was cut off.
    if (gethostname(name.data(), name.size() - 1) != 0) {
        HostLookup out;
        out.error = std::string("host name: ") + std::strerror(errno);
        return out;
    }
    return Resolve(name.data());
}

}  // namespace engine::net
