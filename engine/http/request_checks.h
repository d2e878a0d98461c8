// Checks and log forms shared by the HTTP client's transports.
#pragma once

#include <string>
#include <string_view>

namespace nr::http {

// A header name is a token; a value may not hold a line break or a NUL, which would let data
// from elsewhere add header lines of its own.
bool header_acceptable(const std::string& name, const std::string& value);

// The address without its query and fragment, for log lines.
std::string_view without_query(std::string_view url);

}  // namespace nr::http
