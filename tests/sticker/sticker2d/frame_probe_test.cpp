// Finding a 2D part's frames: the digit count and extension from frame 0, in probing order.
#include "sticker/sticker2d/frame_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::sticker2d {
namespace {

// Follows a 2D part from its files on disk to what the reader and the renderer need.
// ProbeCandidates lists the names frame 0 may have for one digit count, ProbeFrames looks for such
// files and answers the digit count and extension, and FramePatternsOf turns that answer into
// printf patterns. The compression record steers each of these steps and the choice of material,
// and std::nullopt stands for a package that compresses nothing.
const CompressRoot kSplitKtx{".ktx", true, "_rgb", "_alpha"};

TEST(FrameProbe, SplitCompressedCandidatesGoCompressedThenPngThenJpg) {
  // The colour suffix sits between number and extension in the PNG and JPG names too. The alpha
  // suffix is not probed, so the colour file alone decides.
  EXPECT_EQ(ProbeCandidates("mask", 1, kSplitKtx),
            (std::vector<std::string>{"mask_0_rgb.ktx", "mask_0_rgb.png", "mask_0_rgb.jpg"}));
  EXPECT_EQ(ProbeCandidates("mask", 2, kSplitKtx),
            (std::vector<std::string>{"mask_00_rgb.ktx", "mask_00_rgb.png", "mask_00_rgb.jpg"}));
  EXPECT_EQ(ProbeCandidates("mask", 3, std::nullopt),
            (std::vector<std::string>{"mask_000.png", "mask_000.jpg"}));
  // The suffixes are filled in but split is false, so they must stay out of the names.
  const CompressRoot unsplit{".astc", false, "_rgb", "_alpha"};
  EXPECT_EQ(ProbeCandidates("m", 1, unsplit), (std::vector<std::string>{"m_0.astc", "m_0.png", "m_0.jpg"}));
}

TEST(FrameProbe, TwentyFourFramesNumberedWithThreeDigits) {
  testing::TempDir part;
  // Numbers 0 to 23 would fit in two digits, so an answer of 3 can only come from the padding in
  // the name mask_000.png, not from the number of frames.
  for (int k = 0; k < 24; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "mask_%03d.png", k);
    part.Write(name, "x");
  }
  const auto probe = ProbeFrames(part.path().string(), "mask", std::nullopt, "sticker 2d: file count failed");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->digits, 3);
  EXPECT_EQ(probe->ext, ".png");
}

TEST(FrameProbe, TheFirstExtensionInOrderWinsForADigitCount) {
  testing::TempDir part;
  // Two digits match both a .jpg and a .ktx. The .ktx wins because it comes first in the candidate
  // order, and the three-digit .png is not taken.
  part.Write("mask_00_rgb.jpg", "x");
  part.Write("mask_00_rgb.ktx", "x");
  part.Write("mask_000_rgb.png", "x");
  const auto probe = ProbeFrames(part.path().string(), "mask", kSplitKtx, "sticker 2d: file count failed");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->digits, 2);
  EXPECT_EQ(probe->ext, ".ktx");
}

TEST(FrameProbe, NoFrameZeroUnderAnyDigitCountFailsWithTheGivenText) {
  testing::TempDir part;
  part.Write("mask_001.png", "x");          // no frame 0
  part.Write("mask_00000000000.png", "x");  // eleven digits: beyond the probe
  part.Write("mask_0.ktx", "x");            // compressed, but the package compresses nothing
  corelib::LogCapture log;
  EXPECT_FALSE(ProbeFrames(part.path().string(), "mask", std::nullopt, "sticker 2d: file count failed"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "sticker 2d: file count failed"));
  // A folder that does not exist ends like one without frame 0: an empty result and the caller's
  // text in the log. This text begins with the shorter one, so the shorter one is checked before
  // this call.
  EXPECT_FALSE(ProbeFrames((part.path() / "missing").string(), "mask", std::nullopt,
                           "sticker 2d: file count failed or ext not matched"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "sticker 2d: file count failed or ext not matched"));
}

TEST(FrameProbe, TheReaderPatternsFollowTheProbeAndTheCompression) {
  struct Case {
    std::optional<CompressRoot> compress;
    FrameProbe probe;
    const char* colour;
    const char* alpha;
  } cases[] = {
      {std::nullopt, {3, ".png"}, "mask_%03d.png", ""},
      {CompressRoot{".ktx", false, "_rgb", "_alpha"}, {2, ".ktx"}, "mask_%02d.ktx", ""},
      // A compressed package names its frames by its own extension even when the probe found a PNG.
      {CompressRoot{".ktx", false, "", ""}, {2, ".png"}, "mask_%02d.ktx", ""},
      {kSplitKtx, {1, ".ktx"}, "mask_%01d_rgb.ktx", "mask_%01d_alpha.ktx"},
  };
  for (const Case& c : cases) {
    // The digit count comes from the probe in each case, while a compression record overrides the
    // probed extension. The alpha pattern stays empty unless the frames are split.
    const FramePatterns patterns = FramePatternsOf("mask", c.probe, c.compress);
    EXPECT_EQ(patterns.colour, c.colour);
    EXPECT_EQ(patterns.alpha, c.alpha);
  }
}

TEST(FrameProbe, SplitFramesTakeTheSplitMaterialInEitherVersion) {
  EXPECT_EQ(MaterialOf(kSplitKtx, false, 1), "docs:glimmora/material/sticker2dmatscreen_split.material");
  EXPECT_EQ(MaterialOf(kSplitKtx, true, 0), "docs:glimmora/material/sticker2dmatnormal_split.material");
  EXPECT_EQ(MaterialOf(std::nullopt, false, 2), "docs:glimmora/material/sticker2dmatlinedodge.material");
  EXPECT_EQ(MaterialOf(std::nullopt, true, 0), "docs:glimmora/material/sticker2dmatnormal3.material");
  // Blend mode 3 has no material here, so a caller has to check the result before using it.
  EXPECT_FALSE(MaterialOf(std::nullopt, true, 3));
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
