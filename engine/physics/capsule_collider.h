// CapsuleCollider: a cylinder with round ends around the collider's centre, the shape of the
// walking player. A height below twice the radius makes it a ball.
#pragma once

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/positive.h"
#include "engine/reflect/field_codec.h"

namespace nr {

enum class CapsuleDirection { x = 0, y = 1, z = 2 };

template <>
struct FieldTraits<CapsuleDirection> : PlainFieldTraits<CapsuleDirection> {
  static std::string type_name() { return "axis"; }
  static void load(CapsuleDirection& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const CapsuleDirection& v);
};

class CapsuleCollider : public Collider {
  NR_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius() const { return radius_.value; }
  void set_radius(float r);
  float height() const { return height_.value; }
  void set_height(float h);
  CapsuleDirection direction() const { return direction_; }
  void set_direction(CapsuleDirection d);
  Shape shape() const override;

 private:
  NR_FIELD_AS("radius", Positive<float>, radius_, "above 0"){0.5f};
  NR_FIELD_AS("height", Positive<float>, height_, "above 0: end to end, the round ends included"){2.0f};
  NR_FIELD_AS("direction", CapsuleDirection, direction_,
              "\"y\" (or 1); \"x\" (0) or \"z\" (2): the object axis it lies along") = CapsuleDirection::y;
};

}  // namespace nr
