// The historical-RGB package: the effect off for the first four frames and on from the fifth, each
// channel from the frame of its age, two frames off after a recording start, and nothing after Exit.
#include "filter/builtin/historical_rgb_main.h"

#include <gtest/gtest.h>

#include "builtin_fixture.h"

namespace glimmora::filter {
namespace {

class HistoricalRgbMainTest : public testing::BuiltinFilterTest {
 protected:
  // The colour of input frame f (from 0): every frame differs in each channel.
  static std::array<int, 3> FrameColour(int f) {
    return {20 + (f * 37) % 220, 230 - (f * 23) % 200, 40 + (f * 53) % 180};
  }
  // Shows input frame f alone (made on first use).
  void ShowFrame(int f) {
    while (static_cast<int>(frames_.size()) <= f) {
      const auto c = FrameColour(static_cast<int>(frames_.size()));
      frames_.push_back(Textured(glimmora::testing::Solid(kSize, kSize, static_cast<std::uint8_t>(c[0]),
                                                          static_cast<std::uint8_t>(c[1]),
                                                          static_cast<std::uint8_t>(c[2]))));
      ASSERT_TRUE(queue->Prev(frames_.back()));
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) frames_[i]->SetShow(static_cast<int>(i) == f);
  }
  // Draws frame f after the script's update and answers the middle pixel.
  std::array<int, 3> Frame(HistoricalRgbMain& script, int f) {
    ShowFrame(f);
    script.Update(1.0 / 30.0);
    const gpu::Image image = Output();
    const std::uint8_t* p = image.at(kSize / 2, kSize / 2);
    return {p[0], p[1], p[2]};
  }
  static ::testing::AssertionResult Near(std::array<int, 3> got, std::array<int, 3> want) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(got[k] - want[k]) > 3)
        return ::testing::AssertionFailure()
               << "(" << got[0] << ", " << got[1] << ", " << got[2] << ") instead of (" << want[0] << ", "
               << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
  }
  // Red of frame f, green of frame f - 2, blue of frame f - 1.
  static std::array<int, 3> Mixed(int f) {
    return {FrameColour(f)[0], FrameColour(f - 2)[1], FrameColour(f - 1)[2]};
  }
  std::unique_ptr<HistoricalRgbMain> Start() {
    auto script = std::make_unique<HistoricalRgbMain>(Services());
    script->Initialize(Camera(), Config(Table({})));
    return script;
  }

  std::vector<std::shared_ptr<render::QuadNode>> frames_;
};

TEST_F(HistoricalRgbMainTest, EachChannelComesFromItsFrameFromTheFifthFrameOn) {
  auto script = Start();
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_RGBSCALE"), 4.0f);
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_TRUE(Near(Frame(*script, f), FrameColour(f)));
    EXPECT_FALSE(script->Effect().Enabled());
  }
  for (int f = 4; f < 8; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_TRUE(Near(Frame(*script, f), Mixed(f)));
    EXPECT_TRUE(script->Effect().Enabled());
  }
  script->Exit();
}

TEST_F(HistoricalRgbMainTest, ARecordingStartTurnsItOffForTwoFrames) {
  auto script = Start();
  for (int f = 0; f < 6; ++f) Frame(*script, f);
  script->OnRecordStart();
  EXPECT_FALSE(script->Effect().Enabled());
  EXPECT_TRUE(Near(Frame(*script, 6), FrameColour(6)));
  EXPECT_TRUE(Near(Frame(*script, 7), FrameColour(7)));
  // The ring stays shown but is not turned while the script waits: its newest target took frames 7
  // and 8, so the third frame mixes frame 9 with frame 5 (two back) and frame 8 (one back).
  EXPECT_TRUE(Near(Frame(*script, 8), {FrameColour(8)[0], FrameColour(4)[1], FrameColour(7)[2]}));
  EXPECT_TRUE(script->Effect().Enabled());
  script->Exit();
}

TEST_F(HistoricalRgbMainTest, ExitReleasesTheEffectAndTheRingAndLeavesUpdateIdle) {
  const std::size_t before = queue->GetCamera(render::LayerId("Output"))->camera->PostEffects().size();
  auto script = Start();
  for (int f = 0; f < 5; ++f) Frame(*script, f);
  script->Exit();
  EXPECT_EQ(queue->GetCamera(render::LayerId("Output"))->camera->PostEffects().size(), before);
  EXPECT_TRUE(ring->IsCleared());
  EXPECT_TRUE(Near(Frame(*script, 5), FrameColour(5)));
  EXPECT_TRUE(ring->IsCleared());
}

}  // namespace
}  // namespace glimmora::filter
