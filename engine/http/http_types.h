// HTTP request and result records of the engine's HTTP client, and the query-string builder.
// A result tells a network failure (no connection, no answer in time, unknown host) apart from
// an answer that carries an HTTP error status: the second is an answer, with its body kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nr {

// Header lines in the order they are sent or were received; names may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  static constexpr double kDefaultTimeoutSeconds = 10.0;
  static constexpr double kMinTimeoutSeconds = 1.0;
  static constexpr double kMaxTimeoutSeconds = 60.0;
  static constexpr size_t kDefaultMaxBodyBytes = size_t{4} << 20;

  std::string url;
  HttpHeaders headers{};
  // The whole transfer (connect, redirects, body) must end within this; it is clamped to
  // 1..60 s so that no request can wait forever (a value that is not a number reads as 10 s).
  double timeout_seconds = kDefaultTimeoutSeconds;
  // A body longer than this ends the transfer as too_large; nothing beyond it is kept.
  size_t max_body_bytes = kDefaultMaxBodyBytes;

  // The timeout actually used, after clamping.
  double effective_timeout_seconds() const;
};

enum class HttpResultKind {
  ok,             // an answer with a status below 400
  network_error,  // no answer: refused, timed out, unknown host, TLS failure, bad request
  http_error,     // an answer with a status of 400 or more (status and body kept)
  too_large,      // the answer's body (or headers) went over the request's limit
  cancelled,      // ended by HttpClient::abort_all before it completed
};

const char* to_string(HttpResultKind kind);

struct HttpResult {
  HttpResultKind kind = HttpResultKind::network_error;
  int curl_code = 0;      // the transfer's error code for network errors (7 refused, 28 timeout)
  std::string error;      // its message, empty when the transfer itself succeeded
  int status = 0;         // the final HTTP status, 0 when no answer came
  HttpHeaders headers;    // of the final answer (after redirects)
  std::string body;

  bool ok() const { return kind == HttpResultKind::ok; }
  // The first header of that name, compared without regard to case; null when absent.
  const std::string* header(std::string_view name) const;
};

// Percent-encodes `text` for a URL: every byte except letters, digits and "-._~".
std::string url_encode(std::string_view text);

// `base` followed by the query values, each key and value percent-encoded. A `base` that ends
// in '?' or '&' is extended as it stands; otherwise '?' (or '&' when it already has a query)
// goes between. A fragment ("#...") of `base` stays at the end.
std::string url_with_query(std::string_view base,
                           const std::vector<std::pair<std::string, std::string>>& query);

}  // namespace nr
