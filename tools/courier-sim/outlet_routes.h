#pragma once
// The outlet search and the outlet detail pages, answered from data/outlets.
#include <filesystem>
#include <optional>

#include "server.h"

namespace sim {

// The answer for "/network/www/searchapi.do" or "/network/networkDt<id>.htm", or
// nothing for any other path.
std::optional<Response> OutletAnswer(const Request& request, const std::filesystem::path& dataDir);

// Percent-decodes a form value ("+" is a space); a "%" without two hex digits stays.
std::string FormDecode(const std::string& value);

}  // namespace sim
