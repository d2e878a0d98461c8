// CheckedRecordTraits: scene data for a record whose values must agree with each other (a
// track's keys in time order and of the property's width). The record declares its fields
// (NR_RECORD, NR_FIELD) and says what is wrong in check(); a problem is a load error naming the
// field.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/field_info.h"
#include "engine/reflect/record.h"

namespace nr {

template <class R>
struct CheckedRecordTraits {
  static const std::vector<FieldInfo>& fields() { return record_fields<R>(); }
  static std::string type_name() { return R::kTypeName; }
  static void load(R& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.error(std::string("expected an object, got ") + j.kind_name());
    load_fields(fields(), &v, j, ctx);
    if (std::string problem = v.check(); !problem.empty()) ctx.error(problem);
  }
  static JsonValue save(const R& v) { return save_fields(fields(), &v); }
  static void copy(R& d, const R& s, CopyContext& ctx) { copy_fields(fields(), &d, &s, ctx); }
  static void visit(const R& v, RefVisitor& vis) {
    for (const FieldInfo& f : fields()) f.codec->visit(f.in(&v), vis);
  }
};

}  // namespace nr
