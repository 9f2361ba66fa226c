/*
 * Splits an address into scheme, host, port and target, and puts it back together in one usual
 * form. Parse is the single gate: it lowers case, fills in the default port and refuses bytes that
 * may not appear, and Resolve sends its results through it again. The other methods rely on that
 * form and compare or join the parts without further checks.
 */
#include "engine/net/Url.h"

#include <cstdint>

namespace engine::net {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A byte that may stand in a path or query as it is: no space, no control
// byte, nothing outside ASCII (those have to come percent-encoded).
bool IsTargetByte(char c) {
    // Plain char may be signed, and bytes above 0x7f would then compare as negative.
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' &&
           c != '{' && c != '|' && c != '}';
}

// Dotted IPv4 addresses pass as well, since digits and dots are allowed. A colon is not, which
// keeps bare IPv6 text out.
bool ValidHostName(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.') return false;
    return true;
}

// Tests the characters between the brackets, not the grouping. A zone suffix is refused because
// '%' is not in the set.
bool ValidIPv6(std::string_view inner) {
    if (inner.empty()) return false;
    for (char c : inner)
        if (!IsHex(c) && c != ':' && c != '.') return false;
    return true;
}

// Other schemes give 0; Parse still accepts them, so a caller that needs http or https must test
// the scheme.
int DefaultPort(const std::string& scheme) {
    if (scheme == "http") return 80;
    if (scheme == "https") return 443;
    return 0;
}

// The directory of a target's path ("/a/b?x" gives "/a/").
std::string Directory(const std::string& target) {
    // The query goes first, since it may contain slashes: "/a/b?x=/c/d" must give "/a/".
    const std::string path = target.substr(0, target.find('?'));
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    Url url;
    for (char c : text.substr(0, colon)) {
        if (!IsAlpha(c)) return std::nullopt;
        url.scheme_ += Lower(c);
    }
    std::string_view rest = text.substr(colon + 3);
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    const size_t targetStart = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, targetStart);
    std::string_view target = targetStart == std::string_view::npos ? std::string_view() : rest.substr(targetStart);
    // User names and passwords in an address are refused. An '@' in the path or query is allowed,
    // as only the authority is searched.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || !ValidIPv6(authority.substr(1, close - 1))) return std::nullopt;
        // The brackets stay part of the host, so that a port can be appended to it unambiguously
        // later.
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else {
        const size_t portColon = authority.rfind(':');
        if (portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
            if (port.empty()) return std::nullopt;
        }
        // An empty host fails here too, as does "::1" without brackets, whose host part would be
        // ":".
        if (!ValidHostName(host)) return std::nullopt;
    }
    for (char c : host) url.host_ += Lower(c);

    if (port.empty()) {
        url.port_ = DefaultPort(url.scheme_);
    } else {
        // Five digits reach 99999 at most, so the sum below cannot overflow before the range test.
        if (port.size() > 5) return std::nullopt;
        int value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return std::nullopt;
        url.port_ = value;
    }

    for (char c : target)
        if (!IsTargetByte(c)) return std::nullopt;
    url.target_ = target.empty() ? "/" : std::string(target);
    if (url.target_.front() == '?') url.target_.insert(0, "/");
    return url;
}

// Writes the port even when it is the default, unlike ToString.
std::string Url::Origin() const { return scheme_ + "://" + host_ + ":" + std::to_string(port_); }

std::string Url::ToString() const {
    const std::string port = port_ == DefaultPort(scheme_) ? std::string() : ":" + std::to_string(port_);
    return scheme_ + "://" + host_ + port + target_;
}

bool Url::SameHostAs(const Url& other) const {
    return scheme_ == other.scheme_ && host_ == other.host_ && port_ == other.port_;
}

// Each form of location ends in Parse, so a result meets the same rules as a typed address. With
// the target "/a/b?x", the location "c" gives "/a/c", "?y" gives "/a/b?y" and "/c" gives "/c".
std::optional<Url> Url::Resolve(std::string_view location) const {
    if (location.find("://") != std::string_view::npos) {
        // An absolute address; "://" inside a query does not make one.
        const size_t colon = location.find("://");
        const size_t special = location.find_first_of("/?#");
        if (special == std::string_view::npos || special > colon) return Parse(location);
    }
    // Has to precede the single-slash case, which would take the host for a path.
    if (location.starts_with("//")) return Parse(scheme_ + ":" + std::string(location));
    std::string target;
    if (location.empty()) {
        target = target_;
    } else if (location.front() == '/') {
        target = std::string(location);
    } else if (location.front() == '?') {
        target = target_.substr(0, target_.find('?')) + std::string(location);
    } else {
        target = Directory(target_) + std::string(location);
    }
    return Parse(Origin() + target);
}

// Meant for a single component: '/', '?' and '&' are encoded as well. Works byte by byte, so a
// space gives "%20" and a two-byte UTF-8 character gives two escapes.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // Made unsigned first, because a negative char would give a table index out of range.
            const auto u = static_cast<uint8_t>(c);
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
    return out;
}

}  // namespace engine::net
