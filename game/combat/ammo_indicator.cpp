// AmmoIndicator: a triangle wave of brightness, in gamma space, on the emission colour.
#include "game/combat/ammo_indicator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace nr::game {

NR_REGISTER_COMPONENT(AmmoIndicator)

namespace {
// Linear to gamma (sRGB) brightness, as a colour picker shows it.
float linear_to_gamma(float v) {
  if (v <= 0) return 0;
  if (v <= 0.0031308f) return 12.92f * v;
  return 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
}

// Bounces t back and forth between 0 and length, rising at 1 per second.
double ping_pong(double t, double length) {
  const double period = 2 * length;
  double r = std::fmod(t, period);
  if (r < 0) r += period;
  return r <= length ? r : period - r;
}
}  // namespace

void AmmoIndicator::start() {
  Renderer* renderer = get_component<Renderer>();
  if (!renderer || !renderer->material()) throw_scene_error("AmmoIndicator needs a Renderer with a material on its object");
  mat = renderer->material();
}

float AmmoIndicator::brightness(double t) const {
  const double range = double(ceiling) - double(floor);
  if (!(range > 0) || !std::isfinite(range)) return floor;
  return floor + linear_to_gamma(float(ping_pong(t, range)));
}

void AmmoIndicator::update() {
  if (!mat) return;
  const float v = brightness(time().time);
  const Color c = mat->color();
  mat->set_color("_EmissionColor", Color{c.r * v, c.g * v, c.b * v, c.a * v});
}

}  // namespace nr::game
