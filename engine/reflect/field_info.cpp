// Loading, writing, copying and locating a list of reflected fields.
#include "engine/reflect/field_info.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/reflect/record.h"

namespace nr {

void load_fields(const std::vector<FieldInfo>& fields, void* owner, const JsonValue& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected an object, got ") + j.kind_name());
  for (const auto& [key, value] : j.members()) {
    const FieldInfo* f = nullptr;
    for (const FieldInfo& c : fields)
      if (c.name == key) {
        f = &c;
        break;
      }
    // Strict or not, the loop goes on to the next key, so one pass can report several problems.
    if (!f) {
      if (ctx.strict) {
        ctx.where.push_back(key);
        ctx.error("unknown field");
        ctx.where.pop_back();
      }
      continue;
    }
    ctx.where.push_back(key);
    f->codec->load(f->in(owner), value, ctx);
    ctx.where.pop_back();
  }
}

JsonValue save_fields(const std::vector<FieldInfo>& fields, const void* owner) {
  JsonValue o = JsonValue::object();
  for (const FieldInfo& f : fields) o.set(f.name, f.codec->save(f.in(owner)));
  return o;
}

// Both pointers must be owners of the type the list was built for, since the same address function
// is applied to each.
void copy_fields(const std::vector<FieldInfo>& fields, void* dst, const void* src, CopyContext& ctx) {
  for (const FieldInfo& f : fields) f.codec->copy(f.in(dst), f.in(src), ctx);
}

bool locate_field(const std::vector<FieldInfo>& fields, const void* owner, const void* addr, std::string& path) {
  for (const FieldInfo& f : fields) {
    // `inner` receives the part below this field; `path` is appended to only on a hit, so a miss
    // leaves it as it was. For a record field "a" whose field "b" holds the address, "a" and ".b"
    // give "a.b".
    std::string inner;
    if (!f.codec->locate(f.in(owner), addr, inner)) continue;
    path.append(f.name).append(inner);
    return true;
  }
  return false;
}

namespace {
class RecordContext : public LoadContext {
 public:
  std::vector<std::string> problems;
  void error(const std::string& what) override {
    std::string at;
    // A step that starts with '[' is joined without a dot: "ads", "[2]", "id" becomes "ads[2].id".
    // An empty key is fine, as w[0] is then the terminating null.
    for (const auto& w : where) at += (at.empty() || w[0] == '[' ? "" : ".") + w;
    problems.push_back(at.empty() ? what : at + ": " + what);
  }
  // Only a path string gets here; a null reference is reset by its codec without being deferred.
  void defer_ref(const std::string&, std::function<std::string(GameObject&)>) override {
    error("references cannot be read from a document");
  }
};
}  // namespace

// Problems undo nothing: the fields that did load keep their new values, so a non-empty result can
// go with a partly filled owner.
std::vector<std::string> read_record_fields(const std::vector<FieldInfo>& fields, void* owner, const JsonValue& doc) {
  RecordContext ctx;
  ctx.strict = false;
  load_fields(fields, owner, doc, ctx);
  return ctx.problems;
}

std::string number_out_of_range(const JsonValue& j, const std::string& lo, const std::string& hi) {
  const double d = j.as_number();
  // Integers go through int64 to keep digits that a double loses above 2^53. Other whole values
  // below 1e21 print without an exponent, and the rest, such as 0.5, in the shortest form.
  std::string text = j.is_integer()                              ? std::to_string(j.as_int64())
                     : std::floor(d) == d && std::fabs(d) < 1e21 ? fmt::format("{:.0f}", d)
                                                                 : fmt::format("{}", d);
  return fmt::format("{}{} is out of range ({} to {})", j.line() ? fmt::format("line {}: ", j.line()) : "", text, lo, hi);
}

// On failure the error is already reported and `out` may be partly written, so callers read into a
// local array and use it only on true.
bool load_numbers(const JsonValue& j, float* out, size_t n, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.error(std::string("expected ") + what + ", got " + (j.is_array() ? "an array of " + std::to_string(j.size()) : j.kind_name()));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    // The limit lies just under the largest float (about 3.4e38), so the narrowing below cannot
    // give infinity. NaN needs the isfinite test, as it would pass the comparison.
    if (!j[i].is_number() || !std::isfinite(j[i].as_number()) || std::fabs(j[i].as_number()) > 3.0e38) {
      ctx.error(std::string("expected ") + what + " of finite numbers");
      return false;
    }
    out[i] = float(j[i].as_number());
  }
  return true;
}

JsonValue FieldTraits<Vec3>::save(const Vec3& v) {
  JsonValue a = JsonValue::array();
  a.push_back(v.x);
  a.push_back(v.y);
  a.push_back(v.z);
  return a;
}

void FieldTraits<Quat>::load(Quat& v, const JsonValue& j, LoadContext& ctx) {
  float f[4];
  // Anything but four entries falls through to the Euler reading, whose error message names both
  // forms.
  if (j.is_array() && j.size() == 4) {
    if (load_numbers(j, f, 4, ctx, "[x, y, z, w]")) {
      Quat q{f[0], f[1], f[2], f[3]};
      float l2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
      // Normalising divides by the length; a squared length under 1e-8 means a length under
      // 0.0001, too short to give a direction.
      if (l2 < 1e-8f) return ctx.error("a rotation quaternion must not be zero");
      v = q.normalized();
    }
    return;
  }
  if (load_numbers(j, f, 3, ctx, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]")) v = Quat::euler(f[0], f[1], f[2]);
}

// A rotation read as a quaternion is written back as three angles, a form load() also takes.
JsonValue FieldTraits<Quat>::save(const Quat& v) {
  Vec3 e = v.to_euler();
  return FieldTraits<Vec3>::save(e);
}

void FieldTraits<Color>::load(Color& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.as_string();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is tested first because %2x also accepts a single digit: "#12345" would otherwise
    // scan as 12, 34 and 5. "#ff8000" gives 1, 0.502, 0 and leaves alpha at 255, so 1.
    bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
              (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    if (!ok) return ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  float f[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (load_numbers(j, f, 3, ctx, "[r, g, b]")) v = {f[0], f[1], f[2], 1};
    return;
  }
  if (load_numbers(j, f, 4, ctx, "a colour [r, g, b, a]")) v = {f[0], f[1], f[2], f[3]};
}

JsonValue FieldTraits<Color>::save(const Color& v) {
  JsonValue a = JsonValue::array();
  a.push_back(v.r);
  a.push_back(v.g);
  a.push_back(v.b);
  a.push_back(v.a);
  return a;
}

}  // namespace nr
