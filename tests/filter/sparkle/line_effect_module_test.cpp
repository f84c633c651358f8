/*
 * Runs the line effect on the GPU chain: a motion pass compares the camera frame with an earlier
 * one kept in a ring, its small image is read back, and a simulation turns it into vertex offsets
 * for the drawn strips. The motion image has one column per vertex and one row per line. Update
 * reads what an earlier Frame() drew, so the loops alternate the two and movement needs several
 * rounds to reach the offsets. Loading fixes the line layout, and a release returns the scene to
 * its former node count.
 */
#include "filter/lines/line_effect_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/nodes/parameter_slots.h"
#include "stylish_slot_fixture.h"
#include "testing/gpu_builders.h"

namespace glimmora::filter::testing {
namespace {

using glimmora::testing::Solid;

// Starts each test from a still dark camera frame; tests that need motion replace cameraFrame
// before each Update.
class LineTest : public StylishSlotTest {
 protected:
  void SetUp() override {
    StylishSlotTest::SetUp();
    if (IsSkipped()) return;
    cameraFrame = CameraFrame(Solid(kSize, kSize, 20, 20, 20));
  }
  // The vertical argument is spliced in as a bare JSON literal, "true" or "false". The line count
  // has to be a positive whole multiple of the system count, or the load is refused.
  std::string Package(int lines, int perLine, int systems, const std::string& vertical = "false") {
    return Config(R"({"line": {"config": {"line_num": )" + std::to_string(lines) +
                  R"(, "vertex_num_per_line": )" + std::to_string(perLine) + R"(, "line_system_num": )" +
                  std::to_string(systems) + R"(, "is_vertical": )" + vertical + "}}}");
  }
  // The defaults give 8 lines in 2 systems, which makes two strips of 4 lines with 17 vertices a
  // line.
  std::unique_ptr<LineEffectModule> Loaded(int lines = 8, int perLine = 17, int systems = 2,
                                           const std::string& vertical = "false") {
    auto module = std::make_unique<LineEffectModule>(Services());
    module->Initialize(Layer());
    EXPECT_TRUE(module->LoadConfig(Package(lines, perLine, systems, vertical)));
    return module;
  }
  // A parameter that is absent or not a number reads as -1, distinct from the 0 and 1 the
  // direction can take.
  double Uniform(const LineEffectModule& module, const char* name) {
    return module.MotionQuad()->render->GetParameter(render::UniformSlot(name)).asNumber().value_or(-1.0);
  }
  // The largest offset of a line's vertices.
  static float Bend(const lineeffect::LineEffect& lines, int line) {
    float most = 0.0f;
    for (int j = 0; j < lines.VerticesPerLine(); ++j) most = std::max(most, std::abs(lines.Offset(line, j)));
    return most;
  }
};

TEST_F(LineTest, RefusedPackagesLeaveTheEffectIdle) {
  struct Case {
    const char* name;
    std::string json;
  };
  // Ten lines cannot be shared evenly among three systems, and a count of 4.5 must be refused
  // rather than rounded.
  const std::vector<Case> cases = {
      {"no line", R"({"bling": {}})"},
      {"no config", R"({"line": {}})"},
      {"a setting missing", R"({"line": {"config": {"line_num": 4, "vertex_num_per_line": 8}}})"},
      {"not a multiple",
       R"({"line": {"config": {"line_num": 10, "vertex_num_per_line": 8, "line_system_num": 3}}})"},
      {"zero lines",
       R"({"line": {"config": {"line_num": 0, "vertex_num_per_line": 8, "line_system_num": 1}}})"},
      {"absurd",
       R"({"line": {"config": {"line_num": 1e8, "vertex_num_per_line": 8, "line_system_num": 1}}})"},
      {"not whole",
       R"({"line": {"config": {"line_num": 4.5, "vertex_num_per_line": 8, "line_system_num": 1}}})"},
  };
  for (const Case& c : cases) {
    const std::size_t nodes = SceneNodes();
    LineEffectModule module(Services());
    module.Initialize(Layer());
    EXPECT_FALSE(module.LoadConfig(Config(c.json))) << c.name;
    module.Update(0.0);
    // Asking an unloaded effect to show must neither mark it loaded nor add nodes.
    module.SetShow(true);
    EXPECT_FALSE(module.Loaded()) << c.name;
    EXPECT_EQ(SceneNodes(), nodes) << c.name;
  }
}

TEST_F(LineTest, TheMotionPassRunsFromTheFirstFrameAtOnePixelAVertex) {
  auto module = Loaded(8, 17, 2);
  const int layerSequence = queue->GetCamera(kLayer)->GetSequence();
  EXPECT_EQ(module->MotionCamera()->GetSequence(), layerSequence - 1);
  EXPECT_EQ(module->MotionQuad()->GetSequence(), layerSequence - 1);
  EXPECT_EQ(module->MotionCamera()->GetCameraResolution(), maths::vector2(17, 8));
  ASSERT_EQ(module->Strips().size(), 2u);
  EXPECT_EQ(module->Strips()[0]->line_num, 4);
  module->Update(0.0);  // the ring's slot 2 holds no frame yet
  EXPECT_TRUE(module->Ring()->isShow);
  EXPECT_EQ(module->Ring()->historical_camera->GetSequence(), layerSequence - 3);
  ASSERT_TRUE(module->MotionImage());
  EXPECT_EQ(module->MotionImage()->size, maths::vector2(17, 8));
  Frame();
  module->Update(0.0);
  // That pass ran against the empty slot 2: drawn (opaque, no direction: green 0.5) where the cleared
  // target is transparent black, with no motion against a slot that holds no frame.
  ASSERT_TRUE(module->MotionImage());
  // Row 4, column 8 starts at byte (4 * 17 + 8) * 4 = 304, a pixel near the middle of the 17 x 8
  // image.
  const std::uint8_t* drawn = &module->MotionImage()->pixels[(4 * 17 + 8) * 4];
  EXPECT_EQ(drawn[3], 255);
  EXPECT_NEAR(drawn[1], 128, 1);
  EXPECT_EQ(drawn[0], 0);
  Frame();
  module->Update(0.0);
  ASSERT_TRUE(module->MotionImage());
  // Steps from pixel to pixel and looks at the first channel, which must be 0 throughout when the
  // compared frames are equal; i / 4 in the message is the pixel index.
  for (std::size_t i = 0; i < module->MotionImage()->pixels.size(); i += 4)
    ASSERT_EQ(module->MotionImage()->pixels[i], 0) << "no motion between the two still frames, at " << i / 4;
  EXPECT_EQ(Uniform(*module, "UNIFORM_IS_HORIZONTAL_LINE"), 1.0);
}

TEST_F(LineTest, TheLineDirectionGoesToTheMotionPass) {
  struct Case {
    std::string vertical;
    double horizontal;
  };
  for (const Case& c : std::vector<Case>{{"true", 0.0}, {"false", 1.0}}) {
    auto module = Loaded(4, 8, 1, c.vertical);
    module->Update(0.0);
    EXPECT_EQ(Uniform(*module, "UNIFORM_IS_HORIZONTAL_LINE"), c.horizontal) << c.vertical;
    EXPECT_EQ(module->Simulation()->IsVertical(), c.vertical == "true");
    module->ReleaseResource();
  }
  // Written out by hand because Package() puts is_vertical into each config, and this case needs
  // the key left out.
  auto module = std::make_unique<LineEffectModule>(Services());
  module->Initialize(Layer());
  ASSERT_TRUE(module->LoadConfig(Config(R"({"line": {"config": {"line_num": 4, "vertex_num_per_line": 8,
      "line_system_num": 1}}})")));
  module->Update(0.0);
  EXPECT_EQ(Uniform(*module, "UNIFORM_IS_HORIZONTAL_LINE"), 1.0);  // absent: horizontal
}

TEST_F(LineTest, LinesBendWhereASquareMovesAndStayStraightOverStillFrames) {
  auto module = Loaded(8, 17, 2);
  // A bright square in the top half, left of the middle, moving down and up by 8 pixels a frame:
  // its edges cross the rest rows of lines 1 and 3 (rows 12 and 28 of 64).
  const gpu::Image dark = Solid(kSize, kSize, 20, 20, 20);
  for (int frame = 0; frame < 12; ++frame) {
    const int top = 6 + 8 * (frame % 2);
    cameraFrame = CameraFrame(WithBlock(dark, 8, top, 28, top + 16, 230));
    module->Update(0.0);
    Frame();
  }
  const lineeffect::LineEffect& lines = *module->Simulation();
  EXPECT_GT(std::max({Bend(lines, 1), Bend(lines, 2), Bend(lines, 3)}), 0.01f);
  EXPECT_LT(Bend(lines, 6), 1e-4f);
  EXPECT_LT(Bend(lines, 7), 1e-4f);
  // Right of the square the lines bend less than over it.
  EXPECT_LT(std::abs(lines.Offset(1, 14)), std::max(Bend(lines, 1), Bend(lines, 2)));
}

TEST_F(LineTest, StillFramesDrawStraightWhiteLines) {
  auto module = Loaded(4, 9, 1);
  for (int frame = 0; frame < 3; ++frame) {
    module->Update(0.0);
    Frame();
  }
  module->Update(0.0);
  const gpu::Image out = Output();
  // Line i of 4 rests at clip y = 1 - 2 (i + 0.5) / 4: rows 8, 24, 40, 56 of 64 (half a pixel up).
  for (int row : {8, 24, 40, 56}) {
    // Samples the 56 columns from 4 to 59, leaving out the ends, and accepts white in the row or
    // the one above because a line lies on the border between them.
    int white = 0;
    for (int x = 4; x < 60; ++x)
      if (out.at(x, row)[0] > 200 || out.at(x, row - 1)[0] > 200) ++white;
    EXPECT_GT(white, 50) << "row " << row;
  }
  // Row 16 is midway between the lines at 8 and 24, so the background must show there unchanged.
  EXPECT_TRUE(Holds(out, 30, 16, {20, 20, 20}));
}

// Hiding switches off the strips' show property and nothing more: Update goes on feeding the
// simulation, so the lines are already bent when they are shown again.
TEST_F(LineTest, HiddenLinesKeepSimulating) {
  auto module = Loaded(8, 17, 2);
  module->SetShow(false);
  const gpu::Image dark = Solid(kSize, kSize, 20, 20, 20);
  for (int frame = 0; frame < 8; ++frame) {
    const int top = 6 + 8 * (frame % 2);
    cameraFrame = CameraFrame(WithBlock(dark, 8, top, 28, top + 16, 230));
    module->Update(0.0);
    Frame();
  }
  EXPECT_GT(std::max({Bend(*module->Simulation(), 1), Bend(*module->Simulation(), 2),
                      Bend(*module->Simulation(), 3)}),
            0.01f);
  EXPECT_FALSE(module->Strips()[0]->render->IsRenderProperty(tamrixcore::RP_SHOW));
  // Takes effect at once, without an Update in between.
  module->SetShow(true);
  EXPECT_TRUE(module->Strips()[0]->render->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(LineTest, TheMotionPassKeepsItsLoadSequenceWhenTheLayerMoves) {
  auto module = Loaded(4, 8, 2);
  const int atLoad = queue->GetCamera(kLayer)->GetSequence();
  ASSERT_TRUE(queue->Activate("Sticker"));  // after Stylish: its camera moves
  const int now = queue->GetCamera(kLayer)->GetSequence();
  // If the layer had kept its sequence, the checks below could not tell a kept value from a
  // followed one.
  ASSERT_NE(now, atLoad);
  module->Update(0.0);
  // The motion camera and quad hold the value taken at load, while the ring's camera and the
  // strips stand relative to the layer's present sequence after the Update.
  EXPECT_EQ(module->MotionCamera()->GetSequence(), atLoad - 1);
  EXPECT_EQ(module->MotionQuad()->GetSequence(), atLoad - 1);
  EXPECT_EQ(module->Ring()->historical_camera->GetSequence(), now - 3);
  EXPECT_EQ(module->Strips()[1]->GetSequence(), now);
}

TEST_F(LineTest, AReleaseLeavesNothingBehind) {
  const std::size_t nodes = SceneNodes();
  auto module = Loaded(4, 8, 2);
  module->Update(0.0);
  Frame();
  // Makes sure the load did add nodes; otherwise the equal count after the release would prove
  // nothing.
  EXPECT_GT(SceneNodes(), nodes);
  module->ReleaseResource();
  EXPECT_EQ(SceneNodes(), nodes);
  EXPECT_FALSE(module->MotionCamera());
  EXPECT_FALSE(module->MotionTarget());
  EXPECT_TRUE(module->Strips().empty());
  // Calls after a release must leave the effect unloaded instead of bringing it back.
  module->SetShow(true);
  module->Update(0.0);
  EXPECT_FALSE(module->Loaded());
}

}  // namespace
}  // namespace glimmora::filter::testing
