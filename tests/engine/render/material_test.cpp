// Materials: named colour properties from data and code, the reports for missing ones, each
// renderer's own copies versus a handle given to two renderers, and primitive meshes' colour.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"
#include "render_fixture.h"

namespace nr::test {
namespace {

// Checks how materials are read from scene text, written from code and shared between renderers.
// One scene text, loaded into a fresh world by three of the tests, puts a Renderer with three
// material slots and a PrimitiveMesh on the same object. The tests reach the materials through the
// renderer's handles, write colours by property name and read them back, there or through a second
// renderer. The mesh's draw colour and visibility follow the Renderer beside it. Broken material
// texts are spliced into a small scene of their own and must fail the load.
constexpr const char* kFlash = R"({"objects":[{"name":"MuzzleFlash","components":[
  {"type":"Renderer","fields":{"materials":[
    {"name":"Flash","colors":{"_TintColor":[1,1,1,0.5]},"texture":"flash"},
    {"name":"Glow","color":"#ff000080","colors":{"_EmissionColor":[0.2,0.2,0.2,1]}},
    null]}},
  {"type":"PrimitiveMesh","fields":{"shape":"plane","size":[2,5,4],"color":[0.5,0.5,0.5,1]}}]}]})";

TEST(Material, ColourPropertiesFromDataAndCode) {
  auto world = make_world();
  load_scene(*world, kFlash);
  auto* r = world->find("MuzzleFlash")->get_component<Renderer>();
  ASSERT_EQ(r->materials.size(), 3u);
  EXPECT_EQ(r->materials[2], nullptr) << "an empty slot stays empty";
  Material& flash = *r->materials[0];
  Material& glow = *r->materials[1];
  EXPECT_EQ(r->material().get(), &flash);
  EXPECT_EQ(flash.texture(), "flash");

  struct Row {
    Material* m;
    const char* property;
    bool has;
    Color value;
  };
  // The alpha of glow comes from the last two digits of "#ff000080": 0x80 is 128, so 128 / 255,
  // about 0.502. A property the material lacks is expected to read as Color::clear().
  const Row rows[] = {
      {&flash, "_Color", true, Color::white()},  // every material has a main colour, white unless set
      {&flash, "_TintColor", true, {1, 1, 1, 0.5f}},    {&flash, "_EmissionColor", false, Color::clear()},
      {&glow, "_Color", true, {1, 0, 0, 128 / 255.0f}}, {&glow, "_EmissionColor", true, {0.2f, 0.2f, 0.2f, 1}},
      {&glow, "_TintColor", false, Color::clear()},
  };
  // Capture starts before the loop because reading flash's missing "_EmissionColor" there is what
  // logs the report checked below.
  log::LogCapture logs;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.m->name() + "." + row.property);
    EXPECT_EQ(row.m->has_property(row.property), row.has);
    Color c = row.m->get_color(row.property);
    EXPECT_NEAR(c.r, row.value.r, 1e-6);
    EXPECT_NEAR(c.a, row.value.a, 1e-6);
  }
  EXPECT_TRUE(logs.contains("material \"Flash\" has no colour \"_EmissionColor\""));
  flash.get_color("_EmissionColor");
  EXPECT_EQ(logs.count("has no colour \"_EmissionColor\""), 1) << "once per material and name";

  // The weapon's shading writes "_Color"; the muzzle flash fades its "_TintColor".
  uint64_t v = flash.version();
  flash.set_color({0.4f, 0.4f, 0.4f, 1});
  flash.set_color("_TintColor", {1, 1, 1, 0.25f});
  glow.set_color("_EmissionColor", glow.color());
  flash.set_color("_EmissionColor", {0, 1, 0, 1});  // a property set is a property had
  EXPECT_EQ(flash.get_color("_Color"), (Color{0.4f, 0.4f, 0.4f, 1}));
  EXPECT_FLOAT_EQ(flash.get_color("_TintColor").a, 0.25f);
  EXPECT_EQ(glow.get_color("_EmissionColor"), glow.color());
  EXPECT_TRUE(flash.has_property("_EmissionColor"));
  EXPECT_GT(flash.version(), v);

  // One NaN component refuses the whole colour: the alpha stays 0.25 from the earlier write, not
  // the 1 passed here.
  flash.set_color("_TintColor", {NAN, 1, 1, 1});
  EXPECT_FLOAT_EQ(flash.get_color("_TintColor").a, 0.25f) << "a colour that is not a number is refused";
  EXPECT_TRUE(logs.contains("must be finite numbers"));
}

// The four texts are a bare string in place of an object, colours given as an array instead of by
// name, an unknown key, and a colour of two numbers.
TEST(Material, BadMaterialDataIsALoadError) {
  const char* materials[] = {R"("Flash")", R"({"name":"F","colors":[1,1,1]})", R"({"name":"F","colour":[1,1,1]})",
                             R"({"colors":{"_TintColor":[1,1]}})"};
  for (const char* m : materials) {
    SCOPED_TRACE(m);
    World world;
    auto r = SceneLoader(world).load_text(
        std::string(R"({"objects":[{"name":"O","components":[{"type":"Renderer","fields":{"materials":[)") + m +
            "]}}]}]}",
        "bad.json");
    EXPECT_FALSE(r.ok());
  }
}

TEST(Material, CopiesOfATemplateHaveTheirOwnMaterialsAndAGivenHandleIsShared) {
  auto world = make_world();
  load_scene(*world, kFlash);
  GameObject& original = *world->find("MuzzleFlash");
  GameObject& copy = world->instantiate(original);
  auto* a = original.get_component<Renderer>();
  auto* b = copy.get_component<Renderer>();
  ASSERT_NE(a->material(), b->material());
  b->material()->set_color("_TintColor", {1, 0, 0, 1});
  EXPECT_FLOAT_EQ(a->material()->get_color("_TintColor").a, 0.5f);

  // Game code keeps a list of materials; it stays good after the renderer is gone.
  std::vector<MaterialRef> kept = b->materials;
  // kept was filled before this call, so kept[0] remains the copy's former material, while the
  // renderer now holds the original's handle.
  b->set_material(a->material());
  a->material()->set_color({0, 0, 1, 1});
  EXPECT_EQ(b->material()->color(), (Color{0, 0, 1, 1}));
  world->destroy(copy);
  world->step();
  kept[0]->set_color("_TintColor", {0, 0, 0, 0});
  EXPECT_FLOAT_EQ(kept[0]->get_color("_TintColor").r, 0);
}

TEST(PrimitiveMesh, DrawsInItsColourTimesTheRendererMaterialWhileTheRendererIsEnabled) {
  auto world = make_world();
  load_scene(*world, kFlash);
  GameObject& o = *world->find("MuzzleFlash");
  auto* mesh = o.get_component<PrimitiveMesh>();
  auto* r = o.get_component<Renderer>();
  // Half of size [2, 5, 4] would be (1, 2.5, 2); for a plane the height becomes 0 whatever the
  // data says.
  EXPECT_EQ(mesh->half_extents(), (Vec3{1, 0, 2})) << "a plane is flat";
  // A tint other than white makes the product visible: 0.5 × 0.5 = 0.25 for red, 0.5 × 1 = 0.5 for
  // green and blue.
  r->material()->set_color({0.5f, 1, 1, 1});
  EXPECT_EQ(mesh->draw_color(), (Color{0.25f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(mesh->visible());
  r->set_enabled(false);
  EXPECT_FALSE(mesh->visible()) << "hiding the renderer hides the shape";
  // Enabled again first, so that only the inactive object can account for the shape being hidden.
  r->set_enabled(true);
  o.set_active(false);
  EXPECT_FALSE(mesh->visible());
}

}  // namespace
}  // namespace nr::test
