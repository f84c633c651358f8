// The recognition behaviours: TranspostureBehavior (properties from the recognition and the
// classifier, showing its target, the head binding solved from five landmarks, the gesture binding)
// and HandEstimates (its node at a gesture). Faces are synthetic: the five model points projected
// through a known pose with the camera's pinhole (cx = W / 2, fx = P11 cx); placements are predicted
// from the camera's resolution, near plane and pose, not from its pick ray.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "behaviors/recognition/hand_estimates.h"
#include "behaviors/recognition/recognition_names.h"
#include "behaviors/recognition/transposture_behavior.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/object_model.h"
#include "platform/corelib/log.h"
#include "platform/pnp/yaw_pitch_roll.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::behaviors::recognition {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::CameraComponent;
using tamrixcore::NodePtr;
using tamrixcore::TransformComponent;
using vision::ClassifyAction;
using vision::ClassifyComponent;
using vision::RecognitionComponent;

// The view is taller than it is wide, so max(kW, kH) is 1280 and Along divides both pixel offsets
// by that one number. The origin of pixel coordinates is the top left corner and the image centre
// is (360, 640).
constexpr float kW = 720.0f, kH = 1280.0f, kNear = 0.1f;
constexpr double kPi = std::numbers::pi;

// A head pose in camera space: position (metres) and the detector's angles (degrees).
struct HeadPose {
  double x, y, z;
  double pitch, yaw, roll;
  // The rotation the angles stand for in camera space, as the solver's module defines it.
  Eigen::Quaterniond Rotation() const {
    // The detector's yaw turns the other way from the solver's, hence the minus on yaw alone. The
    // call takes yaw first, while HeadPose lists pitch first. For pose {0.05, -0.03, -0.5, 8, -15,
    // 10} it passes +15, 8 and 10 degrees, each in radians.
    return pnp::YawPitchRoll(-yaw * kPi / 180, pitch * kPi / 180, roll * kPi / 180);
  }
};

// Narrows from double to float, so values predicted through it can only be compared with a small
// tolerance and not exactly.
maths::vector3 V(const Eigen::Vector3d& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

// Fixture with one camera, one target and one host that carries the recognition and classifier
// components. A test hands results to those components with Faces or SetResult, runs Update, and
// only then reads the posture's properties or the target's transform. The camera sits at the
// origin unturned unless a test moves it, so camera space and world space coincide.
class Recognition : public ::testing::Test {
 protected:
  // The projection is set here because Pinhole, and through it FaceEntry, reads it back from the
  // camera. The posture gets its node, references and target last, once they exist. Awake is not
  // called on it, so the posture tests run from Update alone.
  void SetUp() override {
    auto& engine = runtime::Current().Get<tamrixcore::Engine>();
    scene = engine.GetSceneManager().CreateScene("recognition");
    cameraNode = Node("camera");
    cameraNode->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera = std::static_pointer_cast<CameraComponent>(cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution({kW, kH});
    camera->CreateRealCameraProjection(kNear, 100.0f);
    target = Node("target");
    target->CreateComponent(tamrixcore::CT_TRANSFORM);
    host = Node("host");
    host->CreateComponent(tamrixcore::CT_TRANSFORM);
    recognition =
        std::static_pointer_cast<RecognitionComponent>(host->CreateComponent(vision::CT_CV_RECOGNITION));
    classify = std::static_pointer_cast<ClassifyComponent>(host->CreateComponent(vision::CT_CV_CLASSIFY));
    posture = TranspostureBehavior::Make(glimmora::testing::Classes());
    // A failed assertion only returns from this function. When gtest calls it the test body is
    // then skipped, but a test that calls SetUp itself carries on after the return.
    ASSERT_TRUE(posture);
    posture->rawset("Node", value::Value(host));
    posture->SetBound("camera", value::Value(camera));
    posture->SetBound("recognition", value::Value(recognition));
    posture->SetBound("classify", value::Value(classify));
    posture->SetTarget(target);
  }
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  }

  // The node hangs under the root, which is what lets a walk over the root's subtree find it by
  // name. It has no transform yet; a caller that wants to place it must create one.
  NodePtr Node(const std::string& name) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    scene->GetRootNode()->AttachNode(node);
    return node;
  }
  static std::shared_ptr<TransformComponent> TransformOf(const NodePtr& node) {
    return node->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM);
  }

  // The camera's pinhole, from its projection as the behaviour's formula reads it.
  pnp::Intrinsics Pinhole() const {
    // The projection's diagonal scales to half the view, so multiplying by 360 and 640 gives focal
    // lengths in pixels. The value is read on each call, so a face built after a change of
    // projection uses the new one.
    const maths::Matrix44 p = camera->GetProject();
    return {p[0][0] * kW / 2.0, p[1][1] * kH / 2.0, kW / 2.0, kH / 2.0};
  }
  // A face entry: the five model points seen under the pose at their landmarks, the angles at pairs
  // 109 to 111, the other numbers 1.
  value::Value FaceEntry(const HeadPose& pose) const {
    // The entry is a flat list of 217 pairs counted from 1, with pair p at numbers 2p - 1 and 2p.
    // Every number is filled first, and the landmarks and angles then overwrite their own places,
    // so the list has no holes.
    value::TablePtr entry = value::Table::Make();
    for (std::int64_t n = 1; n <= 434; ++n) entry->rawset(value::Int(n), value::Num(1.0));
    const pnp::Intrinsics k = Pinhole();
    const Eigen::Quaterniond r = pose.Rotation();
    for (std::size_t i = 0; i < kHeadLandmarks.size(); ++i) {
      // Model point to camera space: turn first, then shift by the head's position. The camera
      // looks along -z, so a visible point has a negative z and -c.z() is its distance.
      const Eigen::Vector3d c = r * HeadModelPoints()[i] + Eigen::Vector3d(pose.x, pose.y, pose.z);
      // The landmark indices count from 0 and the pairs from 1. Landmark i therefore lands at
      // numbers 2i + 1 and 2i + 2.
      const std::int64_t pair = kHeadLandmarks[i] + 1;
      entry->rawset(value::Int(2 * pair - 1), value::Num(k.cx + k.fx * c.x() / -c.z()));
      // Image y grows downwards and camera y upwards, hence the minus here and the plus for x. A
      // point at (0.05, -0.03, -0.5) is seen at x = 360 + 0.1 fx and y = 640 + 0.06 fy, right of
      // and below the centre.
      entry->rawset(value::Int(2 * pair), value::Num(k.cy - k.fy * c.y() / -c.z()));
    }
    // Only the first number of each of the three pairs holds an angle, in degrees. Numbers 218,
    // 220 and 222 stay 1.
    entry->rawset(value::Int(217), value::Num(pose.pitch));
    entry->rawset(value::Int(219), value::Num(pose.yaw));
    entry->rawset(value::Int(221), value::Num(pose.roll));
    return value::Value(entry);
  }
  // One frame's recognition results: the faces in order, and a male score per face when given.
  void Faces(std::vector<value::Value> faces, std::vector<double> maleScores = {}) {
    // A new table replaces the whole result, so nothing carries over from the previous frame. With
    // no faces or no scores the key is left out altogether, so the behaviour meets a missing entry
    // and not an empty list.
    value::TablePtr results = value::Table::Make();
    if (!faces.empty())
      results->rawset(value::Int(RecognitionComponent::cvFace), value::Value(value::Table::List(faces)));
    if (!maleScores.empty()) {
      value::Values attributes;
      // Each face's attributes are a list of their own, with the male score as its first and only
      // number.
      for (double score : maleScores)
        attributes.push_back(value::Value(value::Table::List({value::Num(score)})));
      results->rawset(value::Int(RecognitionComponent::cvFaceAttribution),
                      value::Value(value::Table::List(attributes)));
    }
    recognition->SetResult(value::Value(results));
  }
  static ClassifyAction Action(std::int64_t code, double x, double y, double w, double h) {
    // The rectangle has six numbers: corner, size, then centre. ActionName stays unset, because
    // the classifier derives the name from the code.
    ClassifyAction action;
    action.ActionID = code;
    action.Rect = {x, y, w, h, x + w / 2, y + h / 2};
    return action;
  }
  // Where a gesture box places a node: along the ray from the camera at the origin through the box's
  // centre, from its point on the near plane, d = 0.3 / relative diagonal further.
  static maths::vector3 Along(double x, double y, double w, double h) {
    // For the box (400, 900, 200, 240) the centre is (500, 1020), so the ray runs through (0.109,
    // -0.297, -1). The relative diagonal is hypot(0.278, 0.1875) = 0.335 and d is 0.895. A smaller
    // box gives a larger d, as for a hand further away. Width and height must not both be 0, or
    // the division has no finite result.
    const double f = std::max(kW, kH);
    const Eigen::Vector3d through((x + w / 2 - kW / 2) / f, -(y + h / 2 - kH / 2) / f, -1.0);
    const double d = 0.3 / std::hypot(w / kW, h / kH);
    // The z of the direction is -1, so scaling it by kNear lands exactly on the near plane. The
    // distance d then runs along the unit direction from that point, not from the camera.
    return V(through * kNear + through.normalized() * d);
  }
  void Update(int frames = 1) {
    for (int i = 0; i < frames; ++i) posture->Update(1.0 / 30.0);
  }
  // Absent values and values that are not booleans are skipped, so a provider that has not been
  // updated yet gives an empty list just like one whose properties are all false.
  static std::vector<std::string> OnNames(const core::BooleanProperties& provider) {
    std::vector<std::string> on;
    for (const value::Value& name : provider.PropertyNames())
      if (provider.PropertyValue(name).isBoolean() && provider.PropertyValue(name).truthy())
        on.push_back(*name.asString());
    return on;
  }

 public:
  // These are public because a lambda inside a test reaches them through a Recognition&. A test is
  // a derived class, and C++ does not let it use protected members through a reference to its
  // base.
  tamrixcore::ScenePtr scene;
  NodePtr cameraNode, target, host;
  std::shared_ptr<CameraComponent> camera;
  std::shared_ptr<RecognitionComponent> recognition;
  std::shared_ptr<ClassifyComponent> classify;
  std::shared_ptr<TranspostureBehavior> posture;
};

// Compares component by component. A tolerance of 0.0 demands exact equality, which the tests use
// to show that a node was not moved at all.
void ExpectNear(const maths::vector3& a, const maths::vector3& b, double tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The same rotation (either sign of the quaternion).
void ExpectSameRotation(const maths::Quaternion& a, const maths::Quaternion& b, const char* what) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, and q
  // and -q mean the same turn, so the sign is dropped. A tolerance of 1e-4 lets through a
  // difference of about 1.6 degrees.
  EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0, 1e-4) << what;
}

std::vector<std::string> Texts(std::span<const std::string_view> names) {
  return {names.begin(), names.end()};
}

TEST_F(Recognition, ThePropertyListsInOrderAndAWrittenValueLastsUntilTheNextUpdate) {
  // The order is part of what is checked. Index 9 is HandOK, and the loop below takes the hand's
  // gesture names from there on.
  const std::vector<std::string> posture23 = {
      "Face",        "Male",         "EyeBlink",        "MouthOpen",          "HeadYaw",
      "HeadPitch",   "BrowJump",     "MouthPout",       "FaceSmile",          "HandOK",
      "HandScissor", "HandGood",     "HandPalm",        "HandPistol",         "HandLove",
      "HandHoldup",  "HandCongrats", "HandFingerHeart", "HandTwoIndexFinger", "HandFingerIndex",
      "HandFist",    "Hand666",      "HandBless"};
  EXPECT_EQ(Texts(kPostureNames), posture23);
  // The hand's list opens with a lower-case "face" and has no Male, MouthPout or FaceSmile: 6
  // names here plus the 14 from HandOK onwards make 20.
  std::vector<std::string> hand20 = {"face", "EyeBlink", "MouthOpen", "HeadYaw", "HeadPitch", "BrowJump"};
  for (std::size_t i = 9; i < posture23.size(); ++i) hand20.push_back(posture23[i]);
  EXPECT_EQ(Texts(kHandNames), hand20);

  // Through the class's operations, whatever kind is asked.
  auto hand = HandEstimates::Make(glimmora::testing::Classes());
  // Both behaviours are cast to plain tables, so the calls go by method name as a script's would
  // and not through the C++ class.
  for (const auto& [object, want] : std::vector<std::pair<value::Value, std::vector<std::string>>>{
           {value::Value(std::static_pointer_cast<value::Table>(posture)), posture23},
           {value::Value(std::static_pointer_cast<value::Table>(hand)), hand20}}) {
    for (const char* kind : {"boolean", "number"}) {
      const value::Value list = core::CallMethod(object, "GetProperties", {value::Value(kind)}).at(0);
      std::vector<std::string> got;
      for (std::int64_t i = 1; i <= list.tablePointer()->length(); ++i)
        got.push_back(*list.tablePointer()->at(i).asString());
      EXPECT_EQ(got, want) << kind;
    }
    // Before the first update a property is absent, not false. A caller has to cope with both.
    EXPECT_TRUE(core::CallMethod(object, "GetScriptPropValue", {value::Value("HandOK")}).at(0).isAbsent())
        << "unset before the first update";
  }

  const value::Value self(std::static_pointer_cast<value::Table>(posture));
  Update();
  // The write comes after one update and is read back before the next. The order matters, since an
  // update in between would already have overwritten it.
  core::CallMethod(self, "SetScriptPropValue", {value::Value("HandLove"), value::Bool(true)});
  EXPECT_TRUE(core::CallMethod(self, "GetScriptPropValue", {value::Value("HandLove")}).at(0).truthy());
  Update();
  EXPECT_EQ(core::CallMethod(self, "GetScriptPropValue", {value::Value("HandLove")}).at(0),
            value::Bool(false))
      << "the update recomputes every property";
  hand->SetPropertyValue(value::Value("HandBless"), value::Bool(true));
  EXPECT_TRUE(hand->IsOn("HandBless"));
  // This hand has no node, camera or classifier and was never awakened. Its update must still run
  // and set every property it owns to false.
  hand->Update(1.0 / 30.0);
  EXPECT_FALSE(hand->IsOn("HandBless"));
  EXPECT_EQ(hand->PropertyValue(value::Value("face")), value::Bool(false));
}

TEST_F(Recognition, TheBehaviourFilesMakeTheClassesWithTheirStoredMembers) {
  for (const auto& [path, name] : std::vector<std::pair<const char*, const char*>>{
           {kTranspostureBehaviorPath, "TranspostureBehavior"}, {kHandEstimatesPath, "HandEstimates"}}) {
    value::TablePtr made = core::LoadBehavior(path);
    ASSERT_TRUE(made) << path;
    EXPECT_EQ(core::GetTypeNameText(value::Value(made)), name);
  }
  // Stored and read back: the references reach the fields, the choices keep their values.
  posture->SetBound("headid", value::Int(2));
  // Set to something other than Face, and headid to 2, so that the values read back further down
  // can only have come from the stored data.
  posture->SetBound("positionBindingTarget", value::Value("HandOK"));
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT));
  // The instance is kept under its behaviour path, and the same path finds it again in the loaded
  // copy.
  script->AddInstance(kTranspostureBehaviorPath,
                      value::Value(std::static_pointer_cast<value::Table>(posture)));
  // Saving a live scene to a table and loading it makes a second scene beside the first. The
  // copies carry the same names as the originals, which is how the loop below picks them out.
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(loaded);
  NodePtr copyHost, copyTarget, copyCamera;
  for (const NodePtr& n : loaded->GetRootNode()->Subtree()) {
    if (n->GetName() == "host") copyHost = n;
    if (n->GetName() == "target") copyTarget = n;
    if (n->GetName() == "camera") copyCamera = n;
  }
  ASSERT_TRUE(copyHost && copyTarget && copyCamera);
  // The dynamic cast fails unless loading made the real C++ class, so a plain table with the right
  // contents would not pass.
  auto read = std::dynamic_pointer_cast<TranspostureBehavior>(
      copyHost->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT)
          ->Instances()
          ->rawget(kTranspostureBehaviorPath)
          .asTable());
  ASSERT_TRUE(read);
  // The references are compared with the copied node and components, not with the fixture's. A
  // reference that still pointed into the original scene would fail here.
  EXPECT_EQ(read->GetTarget(), copyTarget);
  EXPECT_EQ(read->GetCamera(), copyCamera->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA));
  EXPECT_EQ(read->GetRecognition(),
            copyHost->GetComponentAs<RecognitionComponent>(vision::CT_CV_RECOGNITION));
  EXPECT_EQ(read->GetClassify(), copyHost->GetComponentAs<ClassifyComponent>(vision::CT_CV_CLASSIFY));
  EXPECT_EQ(read->GetHeadid(), 2);
  EXPECT_EQ(read->PositionBindingTarget(), value::Value("HandOK"));
  // Nothing in this test sets this choice, so it shows that the initial value survives the round
  // trip as well.
  EXPECT_EQ(read->ActivenessBindingTarget(), value::Value("Face"));
  // TearDown deletes only the fixture's own scene, so the loaded one has to be removed here.
  runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(loaded);
}

TEST_F(Recognition, TheTargetShowsWhileTheFaceIsSeenAndFollowsTheHead) {
  // No binding is chosen in this test, so it runs on the initial ones. With the camera at the
  // origin the target's local position must equal the pose's own x, y and z.
  const std::vector<HeadPose> poses = {
      {0.0, 0.0, -0.6, 0, 0, 0}, {0.05, -0.03, -0.5, 8, -15, 10}, {-0.04, 0.06, -0.8, -5, 20, -25}};
  for (const HeadPose& pose : poses) {
    Faces({FaceEntry(pose)});
    Update();
    EXPECT_TRUE(posture->IsOn("Face"));
    EXPECT_TRUE(target->Active());
    ExpectNear(TransformOf(target)->GetLocalPosition(), maths::vector3(pose.x, pose.y, pose.z), 1e-3,
               "on the head");
  }
  // The frame carries no face entry at all. The same behaviour object goes on from the frames
  // above, so the target has to be switched off actively.
  Faces({});
  Update();
  EXPECT_FALSE(posture->IsOn("Face"));
  EXPECT_FALSE(target->Active()) << "hidden once the face is gone";
  Faces({FaceEntry(poses[1])});
  posture->SetHeadid(2);
  Update();
  EXPECT_FALSE(posture->IsOn("Face")) << "one face in view: no person 2";
  EXPECT_FALSE(target->Active());
  // headid counts from 1, so 2 means the second entry. The two heads stand well apart, and taking
  // the first one would miss by far more than the tolerance.
  Faces({FaceEntry(poses[0]), FaceEntry(poses[2])});
  Update();
  EXPECT_TRUE(target->Active());
  ExpectNear(TransformOf(target)->GetLocalPosition(), maths::vector3(poses[2].x, poses[2].y, poses[2].z),
             1e-3, "person 2's head");
}

TEST_F(Recognition, TheHeadBindingSolvesThePoseAndPlacesTheTargetThroughTheCamerasWorld) {
  // The camera stands away from the origin, turned; the target starts turned.
  const maths::vector3 eye(0.1f, -0.2f, 0.5f);
  // The axis must have length 1 for angleAxis to give a unit quaternion, hence the normalising.
  const maths::Quaternion turn =
      glm::angleAxis(glm::radians(20.0f), glm::normalize(maths::vector3(0.3f, 1.0f, 0.1f)));
  TransformOf(cameraNode)->SetLocalPosition(eye);
  TransformOf(cameraNode)->SetLocalRotation(turn);
  const maths::Quaternion initial = glm::angleAxis(glm::radians(35.0f), maths::vector3(0.0f, 0.0f, 1.0f));
  // SetUp has already called SetTarget, yet this later rotation is the one expected as the initial
  // rotation below. The behaviour must therefore record it at its first update and not when the
  // target is set.
  TransformOf(target)->SetLocalRotation(initial);
  // Two poses in a row show that turns do not pile up: the second result is built from the initial
  // rotation again, not from the rotation the first pose left on the target.
  for (const HeadPose& pose :
       {HeadPose{0.02, 0.01, -0.55, 10, 25, -15}, HeadPose{-0.06, -0.04, -0.9, -12, -30, 20}}) {
    Faces({FaceEntry(pose)});
    Update();
    // Stops the test if there is no record, because front() on an empty list is undefined.
    ASSERT_EQ(posture->GetPostureEstimates().size(), 1u);
    const TranspostureBehavior::Posture& solved = posture->GetPostureEstimates().front();
    ExpectNear(solved.position, maths::vector3(pose.x, pose.y, pose.z), 1e-3,
               "the solved position, within 1 mm");
    const Eigen::Quaterniond r = pose.Rotation();
    // The constructor takes w first, then x, y and z.
    const maths::Quaternion want(static_cast<float>(r.w()), static_cast<float>(r.x()),
                                 static_cast<float>(r.y()), static_cast<float>(r.z()));
    ExpectSameRotation(solved.rotation, want, "the solved rotation");
    // The local position is t + p rotated by q; the local rotation initial x r x q (the maths module's
    // products), whatever the target has become since its first update.
    ExpectNear(TransformOf(target)->GetLocalPosition(), eye + maths::Rotated(solved.position, turn), 1e-4,
               "t + p q");
    ExpectSameRotation(TransformOf(target)->GetLocalRotation(),
                       maths::Product(maths::Product(initial, solved.rotation), turn), "initial r q");
  }
  // Script callers read the same record.
  const value::Value records =
      core::CallMethod(value::Value(std::static_pointer_cast<value::Table>(posture)), "GetPostureEstimates")
          .at(0);
  ASSERT_TRUE(records.tablePointer());
  ASSERT_EQ(records.tablePointer()->length(), 1);
  EXPECT_TRUE(records.tablePointer()->at(1).tablePointer()->rawget("rotation").as<maths::Quaternion>());
}

TEST_F(Recognition, ResetingTheTargetMakesTheInitialRotationAndTheSolverAgain) {
  Faces({FaceEntry({0.0, 0.0, -0.6, 0, 0, 0})});
  Update();
  // Only checked for being there. Once SetTarget has run the behaviour hands out no solver until
  // the next update, so nothing reads this pointer again.
  const pnp::TranslationShell* first = posture->Solver();
  ASSERT_TRUE(first);
  NodePtr other = Node("other");
  other->CreateComponent(tamrixcore::CT_TRANSFORM);
  const maths::Quaternion initial = glm::angleAxis(glm::radians(90.0f), maths::vector3(0.0f, 1.0f, 0.0f));
  TransformOf(other)->SetLocalRotation(initial);
  posture->SetTarget(other);
  EXPECT_FALSE(posture->Solver()) << "forgotten with the old target";
  Update();
  EXPECT_TRUE(posture->Solver());
  // The camera is unturned, so the last factor of the product drops out. The old target had no
  // rotation; keeping its initial value would give a dot product near cos 45 = 0.71 instead of 1.
  ExpectSameRotation(TransformOf(other)->GetLocalRotation(),
                     maths::Product(initial, posture->GetPostureEstimates().front().rotation),
                     "the new target's own initial rotation");
}

TEST_F(Recognition, IntrinsicsAreLoggedInEveryFrameInWhichTheyDiffer) {
  Faces({FaceEntry({0.0, 0.0, -0.6, 0, 0, 0})});
  {
    // The capture lives only in this block, so the count further down starts from zero with a
    // capture of its own.
    LogCapture log;
    Update(3);
    EXPECT_EQ(log.Count("DIFF FOCUS DISTANCE"), 0u) << "the real-camera projection has one focal length";
  }
  // A perspective of a square aspect over a tall view: fx = cot(30) W / 2, fy = cot(30) H / 2.
  camera->CreatePerspectiveProjection(60.0f, 1.0f, kNear, 100.0f);
  LogCapture log;
  // The face was projected with the earlier camera and no longer fits this one. That does not
  // matter here, because only the intrinsics are checked and not the solved pose.
  Update(3);
  EXPECT_EQ(log.Count("DIFF FOCUS DISTANCE"), 3u);
  // f is cot 30 = 1.732, which makes fx = 623.5 and fy = 1108.5 pixels: far enough apart for every
  // one of the three frames to log.
  const double f = 1.0 / std::tan(kPi / 6);
  for (const LogCapture::Line& line : log.Lines()) {
    if (line.text.rfind("DIFF FOCUS DISTANCE", 0) != 0) continue;
    EXPECT_EQ(line.level, LogLevel::Info);
    double fx = 0, fy = 0;
    // The first number follows the text directly, without a space. A return of 2 means that both
    // numbers were read; otherwise fx or fy would still be 0.
    ASSERT_EQ(std::sscanf(line.text.c_str(), "DIFF FOCUS DISTANCE%lf %lf", &fx, &fy), 2) << line.text;
    EXPECT_NEAR(fx, f * kW / 2, 1e-2);
    EXPECT_NEAR(fy, f * kH / 2, 1e-2);
  }
  // The solver already existed under the first projection and no new target was set, so this shows
  // that its intrinsics follow a later change of the camera.
  EXPECT_NEAR(posture->Solver()->GetIntrinsic().fx, f * kW / 2, 1e-3);
  EXPECT_NEAR(posture->Solver()->GetIntrinsic().cy, kH / 2, 1e-9);
}

TEST_F(Recognition, MaleFromTheFirstAttributeNumber) {
  // The limit is 0.5 and belongs to male: 0.5 turns the property on and 0.49 leaves it off.
  for (const auto& [score, male] :
       std::vector<std::pair<double, bool>>{{0.9, true}, {0.5, true}, {0.49, false}}) {
    Faces({FaceEntry({0.0, 0.0, -0.6, 0, 0, 0})}, {score});
    Update();
    EXPECT_EQ(posture->IsOn("Male"), male) << score;
  }
  Faces({FaceEntry({0.0, 0.0, -0.6, 0, 0, 0})});
  Update();
  EXPECT_FALSE(posture->IsOn("Male")) << "no attribute entry";
}

TEST_F(Recognition, GesturesFoundTwiceAndBindingsThatFindNothing) {
  posture->SetBound("positionBindingTarget", value::Value("HandOK"));
  // An empty value switches this binding off, which leaves the position as the only thing the test
  // watches.
  posture->SetBound("activenessBindingTarget", value::Value());
  Faces({FaceEntry({0.0, 0.0, -0.6, 0, 0, 0})});
  // One person with HandOK at both ends and MouthOpen between them. The two HandOK boxes differ in
  // place and size, so the node's position tells which of them a behaviour took.
  classify->SetResult(
      {{Action(512, 100, 200, 120, 160), Action(4, 300, 500, 200, 100), Action(512, 400, 900, 200, 240)}});
  auto hand = HandEstimates::Make(glimmora::testing::Classes());
  hand->rawset("Node", value::Value(target));
  hand->SetBound("camera", value::Value(camera));
  hand->SetBound("classify", value::Value(classify));
  // Neither action nor trackid is set on the hand, so its initial choices apply: HandOK of person
  // 1.
  hand->Awake();
  NodePtr handNode = target;  // the hand places its own node; it is checked before the posture moves it
  hand->Update(1.0 / 30.0);
  EXPECT_TRUE(hand->IsOn("face"));
  ExpectNear(TransformOf(handNode)->GetLocalPosition(), Along(400, 900, 200, 240), 1e-4,
             "the last result: hand");
  Update();
  EXPECT_TRUE(posture->IsOn("HandOK"));
  EXPECT_TRUE(posture->IsOn("MouthOpen"));
  // The first box has its centre at (160, 280) and a relative diagonal of hypot(0.1667, 0.125) =
  // 0.2083, so d is 1.44. The last box gave 0.895, so the two choices cannot be confused.
  ExpectNear(TransformOf(target)->GetLocalPosition(), Along(100, 200, 120, 160), 1e-4,
             "the first result: posture");

  // "Male" is on, but no classification has that name: the target stays.
  posture->SetBound("positionBindingTarget", value::Value("Male"));
  Faces({FaceEntry({0.0, 0.0, -0.6, 0, 0, 0})}, {0.8});
  // Read just before the update and compared with tolerance 0.0, so even a move to nearly the same
  // place would show.
  const maths::vector3 before = TransformOf(target)->GetLocalPosition();
  Update();
  EXPECT_TRUE(posture->IsOn("Male"));
  ExpectNear(TransformOf(target)->GetLocalPosition(), before, 0.0, "stays");
}

TEST_F(Recognition, MissingPartsLeaveTheirPropertiesOffAndNothingFails) {
  // One row per missing part: change takes the part away after a full setup, and the flags say
  // what must still work afterwards.
  struct Case {
    const char* name;
    std::function<void(Recognition&)> change;
    bool face, mouth, solver, placed;
    bool shown;  // the target's activity after the update (it starts inactive)
  };
  // The rows show what depends on what. Face needs the recognition, and MouthOpen needs the
  // classifier. The solver needs the camera and a live target but no recognition, and placing
  // needs all three. Showing the target follows Face alone, so it still works without a camera.
  const std::vector<Case> cases = {
      {"everything", [](Recognition&) {}, true, true, true, true, true},
      {"no recognition", [](Recognition& t) { t.posture->SetBound("recognition", value::Value()); }, false,
       true, true, false, false},
      {"a released recognition", [](Recognition& t) { t.host->DeleteComponent(vision::CT_CV_RECOGNITION); },
       false, true, true, false, false},
      {"no classifier", [](Recognition& t) { t.posture->SetBound("classify", value::Value()); }, true, false,
       true, true, true},
      {"a released classifier", [](Recognition& t) { t.host->DeleteComponent(vision::CT_CV_CLASSIFY); }, true,
       false, true, true, true},
      {"no camera", [](Recognition& t) { t.posture->SetBound("camera", value::Value()); }, true, true, false,
       false, true},
      {"no target", [](Recognition& t) { t.posture->SetTarget(nullptr); }, true, true, false, false, false},
      {"a released target", [](Recognition& t) { t.scene->DeleteNode(t.target); }, true, true, false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already called SetUp once and will call TearDown at the end, so calling them in
    // this order keeps each scene created and deleted exactly once.
    TearDown();  // a fresh scene and behaviour for each case
    SetUp();
    Faces({FaceEntry({0.03, 0.02, -0.7, 0, 10, 0})});
    classify->SetResult({{Action(4, 300, 500, 200, 100)}});
    // The target starts hidden and far from the face, so being shown or moved can only come from
    // the update.
    target->SetActive(false);
    // Taken before the change is made, because after the target's node is deleted there is no way
    // to ask the node for it.
    const auto transform = TransformOf(target);
    transform->SetLocalPosition({5.0f, 5.0f, 5.0f});
    c.change(*this);
    // The capture starts after the change, so only messages from the update itself count.
    LogCapture log;
    Update();
    EXPECT_EQ(posture->IsOn("Face"), c.face);
    EXPECT_EQ(posture->IsOn("MouthOpen"), c.mouth);
    EXPECT_FALSE(posture->IsOn("Male"));
    EXPECT_EQ(posture->Solver() != nullptr, c.solver);
    const bool moved = transform->GetLocalPosition() != maths::vector3(5.0f);
    EXPECT_EQ(moved, c.placed);
    // A released node has no activity worth asking about, so that row's last flag is not compared.
    if (!target->isReleased()) {
      EXPECT_EQ(target->Active(), c.shown);
    }
    EXPECT_EQ(log.Lines().size(), 0u) << "no message";
  }
}

TEST_F(Recognition, AGestureBoxWithoutSizeSetsItsPropertyAndMovesNothing) {
  posture->SetBound("positionBindingTarget", value::Value("HandFingerIndex"));
  posture->SetBound("activenessBindingTarget", value::Value("HandFingerIndex"));
  // With width and height 0 the relative diagonal is 0 and 0.3 / 0 gives no usable distance. Both
  // behaviours must still report the gesture and leave the node alone.
  classify->SetResult({{Action(ClassifyComponent::IndexFinger, 300, 400, 0, 0)}});
  TransformOf(target)->SetLocalPosition({1.0f, 2.0f, 3.0f});
  Update();
  EXPECT_TRUE(posture->IsOn("HandFingerIndex"));
  // Showing the target depends only on the property, so it works even though no position can be
  // found.
  EXPECT_TRUE(target->Active());
  ExpectNear(TransformOf(target)->GetLocalPosition(), {1.0f, 2.0f, 3.0f}, 0.0, "posture: not moved");

  auto hand = HandEstimates::Make(glimmora::testing::Classes());
  hand->rawset("Node", value::Value(target));
  hand->SetBound("camera", value::Value(camera));
  hand->SetBound("classify", value::Value(classify));
  // Any named gesture can be chosen in place of the initial HandOK, and "face" then reports on
  // that gesture.
  hand->SetBound("action", value::Value("HandFingerIndex"));
  hand->Awake();
  hand->Update(1.0 / 30.0);
  EXPECT_TRUE(hand->IsOn("face"));
  ExpectNear(TransformOf(target)->GetLocalPosition(), {1.0f, 2.0f, 3.0f}, 0.0, "hand: not moved");
}

TEST_F(Recognition, HandEstimatesPlacesItsNodeAlongThePickRay) {
  auto hand = HandEstimates::Make(glimmora::testing::Classes());
  NodePtr star = Node("star");
  star->CreateComponent(tamrixcore::CT_TRANSFORM);
  hand->rawset("Node", value::Value(star));
  hand->SetBound("camera", value::Value(camera));
  hand->SetBound("classify", value::Value(classify));
  hand->Awake();
  const auto at = [&] { return TransformOf(star)->GetLocalPosition(); };

  classify->SetResult({{Action(512, 100, 300, 180, 240)}});
  hand->Update(1.0 / 30.0);
  EXPECT_TRUE(hand->IsOn("face"));
  // The box's centre is (190, 420) and its relative diagonal hypot(0.25, 0.1875) = 0.3125, so d is
  // 0.96.
  ExpectNear(at(), Along(100, 300, 180, 240), 1e-4, "HandOK for person 1");

  // A box over the middle half of the view: its centre is (360, 640), so the ray is the camera's
  // axis. The relative diagonal is sqrt(0.5) = 0.707 and the node ends up at about (0, 0, -0.524).
  classify->SetResult({{Action(512, kW / 4, kH / 4, kW / 2, kH / 2)}});
  hand->Update(1.0 / 30.0);
  const maths::vector3 centre = at();
  const maths::vector3 onNear(0.0f, 0.0f, -kNear);
  EXPECT_NEAR(glm::length(centre - onNear), 0.3 / std::sqrt(0.5), 1e-4) << "about 0.424 along the ray";
  EXPECT_NEAR(glm::length(centre - onNear), 0.424, 1e-3);

  // HandPalm with a perfectly usable box. It must neither turn "face" on nor move the node,
  // because it is not the chosen action.
  classify->SetResult({{Action(4096, 10, 10, 100, 100)}});
  hand->Update(1.0 / 30.0);
  EXPECT_FALSE(hand->IsOn("face")) << "another gesture";
  ExpectNear(at(), centre, 0.0, "where it was");

  // Two ways of having nothing for person 1: no persons at all, and an empty first person beside a
  // second one who does show HandOK. The second case catches a search that strays to other people.
  for (const std::vector<ClassifyComponent::Person>& persons :
       std::vector<std::vector<ClassifyComponent::Person>>{{}, {{}, {Action(512, 10, 10, 100, 100)}}}) {
    classify->SetResult(persons);
    hand->Update(1.0 / 30.0);
    EXPECT_TRUE(OnNames(*hand).empty()) << "no results for person 1";
    ExpectNear(at(), centre, 0.0, "nothing placed");
  }
  // The classifier still holds the loop's last result, so changing the person is enough to find
  // the gesture.
  hand->SetTrackid(2);
  hand->Update(1.0 / 30.0);
  EXPECT_TRUE(hand->IsOn("face")) << "person 2's";
}

TEST_F(Recognition, HandEstimatesWithoutATransformLogsOnceAtAwake) {
  NodePtr bare = Node("bare");
  auto hand = HandEstimates::Make(glimmora::testing::Classes());
  hand->rawset("Node", value::Value(bare));
  hand->SetBound("camera", value::Value(camera));
  hand->SetBound("classify", value::Value(classify));
  classify->SetResult({{Action(512, 100, 300, 180, 240)}});
  // Must exist before Awake, since that call writes the message.
  LogCapture log;
  hand->Awake();
  // A matching gesture is present in both updates, yet no property comes on and no second message
  // is written.
  hand->Update(1.0 / 30.0);
  hand->Update(1.0 / 30.0);
  EXPECT_EQ(log.Count("WE HAVE NO TRANSFORM COMPOENENT!"), 1u);
  EXPECT_TRUE(OnNames(*hand).empty());
}

TEST_F(Recognition, TheClassifierNamesItsResultsByPerson) {
  // Person 1 has three actions, but code 64 has no name. The other two must keep their order.
  classify->SetResult({{Action(4, 1, 2, 3, 4), Action(1048576, 5, 6, 7, 8), Action(64, 0, 0, 1, 1)},
                       {Action(8388608, 9, 10, 11, 12)}});
  const auto first = classify->GetResultById(1);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 2u) << "an action without a name is left out";
  EXPECT_EQ((*first)[0].ActionName, "MouthOpen");
  EXPECT_EQ((*first)[1].ActionName, "HandFingerIndex");
  // Only corner and size come back here, although the action that went in had six numbers with the
  // centre at the end.
  EXPECT_EQ((*first)[1].Rect, (std::array<double, 4>{5, 6, 7, 8}));
  EXPECT_EQ(classify->GetResultById(2)->at(0).ActionName, "HandBless");
  // Persons count from 1, so with two of them both 0 and 3 are out of range and give no list
  // instead of an empty one.
  EXPECT_FALSE(classify->GetResultById(3));
  EXPECT_FALSE(classify->GetResultById(0));
  // Each code is a single bit, but the run has gaps: 1 and 65536 have no name.
  const std::vector<std::pair<std::int64_t, const char*>> codes = {{2, "EyeBlink"},
                                                                   {4, "MouthOpen"},
                                                                   {8, "HeadYaw"},
                                                                   {16, "HeadPitch"},
                                                                   {32, "BrowJump"},
                                                                   {512, "HandOK"},
                                                                   {1024, "HandScissor"},
                                                                   {2048, "HandGood"},
                                                                   {4096, "HandPalm"},
                                                                   {8192, "HandPistol"},
                                                                   {16384, "HandLove"},
                                                                   {32768, "HandHoldup"},
                                                                   {131072, "HandCongrats"},
                                                                   {262144, "HandFingerHeart"},
                                                                   {1048576, "HandFingerIndex"},
                                                                   {2097152, "HandFist"},
                                                                   {4194304, "Hand666"},
                                                                   {8388608, "HandBless"},
                                                                   {1, ""},
                                                                   {65536, ""}};
  for (const auto& [code, name] : codes) EXPECT_EQ(vision::ClassifyActionName(code), name) << code;
  // Scripts read records {ActionName, Rect}.
  const value::FunctionPtr op =
      runtime::Current().Get<value::ClassTable>().FindOperation(*classify, "GetResultById");
  ASSERT_TRUE(op);
  // Called as a plain function, the operation takes the object itself as its first argument and
  // the person second.
  const value::Values got = value::Call(value::Value(op), {value::Value(classify), value::Int(1)});
  ASSERT_FALSE(got.empty());
  const value::Table* list = got[0].tablePointer();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->at(1).tablePointer()->rawget("ActionName"), value::Value("MouthOpen"));
  // Script lists count from 1, so at(4) is the height, here 8 from the box (5, 6, 7, 8).
  EXPECT_EQ(list->at(2).tablePointer()->rawget("Rect").tablePointer()->at(4), value::Num(8));
}

}  // namespace
}  // namespace glimmora::behaviors::recognition
