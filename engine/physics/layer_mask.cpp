// Reading layer masks from scene data: bits, layer numbers or layer names.
#include "engine/physics/layer_mask.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/layer_table.h"

namespace nr {

namespace {

void add_name(LayerMask& v, const std::string& name, LoadContext& ctx) {
  if (name.empty()) return ctx.error("expected a layer name, got an empty string");
  uint32_t* bits = &v.bits;  // fields never move once loading has begun
  // The layer table belongs to the world the scene loads into; the object at "." is the one
  // whose component is being read, which leads to it.
  ctx.defer_ref(".", [bits, name](GameObject& o) -> std::string {
    int layer = o.world().layers().layer(name);
    if (layer < 0 || layer > 31) return "(layer mask): layers.json has no layer \"" + name + "\"";
    *bits |= 1u << layer;
    return {};
  });
}

void add_entry(LayerMask& v, const JsonValue& e, LoadContext& ctx) {
  if (e.is_string()) return add_name(v, e.as_string(), ctx);
  if (!e.is_integer() || e.as_number() < 0 || e.as_number() > 31)
    return ctx.error("expected a layer number 0..31 or a layer name, got " + e.dump());
  v.bits |= 1u << int(e.as_number());
}

}  // namespace

void FieldTraits<LayerMask>::load(LayerMask& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_number()) {
    double d = j.as_number();
    if (!j.is_integer() || d < -2147483648.0 || d > 4294967295.0)
      return ctx.error("expected a mask as a whole number (-1 for every layer), got " + j.dump());
    v.bits = d < 0 ? uint32_t(int32_t(d)) : uint32_t(d);
    return;
  }
  if (j.is_string()) {
    v.bits = 0;
    return add_name(v, j.as_string(), ctx);
  }
  if (!j.is_array())
    return ctx.error(std::string("expected a layer mask (a number, or a list of layers), got ") + j.kind_name());
  v.bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    // Appended piece by piece: g++ 12 misreads "[" + std::string as an overlapping copy.
    std::string at(1, '[');
    ctx.where.push_back(at.append(std::to_string(i)).append(1, ']'));
    add_entry(v, j[i], ctx);
    ctx.where.pop_back();
  }
}

JsonValue FieldTraits<LayerMask>::save(const LayerMask& v) {
  JsonValue a = JsonValue::array();
  for (int l = 0; l < 32; ++l)
    if (v.contains(l)) a.push_back(JsonValue(l));
  return a;
}

}  // namespace nr
