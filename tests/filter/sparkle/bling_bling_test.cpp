/*
 * Takes the sparkle effect from a JSON package to pixels on a 64 x 64 view: the camera frame is
 * reduced to one mean intensity per patch, the detector picks patches from that image, and each
 * pick becomes a drawn quad. An Update reads back what the patch target drew in the frame before,
 * so a sparkle needs an Update, a Frame() and another Update. The camera picture comes from the
 * fixture's cameraFrame, which the services fetch through a callback.
 */
#include "filter/sparkle/bling_bling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/sparkle/patch_image_creator.h"
#include "render/nodes/parameter_slots.h"
#include "stylish_slot_fixture.h"
#include "testing/gpu_builders.h"

namespace glimmora::filter::testing {
namespace {

using glimmora::testing::Solid;

// Patches of 5 over the 64 x 64 view: 13 x 13, the last column and row 4 pixels wide.
constexpr const char* kSettings =
    R"("config": {"patch_size": 5, "max_bling_size": 12, "bling_size_curve_order": 0, "max_bling_num": 8,
        "intensity_threshold": 100, "intensity_delta_threshold": 30, "neighbor_count_threshold": 0.8})";

// Adds a package folder holding a white 8 x 8 texture, so sparkles show up bright over the dark
// chain picture.
class SparkleTest : public StylishSlotTest {
 protected:
  void SetUp() override {
    StylishSlotTest::SetUp();
    // A skip raised in the base set-up returns from that function alone, so this one has to stop
    // by itself before it goes on.
    if (IsSkipped()) return;
    const std::vector<std::uint8_t> png = gpu::EncodePng(Solid(8, 8, 255, 255, 255));
    package.Write("bling.png", std::string(png.begin(), png.end()));
  }
  // The texture argument is spliced in as raw JSON, so it must bring its own quotes.
  std::string Package(const std::string& texture = "\"ress:bling.png\"") {
    return Config(std::string(R"({"bling": {"texture": )") + texture + ", " + kSettings + "}}");
  }
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
  // one; a failed load is reported and the idle effect is still handed back.
  std::unique_ptr<BlingBling> Loaded() {
    auto bling = std::make_unique<BlingBling>(Services());
    bling->Initialize(Layer());
    EXPECT_TRUE(bling->LoadConfig(Package()));
    return bling;
  }
  // A sparkle is a quad of two triangles, so one sparkle counts as 6 vertices.
  std::int64_t DrawnVertices(const BlingBling& bling) { return bling.DrawnPart()->GetDrawRange().count; }
};

TEST_F(SparkleTest, PatchImageSizesRoundUp) {
  struct Case {
    int width, height, patch, columns, rows;
  };
  // A partial patch still gets a pixel: 722 / 5 = 144.4 gives 145 columns, and a 4 x 9 frame with
  // patches of 10 gives a single pixel. Target and camera resolution must agree with that size.
  for (const Case& c : std::vector<Case>{{400, 720, 5, 80, 144},
                                         {722, 1280, 5, 145, 256},
                                         {64, 64, 5, 13, 13},
                                         {5, 5, 5, 1, 1},
                                         {4, 9, 10, 1, 1}}) {
    PatchImageCreator creator(engine.GetFramework(), c.width, c.height, c.patch, -40000);
    EXPECT_EQ(creator.Size(), maths::vector2(c.columns, c.rows)) << c.width << " x " << c.height;
    EXPECT_EQ(creator.render_target->GetSize(), maths::vector2(c.columns, c.rows));
    EXPECT_EQ(creator.camera->GetCameraResolution(), maths::vector2(c.columns, c.rows));
    creator.Clear();
  }
}

TEST_F(SparkleTest, PatchImageHoldsEachPatchsMeanIntensityFromTheFrameDrawnLast) {
  PatchImageCreator creator(engine.GetFramework(), kSize, kSize, 5, -40000);
  EXPECT_EQ(creator.camera->GetSequence(), -40000);
  EXPECT_EQ(creator.quad_node->GetSequence(), -40000);
  // Patch (2, 3) white; patch (12, 0), the partial last column, half white (its 4 columns 60..63,
  // two of them white); the rest at 20.
  gpu::Image picture = WithBlock(Solid(kSize, kSize, 20, 20, 20), 10, 15, 15, 20, 255);
  picture = WithBlock(picture, 62, 0, 64, 5, 255);
  const tamrixcore::PixelStreamPtr first = creator.CreatePatchImage(CameraFrame(picture));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, maths::vector2(13, 13));
  for (std::uint8_t v : first->pixels) ASSERT_EQ(v, 0);  // nothing drawn yet: the cleared target
  // The frame runs the patch camera; the call before it could read nothing but the cleared target.
  Frame();
  const tamrixcore::PixelStreamPtr image = creator.CreatePatchImage(CameraFrame(picture));
  ASSERT_TRUE(image);
  // The stream handed out is the very one the creator keeps, not a copy.
  EXPECT_EQ(image, creator.patch_image_cpu);
  // Rows are 13 pixels of 4 bytes, so channel 0 of patch (2, 3) is byte (3 * 13 + 2) * 4 = 164.
  // The loop below checks that all four channels carry the mean, alpha included.
  auto at = [&](int column, int row, int channel) {
    return int{image->pixels[(static_cast<std::size_t>(row) * 13 + column) * 4 + channel]};
  };
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(at(2, 3, k), 255, 2);
    EXPECT_NEAR(at(0, 0, k), 20, 2);
    EXPECT_NEAR(at(12, 0, k), (20 + 255) / 2, 3);
    EXPECT_NEAR(at(2, 9, k), 20, 2);  // the patch mirrored top to bottom stays dark
  }
  creator.Clear();
  EXPECT_FALSE(creator.camera);
  creator.Clear();  // harmless
}

TEST_F(SparkleTest, RefusedPackagesLeaveTheEffectIdle) {
  struct Case {
    const char* name;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"no bling", R"({"line": {}})"},
      {"no config", R"({"bling": {"texture": "ress:bling.png"}})"},
      {"no texture", std::string(R"({"bling": {)") + kSettings + "}}"},
      {"a setting missing", R"({"bling": {"texture": "ress:bling.png", "config": {"patch_size": 5}}})"},
      {"patch below 1",
       R"({"bling": {"texture": "ress:bling.png", "config": {"patch_size": 0, "max_bling_size": 12,
           "bling_size_curve_order": 1, "max_bling_num": 8, "intensity_threshold": 100,
           "intensity_delta_threshold": 30, "neighbor_count_threshold": 0.8}}})"},
      {"absurd count",
       R"({"bling": {"texture": "ress:bling.png", "config": {"patch_size": 5, "max_bling_size": 12,
           "bling_size_curve_order": 1, "max_bling_num": 1e12, "intensity_threshold": 100,
           "intensity_delta_threshold": 30, "neighbor_count_threshold": 0.8}}})"},
      {"texture outside the package",
       std::string(R"({"bling": {"texture": "../x.png", )") + kSettings + "}}"},
  };
  for (const Case& c : cases) {
    const std::size_t nodes = SceneNodes();
    BlingBling bling(Services());
    bling.Initialize(Layer());
    EXPECT_FALSE(bling.LoadConfig(Config(c.json))) << c.name;
    EXPECT_FALSE(bling.Loaded()) << c.name;
    // An effect whose load was refused must accept an Update without adding nodes to the scene.
    bling.Update(0.0);
    EXPECT_EQ(SceneNodes(), nodes) << c.name;
  }
  BlingBling bling(Services());
  bling.Initialize(Layer());
  EXPECT_FALSE(bling.LoadConfig(package / "missing.json"));
}

TEST_F(SparkleTest, SparklesShineOnlyOverPatchesPastTheThreshold) {
  // The block covers exactly patch (2, 3), so its mean is 255, past the threshold of 100, while
  // the other patches stay at 20.
  cameraFrame = CameraFrame(WithBlock(Solid(kSize, kSize, 20, 20, 20), 10, 15, 15, 20, 255));
  auto bling = Loaded();
  EXPECT_EQ(bling->PatchCreator()->render_sequence, -40000);
  EXPECT_EQ(bling->Node()->GetSequence(), queue->GetCamera(kLayer)->GetSequence());
  bling->Update(0.0);  // the patch target has not drawn yet: no sparkle
  EXPECT_EQ(DrawnVertices(*bling), 0);
  EXPECT_TRUE(bling->Node()->isshow);
  Frame();
  bling->Update(0.0);
  ASSERT_EQ(bling->Detector()->GetBlingNum(), 1);
  EXPECT_EQ(DrawnVertices(*bling), 6);
  // The chain shows its own dark picture, not the camera frame, so bright pixels come from the
  // sparkle. It spans x 6.5 to 18.5 and y 11.5 to 23.5: (8, 13) lies inside it though outside the
  // bright patch, and (12, 26) just below it.
  const gpu::Image out = Output();
  // A 12-pixel sparkle centred on the patch's centre (12.5, 17.5).
  EXPECT_GT(int{out.at(12, 17)[0]}, 200);
  EXPECT_GT(int{out.at(8, 13)[1]}, 200);
  EXPECT_TRUE(Holds(out, 40, 40, {20, 20, 20}));
  EXPECT_TRUE(Holds(out, 12, 46, {20, 20, 20}));  // where a picture upside down would put it
  EXPECT_TRUE(Holds(out, 12, 26, {20, 20, 20}));
}

TEST_F(SparkleTest, ShowingFollowsTheHostWhileLoadedAndAReleaseResetsIt) {
  cameraFrame = CameraFrame(Solid(kSize, kSize, 20, 20, 20));
  BlingBling bling(Services());
  bling.Initialize(Layer());
  bling.SetShow(false);  // before any load: forgotten
  // Counted after Initialize and before the load, so the later comparison covers what the load
  // added.
  const std::size_t nodes = SceneNodes();
  ASSERT_TRUE(bling.LoadConfig(Package()));
  EXPECT_TRUE(bling.Showing());
  bling.SetShow(false);
  bling.Update(0.0);
  EXPECT_FALSE(bling.Node()->isshow);
  bling.ReleaseResource();
  EXPECT_TRUE(bling.Showing());
  EXPECT_FALSE(bling.Node());
  EXPECT_EQ(SceneNodes(), nodes);  // the render node, the patch camera and its quad are gone
  bling.Update(0.0);
  ASSERT_TRUE(bling.LoadConfig(Package()));
  // The hiding asked for before the release must not carry over into the second load.
  bling.Update(0.0);
  EXPECT_TRUE(bling.Node()->isshow);
}

TEST_F(SparkleTest, NoStreamHidesTheSparklesThoughShown) {
  cameraFrame = CameraFrame(Solid(kSize, kSize, 20, 20, 20));
  auto bling = Loaded();
  bling->Update(0.0);
  EXPECT_TRUE(bling->Node()->isshow);
  // The patch target's read-back fails on a released target: the detector answers no stream.
  bling->PatchCreator()->render_target->Release();
  bling->Update(0.0);
  EXPECT_FALSE(bling->Node()->isshow);
}

TEST_F(SparkleTest, AResolutionChangeRebuildsWithinTheSameUpdate) {
  cameraFrame = CameraFrame(WithBlock(Solid(kSize, kSize, 20, 20, 20), 10, 15, 15, 20, 255));
  auto bling = Loaded();
  bling->Update(0.0);
  // This frame draws the bright patch into the old target. Without a rebuild the next Update would
  // find one sparkle, so the zero below shows that detection already used the new creator.
  Frame();
  ASSERT_TRUE(engine.GetFramework().SetResolution({80, 40}));
  bling->Update(0.0);
  // The load's build is the first and the resize the second. Patches of 5 over 80 x 40 give 16 x
  // 8.
  EXPECT_EQ(bling->Builds(), 2);
  EXPECT_EQ(bling->PatchCreator()->Size(), maths::vector2(16, 8));
  EXPECT_EQ(bling->Detector()->Config().GetFrameWidth(), 80);
  // The new creator has not drawn: this frame's detection found nothing.
  EXPECT_EQ(bling->Detector()->GetBlingNum(), 0);
  EXPECT_EQ(DrawnVertices(*bling), 0);
}

}  // namespace
}  // namespace glimmora::filter::testing
