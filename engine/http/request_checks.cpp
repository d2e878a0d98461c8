/*
 * Vets one header byte by byte, and cuts URLs at '?' or '#'.
 */
#include "engine/http/request_checks.h"

namespace nr::http {

bool header_acceptable(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c >= 0x7F || c == ':' || c == ';') return false;
  }
  for (unsigned char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// With neither mark the whole url comes back; the view shares the caller's storage.
std::string_view without_query(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace nr::http
