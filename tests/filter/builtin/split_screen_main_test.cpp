// The split-screen package: the pane count stepping with each time the face leaves, faceless frames
// in a row counting once, a recording start, the callback ending with the script, and the panes drawn.
#include "filter/builtin/split_screen_main.h"

#include <gtest/gtest.h>

#include "builtin_fixture.h"

namespace glimmora::filter {
namespace {

// Feeds SplitScreenMain frames with or without a face and reads the pane count from its effect.
// The script is driven by the detection's callback, not by Update: NewFrame calls it, and the
// uniform is read straight afterwards. The later tests follow that callback past Exit and past the
// end of the script object, and the last one compares the drawn panes with the coded picture.
class SplitScreenMainTest : public testing::BuiltinFilterTest {
 protected:
  std::unique_ptr<SplitScreenMain> Start() {
    auto script = std::make_unique<SplitScreenMain>(Services());
    script->Initialize(Camera(), Config(Table({})));
    return script;
  }
  // One detection update with or without a face, and the pane count it leaves.
  float Frame(SplitScreenMain& script, bool face) {
    // Both eyes at the origin are enough, since the pane count depends on whether there is a face
    // and not on where it is.
    if (face)
      detection.FaceWithEyes({0.0f, 0.0f}, {0.0f, 0.0f});
    else
      detection.faces.clear();
    detection.NewFrame();
    return Number(script.Effect(), "UNIFORM_SPILT").value_or(-1.0f);
  }
};

// Only the change from a seen face to none counts, so further empty frames add nothing. The count
// runs 1, 2, 3 and back to 1: three losses end at one pane and four at two.
TEST_F(SplitScreenMainTest, ThePaneCountStepsEachTimeTheSeenFaceLeaves) {
  struct Case {
    const char* name;
    std::vector<bool> faces;  // per frame
    float panes;
  };
  const Case cases[] = {
      {"never lost", {true, true, true, true}, 1.0f},
      {"never seen", {false, false, false}, 1.0f},
      {"lost once", {true, false}, 2.0f},
      {"lost for several frames", {true, false, false, false, false}, 2.0f},
      {"lost twice", {true, false, true, false}, 3.0f},
      {"lost three times", {true, false, true, false, true, false}, 1.0f},
      {"lost four times", {true, false, true, false, true, false, true, false, false}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = Start();
    float panes = Number(script->Effect(), "UNIFORM_SPILT").value_or(-1.0f);
    EXPECT_EQ(panes, 1.0f);
    for (bool face : c.faces) panes = Frame(*script, face);
    EXPECT_EQ(panes, c.panes);
    script->Exit();
  }
}

TEST_F(SplitScreenMainTest, SetsItsLookOnceAndARecordingStartShowsOnePane) {
  auto script = Start();
  EXPECT_EQ(Pair(script->Effect(), "UNIFORM_CENTER"), maths::vector2(0.5f, 0.5f));
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_SATURATION"), 0.75f);
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_LUMINANCE"), 0.85f);
  Frame(*script, true);
  EXPECT_EQ(Frame(*script, false), 2.0f);
  // The face is seen again just before the recording starts. If the start did not forget it, the
  // empty frame that follows would give two panes.
  Frame(*script, true);
  script->OnRecordStart();
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_SPILT"), 1.0f);
  EXPECT_EQ(Frame(*script, false), 1.0f);  // not seen since the start
  Frame(*script, true);
  EXPECT_EQ(Frame(*script, false), 2.0f);
}

TEST_F(SplitScreenMainTest, TheCallbackEndsWithTheScriptObject) {
  auto script = Start();
  script->Exit();  // does not unregister
  EXPECT_EQ(detection.callbacks.Count(), 1u);
  Frame(*script, true);
  Frame(*script, false);
  // After Exit the script still counts the loss of the face, so the count is read from the script
  // itself and not from the effect.
  EXPECT_EQ(script->count(), 1);
  script.reset();
  // The source drops the ended callback when it next calls them, so a frame is needed before the
  // count falls to 0.
  detection.NewFrame();
  EXPECT_EQ(detection.callbacks.Count(), 0u);
}

TEST_F(SplitScreenMainTest, ASourceThatHoldsTheCallbackNeverReachesAScriptThatIsGone) {
  // This source keeps the callback alive itself, so it still calls it after the script is
  // destroyed.
  testing::SetDetection owning(true);
  BuiltinFilterServices services = Services();
  // Services are the fixture's except for the detection, which is swapped for the owning one.
  auto script = std::make_unique<SplitScreenMain>(
      BuiltinFilterServices{services.queue, services.files, services.objects, owning, services.random,
                            services.ring, services.sounds});
  script->Initialize(Camera(), Config(Table({})));
  script->Exit();
  script.reset();
  owning.faces.clear();
  owning.NewFrame();
  // The callback is still registered and has just been called, so it must notice by itself that
  // its script is gone.
  EXPECT_EQ(owning.callbacks.Count(), 1u);
}

TEST_F(SplitScreenMainTest, TwoPanesShowTheMiddleStripTwiceTheRightOnePaler) {
  ShowCoded();
  auto script = Start();
  Frame(*script, true);
  Frame(*script, false);
  const gpu::Image image = Output();
  for (int y = 4; y < kSize; y += 14) {
    for (int x = 2; x < kSize / 2; x += 6) {
      const maths::vector2 uv = UvOf(x, y);
      // The left pane, from 0 to 0.5, shows the picture from 0.25 to 0.75; the right one shows the
      // same strip, offset by 0.75 instead.
      EXPECT_TRUE(ShowsCoded(image, x, y, {0.5f + uv.x - 0.25f, uv.y}));
    }
    for (int x = kSize / 2 + 2; x < kSize; x += 6) {
      const maths::vector2 uv = UvOf(x, y);
      const std::array<int, 2> rg = CodedAt({0.5f + uv.x - 0.75f, uv.y});
      // Saturation 0.75 pulls each channel towards the luma, then luminance 0.85 darkens it. Red
      // 200 and green 100 give a luma of about 133, and red becomes (133 + 67 * 0.75) * 0.85,
      // about 156. Blue is taken as 128 throughout.
      const float luma = 0.299f * rg[0] + 0.587f * rg[1] + 0.114f * 128.0f;
      const float r = (luma + (rg[0] - luma) * 0.75f) * 0.85f, g = (luma + (rg[1] - luma) * 0.75f) * 0.85f;
      EXPECT_NEAR(image.at(x, y)[0], r, 6.0f) << x << ", " << y;
      EXPECT_NEAR(image.at(x, y)[1], g, 6.0f) << x << ", " << y;
    }
  }
  script->Exit();
}

}  // namespace
}  // namespace glimmora::filter
