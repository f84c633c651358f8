// The face image behaviour over the face tracker: the face data it reads from the recognition
// results, its log lines, the reset after a frame without a face, and the pinned picture following
// the head as it moves.
#include "scenefx/face_image_behavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "detection/face_mesh/face_mesh.h"
#include "detection/pose/head_model.h"
#include "engine/layer/tamrixengine.h"
#include "platform/corelib/log.h"
#include "platform/pnp/camera_space.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::scenefx {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using engine::tamrixengine;
using tamrixcore::CameraComponent;
using tamrixcore::Engine;
using tamrixcore::NodePtr;
using tamrixcore::Scene;
using tamrixcore::ScenePtr;
using tamrixcore::TransformComponent;
using vision::RecognitionComponent;

// One size serves the resolution, the camera's aspect and the pixel positions of the landmarks. If
// they differed, the fed face would not match the projection used for tracking.
constexpr float kWidth = 640.0f, kHeight = 480.0f;

// The tests make up their own faces: a known head pose is projected through the fixture's camera
// into pixel landmarks and fed in as recognition results. After Update, the picture's position can
// be compared with the place the pose itself gives. The behaviour sets itself up at its first
// Update, so a test can still change the camera or components before that.
class FaceImage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recognition component created below is one of the vision classes, so these are
    // registered first.
    vision::RegisterVisionComponents(glimmora::testing::Classes());
    ASSERT_TRUE(runtime::Current().Get<Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("face");
    NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
    camera = std::static_pointer_cast<CameraComponent>(cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    camera->CreatePerspectiveProjection(50.0f, kWidth / kHeight, 0.1f, 100.0f);
    // The behaviour is not handed a camera; it takes the main camera of its node's scene.
    scene->SetMainCamera(camera);
    node = scene->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    recognition =
        std::static_pointer_cast<RecognitionComponent>(node->CreateComponent(vision::CT_CV_RECOGNITION));
    image = scene->CreateNode(tamrixcore::CT_NODE);
    // The behaviour finds its picture by this name: once a later test renames the node, GetAttach
    // answers null.
    image->SetName("image");
    image->CreateComponent(tamrixcore::CT_TRANSFORM);
    image->CreateComponent(tamrixcore::CT_RENDER);
    node->AttachNode(image);
    behaviour = FaceImageBehavior::Make(glimmora::testing::Classes(), node);
    ASSERT_TRUE(behaviour);
  }

  pnp::Intrinsics Intrinsics() const {
    const maths::Matrix44 p = camera->GetProject();
    // Projection values refer to half the picture, 320 by 240 pixels, so a p[0][0] of 1.5 would
    // mean a focal length of 480 pixels. The centre is (320, 240). Reading them from the camera
    // keeps the landmarks in step with it.
    return {p[0][0] * kWidth / 2.0, p[1][1] * kHeight / 2.0, kWidth / 2.0, kHeight / 2.0};
  }
  // A face entry of 433 numbers whose basic landmarks are the head model seen under the pose.
  value::TablePtr FaceEntry(const pnp::CameraPose& pose) const {
    value::TablePtr entry = value::Table::Make();
    // All 433 entries get a filler value, and the loop below overwrites only those landmarks that
    // the head model uses.
    for (std::int64_t p = 1; p <= 433; ++p) entry->rawset(value::Int(p), value::Num(0.5));
    for (const detection::HeadModelPoint& m : detection::kHeadModelPoints) {
      auto pixel = pnp::ProjectModelPoint(Intrinsics(), pose, {m.x, m.y, m.z});
      EXPECT_TRUE(pixel);
      // Landmarks count from 0 and table entries from 1, with x before y. Landmark 0 fills entries
      // 1 and 2; landmark 105 fills 211 and 212.
      entry->rawset(value::Int(2 * m.landmark + 1), value::Num(pixel->x()));
      entry->rawset(value::Int(2 * m.landmark + 2), value::Num(pixel->y()));
    }
    return entry;
  }
  // The recognition results of one frame: kind -> list of faces.
  void Feed(std::initializer_list<std::pair<std::int64_t, value::TablePtr>> kinds) {
    value::TablePtr results = value::Table::Make();
    // Each kind holds a list of faces, so the single entry is wrapped in a list of one.
    for (const auto& [kind, entry] : kinds)
      results->rawset(value::Int(kind), value::Value(value::Table::List({value::Value(entry)})));
    // The table replaces the previous frame's results, so a kind that is not passed is absent from
    // this frame.
    recognition->SetResult(value::Value(results));
  }
  // Positions are in camera space, where a face in front of the camera has a negative z. The yaw
  // turns about the vertical axis and is given in degrees.
  static pnp::CameraPose Pose(double x, double y, double z, double yawDegrees) {
    pnp::CameraPose pose;
    pose.position = {x, y, z};
    pose.rotation = Eigen::AngleAxisd(yawDegrees * std::numbers::pi / 180.0, Eigen::Vector3d::UnitY());
    return pose;
  }
  static Eigen::Vector3d Expected(const pnp::CameraPose& pose, std::size_t vertex) {
    // Vertex numbers start at 1 while the array starts at 0, so point 683 reads element 682. The
    // vertex is turned first and moved second.
    return pose.rotation * detection::FaceMeshVertices()[vertex - 1] + pose.position;
  }
  maths::vector3 ImageAt() const {
    // The picture is a child of the head node, so only its world position can be compared with the
    // expected point.
    return image->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM)->GetWorldPosition();
  }

  ScenePtr scene;
  std::shared_ptr<CameraComponent> camera;
  NodePtr node, image;
  std::shared_ptr<RecognitionComponent> recognition;
  std::shared_ptr<FaceImageBehavior> behaviour;
};

TEST_F(FaceImage, ThePictureFollowsThePinnedVertexAsTheHeadMoves) {
  for (std::int64_t point : {683, 315, 1000, 407}) {
    SCOPED_TRACE(point);
    // The point changes on a running behaviour, so each new choice has to take effect without a
    // new setup.
    behaviour->SetCombo(point);
    // The first pose looks straight ahead and the second is shifted, further away and turned by 25
    // degrees. A picture that stayed put, or ignored the rotation, would miss the second point.
    for (const pnp::CameraPose& pose : {Pose(0.0, 0.0, -0.5, 0.0), Pose(0.08, -0.04, -0.6, 25.0)}) {
      Feed({{RecognitionComponent::cvFace, FaceEntry(pose)}});
      LogCapture log;
      behaviour->Update(0.016);
      EXPECT_FALSE(log.Contains(LogLevel::Error, "[Bilinear]"));
      const Eigen::Vector3d want = Expected(pose, static_cast<std::size_t>(point));
      const maths::vector3 at = ImageAt();
      EXPECT_NEAR(at.x, want.x(), 2e-3);
      EXPECT_NEAR(at.y, want.y(), 2e-3);
      // Depth gets a wider tolerance than x and y, because pixel positions fix the distance from
      // the camera less sharply.
      EXPECT_NEAR(at.z, want.z(), 5e-3);
    }
  }
  // The loops end on the second pose, so the node should stand at (0.08, -0.04, -0.6).
  const maths::vector3 head =
      node->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM)->GetLocalPosition();
  EXPECT_NEAR(head.x, 0.08, 5e-3) << "the node stands at the head";
  EXPECT_NEAR(head.z, -0.6, 1e-2);
}

TEST_F(FaceImage, ASceneBundlesScriptComponentMakesTheBehaviourFromItsFile) {
  tamrixengine(runtime::Current());
  node->SetName("face");
  value::TablePtr made = core::LoadBehavior(kFaceImageBehaviorPath);
  ASSERT_TRUE(std::dynamic_pointer_cast<FaceImageBehavior>(made)) << "the file yields the behaviour";
  // 315 differs from the default of 683, so finding it in the copy shows that it was stored and
  // not just set again by default.
  core::SetScriptValue(value::Value(made), "point", value::Int(315));
  // The instance is filed under the behaviour's path, and the same key finds it in the loaded
  // scene.
  std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance(kFaceImageBehaviorPath, value::Value(made));
  // The scene is written to a table in memory and read back from it, so the round trip needs no
  // file.
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<Scene>();
  ASSERT_TRUE(loaded);
  NodePtr copy;
  // The copy is looked up by the name given at the top of this test, since the loaded scene has
  // node objects of its own.
  for (const NodePtr& n : loaded->GetRootNode()->Subtree())
    if (n->GetName() == "face") copy = n;
  ASSERT_TRUE(copy);
  auto script = copy->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(script);
  auto read = std::dynamic_pointer_cast<FaceImageBehavior>(
      script->Instances()->rawget(kFaceImageBehaviorPath).asTable());
  ASSERT_TRUE(read) << "the script component's hook made the behaviour by its path";
  EXPECT_NE(read, made);
  EXPECT_EQ(read->GetCombo(), 315) << "its stored choice comes back";
  EXPECT_EQ(read->GetNode(), copy);
  // Made before it had its node, it takes its scene's main camera at its first frame step.
  if (!loaded->GetMainCamera()) {
    // When the loaded scene names no main camera, a camera from its own tree is set, because the
    // Update below needs one to start.
    for (const NodePtr& n : loaded->GetRootNode()->Subtree())
      if (auto c = n->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA)) loaded->SetMainCamera(c);
  }
  ASSERT_TRUE(loaded->GetMainCamera());
  LogCapture log;
  read->Update(0.016);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: INIT DONE"));
  EXPECT_EQ(read->GetCamera(), loaded->GetMainCamera());
}

TEST_F(FaceImage, FaceDataHas240PointsWithTheAdvancedOnesMinusOneWhenAbsent) {
  value::TablePtr face = FaceEntry(Pose(0.0, 0.0, -0.5, 0.0));
  // Each entry holds its own number, so a result tells where it was read. Point 105 is entries 209
  // and 210, point 106 is 211 and 212.
  for (std::int64_t p = 209; p <= 212; ++p) face->rawset(value::Int(p), value::Num(static_cast<double>(p)));
  // The three angles lie two entries apart, at 217, 219 and 221, and the first visibility value is
  // entry 223.
  face->rawset(value::Int(217), value::Num(10.0));
  face->rawset(value::Int(219), value::Num(20.0));
  face->rawset(value::Int(221), value::Num(30.0));
  face->rawset(value::Int(223), value::Num(0.25));
  Feed({{RecognitionComponent::cvFace, face}});
  std::optional<FaceData> data = behaviour->GetFaceData();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->landmarks.size(), 480u);
  EXPECT_FALSE(data->useAdv);
  // The first 106 points fill indexes 0 to 211. The other 134 come only from the advanced results,
  // so their 268 numbers stay at -1 and useAdv is false.
  for (std::size_t i = 212; i < 480; ++i) EXPECT_EQ(data->landmarks[i], -1.0f) << i;
  ASSERT_EQ(data->visibility.size(), 106u);
  EXPECT_FLOAT_EQ(data->visibility[0], 0.25f);
  EXPECT_EQ(data->euler, maths::vector3(10, 20, 30));
  EXPECT_EQ(data->leftEye, maths::vector2(209, 210)) << "without an iris entry: point 105";
  EXPECT_EQ(data->rightEye, maths::vector2(211, 212)) << "and point 106";
  EXPECT_EQ(data->tongue, 0.0f);

  value::TablePtr advanced = value::Table::Make();
  // Again each entry holds its own number: index 212 must read 213, one more because the table
  // starts at 1.
  for (std::int64_t p = 1; p <= 480; ++p) advanced->rawset(value::Int(p), value::Num(static_cast<double>(p)));
  value::TablePtr iris = value::Table::Make();
  // Only the left eye's pair, 39 and 40, is filled. The right eye then reads as (0, 0) and takes
  // point 106 from the face entry.
  iris->rawset(value::Int(39), value::Num(7.0));
  iris->rawset(value::Int(40), value::Num(8.0));
  value::TablePtr tongue = value::Table::List({value::Num(0.75)});
  Feed({{RecognitionComponent::cvFace, face},
        {RecognitionComponent::cvAdvancedLandmark, advanced},
        {RecognitionComponent::cvIrisDetection, iris},
        {RecognitionComponent::cvTongueDetection, tongue}});
  data = behaviour->GetFaceData();
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->useAdv);
  EXPECT_EQ(data->landmarks[212], 213.0f);
  EXPECT_EQ(data->landmarks[479], 480.0f);
  // The advanced list has a 1 in this place as well, but indexes below 212 must still come from
  // the face entry.
  EXPECT_EQ(data->landmarks[0], static_cast<float>(*face->rawget(value::Int(1)).asNumber()))
      << "the basic points stay the face entry's";
  EXPECT_EQ(data->leftEye, maths::vector2(7, 8));
  EXPECT_EQ(data->rightEye, maths::vector2(211, 212)) << "an eye at (0, 0) falls back alone";
  EXPECT_FLOAT_EQ(data->tongue, 0.75f);
}

TEST_F(FaceImage, AFrameWithoutAFaceResetsTheTrackerOnceBeforeTheNextTracking) {
  Feed({{RecognitionComponent::cvFace, FaceEntry(Pose(0.0, 0.0, -0.5, 0.0))}});
  behaviour->Update(0.016);
  ASSERT_TRUE(behaviour->Tracker());
  EXPECT_EQ(behaviour->Tracker()->resets(), 0);
  // An empty value stands for a frame without any results, which is what marks the tracker for a
  // reset.
  recognition->SetResult(value::Value());
  for (int i = 0; i < 3; ++i) {
    LogCapture log;
    behaviour->Update(0.016);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Bilinear]: fail to get face data."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: NO RESULT"));
  }
  // Three frames without a face leave one pending reset. It is carried out only when there is a
  // face to track again.
  EXPECT_TRUE(behaviour->NeedsReset());
  Feed({{RecognitionComponent::cvFace, FaceEntry(Pose(0.0, 0.0, -0.5, 0.0))}});
  behaviour->Update(0.016);
  // The second step on the same face must track without another reset, because the first one
  // cleared the mark.
  behaviour->Update(0.016);
  EXPECT_EQ(behaviour->Tracker()->resets(), 1);
  EXPECT_FALSE(behaviour->NeedsReset());
  // One track before the gap and two after it make 3; the frames without a face are not tracked.
  EXPECT_EQ(behaviour->Tracker()->tracks(), 3);
}

TEST_F(FaceImage, TheLogLinesOfMissingPieces) {
  LogCapture log;
  // Nothing has been fed yet. Setup still completes, since it needs the camera and not a face, and
  // only then is the missing result logged.
  behaviour->Update(0.016);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: INIT DONE"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: NO RESULT"));
  ASSERT_TRUE(behaviour->Tracker());
  EXPECT_EQ(behaviour->Tracker()->Files().model, "karv_low_cereal.bin") << "the names pass unresolved";
  EXPECT_EQ(behaviour->Tracker()->Files().rigidPrior, "AdaptiveRigidPriorPersp.json");

  // A second behaviour is made after the component is gone, because the first was set up while it
  // was still there.
  node->DeleteComponent(vision::CT_CV_RECOGNITION);
  auto bare = FaceImageBehavior::Make(glimmora::testing::Classes(), node);
  bare->Update(0.016);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: WE HAVE NO RECOGNITION COMPOENENT!"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: NO REC"));
  EXPECT_FALSE(bare->GetRender());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: WE HAVE NO RENDER COMPOENENT!"));

  // With the child renamed there is no node called "image" left to find.
  image->SetName("picture");
  EXPECT_FALSE(bare->GetAttach());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: WE HAVE NO ATTACH!"));
  // Null is accepted by both setters, and each still writes its log line.
  bare->SetAttach(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: SET ATTACH"));
  bare->SetRecongnition(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: SET REC"));
}

TEST_F(FaceImage, WithoutACameraNothingStartsAndAnOrthographicOneLeavesTheDefaultProjection) {
  ScenePtr empty = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("no camera");
  NodePtr lone = empty->CreateNode(tamrixcore::CT_NODE);
  auto blind = FaceImageBehavior::Make(glimmora::testing::Classes(), lone);
  LogCapture log;
  // A missing camera ends the setup early without a log line, so the false result is the only sign
  // of it.
  EXPECT_FALSE(blind->Init());
  EXPECT_EQ(log.Count("[Bilinear]"), 0u);
  EXPECT_FALSE(blind->GetResolution());

  // The projection is changed before the first Update, because that is when the behaviour sets up
  // its tracker. Only the log line is checked here, not where the picture lands.
  camera->CreateOrthographiProjection(0.1f, 100.0f);
  Feed({{RecognitionComponent::cvFace, FaceEntry(Pose(0.0, 0.0, -0.5, 0.0))}});
  behaviour->Update(0.016);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Bilinear]: Use default projection matrix of Bilinear Model."));
}

TEST_F(FaceImage, TheMembersAreChoicesOfHeadAndPoint) {
  EXPECT_EQ(behaviour->GetCombo(), 683);
  EXPECT_EQ(behaviour->GetHeadIndex(), 1);
  // The script name "point" and SetCombo reach the same value, so a choice made by a script shows
  // up in GetCombo.
  EXPECT_TRUE(core::SetScriptValue(value::Value(behaviour), "point", value::Int(407)));
  EXPECT_EQ(behaviour->GetCombo(), 407);
  EXPECT_EQ(core::GetScriptValue(value::Value(behaviour), "headindex"), value::Int(1));
  EXPECT_EQ(detection::FaceMeshVertices().size(), detection::kFaceMeshVertexCount);
  // The tracking test pins vertex 1000, so the mesh needs at least that many vertices.
  EXPECT_GE(detection::kFaceMeshVertexCount, 1000u);
}

}  // namespace
}  // namespace glimmora::scenefx
