#pragma once
// The optional hosted record set of the remote configuration: when the
// services settings name an address, one JSON object from remote key to the
// key's record is downloaded over HTTPS (with the settings' time limit and a
// size cap) before the remote service's own fetch, and its values join that
// fetch as fetched values. A download that fails in any way (no answer, a
// status other than 2xx, plain http, too slow, too large, not one JSON
// object) counts as absent: a warning, and nothing changes.
//
// Log lines name the address by its origin only (its path or query may carry
// a token) and never show the key.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/BrelvoSettings.h"

namespace Brelvo::FirebaseService {

class HostedRemoteRecords {
public:
    using Values = std::map<std::string, std::string>;

    // A record set larger than this is refused.
    static constexpr size_t kMaxBodyBytes = 256 * 1024;

    // Whether the settings name a hosted record set.
    static bool IsNamed(const BrelvoSettings& settings) { return !settings.remoteConfigUrl.empty(); }
    // Key to JSON text: a member that is an object is written back as text, a
    // member that is a text is taken as it is, other members are skipped.
    // nullopt when the body is not one JSON object.
    static std::optional<Values> Parse(std::string_view body);
    // Main thread: starts the download; `done` runs later on the main thread
    // with the values, or nullopt when the download failed.
    static void Download(const BrelvoSettings& settings, std::function<void(std::optional<Values>)> done);
};

}  // namespace Brelvo::FirebaseService
