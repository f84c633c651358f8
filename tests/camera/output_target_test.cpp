// The host's output target and view size through main: GL names are taken as they are, anything
// else is refused with a logged error; the view size reaches the sticker system's pose solver.
#include <gtest/gtest.h>

#include <cstdint>

#include "entry_fixture.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;

TEST_F(EntryTest, AttachRenderTargetTakesGlNamesOnly) {
  CameraEntry& main = Make({.platform = Platform::Android});
  main.Initialize();
  EXPECT_EQ(First(main.CallEntry("AttachRenderTarget", {core::Int(7), core::Int(9)})), core::Bool(true));
  EXPECT_TRUE(log.Contains("platform android, fbo:7"));
  const core::Values refused[] = {{core::Value("seven"), core::Int(9)},
                                  {core::Int(-1), core::Int(9)},
                                  {core::Int(7), core::Int(std::int64_t{1} << 33)},
                                  {core::Num(7.5), core::Int(9)}};
  for (const core::Values& args : refused) {
    log.Clear();
    EXPECT_EQ(First(main.CallEntry("AttachRenderTarget", args)), core::Bool(false));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the frame buffer and the texture must be GL names"));
  }
}

TEST_F(EntryTest, TheViewSizeReachesTheStickerSystemsPoseSolver) {
  CameraEntry& main = Make({.platform = Platform::Android});
  main.Initialize();
  log.Clear();
  main.CallEntry("OnResizeView", {core::Int(0), core::Int(0), core::Int(720), core::Int(1280)});
  EXPECT_FALSE(log.Contains("has no size"));
  main.CallEntry("OnResizeView", {core::Int(0), core::Int(0), core::Int(0), core::Int(0)});
  EXPECT_TRUE(log.Contains("transposture: the render view 0.000000 x 0.000000 has no size"));
}

}  // namespace
}  // namespace glimmora::camera
