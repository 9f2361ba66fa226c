#include "engine/net/LocalHttpsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

namespace engine::net {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension made here is still ours to free.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("LocalHttpsServer: cannot make a certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A self-signed certificate for 127.0.0.1, valid from an hour ago for a day.
std::unique_ptr<X509, CertFree> MakeCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, CertFree> cert(X509_new());
    if (!cert) throw std::runtime_error("LocalHttpsServer: cannot make a certificate");
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting in the past lets a client whose clock runs slightly behind accept it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    // CA:TRUE lets a client take the certificate as its own trust root. The address goes in as an
    // IP entry because clients check a numeric host against those entries.
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last, as the signature covers every field set above.
    if (X509_sign(cert.get(), key, EVP_sha256()) == 0) throw std::runtime_error("LocalHttpsServer: cannot sign");
    return cert;
}

std::atomic<int> folderCounter{0};

}  // namespace

struct LocalHttpsServer::Impl {
    std::unique_ptr<httplib::SSLServer> server;
};

LocalHttpsServer::LocalHttpsServer() : impl_(std::make_unique<Impl>()) {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    if (!key) throw std::runtime_error("LocalHttpsServer: cannot make a key");
    auto cert = MakeCertificate(key.get());

    // The process id separates running processes, and the counter separates servers within one
    // process.
    folder_ = std::filesystem::temp_directory_path() /
              ("local-https-" + std::to_string(::getpid()) + "-" + std::to_string(folderCounter++));
    std::filesystem::create_directories(folder_);
    certificateFile_ = folder_ / "certificate.pem";
    FILE* out = std::fopen(certificateFile_.c_str(), "w");
    if (!out) throw std::runtime_error("LocalHttpsServer: cannot write " + certificateFile_.string());
    const int written = PEM_write_X509(out, cert.get());
    std::fclose(out);
    if (written == 0) throw std::runtime_error("LocalHttpsServer: cannot write the certificate");

    impl_->server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    if (!impl_->server->is_valid()) throw std::runtime_error("LocalHttpsServer: no TLS server");
    impl_->server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Answer answer;
        bool found = false;
        {
            std::unique_lock lock(mutex_);
            // Counted on arrival, so requests that end in 404 or are still waiting out a delay are
            // included.
            ++requests_;
            if (auto it = answers_.find(req.path); it != answers_.end()) {
                // Copied because the wait below releases the mutex, and SetAnswer may replace the
                // entry meanwhile.
                answer = it->second;
                found = true;
            }
            // Waiting releases the mutex, so other requests proceed during the delay. The
            // predicate ignores spurious wake-ups and ends the wait at once when the server is
            // stopping.
            if (found && answer.delaySeconds > 0)
                stopping_.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds), [this] { return stopped_; });
        }
        if (!found) {
            res.status = 404;
            return;
        }
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
    });
    // Binding happens on this thread, so the port is known before the constructor returns.
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalHttpsServer: no port on 127.0.0.1");
    thread_ = std::thread([this] { impl_->server->listen_after_bind(); });
    // Polls for at most 5 seconds (500 times 10 ms) for the listening thread to get going.
    for (int i = 0; i < 500 && !impl_->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

LocalHttpsServer::~LocalHttpsServer() {
    {
        // Setting the flag under the mutex keeps a handler from missing the notification between
        // testing the flag and going to sleep.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    impl_->server->stop();
    if (thread_.joinable()) thread_.join();
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Replaces an earlier answer for the path; a request already waiting keeps the one it copied.
void LocalHttpsServer::SetAnswer(std::string path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[std::move(path)] = std::move(answer);
}

// The path is appended as is, so it must bring its own leading slash.
std::string LocalHttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace engine::net
