// What a host frame costs the GPU: the draws and full-screen passes (runs of draws into one target)
// of the bare camera picture, one sticker, one effect, a chain of four and each beauty feature, with
// the frame drawing only the passes that change the picture and, to compare, with every pass drawn
// as the layers hand it. The packages and calls are the demo's examples over their recorded faces. A
// layer's copy of its input under a draw that overwrites the whole of it is not drawn, nor a copy of
// the camera picture that only later passes' renderables sample (they sample the picture itself).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "host_view.h"
#include "testing/gpu_device.h"

namespace glimmora {
namespace {

// The recordings' frames are of this size: the camera picture arrives at the host's size, as a phone camera
// hands it.
constexpr int kWidth = 180, kHeight = 320;
const std::string kExamples = GLIMMORA_EXAMPLES_DIR;

struct Counts {
  std::uint64_t passes;
  std::uint64_t draws;
};

struct Case {
  std::string name;
  std::string package;             // a folder under examples, or none
  std::vector<std::string> calls;  // host entries in the Exec form (EXAMPLES stands for the folder)
  Counts economy;                  // what the frame draws
  Counts every;                    // with every pass drawn as handed
};

std::string Expand(std::string call) {
  const std::string key = "EXAMPLES";
  for (size_t at = call.find(key); at != std::string::npos; at = call.find(key, at + kExamples.size()))
    call.replace(at, key.size(), kExamples);
  return call;
}

// The last frame's counts after the package and the calls settled.
std::optional<FrameStats> Count(const Case& c, bool economy) {
  Glimmora effects(HostOptions{.graphics = Graphics::Headless,
                               .width = kWidth,
                               .height = kHeight,
                               .waitForLoads = true,
                               .detection = DesktopDetection::Recorded,
                               .recording = {.frames = kExamples + "/recordings/face-walk/frames",
                                             .points = kExamples + "/recordings/face-walk/point.txt"},
                               .log = [](LogLevel, std::string_view) {},
                               .passEconomy = economy});
  if (!effects.Draws()) return std::nullopt;
  testing::HostView view(kWidth, kHeight);
  if (!effects.Initialize() || !effects.AttachRenderTarget(view.framebuffer, view.texture))
    return std::nullopt;
  effects.Call("SetDebugPointShow", {false});  // the faces' landmarks are not drawn
  if (!c.package.empty() && !effects.LoadPackage(kExamples + "/" + c.package + "/config.json"))
    return std::nullopt;
  for (const std::string& call : c.calls) EXPECT_TRUE(effects.Exec(Expand(call))) << call;
  effects.Settle();
  for (int i = 0; i < 4; ++i) effects.Frame();
  return effects.LastFrameStats();
}

TEST(PassCounts, EachFeatureDrawsOnlyThePassesThatChangeThePicture) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pass counts");
  const std::vector<Case> cases = {
      // The camera picture drawn straight into the host's target.
      {"the bare picture", "", {}, {1, 1}, {2, 2}},
      // The picture and the sticker in one pass (the sticker system's depth-only head occluder, drawn
      // into the host's target that keeps no depth, is not issued).
      {"one sticker", "sticker2d", {}, {1, 2}, {3, 4}},
      // The table straight from the camera picture into the host's target.
      {"one look-up table", "lutgrade", {}, {1, 1}, {5, 5}},
      // Four effects from the camera picture, ping-ponging, the last into the host's target.
      {"a chain of four effects", "filmlook", {}, {4, 4}, {8, 8}},
      {"skin smoothing", "", {"SetStrengthForSkinSmooth(0.8)"}, {7, 7}, {9, 10}},
      {"face beauty",
       "",
       {"SetStrengthForFaceBeauty(6, 0.7)", "SetStrengthForFaceBeauty(1, 1)"},
       {6, 7},
       {7, 9}},
      {"sharpening", "", {"InitSharpen()", "SetParameterOfSharpen(0.5)"}, {1, 1}, {5, 5}},
      // The warp straight from the camera picture.
      {"the face lift", "", {"SetFaceliftLevel(80, 100, 100, 0, 0, false)"}, {1, 1}, {5, 5}},
      {"the five-coefficient face lift",
       "",
       {"SetFaceliftLevel(80, 100, 100, 100, 30, true)"},
       {3, 4},
       {4, 6}},
      {"face reshaping",
       "",
       {"SetFaceliftLevelforType(2, 100, 1)", "SetFaceliftLevelforType(5, 100, 1)"},
       {2, 3},
       {3, 4}},
      {"lipstick", "", {"SetMakeupForType(3, 'EXAMPLES/lipstick/config.json')"}, {3, 6}, {5, 8}},
      {"editor makeup",
       "",
       {"SetMakeupForType(5, 'EXAMPLES/editormakeup/config.json')", "SetStrengthForType(5, 0.6)"},
       {2, 3},
       {4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<FrameStats> economy = Count(c, true);
    const std::optional<FrameStats> every = Count(c, false);
    ASSERT_TRUE(economy && every);
    EXPECT_EQ(economy->fullScreenPasses, c.economy.passes);
    EXPECT_EQ(economy->draws, c.economy.draws);
    EXPECT_EQ(every->fullScreenPasses, c.every.passes);
    EXPECT_EQ(every->draws, c.every.draws);
  }
}

}  // namespace
}  // namespace glimmora
