#pragma once
// The network of the running game: HTTP and HTTPS through cpp-httplib (the
// server's certificate is checked against the system's certificate store),
// host look-ups through the system resolver.
//
// `Get` and `LookUpHost` queue their work for one worker thread that this
// object owns; the worker runs one exchange at a time, in request order, and
// hands each result to the main-thread queue given at construction, where
// the callback runs. The `...Now` forms run on the calling thread.
//
// Shutdown (the destructor, on the main thread): work not yet started is
// dropped, the exchange under way is cut short (its socket is shut down;
// a connection still being set up waits out its remaining time limit at
// most), and the worker is joined. No callback runs after that. The queue
// must outlive this object; the engine's own network (`Net::UseReal`) is
// destroyed with the engine, before its queue.
//
// Look-ups have no time limit of their own: the system resolver's apply.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/Network.h"

namespace engine {
class MainThreadQueue;
}

namespace engine::net {

class RealNetwork : public Network {
public:
    // Blocking calls only (tools): `Get` and `LookUpHost` throw std::logic_error.
    RealNetwork();
    // Results of `Get` and `LookUpHost` go to `results`.
    explicit RealNetwork(MainThreadQueue& results);
    // As above, but a server's certificate is checked against the PEM
    // certificates of that file instead of the system's store (a test's own
    // authority on the loopback address).
    RealNetwork(MainThreadQueue& results, std::string trustedCertificatesFile);
    ~RealNetwork() override;
    RealNetwork(const RealNetwork&) = delete;
    RealNetwork& operator=(const RealNetwork&) = delete;

    void Get(HttpRequest request, HttpCallback done) override;
    void LookUpHost(std::string host, HostLookupCallback done) override;
    HttpResponse GetNow(const HttpRequest& request) override;
    HostLookup LookUpHostNow(std::string_view host) override;
    HostLookup LookUpThisHostNow() override;

    // Any thread: requests queued or under way whose result is not yet handed on.
    size_t pending() const;

    // Cuts the exchange under way short (a hop checks in through these).
    struct Abort;

private:
    void Post(std::function<void()> job);
    void WorkerLoop();
    void Deliver(std::function<void()> action);
    HttpResponse Exchange(const HttpRequest& request, Abort* abort);

    MainThreadQueue* results_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::thread worker_;
    std::unique_ptr<Abort> abort_;  // the worker's
    std::string trustedCertificates_;  // empty: the system's store
};

}  // namespace engine::net
