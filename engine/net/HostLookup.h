#pragma once
// The addresses a host name stands for, as the system's resolver gives them.
#include <string>
#include <vector>

namespace engine::net {

struct HostAddress {
    enum class Family { IPv4, IPv6 };
    Family family = Family::IPv4;
    std::string text;  // "192.168.1.20", "fe80::1"
};

struct HostLookup {
    std::string host;                  // the name looked up
    std::vector<HostAddress> addresses;  // in the resolver's order, no repeats
    // Why the look-up failed; empty when it succeeded (it may still have no address).
    std::string error;

    bool ok() const { return error.empty(); }
    // The first IPv4 address as text, or empty.
    std::string FirstIPv4() const {
        for (const HostAddress& a : addresses)
            if (a.family == HostAddress::Family::IPv4) return a.text;
        return {};
    }
};

}  // namespace engine::net
