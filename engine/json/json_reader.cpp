// JsonReader: the one reader of every JSON document the game takes in. It keeps its own stack of
// open arrays and objects (never the program's), checks depth, size and value count as it goes,
// keeps whole numbers exact and says where a document goes wrong: line, column and the key.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/json/json_value.h"

namespace nr {

// Turns one JSON text into a JsonValue tree in a single forward pass, without recursion. read()
// has value() parse the root; an array or object met there is pushed on stack_, and run() then
// fills whichever container is innermost, calling value() for its elements until the stack is
// empty. The methods share the cursor i_, the line count and fresh_, so each must leave i_ just
// past what it accepted. The first failure clears ok_, which stops the loop and decides the
// result. A reader serves one text, because nothing resets this state.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : t_(text) {}

  // On failure the half-built tree is dropped and nullopt returned, with the message copied out if
  // `error` is not null. On success `error` is left as it was.
  std::optional<JsonValue> read(std::string* error) {
    JsonValue root;
    if (t_.size() > JsonValue::kMaxBytes) {
      fail("the document is larger than " + std::to_string(JsonValue::kMaxBytes) + " bytes");
    } else {
      if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte-order mark is not content
      skip_ws();
      // A plain root such as 42 leaves stack_ empty, so run() returns at once. A root container is
      // still empty here and run() does the work.
      if (value(root)) run();
      if (ok_) {
        skip_ws();
        if (i_ < t_.size()) fail("unexpected text after the document");
      }
    }
    if (!ok_) {
      if (error) *error = error_;
      return std::nullopt;
    }
    return root;
  }

 private:
  // Fills the open containers until the last one closes.
  bool run() {
    while (ok_ && !stack_.empty()) {
      JsonValue& top = *stack_.back();
      const bool object = top.kind_ == JsonValue::Kind::object;
      const char close = object ? '}' : ']';
      skip_ws();
      if (i_ >= t_.size()) return fail(object ? "the object is not closed" : "the array is not closed", false);
      // The closing bracket is looked for before the comma and not after it, which is what refuses
      // a trailing comma: in [1,] the comma is taken, then value() meets ']' and fails.
      if (t_[i_] == close) {
        ++i_;
        close_top();
        continue;
      }
      // Every element but the first needs a comma before it.
      if (!fresh_) {
        if (t_[i_] != ',') return fail(object ? "expected ',' or '}'" : "expected ',' or ']'", false);
        ++i_;
        skip_ws();
      }
      // This must come before value(), which sets fresh_ again if the element is itself a
      // container.
      fresh_ = false;
      JsonValue* slot;
      if (object) {
        if (i_ >= t_.size() || t_[i_] != '"') return fail("expected a key in double quotes", false);
        std::string key;
        if (!string(key)) return false;
        skip_ws();
        if (i_ >= t_.size() || t_[i_] != ':') return fail("expected ':' after the key", false);
        ++i_;
        skip_ws();
        // The member is added before its value is read, so that key_here() can name it and the
        // value has an address to be filled at. Growing this vector may move its elements, yet no
        // pointer in stack_ is upset: only the innermost container grows, and its own children are
        // all closed by then.
        top.members_.emplace_back(std::move(key), JsonValue());
        slot = &top.members_.back().second;
      } else {
        top.items_.emplace_back();
        slot = &top.items_.back();
      }
      // The result needs no check, since a failure clears ok_ and ends the loop. After this call
      // `top` may no longer be the innermost container.
      value(*slot);
    }
    return ok_;
  }

  // Reads one value into `v`; an array or object is opened and left for run() to fill.
  bool value(JsonValue& v) {
    // Containers and plain values count alike, the root included; keys do not count.
    if (++values_ > JsonValue::kMaxValues)
      return fail("the document holds more than " + std::to_string(JsonValue::kMaxValues) + " values");
    if (i_ >= t_.size()) return fail("expected a value, got the end of the text");
    v.line_ = line_;
    char c = t_[i_];
    switch (c) {
      case '{':
      case '[':
        // stack_ holds the containers already open, so with kMaxDepth at 256 the 256th level still
        // opens and the 257th is refused.
        if (stack_.size() >= JsonValue::kMaxDepth)
          return fail("nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels");
        ++i_;
        v.kind_ = c == '{' ? JsonValue::Kind::object : JsonValue::Kind::array;
        stack_.push_back(&v);
        fresh_ = true;
        return true;
      case '"':
        v.kind_ = JsonValue::Kind::string;
        return string(v.str_);
      case 't': return literal("true", v, JsonValue(true));
      case 'f': return literal("false", v, JsonValue(false));
      case 'n': return literal("null", v, JsonValue());
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number(v);
        return fail(std::string("expected a value, got '") + printable(c) + "'");
    }
  }

  // Compares just the word's own length, so in "truex" the word is accepted and the stray x is
  // refused by whoever reads next: run(), or the check for trailing text in read().
  bool literal(std::string_view word, JsonValue& v, JsonValue what) {
    if (t_.substr(i_, word.size()) != word) return fail("expected a value");
    i_ += word.size();
    // The assignment below replaces the whole value, its line included, so the line is carried
    // across.
    uint32_t line = v.line_;
    v = std::move(what);
    v.line_ = line;
    return true;
  }

  // Checks the JSON grammar by hand first, because from_chars is looser (it would take 01 or 1.),
  // then converts the token. A token with neither point nor exponent is tried as int64_t: 7 sets
  // both int_ and num_, while 9223372036854775808 does not fit and falls through to the double.
  bool number(JsonValue& v) {
    const size_t start = i_;
    size_t j = i_;
    auto digits = [&] {
      size_t from = j;
      while (j < t_.size() && t_[j] >= '0' && t_[j] <= '9') ++j;
      return j - from;
    };
    if (t_[j] == '-') ++j;
    const size_t int_start = j;
    size_t int_digits = digits();
    if (int_digits == 0) return fail("expected digits in the number");
    if (int_digits > 1 && t_[int_start] == '0') return fail("a number cannot start with 0");
    bool whole = true;
    if (j < t_.size() && t_[j] == '.') {
      ++j;
      whole = false;
      if (digits() == 0) return fail("expected digits after the decimal point");
    }
    if (j < t_.size() && (t_[j] == 'e' || t_[j] == 'E')) {
      ++j;
      whole = false;
      if (j < t_.size() && (t_[j] == '+' || t_[j] == '-')) ++j;
      if (digits() == 0) return fail("expected digits in the exponent");
    }
    // The cursor moves past the token before conversion; the failures below set it back to `start`
    // so that the reported column is that of the number.
    i_ = j;
    std::string_view tok = t_.substr(start, j - start);
    v.kind_ = JsonValue::Kind::number;
    if (whole) {
      int64_t n = 0;
      auto r = std::from_chars(tok.data(), tok.data() + tok.size(), n);
      if (r.ec == std::errc()) {
        v.int_ = n;
        v.num_ = double(n);
        v.integer_ = true;
        return true;
      }
      // Beyond 64 bits: a plain number, which no whole-number field accepts.
    }
    double d = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), d);
    // from_chars gives this one code both for too large and for too close to zero, and leaves d
    // unset, so overflows() has to tell the two apart from the digits.
    if (r.ec == std::errc::result_out_of_range) {
      if (overflows(tok)) {
        i_ = start;
        return fail("the number " + std::string(tok.substr(0, 40)) + (tok.size() > 40 ? "..." : "") +
                    " is out of range");
      }
      // The sign is kept: -1e-400 becomes -0.0.
      d = tok[0] == '-' ? -0.0 : 0.0;  // too small to tell from zero
    } else if (r.ec != std::errc()) {
      i_ = start;
      return fail("not a number");
    }
    v.num_ = d;
    return true;
  }

  // Whether an out-of-range number is too large (rather than too close to zero): the decimal
  // exponent of its first significant digit is positive.
  static bool overflows(std::string_view tok) {
    if (tok[0] == '-') tok.remove_prefix(1);
    // A search that finds nothing gives npos, which min() turns into the end of the token.
    const size_t e = std::min(tok.find_first_of("eE"), tok.size());
    std::string_view mantissa = tok.substr(0, e);
    const size_t first = mantissa.find_first_of("123456789");
    // With no digit from 1 to 9 the value is zero, whatever its exponent.
    if (first == std::string_view::npos) return false;
    const size_t int_end = std::min(mantissa.find('.'), mantissa.size());
    // The power of ten of the first significant digit, before the written exponent is added. For
    // 1e400 it is 0, and adding 400 gives 400: too large. For 0.001e-400 the digit sits at index 4
    // and the point at 1, giving -3 and then -403: too small.
    long long exp10 = first < int_end ? (long long)(int_end - first) - 1 : -(long long)(first - int_end);
    if (e < tok.size()) {
      size_t k = e + 1;
      const bool neg = k < tok.size() && tok[k] == '-';
      if (k < tok.size() && (tok[k] == '+' || tok[k] == '-')) ++k;
      long long x = 0;
      // Stopping once x reaches 1000000000 keeps a very long exponent from overflowing. The sign
      // of the sum is still right, since a document of at most kMaxBytes cannot hold enough
      // mantissa digits to outweigh it.
      for (; k < tok.size() && x < 1000000000; ++k) x = x * 10 + (tok[k] - '0');
      exp10 += neg ? -x : x;
    }
    return exp10 > 0;
  }

  // Expects i_ on the opening quote and leaves it after the closing one. Stretches of plain ASCII
  // are appended in one go; the loop then deals with the byte that ended the stretch: a quote, a
  // control character, a UTF-8 sequence or an escape.
  bool string(std::string& out) {
    ++i_;  // the opening quote
    out.clear();
    while (true) {
      size_t run = i_;
      while (run < t_.size() && t_[run] != '"' && t_[run] != '\\' && (unsigned char)t_[run] >= 0x20 &&
             (unsigned char)t_[run] < 0x80)
        ++run;
      out.append(t_.substr(i_, run - i_));
      i_ = run;
      if (i_ >= t_.size()) return fail("the string is not closed");
      unsigned char c = (unsigned char)t_[i_];
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return fail("a control character inside a string (write it as an escape)");
      if (c >= 0x80) {
        size_t n = utf8_length(t_.substr(i_));
        if (n == 0) return fail("the string is not valid UTF-8");
        out.append(t_.substr(i_, n));
        i_ += n;
        continue;
      }
      // A backslash escape.
      if (++i_ >= t_.size()) return fail("the string is not closed");
      char e = t_[i_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a lone low surrogate in \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (t_.substr(i_, 2) != "\\u") return fail("a high surrogate without its low half");
            i_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without its low half");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default: return fail(std::string("unknown escape '\\") + printable(e) + "'");
      }
    }
  }

  // Shifts four digits into cp, which the caller must have set to 0, and moves i_ past them.
  bool hex4(uint32_t& cp) {
    if (i_ + 4 > t_.size()) return fail("expected four hex digits after \\u");
    for (int k = 0; k < 4; ++k) {
      char h = t_[i_++];
      cp <<= 4;
      if (h >= '0' && h <= '9') cp |= uint32_t(h - '0');
      else if (h >= 'a' && h <= 'f') cp |= uint32_t(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') cp |= uint32_t(h - 'A' + 10);
      else return fail("expected four hex digits after \\u");
    }
    return true;
  }

  // Expects a code point with surrogates already joined. The lead byte carries the high bits and
  // the others six bits each: 0xE9 becomes C3 A9.
  static void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  // The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
  static size_t utf8_length(std::string_view s) {
    // Past the end this gives 0, which lies outside every continuation range, so a sequence cut
    // short by the end of the text is refused without a separate length check.
    auto b = [&](size_t k) { return k < s.size() ? (unsigned char)s[k] : 0u; };
    unsigned c = b(0);
    auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return b(k) >= lo && b(k) <= hi; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    // The narrowed second-byte ranges keep out code points written longer than needed (after E0
    // and F0), surrogates (after ED) and values above 0x10FFFF (after F4). Leads C0 and C1 match
    // no case for the first reason.
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  // A repeated key keeps its first place and takes the last value.
  static void merge_repeated_keys(std::vector<JsonValue::Member>& m) {
    const size_t n = m.size();
    if (n < 2) return;
    std::vector<size_t> first(n);
    bool repeated = false;
    // Small objects are compared pair by pair, which spares them a hash map; larger ones use the
    // map so that the cost does not grow with the square of the key count.
    if (n <= 16) {
      for (size_t k = 0; k < n; ++k) {
        first[k] = k;
        for (size_t p = 0; p < k; ++p)
          if (m[p].first == m[k].first) {
            first[k] = p;
            repeated = true;
            break;
          }
      }
    } else {
      // The map's keys are views into the strings in m, so nothing in m may move while it is in
      // use.
      std::unordered_map<std::string_view, size_t> seen;
      seen.reserve(n);
      for (size_t k = 0; k < n; ++k) {
        auto [it, fresh] = seen.try_emplace(m[k].first, k);
        first[k] = it->second;
        repeated |= !fresh;
      }
    }
    if (!repeated) return;
    // Going forward lets the last value win. With a:1, b:2, a:3 the index list is 0, 1, 0, so 3
    // moves into the first a, and the loop below closes the gap to leave a:3, b:2.
    for (size_t k = 0; k < n; ++k)
      if (first[k] != k) m[first[k]].second = std::move(m[k].second);
    size_t out = 0;
    for (size_t k = 0; k < n; ++k)
      if (first[k] == k) {
        if (out != k) m[out] = std::move(m[k]);
        ++out;
      }
    m.resize(out);
  }

  // Keys are merged once, at the close, rather than searched for at each insertion. Clearing
  // fresh_ matters after an empty container: in [[],1] the outer array already has an element and
  // must now see a comma.
  void close_top() {
    JsonValue& top = *stack_.back();
    if (top.kind_ == JsonValue::Kind::object) merge_repeated_keys(top.members_);
    stack_.pop_back();
    fresh_ = false;
  }

  // The one place where lines are counted. That is enough, because string() refuses a raw newline,
  // and a CR LF pair counts once, at its LF.
  void skip_ws() {
    while (i_ < t_.size()) {
      char c = t_[i_];
      if (c == '\n') {
        ++line_;
        line_start_ = i_ + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++i_;
    }
  }

  // Keeps error messages readable: a byte outside printable ASCII is shown in hex, as \x07.
  static std::string printable(char c) {
    if ((unsigned char)c >= 0x20 && (unsigned char)c < 0x7F) return std::string(1, c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", (unsigned char)c);
    return buf;
  }

  // The innermost key the failing value sits under, if any ("key \"seconds\": ").
  std::string key_here() const {
    const JsonValue* holder = nullptr;
    // Goes outward from the innermost container, passing over arrays, so a bad element in
    // {"a":[1,x]} is reported under key "a". The key in progress is the last member of its object.
    for (size_t k = stack_.size(); k-- > 0 && !holder;) {
      const JsonValue& c = *stack_[k];
      const bool empty_top = k + 1 == stack_.size() && fresh_;
      if (c.kind_ == JsonValue::Kind::object && !c.members_.empty() && !empty_top) holder = &c;
    }
    if (!holder) return {};
    std::string k = holder->members_.back().first.substr(0, 60);
    for (char& c : k)
      if ((unsigned char)c < 0x20) c = '?';
    return "key \"" + k + "\": ";
  }

  // `at_value`: the failure is inside a value, so the key it belongs to is named.
  bool fail(std::string what, bool at_value = true) {
    // The first failure is the one reported; later calls leave its message alone.
    if (!ok_) return false;
    ok_ = false;
    // Columns start at 1 and count bytes, not characters.
    size_t col = (i_ >= line_start_ ? i_ - line_start_ : 0) + 1;
    error_ = "line " + std::to_string(line_) + ", column " + std::to_string(col) + ": " + (at_value ? key_here() : "") + what;
    return false;
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view t_;
  size_t i_ = 0;
  uint32_t line_ = 1;
  size_t line_start_ = 0;
  size_t values_ = 0;
  std::vector<JsonValue*> stack_;  // the open arrays and objects, innermost last
  bool fresh_ = false;             // the innermost container has no element yet
  bool ok_ = true;
  std::string error_;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
  return JsonReader(text).read(error);
}

// Checks the file's kind and size before opening it, so an oversized file is refused before any
// memory is set aside. An empty file passes these checks and then fails in parse() with "expected
// a value, got the end of the text".
std::optional<JsonValue> JsonValue::parse_file(const std::string& path, std::string* error) {
  auto say = [&](const std::string& what) -> std::optional<JsonValue> {
    if (error) *error = what;
    return std::nullopt;
  };
  std::error_code ec;
  auto st = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(st)) return say("cannot open the file");
  // A folder, pipe or device is not a document (and a pipe could be endless).
  if (!std::filesystem::is_regular_file(st)) return say("not a regular file");
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return say("cannot open the file");
  if (size > kMaxBytes) return say("the file is larger than " + std::to_string(kMaxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) return say("cannot open the file");
  std::string text(size_t(size), '\0');
  in.read(text.data(), std::streamsize(size));
  // A file that shrank after it was measured gives fewer bytes than asked for and is refused here.
  if (size_t(in.gcount()) != size) return say("cannot read the file");
  std::string err;
  auto doc = parse(text, &err);
  if (!doc) return say("not valid JSON: " + err);
  return doc;
}

}  // namespace nr
