/*
 * Records each address before answering, so refused ones are kept too.
 */
#include "engine/services/UrlOpener.h"

namespace engine::services {

bool RecordingUrlOpener::Open(std::string_view url) {
    opened_.emplace_back(url);
    return !refuses_;
}

}  // namespace engine::services
