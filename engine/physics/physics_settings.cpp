// Reading data/physics.json: gravity and the layer pairs that ignore each other.
#include "engine/physics/physics_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/json/json_value.h"
#include "engine/scene/layer_table.h"

namespace nr {

// Keeps one 32-bit mask per layer, where bit b of masks_[a] tells whether layers a and b collide,
// and reads the ignored pairs and gravity from a JSON file. Every bit starts set, so load() only
// has to clear pairs. It resets nothing first, so a second load adds to what the earlier one
// cleared. Bad entries are collected as problems and skipped; only a document that cannot be
// parsed or is not an object ends the load early.
PhysicsSettings::PhysicsSettings() {
  for (auto& m : masks_) m = 0xffffffffu;
}

bool PhysicsSettings::layers_collide(int a, int b) const {
  // Also keeps the shift below 32, since a larger one is undefined.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (masks_[a] >> b) & 1u;
}

void PhysicsSettings::set_layers_collide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (collide) {
    // Both halves are written so that the order of the layers never matters: 10 and 11 change bit
    // 11 of masks_[10] and bit 10 of masks_[11]. With a == b both lines touch the same bit.
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
}

namespace {

// Returns 0..31, or -1 with the reason in problem, which is left untouched on success.
int read_layer(const JsonValue& v, const LayerTable& layers, std::string& problem) {
  if (v.is_integer() && v.as_number() >= 0 && v.as_number() <= 31) return int(v.as_number());
  if (v.is_string()) {
    int l = layers.layer(v.as_string());
    if (l >= 0 && l <= 31) return l;
    problem = "layers.json has no layer \"" + v.as_string() + "\"";
    return -1;
  }
  problem = "expected a layer number 0..31 or a layer name, got " + v.dump();
  return -1;
}

}  // namespace

std::vector<std::string> PhysicsSettings::load(const std::string& path, const LayerTable& layers) {
  std::vector<std::string> problems;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened counts as absent: the current values stay and nothing is
  // reported.
  if (!in) return problems;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  auto doc = JsonValue::parse(ss.str(), &err);
  if (!doc) return {path + ": not valid JSON: " + err};
  if (!doc->is_object()) return {path + ": expected an object with \"ignore\" and \"gravity\""};
  for (const auto& [key, v] : doc->members()) {
    if (key == "comment") continue;
    if (key == "gravity") {
      bool ok = v.is_array() && v.size() == 3;
      // Testing ok in the loop condition means v[i] is read only when v is an array of three.
      for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::abs(v[i].as_number()) < 1e6;
      if (!ok) {
        problems.push_back(path + ": gravity: expected [x, y, z] of finite numbers");
        continue;
      }
      gravity = {float(v[0].as_number()), float(v[1].as_number()), float(v[2].as_number())};
    } else if (key == "ignore") {
      if (!v.is_array()) {
        problems.push_back(path + ": ignore: expected an array of layer pairs");
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        const JsonValue& e = v[i];
        std::string where = path;
        where.append(": ignore[").append(std::to_string(i)).append("]: ");
        if (!e.is_array() || e.size() != 2) {
          problems.push_back(where + "expected a pair of layers [a, b]");
          continue;
        }
        std::string p;
        int a = read_layer(e[0], layers, p);
        // The second layer is read only if the first was good, so p keeps the first reason and a
        // bad pair gives one problem.
        int b = a < 0 ? -1 : read_layer(e[1], layers, p);
        if (a < 0 || b < 0) {
          problems.push_back(where + p);
          continue;
        }
        set_layers_collide(a, b, false);
      }
    } else {
      problems.push_back(path + ": " + key + ": unknown key (expected gravity, ignore, comment)");
    }
  }
  return problems;
}

}  // namespace nr
