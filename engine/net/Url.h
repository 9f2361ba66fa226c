#pragma once
// An absolute http or https address split into its parts, and the percent
// encoding of a text that goes into one. Pure functions of their text: any
// thread.
//
// Only what the game's downloads need is accepted: "scheme://host[:port][/path][?query]"
// with a scheme of letters, a host of letters, digits, '-' and '.' (or an
// IPv6 address in brackets), and no user part (an '@' before the path is
// refused, so "https://good.host@other.host/" cannot pass for the first
// host). A fragment ("#...") is dropped, since it never goes on the wire.
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

class Url {
public:
    // The address's parts, or nullopt when it is not such an address.
    static std::optional<Url> Parse(std::string_view text);

    // The scheme and the host in lower case ("https", "sheets.example.com").
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // The port given, else 80 for http and 443 for https (0 for other schemes).
    int port() const { return port_; }
    // The path with its query, never empty ("/" at least).
    const std::string& target() const { return target_; }

    bool isHttp() const { return scheme_ == "http" || scheme_ == "https"; }
    bool isHttps() const { return scheme_ == "https"; }
    // "scheme://host:port", the port always written.
    std::string Origin() const;
    // The address in its usual form: "scheme://host[:port]/target", the
    // port written only when it is not the scheme's default.
    std::string ToString() const;
    // Same scheme, host and port: the one server the address was meant for.
    bool SameHostAs(const Url& other) const;

    // A redirect's Location resolved against this address: an absolute
    // address as it stands, "//host/..." with this scheme, "/path" on this
    // origin, a relative path beside this one's last segment. nullopt when
    // the result is not an address Parse accepts.
    std::optional<Url> Resolve(std::string_view location) const;

private:
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string target_ = "/";
};

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX with
// upper-case hex digits, so the text stays one path segment or one query
// value whatever it holds ("a b/c" gives "a%20b%2Fc").
std::string PercentEncode(std::string_view text);

}  // namespace engine::net
