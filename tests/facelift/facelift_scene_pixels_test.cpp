// The face-lift editor behaviour reached from package scenes, rendered through `glimmora render` over
// the recorded face (examples/recordings/face-walk) at 360 x 640: examples/faceliftscene (the
// behaviour on an editor scene's node with its camera and a recognition, "Open" and "Video") shows
// the video's face; examples/faceliftimage ("Image") shows its test image, the recording's first
// frame, whatever the video shows. The scene's stored "Open" waits for the author to open the lift,
// so the saved scene's preview changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/face_walk.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::facelift {
namespace {

using testing::LoadFrame;

struct SceneCase {
  const char* package;
  bool still;  // the image mode: every frame shows the recording's first frame
};

TEST(FaceliftScenePixels, ASavedSceneShowsItsPictureUnliftedUntilTheAuthorOpensIt) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face-lift editor's pixels are");
  glimmora::testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testing::RenderFaceWalk(dir / "plain", ""));
  for (const SceneCase& c : {SceneCase{"faceliftscene", false}, SceneCase{"faceliftimage", true}}) {
    SCOPED_TRACE(c.package);
    const std::string out = dir / c.package;
    ASSERT_NO_FATAL_FAILURE(testing::RenderFaceWalk(
        out, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/" + c.package + "'"));
    for (const int frame : {1, 6, 12}) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const int shown = c.still ? 1 : frame;
      auto name = [](int n) { return (n < 10 ? "frame0" : "frame") + std::to_string(n) + ".png"; };
      const gpu::Image plain = LoadFrame(dir / ("plain/" + name(shown)));
      const gpu::Image lift = LoadFrame(out + "/" + name(frame));
      ASSERT_EQ(lift.width, plain.width);
      ASSERT_EQ(lift.height, plain.height);
      // The scene's stored "Open" reaches the driver only when the author opens the lift: every
      // library stays off, the face quad draws the picture as it is.
      int changed = 0;
      for (int y = 0; y < lift.height; ++y)
        for (int x = 0; x < lift.width; ++x) {
          int most = 0;
          for (int ch = 0; ch < 3; ++ch)
            most = std::max(most, std::abs(lift.at(x, y)[ch] - plain.at(x, y)[ch]));
          changed += most > 12;
        }
      EXPECT_LE(changed, lift.width * lift.height / 200) << changed << " pixels changed";
    }
  }
}

}  // namespace
}  // namespace glimmora::facelift
