#pragma once
// The service's own paths, answered from the fixture files.
#include <filesystem>
#include <optional>

#include "server.h"

namespace sim {

// The answer for a service path, or nothing when the path is not one of the service's.
std::optional<Response> ServiceAnswer(const Request& request, const std::filesystem::path& dataDir);

}  // namespace sim
