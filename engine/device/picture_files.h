// PictureFiles: the pictures widgets show from files rather than generated shapes: every PNG
// under a folder (data/sprites), named by its path below it without the extension
// ("preview/level3" for sprites/preview/level3.png). A file that cannot be read is logged and
// left out; its sprite then draws as a generated shape. Also the box filter that makes such a
// picture from a larger frame (the level previews are screenshots made small).
#pragma once

#include <string>
#include <vector>

#include "engine/device/screenshot_writer.h"

namespace nr {

struct PictureFile {
  std::string name;
  FrameCapture picture;
};

class PictureFiles {
 public:
  // Every readable PNG under `folder`, in name order; none when the folder does not exist.
  static std::vector<PictureFile> load_folder(const std::string& folder);
  // `frame` averaged down to `width` x `height` (each at least 1, at most the frame's own).
  static FrameCapture shrink(const FrameCapture& frame, int width, int height);
};

}  // namespace nr
