/*
 * Drives a BlingBehavior, made by the behaviour loader, against a live engine, scene and camera.
 * Members are set through the C++ setters or through the script table, and after Awake the first
 * Update takes the camera's resolution and builds the patch creator, detector and node. Once
 * built, an accepted setter or a changed resolution builds again, which the tests follow through
 * the Builds() count. The last test swaps the current runtime to see which file service resolves a
 * path.
 */
#include "filter/sparkle/bling_behavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::filter {
namespace {

// Gives each test a fresh scene with one node that carries a transform and a camera. Behaviours
// loaded in the same test share that node, and so the same camera resolution.
class BlingBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = engine.GetSceneManager().CreateScene("bling behaviour");
    node = scene->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    // 720 x 1280 differs from the 400 x 720 a behaviour reports before its start, so a frame size
    // taken from the camera can be told from the default.
    camera->FixedResolution({720, 1280});
  }
  void TearDown() override { scene->Release(); }
  // Returns null when the path does not load or yields another type, which is why callers assert
  // on the result before using it. The node goes into the table under "Node" before Awake, so it
  // is in place when the behaviour starts.
  std::shared_ptr<BlingBehavior> Load() {
    auto behavior = std::dynamic_pointer_cast<BlingBehavior>(core::LoadBehavior(kBlingBehaviorPath));
    if (behavior) behavior->rawset("Node", value::Value(node));
    return behavior;
  }
  // The core script functions take a value holding a table, so the pointer is cast up to
  // value::Table first; the value shares the behaviour rather than describing a copy of it.
  static value::Value Self(const std::shared_ptr<BlingBehavior>& b) {
    return value::Value(std::static_pointer_cast<value::Table>(b));
  }

  tamrixcore::Engine& engine = runtime::Current().Get<tamrixcore::Engine>();
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  corelib::LogCapture log;
};

TEST_F(BlingBehaviorTest, FifteenMembersInOrderWithTheirDefaults) {
  auto b = Load();
  ASSERT_TRUE(b);
  std::vector<std::string> names;
  // Collects the names in the order the iteration gives them, since the order is part of what is
  // checked; entries whose name is not a string are passed over.
  for (const core::MemberEntry& m : core::mpairs(Self(b)))
    if (const std::string* name = m.name.asString()) names.push_back(*name);
  const std::vector<std::string> expected = {"texture_path",
                                             "second_texture_path",
                                             "patch_size",
                                             "max_bling_size",
                                             "max_bling_num",
                                             "intensity_threshold",
                                             "intensity_delta_threshold",
                                             "neighbor_count_threshold",
                                             "second_texture_ratio",
                                             "bling_size_curve_order",
                                             "bling_size_min_scale",
                                             "bling_size_max_scale",
                                             "bling_duration",
                                             "instant_bling_ratio",
                                             "blend_mode"};
  // Members listed ahead of the fifteen are tolerated, because the comparison covers just the
  // tail. The size must be asserted first: on a shorter list, end() minus 15 would step before
  // begin().
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(expected.size()), names.end()),
            expected);
  struct Default {
    const char* member;
    double value;
  };
  // A member that is missing or not a number reads as -1, which no row expects, so it fails under
  // its own name instead of passing by chance.
  for (const Default& d : std::vector<Default>{{"patch_size", 5},
                                               {"max_bling_size", 110},
                                               {"max_bling_num", 120},
                                               {"intensity_threshold", 80},
                                               {"intensity_delta_threshold", 30},
                                               {"neighbor_count_threshold", 0.8},
                                               {"second_texture_ratio", 0},
                                               {"bling_size_curve_order", 3},
                                               {"bling_size_min_scale", 1},
                                               {"bling_size_max_scale", 1},
                                               {"bling_duration", 1},
                                               {"instant_bling_ratio", 1},
                                               {"blend_mode", 1}})
    EXPECT_DOUBLE_EQ(core::GetScriptValue(Self(b), d.member).asNumber().value_or(-1), d.value) << d.member;
  EXPECT_EQ(*core::GetScriptValue(Self(b), "texture_path").asString(),
            "proj:assets/resource/blingbling/resource/bling.png");
  // No Update has run, so these are the stored defaults and not the camera's 720 x 1280.
  EXPECT_EQ(b->GetFrameWidth(), 400);
  EXPECT_EQ(b->GetFrameHeight(), 720);
  EXPECT_EQ(b->GetBlingTextureNum(), 2);
}

TEST_F(BlingBehaviorTest, GuardedSettersIgnoreWhatTheirBoundsRefuse) {
  auto b = Load();
  ASSERT_TRUE(b);
  b->SetBlingSizeCurveOrder(-1);
  EXPECT_EQ(b->GetBlingSizeCurveOrder(), 3.0);
  b->SetBlingSizeMinScale(2.0);  // above the maximum 1.0
  EXPECT_EQ(b->GetBlingSizeMinScale(), 1.0);
  // Raising the pair through the setters works with the maximum first: 3 is accepted above the
  // minimum 1, and then 2 fits under 3. The other order fails, as the refused 2.0 above shows.
  auto fresh = Load();
  fresh->SetBlingSizeMaxScale(3.0);
  fresh->SetBlingSizeMinScale(2.0);
  EXPECT_EQ(fresh->GetBlingSizeMinScale(), 2.0);
  EXPECT_EQ(fresh->GetBlingSizeMaxScale(), 3.0);
  fresh->SetBlingSizeMaxScale(1.5);  // below the minimum 2.0
  EXPECT_EQ(fresh->GetBlingSizeMaxScale(), 3.0);
}

// Script writes may arrive in either order. With the minimum first, 2.0 stands above the default
// maximum 1.0, which the C++ setter would refuse, yet the stored pair must still end as 2 and 3.
TEST_F(BlingBehaviorTest, AStoredScalePairSurvivesEitherOrderOfReading) {
  for (bool minFirst : {true, false}) {
    auto b = Load();
    ASSERT_TRUE(b);
    if (minFirst) {
      ASSERT_TRUE(core::SetScriptValue(Self(b), "bling_size_min_scale", value::Num(2.0)));
      ASSERT_TRUE(core::SetScriptValue(Self(b), "bling_size_max_scale", value::Num(3.0)));
    } else {
      ASSERT_TRUE(core::SetScriptValue(Self(b), "bling_size_max_scale", value::Num(3.0)));
      ASSERT_TRUE(core::SetScriptValue(Self(b), "bling_size_min_scale", value::Num(2.0)));
    }
    EXPECT_EQ(b->GetBlingSizeMinScale(), 2.0) << minFirst;
    EXPECT_EQ(b->GetBlingSizeMaxScale(), 3.0) << minFirst;
  }
}

TEST_F(BlingBehaviorTest, SettersBeforeTheStartOnlyStoreAndTheStartBuildsWithThem) {
  auto b = Load();
  ASSERT_TRUE(b);
  b->Awake();
  b->SetPatchSize(8);
  b->SetMaxBlingNum(10);
  b->SetBlendMode(3);
  EXPECT_FALSE(b->Built());
  EXPECT_EQ(b->Builds(), 0);
  b->Update(0.033);  // the start: the camera's resolution, the build
  ASSERT_TRUE(b->Built());
  EXPECT_EQ(b->Builds(), 1);
  EXPECT_EQ(b->GetFrameWidth(), 720);
  EXPECT_EQ(b->GetFrameHeight(), 1280);
  // 720 / 8 = 90 and 1280 / 8 = 160, so the build used the patch size stored before the start; the
  // default 5 would give 144 x 256.
  EXPECT_EQ(b->PatchCreator()->Size(), maths::vector2(90, 160));
  EXPECT_EQ(b->PatchCreator()->render_sequence, -4000);
  EXPECT_EQ(b->Detector()->Config().GetMaxBlingNum(), 10);
  EXPECT_EQ(b->Detector()->Config().GetBlingTextureNum(), 2);
  EXPECT_EQ(b->Detector()->Config().GetManualBlend(), 1);
  EXPECT_EQ(b->Node()->node->GetName(), "bling stream node");
  b->SetIntensityThreshold(100);  // built: rebuilds at once
  EXPECT_EQ(b->Builds(), 2);
  EXPECT_EQ(b->Detector()->Config().GetIntensityThreshold(), 100);
  b->SetBlingSizeCurveOrder(-1);  // refused: no rebuild
  EXPECT_EQ(b->Builds(), 2);
}

TEST_F(BlingBehaviorTest, AResolutionChangeInOneDimensionRebuilds) {
  auto b = Load();
  ASSERT_TRUE(b);
  b->Awake();
  b->Update(0.033);
  ASSERT_EQ(b->Builds(), 1);
  // An Update at an unchanged resolution must not build again, otherwise each frame would pay for
  // a rebuild.
  b->Update(0.033);
  EXPECT_EQ(b->Builds(), 1);
  // The width stays at 720, so a comparison of widths alone would miss this change. With the
  // default patch size 5 the new grid is 720 / 5 = 144 by 960 / 5 = 192.
  camera->FixedResolution({720, 960});
  b->Update(0.033);
  EXPECT_EQ(b->Builds(), 2);
  EXPECT_EQ(b->GetFrameHeight(), 960);
  EXPECT_EQ(b->PatchCreator()->Size(), maths::vector2(144, 192));
}

TEST_F(BlingBehaviorTest, TwoBehavioursKeepTheirPatchPassesApartAndADestroyTakesTheBuildAway) {
  auto first = Load();
  auto second = Load();
  ASSERT_TRUE(first && second);
  for (const auto& b : {first, second}) {
    b->Awake();
    b->Update(0.033);
    ASSERT_TRUE(b->Built());
  }
  // Both patch passes share one sequence, so the differing layer masks are what keeps each patch
  // camera to its own quad.
  EXPECT_EQ(first->PatchCreator()->render_sequence, second->PatchCreator()->render_sequence);
  EXPECT_NE(first->PatchCreator()->camera->camera->GetLayerMask(),
            second->PatchCreator()->camera->camera->GetLayerMask());
  const std::size_t nodes = scene->AllNodes().size();
  first->Destroy();
  EXPECT_FALSE(first->Built());
  EXPECT_FALSE(first->Node());
  EXPECT_EQ(scene->AllNodes().size(), nodes);  // the behaviour's nodes live in the default scene
}

// A behaviour resolves its paths through the file service of the runtime it was made in, whichever
// runtime is current when a path is set.
TEST_F(BlingBehaviorTest, ResolvesItsPathsInTheRuntimeItWasMadeInWhileAnotherIsCurrent) {
  const std::string path = "proj:assets/sparkle.png";
  corelib::IFileSystem& own = runtime::Current().Get<corelib::IFileSystem>();
  ASSERT_TRUE(own.SetRoot("proj", "/own/project"));
  auto b = Load();
  ASSERT_TRUE(b);
  // Worked out while the behaviour's own runtime is still current, before the second one takes its
  // place.
  const std::optional<std::string> expected = own.PathAssembly(path);
  ASSERT_TRUE(expected);
  {
    glimmora::testing::TestRuntime other;  // current while it lives
    ASSERT_TRUE(other->Get<corelib::IFileSystem>().SetRoot("proj", "/other/project"));
    // The two roots have to give different paths; if they agreed, the final comparison would pass
    // whichever file service had been asked.
    ASSERT_NE(other->Get<corelib::IFileSystem>().PathAssembly(path), expected);
    b->SetTexturePath(path);
  }
  EXPECT_EQ(b->TexturePathAbs(), *expected);
}

}  // namespace
}  // namespace glimmora::filter
