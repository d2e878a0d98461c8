// HTTP request and result records: timeout clamping, header look-up and URL query encoding.
#include "engine/http/http_types.h"

#include <algorithm>
#include <cmath>

namespace nr {

double HttpRequest::effective_timeout_seconds() const {
  // std::clamp would hand a NaN back unchanged, since every comparison with it is false, so it is
  // caught first.
  if (std::isnan(timeout_seconds)) return kDefaultTimeoutSeconds;
  // 0 becomes 1, 300 becomes 60, and an infinity lands on the bound of its sign.
  return std::clamp(timeout_seconds, kMinTimeoutSeconds, kMaxTimeoutSeconds);
}

const char* to_string(HttpResultKind kind) {
  switch (kind) {
    case HttpResultKind::ok: return "ok";
    case HttpResultKind::network_error: return "network_error";
    case HttpResultKind::http_error: return "http_error";
    case HttpResultKind::too_large: return "too_large";
    case HttpResultKind::cancelled: return "cancelled";
  }
  return "unknown";
}

namespace {
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}
}  // namespace

const std::string* HttpResult::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The pointer refers into this result's own headers, so it holds only while the result lives
    // and they stay unchanged.
    if (equal_ignoring_case(key, name)) return &value;
  }
  return nullptr;
}

// The same set curl_easy_escape leaves alone, so ordinary ids pass through unchanged.
std::string url_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Plain char may be signed: without this, byte 0xC3 could be negative and c >> 4 would index
    // before kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High four bits first, then the low four: a space (0x20) becomes %20, and the UTF-8 bytes
      // C3 A9 become %C3%A9.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string url_with_query(std::string_view base,
                           const std::vector<std::pair<std::string, std::string>>& query) {
  // A fragment stays at the end, after the query.
  const size_t hash = base.find('#');
  const std::string_view fragment = hash == std::string_view::npos ? "" : base.substr(hash);
  std::string out(base.substr(0, hash));
  if (query.empty()) return std::string(base);
  // The fragment is already cut off, so a '?' inside it does not count. With k=v, "/a#f" becomes
  // "/a?k=v#f", "/a?x=1#f" becomes "/a?x=1&k=v#f", and "/a?" gets no second mark.
  if (out.empty() || (out.back() != '?' && out.back() != '&')) {
    out.push_back(out.find('?') == std::string::npos ? '?' : '&');
  }
  bool first = true;
  for (const auto& [key, value] : query) {
    if (!first) out.push_back('&');
    first = false;
    out += url_encode(key);
    out.push_back('=');
    out += url_encode(value);
  }
  out += fragment;
  return out;
}

}  // namespace nr
