// Pictures from files: PNGs read from a folder by their names, a file that is no picture left
// out, the box filter that makes previews small, and a sprite with a picture drawn from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device_fixture.h"
#include "engine/device/picture_files.h"
#include "engine/device/ui_geometry.h"
#include "engine/ui/image.h"

namespace nr::test {
namespace {

// Tests how pictures are read, shrunk and drawn. checker() makes the frames for the first two
// tests: red alternates between 0 and 200 from pixel to pixel, and green rises from 0 in the top
// row to 255 in the bottom one, so a flipped or badly averaged picture shows. The folder test
// writes such frames as PNGs and reads them back; the sprite test needs no pixels, only a texture
// number registered under a name. h must be at least 2, since the ramp divides by h - 1.
FrameCapture checker(int w, int h) {
  FrameCapture f;
  f.width = w;
  f.height = h;
  f.rgba.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &f.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = (x + y) % 2 ? 200 : 0;
      p[1] = uint8_t(y * 255 / (h - 1));
      p[2] = 10;
      p[3] = 255;
    }
  return f;
}

TEST(PictureFiles, ReadsEveryPngOfAFolderByNameAndLeavesOutBrokenOnes) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("nr_pictures_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "preview");
  std::string error;
  ASSERT_TRUE(ScreenshotWriter::write_png((dir / "preview/level3.png").string(), checker(8, 4), error)) << error;
  ASSERT_TRUE(ScreenshotWriter::write_png((dir / "badge.png").string(), checker(2, 2), error)) << error;
  std::ofstream(dir / "broken.png") << "not a picture";
  std::ofstream(dir / "notes.txt") << "not a png";
  log::LogCapture logs;
  const std::vector<PictureFile> pictures = PictureFiles::load_folder(dir.string());
  // badge comes first although preview/level3 was written first: the order is by name, not by
  // time.
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].name, "badge");
  EXPECT_EQ(pictures[1].name, "preview/level3");
  EXPECT_EQ(pictures[1].picture.width, 8);
  EXPECT_EQ(pictures[1].picture.height, 4);
  EXPECT_EQ(pictures[1].picture.rgba, checker(8, 4).rgba);
  EXPECT_TRUE(logs.contains("broken.png"));
  EXPECT_TRUE(PictureFiles::load_folder((dir / "missing").string()).empty());
  fs::remove_all(dir);
}

TEST(PictureFiles, ShrinkAveragesEachCell) {
  // Each small pixel covers 2 x 2 of the checker, two reds of 200 and two of 0: 400 / 4 = 100.
  const FrameCapture small = PictureFiles::shrink(checker(8, 4), 4, 2);
  ASSERT_EQ(small.width, 4);
  ASSERT_EQ(small.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(small.pixel(x, y)[0], 100) << "checker cells average to half";
  // Green is 0, 85, 170 and 255 down the rows, so the upper pair averages near 42 and the lower
  // near 212.
  EXPECT_LT(small.pixel(0, 0)[1], small.pixel(0, 1)[1]) << "the top stays the top";
  const FrameCapture same = PictureFiles::shrink(checker(3, 3), 10, 10);
  EXPECT_EQ(same.width, 3) << "never larger than the frame";
  EXPECT_TRUE(PictureFiles::shrink(FrameCapture{}, 4, 4).empty());
}

TEST_F(DeviceFixture, ASpriteWithAPictureDrawsFromItsTexture) {
  Image& image = world.create_object("Preview").add_component<Image>();
  UiGeometry g(nullptr);
  g.add_picture("preview/level3", UiGeometry::kTextureCount + 1);
  image.set_sprite(Sprite("preview/level3"));
  g.add_image(image, {0, 0, 320, 180}, 1);
  ASSERT_EQ(g.batches().size(), 1u);
  EXPECT_EQ(g.batches()[0].texture, UiGeometry::kTextureCount + 1);
  // Two triangles of three corners each; nine slices would need 54.
  EXPECT_EQ(g.batches()[0].count, 6u) << "one quad, not nine-sliced";
  g.clear();
  image.set_sprite(Sprite("menu/panel"));
  g.add_image(image, {0, 0, 320, 180}, 1);
  EXPECT_EQ(g.batches()[0].texture, UiGeometry::kSprites + int(SpriteShape::panel));
}

}  // namespace
}  // namespace nr::test
