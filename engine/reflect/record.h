// Records: plain structs whose fields are reflected like a component's, for nested data in
// scenes and for JSON documents read from outside (the remote configuration).
//
//   struct AdNetwork {
//     NR_RECORD(AdNetwork)
//     NR_FIELD(std::string, app_id, "the network's application id");
//   };
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/field_info.h"

namespace nr {

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo>& out) : out_(out) {}
  template <class V>
  RecordBuilder& field(std::string name, V R::*member, Need need = Need::optional, const char* note = "",
                       int min_size = 0) {
    out_.push_back({std::move(name), need, codec_for<V>(),
                    [member](void* o) -> void* { return &(static_cast<R*>(o)->*member); }, note, min_size});
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

template <class R>
concept Record = requires(RecordBuilder<R>& b) { R::reflect(b); } ||
                 field_decl::Access::declares<R>;

template <class R>
const std::vector<FieldInfo>& record_fields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    RecordBuilder<R> b(f);
    if constexpr (field_decl::Access::declares<R>) field_decl::Access::visit<R>(b);
    if constexpr (requires { R::reflect(b); }) R::reflect(b);
    return f;
  }();
  return fields;
}

template <Record R>
struct FieldTraits<R> {
  static std::string type_name() { return "record"; }
  static void load(R& v, const JsonValue& j, LoadContext& ctx) { load_fields(record_fields<R>(), &v, j, ctx); }
  static JsonValue save(const R& v) { return save_fields(record_fields<R>(), &v); }
  static void copy(R& d, const R& s, CopyContext& ctx) { copy_fields(record_fields<R>(), &d, &s, ctx); }
  static void visit(const R& v, RefVisitor& vis) {
    for (const FieldInfo& f : record_fields<R>()) f.codec->visit(f.in(&v), vis);
  }
  static bool locate(const R& v, const void* addr, std::string& path) {
    std::string inner;
    if (!locate_field(record_fields<R>(), &v, addr, inner)) return false;
    path.append(1, '.').append(inner);
    return true;
  }
};

// Reads a whole document into a record. Absent keys leave their fields as they were; unknown
// keys are skipped. Returns the problems (a wrong type, not an object); empty means success.
template <Record R>
std::vector<std::string> read_record(R& out, const JsonValue& doc);

std::vector<std::string> read_record_fields(const std::vector<FieldInfo>& fields, void* owner, const JsonValue& doc);

template <Record R>
std::vector<std::string> read_record(R& out, const JsonValue& doc) {
  return read_record_fields(record_fields<R>(), &out, doc);
}

}  // namespace nr
