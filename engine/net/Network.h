#pragma once
// The network as the game sees it: HTTP GET and host address look-up. Two
// backends: `RealNetwork` (cpp-httplib and the system resolver, on a worker
// thread of its own) and `SimulatedNetwork` (scripted answers and delays in
// simulated time, for tests). `Net` (Net.h) gives the running engine's one.
//
// Call rules:
// - `Get` and `LookUpHost` are made on the main thread. They return at once;
//   the callback runs later on the main thread, at the main-thread-queue
//   point of a frame (see engine/Engine.h), never inside the call that
//   started it. Each callback runs exactly once, unless the engine (and with
//   it the network) goes away first: then it never runs. A callback may
//   start new requests. Callers whose object may be destroyed meanwhile
//   capture an `engine::Ref` and test it.
// - The `...Now` forms block the calling thread until the exchange is over
//   (at most the request's time limit) and return the result. They are for
//   tools and editor code; the frame loop never calls them.
// - Every exchange keeps the request's rules (HttpRequest.h): the time
//   limit over the whole exchange, the body cap, the redirect policy,
//   https-only. An error is always a result, never an exception.
#include <functional>
#include <string>
#include <string_view>

#include "engine/net/HostLookup.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

using HttpCallback = std::function<void(const HttpResponse&)>;
using HostLookupCallback = std::function<void(const HostLookup&)>;

class Network {
public:
    virtual ~Network() = default;

    // Main thread, with a current engine: starts the GET; `done` follows (see above).
    virtual void Get(HttpRequest request, HttpCallback done) = 0;
    // Main thread, with a current engine: starts the look-up; `done` follows.
    virtual void LookUpHost(std::string host, HostLookupCallback done) = 0;

    // Blocking forms (tools only, see above).
    virtual HttpResponse GetNow(const HttpRequest& request) = 0;
    virtual HostLookup LookUpHostNow(std::string_view host) = 0;
    // The addresses of this machine's own host name (`host` holds the name);
    // a failure to read the name is an error too.
    virtual HostLookup LookUpThisHostNow() = 0;
};

}  // namespace engine::net
