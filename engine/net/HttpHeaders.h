#pragma once
// Header fields of an HTTP request or answer, in the order sent or received.
// Names compare without regard to case, as HTTP has it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of the first field named `name` (any case), or nullopt.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

}  // namespace engine::net
