#pragma once
// An HTTPS server on the loopback address with a certificate of its own,
// made at construction, for tests and tools that must exercise the real
// network end to end. It answers GET requests by path with fixed bodies,
// optionally after a delay; a path without an answer gets 404.
//
// The certificate names 127.0.0.1 and is its own authority: a `RealNetwork`
// built with `certificateFile()` as its trusted certificates accepts it,
// one using the system's store refuses it.
//
// The destructor stops the server; answers still waiting out a delay are
// cut short first.
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::net {

class LocalHttpsServer {
public:
    struct Answer {
        std::string body;
        int status = 200;
        double delaySeconds = 0;
    };

    // Starts listening on a free port; throws std::runtime_error when the
    // certificate cannot be made or no port can be bound.
    LocalHttpsServer();
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // Any thread: the answer of `path` ("/records.json") from now on.
    void SetAnswer(std::string path, Answer answer);
    int port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;
    // The PEM file of the server's certificate.
    std::string certificateFile() const { return certificateFile_.string(); }
    // Requests answered so far (any thread).
    int requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Answer> answers_;
    int requests_ = 0;
    int port_ = 0;
    std::filesystem::path folder_;
    std::filesystem::path certificateFile_;
    std::thread thread_;
};

}  // namespace engine::net
