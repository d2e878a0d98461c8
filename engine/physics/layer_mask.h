// LayerMask: a set of the 32 object layers, as queries and designer fields ("bulletMask",
// "blastMask") take it.
//
// Scene data accepts any of:
//   13                   the mask's bits as a whole number (-1: every layer; 8192: layer 13)
//   [0, 10, 13]          layer numbers 0..31
//   ["Default", "Audio"] layer names from layers.json (numbers and names may be mixed)
//   "Audio"              one layer name
// A layer number outside 0..31 or a name layers.json lacks is a load error naming the field.
// Names are looked up while a scene file loads; elsewhere (records read from documents, session
// scripts) give numbers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/field_codec.h"

namespace nr {

struct LayerMask {
  uint32_t bits = 0;

  static constexpr LayerMask everything() { return {0xffffffffu}; }
  static constexpr LayerMask nothing() { return {0}; }
  static constexpr LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  // What a query takes when none is given: every layer but 2 ("Ignore Raycast" in the common
  // engine's table), so designers can keep helper volumes out of shots by layer alone.
  static constexpr LayerMask default_raycast() { return {0xffffffffu & ~(1u << 2)}; }

  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr LayerMask with(int layer) const { return {bits | of(layer).bits}; }
  constexpr LayerMask without(int layer) const { return {bits & ~of(layer).bits}; }
  constexpr bool empty() const { return bits == 0; }
  constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
  constexpr LayerMask operator&(LayerMask o) const { return {bits & o.bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> : PlainFieldTraits<LayerMask> {
  static std::string type_name() { return "layer mask"; }
  static void load(LayerMask& v, const JsonValue& j, LoadContext& ctx);
  // Written as the list of layer numbers, which reads back the same.
  static JsonValue save(const LayerMask& v);
};

}  // namespace nr
