// A hand seen by the host's detection reaches a package's classifier component each frame: its
// "HandIndex" chain places the blueprint's host ("Set World Position") at the point above the index
// finger, within the frame.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_package.h"
#include "detection_sources/base_video_detect.h"
#include "entry_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/classify_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Data;
using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using blueprint::testing::TraceLine;
using entry_testing::EntryTest;
using scene_testing::WriteBlueprintPackage;

class HandIndexPackage : public EntryTest {
 protected:
  // One host frame of 720 x 1280 whose person 1 shows the gesture `code`: box (left, top, right,
  // bottom) and finger point (the action's centre), pixels.
  void HandFrame(CameraEntry& main, double code, maths::vector4 box, maths::vector2 finger) {
    bridge->ai.rawarray = detection_sources::NumberList{};
    bridge->ai.motionResult =
        detection_sources::NumberList{1, code, finger.x, finger.y, box.x, box.y, box.z, box.w};
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  // Writes and loads a package whose marker carries an enabled classifier (hand gestures, or
  // expressions with `faces`) and a blueprint of `d`, whose node "ref" stands for the classifier.
  CameraEntry& LoadClassifierPackage(const GraphDescription& d, bool faces = false) {
    auto withClassifier = [d, faces](const std::shared_ptr<blueprint::BluePrint>& graph) {
      auto host = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
      ASSERT_TRUE(host);
      auto classify =
          std::static_pointer_cast<vision::ClassifyComponent>(host->CreateComponent(vision::CT_CV_CLASSIFY));
      classify->Enable = true;
      classify->HandClassify = !faces;
      classify->FaceExpression = faces;
      blueprint::testing::BuildGraph(*graph, d,
                                     {{"ref", graph->CreateCompRefNode(value::Value(classify), 0, 0)}});
    };
    const std::string config = WriteBlueprintPackage(dir / "package", {withClassifier});
    CameraEntry& main = StartPhone();
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    main.SyncUpdate();
    return main;
  }
  testing::TempDir dir;
};

TEST_F(HandIndexPackage, AnIndexFingerPlacesTheHostAboveTheFinger) {
  GraphDescription d;
  d.nodes = {{"hand", "bluecore.bluenodes.event.classifycomponent.hand_index"},
             {"vec3", "bluecore.bluenodes.mathfunction.make.makevector3f_from_vector2f"},
             {"place", "bluecore.bluenodes.tamrixengine.componet.transform.set_world_position"}};
  d.links = {Data("ref", 1, "hand", 1), Exec("hand", 1, "place"), Data("hand", 4, "vec3", 1),
             Data("vec3", 1, "place", 2)};
  CameraEntry& main = LoadClassifierPackage(d);
  auto marker = scene_testing::LoadedMarker();
  ASSERT_TRUE(marker);
  ASSERT_TRUE(log.Contains(corelib::LogLevel::Warning, "HandIndex 0")) << "the node registered";

  // Box (0.4, 0.45) to (0.6, 0.5625) of the frame, finger at (0.5, 0.45): in screen units the box
  // centre is at y = -(2 x 0.45 + 0.1125 - 1) = -0.0125, the finger at y = 0.1 and x = 0, the scale
  // (0.1125 x 3.0) and the point 0.16 scales above the finger.
  HandFrame(main, vision::ClassifyComponent::IndexFinger, {288, 576, 432, 720}, {360, 576});
  const double scale = (0.1 + 0.0125) * 3.0;
  const maths::vector3 at = marker->GetWorldPosition();
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.1 + scale * 0.16, 1e-4);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);

  // The hand turns into a palm and moves right: the point keeps its offset from the box centre; the
  // palm is a new gesture, so it runs once more with "Edge".
  HandFrame(main, 4096, {360, 576, 504, 720}, {0, 0});
  const double ratio = 720.0 / 1280.0;
  const maths::vector3 moved = marker->GetWorldPosition();
  EXPECT_NEAR(moved.x, (2 * 0.5 + 0.2 - 1) * ratio, 1e-4);
  EXPECT_NEAR(moved.y, 0.1 + scale * 0.16, 1e-4);
}

// The loaded scenes' classifier components.
std::vector<std::shared_ptr<vision::ClassifyComponent>> LoadedClassifiers() {
  std::vector<std::shared_ptr<vision::ClassifyComponent>> found;
  for (const tamrixcore::ScenePtr& scene :
       runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes())
    for (const tamrixcore::NodePtr& node : scene->AllNodes())
      if (auto classify = node->GetComponentAs<vision::ClassifyComponent>(vision::CT_CV_CLASSIFY))
        found.push_back(classify);
  return found;
}

TEST_F(HandIndexPackage, EachClassifierIsFedTheKindsItDetectsUpToTheLastPersonWithOne) {
  CameraEntry& main = LoadClassifierPackage({});
  const auto classifiers = LoadedClassifiers();
  ASSERT_EQ(classifiers.size(), 1u);
  const auto& classify = classifiers.front();
  EXPECT_TRUE(classify->HandClassify) << "stored with the scene";
  EXPECT_FALSE(classify->FaceExpression);

  // Person 1 blinks and shows a palm, person 2 only blinks: a hand classifier sees person 1's palm.
  bridge->ai.rawarray = detection_sources::NumberList{};
  bridge->ai.motionResult = detection_sources::NumberList{2,   2,   0,   0, 0, 0, 0, 0, 4096, 360, 576, 288,
                                                          576, 432, 720, 1, 2, 0, 0, 0, 0,    0,   0};
  main.SetVideoTexture(720, 1280, 7, 0);
  main.SyncUpdate();
  ASSERT_EQ(classify->GetResult().size(), 1u);
  ASSERT_EQ(classify->GetResult()[0].size(), 1u);
  const vision::ClassifyAction& palm = classify->GetResult()[0][0];
  EXPECT_EQ(palm.ActionID, 4096);
  const std::array<double, 6> pixels = {288, 576, 144, 144, 360, 576};
  for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_NEAR(palm.Rect[i], pixels[i], 1e-3) << i;
  EXPECT_NEAR(classify->GetDetectSize().x, 720.0f, 1e-3f);

  // Switched off, it is no longer fed.
  classify->Enable = false;
  bridge->ai.motionResult = detection_sources::NumberList{};
  main.SyncUpdate();
  EXPECT_EQ(classify->GetResult().size(), 1u);
}

TEST_F(HandIndexPackage, AClassifyChainRunsWhenAPersonBlinksAndWhenTheBlinkEnds) {
  GraphDescription d;
  d.nodes = {{"blink", "bluecore.bluenodes.event.classifycomponent.classify", {{2, value::Int(2)}}},
             {"on", blueprint::testing::kTracePath, {{1, value::Value("on")}}},
             {"off", blueprint::testing::kTracePath, {{1, value::Value("off")}}}};
  d.links = {Data("ref", 1, "blink", 1), Exec("blink", 1, "on"), Data("blink", 1, "on", 2),
             Exec("blink", 2, "off"), Data("blink", 1, "off", 2)};
  CameraEntry& main = LoadClassifierPackage(d, true);
  blueprint::testing::TakeTraceLines(log);
  auto frame = [&](detection_sources::NumberList motion) {
    bridge->ai.rawarray = detection_sources::NumberList{};
    bridge->ai.motionResult = std::move(motion);
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
    return blueprint::testing::TakeTraceLines(log);
  };
  const std::string person2 = value::ToText(value::Int(2));
  EXPECT_TRUE(frame({1, 4096, 0, 0, 0, 0, 0, 0}).empty()) << "a palm is no expression";
  EXPECT_EQ(frame({0, 1, 2, 0, 0, 0, 0, 0, 0}), (std::vector<std::string>{TraceLine("on", person2)}));
  EXPECT_TRUE(frame({0, 1, 2, 0, 0, 0, 0, 0, 0}).empty());
  EXPECT_EQ(frame({}), (std::vector<std::string>{TraceLine("off", person2)}));
}

}  // namespace
}  // namespace glimmora::camera
