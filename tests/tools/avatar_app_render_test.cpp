// The avatar app's example (examples/avatarapp) rendered as a user renders it: `glimmora render
// --entry main_vtuber --platform android --host examples/avatarapp/host.txt`.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

// A file that cannot be opened reads as empty text, so the searches for log lines below then fail
// instead of crashing.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number of pixels at which two pictures of one size differ by more than 8 in a channel.
int Differing(const gpu::Image& a, const gpu::Image& b) {
  // The loops run over a's size, so b must be at least as large. Alpha is left out.
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > 8) {
          ++differing;
          // Leaves only the channel loop, so a pixel that differs in all three channels still
          // counts once.
          break;
        }
  return differing;
}

TEST(AvatarAppRender, TheExampleTurnsMovesPhotographsAndAnswers) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the avatar app's render");
  testing::TempDir dir;
  const std::string out = dir / "out";
  // Single quotes keep paths with spaces whole for the shell. The 24 frames must reach past frame
  // 20, whose answer is checked below.
  const std::string command =
      std::string("'") + GLIMMORA_HOST + "' render --entry main_vtuber --platform android" + " --host '" +
      GLIMMORA_EXAMPLES_DIR + "/avatarapp/host.txt' --count 24 --out '" + out + "' >/dev/null";
  const testing::HostRun run = testing::RunShell(command, dir / "stderr.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = Read(out + "/host.log");
  EXPECT_NE(log.find("frame 18: GetTextureStream() answered a picture 128x128: answer_1.png"),
            std::string::npos)
      << log;
  // The quotes are part of the searched text, so jawOpen at 0.5 must be the whole answer, not one
  // weight among several.
  EXPECT_NE(log.find("frame 20: GetBlendShapeWeights() answered \"jawOpen 0.5 \""), std::string::npos) << log;
  const std::optional<gpu::Image> photo = gpu::LoadImageFile(out + "/answer_1.png");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width, 128);
  EXPECT_EQ(photo->height, 128);
  const std::optional<gpu::Image> start = gpu::LoadImageFile(out + "/frame0003.png");
  const std::optional<gpu::Image> dragged = gpu::LoadImageFile(out + "/frame0011.png");
  const std::optional<gpu::Image> pinched = gpu::LoadImageFile(out + "/frame0017.png");
  ASSERT_TRUE(start && dragged && pinched);
  // Frames 3, 11 and 17 are compared as neighbours, so the pinch is measured from the dragged view
  // and the drag cannot account for its difference.
  EXPECT_GT(Differing(*start, *dragged), 0) << "the drag turned the head";
  EXPECT_GT(Differing(*dragged, *pinched), 1000) << "the pinch brought the camera closer";
  const std::string render = Read(out + "/render.log");
  EXPECT_NE(render.find("Initialize get vtuberManager"), std::string::npos) << render;
  // The exit line shows that the entry was also shut down, not just started.
  EXPECT_NE(render.find("main_vtuber Exit"), std::string::npos) << render;
}

}  // namespace
}  // namespace glimmora::host
