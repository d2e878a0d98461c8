// Animation driving render state: a clip fading a muzzle flash's "_TintColor" and its light's
// intensity, and an animator fading a renderer's main colour alpha when its object is shown.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "render_fixture.h"

namespace nr::test {
namespace {

// The clip sits on the parent and reaches its children by path. A "color" track writes the named
// material colour, and a "value" track writes the named field of a component.
TEST(AnimatedRender, ClipTracksMoveMaterialColoursAndLightValuesOfChildren) {
  auto world = make_world();
  load_scene(*world, R"({"objects":[{"name":"Muzzle","children":[
      {"name":"Flash","components":[{"type":"Renderer","fields":{"materials":[{"name":"F","colors":{"_TintColor":[1,1,1,1]}}]}}]},
      {"name":"Light","components":[{"type":"Light","fields":{"intensity":8}}]}],
    "components":[{"type":"Animation","fields":{"clip":"Flash","clips":[{"name":"Flash","length":0.5,"tracks":[
      {"path":"Flash","property":"color","name":"_TintColor","keys":[{"time":0,"value":[1,1,1,1]},{"time":0.5,"value":[1,0.5,0,0]}]},
      {"path":"Light","property":"value","name":"intensity","keys":[{"time":0,"value":8},{"time":0.5,"value":0}]}]}]}}]}]})");
  Material& flash = *world->find("Muzzle/Flash")->get_component<Renderer>()->material();
  Light& light = *world->find("Muzzle/Light")->get_component<Light>();
  world->run_frames(4);
  // Four frames bring the clip to 0.25 s, half way between the keys: alpha goes from 1 to 0.5,
  // green from 1 towards 0.5 is at 0.75, and the intensity falls from 8 to 4.
  EXPECT_NEAR(flash.get_color("_TintColor").a, 0.5f, 1e-5);
  EXPECT_NEAR(flash.get_color("_TintColor").g, 0.75f, 1e-5);
  EXPECT_NEAR(light.intensity, 4, 1e-4);
  EXPECT_EQ(flash.color(), Color::white()) << "the main colour is not the tint";
  // Now twelve frames in, past the clip's 0.5 s: the last keys' values stay and the animation has
  // stopped.
  world->run_frames(8);
  EXPECT_NEAR(flash.get_color("_TintColor").a, 0, 1e-5);
  EXPECT_NEAR(light.intensity, 0, 1e-4);
  EXPECT_FALSE(world->find("Muzzle")->get_component<Animation>()->is_playing());
}

TEST(AnimatedRender, AnimatorFadesARendererWhenShownAndTracksWithNothingToMoveAreReported) {
  auto world = make_world();
  // Created before the scene loads, so a report is caught whether it is made on loading or while
  // running.
  log::LogCapture logs;
  load_scene(*world, R"({"objects":[
    {"name":"FadeInAndOut","active":false,"components":[
      {"type":"Renderer","fields":{"materials":[{"name":"Black","color":[0,0,0,1]}]}},
      {"type":"Animator","fields":{"motions":[{"kind":"enable","property":"color_alpha","off":1,"on":0,"duration":0.5}]}}]},
    {"name":"Lamp","components":[
      {"type":"Animation","fields":{"clip":"Glow","clips":[{"name":"Glow","length":1,"tracks":[
        {"property":"value","name":"intensity","keys":[{"time":0,"value":1}]},
        {"path":"Bulb","property":"local_scale","keys":[{"time":0,"value":[1,1,1]}]}]}]}}]}]})");
  GameObject& fade = *world->find_path("FadeInAndOut", true);
  Material& black = *fade.get_component<Renderer>()->material();
  // Showing the object starts the motion from its "off" value, 1, towards its "on" value, 0. The
  // alpha is still 1 before the first frame, and 0.5 after four of the eight frames the motion
  // takes.
  fade.set_active(true);
  EXPECT_FLOAT_EQ(black.color().a, 1);
  world->run_frames(4);
  EXPECT_NEAR(black.color().a, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(black.color().r, 0) << "only the alpha moves";

  world->run_frames(2);
  // Lamp has neither a component with an intensity nor a child named Bulb, so each track gets a
  // message of its own.
  EXPECT_TRUE(logs.contains("Lamp: animation clip \"Glow\": \"Lamp\" has nothing with a value \"intensity\""))
      << logs.joined();
  EXPECT_TRUE(logs.contains("moves \"Bulb\", which is not a child")) << logs.joined();
  // Six frames are well short of the clip's length of 1 s, so it must still be playing although
  // neither track moves anything.
  EXPECT_TRUE(world->find("Lamp")->get_component<Animation>()->is_playing()) << "the clip still plays";
}

}  // namespace
}  // namespace nr::test
