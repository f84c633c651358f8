// The face mesh behaviour over landmarks projected from a known head pose through the camera's
// pinhole: the pose and the mesh it writes (the first face only, a larger detected frame scaled), the
// face data's fall-backs, losing and finding the face again, a camera without a usable projection, no
// camera at all, each failure with what it logs every frame, loading from its behaviour file, and a
// node pinned to a vertex of the tracked mesh in the editor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "behaviors/attachmesh/attachmesh_behavior.h"
#include "behaviors/facemesh/facemesh_behavior.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "detection/face_mesh/face_mesh.h"
#include "detection/pose/head_model.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::facemesh {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using maths::vector2;
using maths::vector3;
using tamrixcore::RenderComponent;
using tamrixcore::TransformComponent;
using vision::RecognitionComponent;

// Shared by the camera's fixed resolution and by Seen, so that the made-up landmarks and the
// camera agree on what a pixel is.
constexpr float kWidth = 720.0f, kHeight = 1280.0f;
// Away from the origin on every axis, so a pose written without the camera's own position would be
// noticed.
const vector3 kCameraAt(0.1f, 0.2f, 0.3f);

// A head pose in the camera's space (x right, y up, looking down -z).
struct Pose {
  // The camera is moved but never turned, so the expected world position is this plus kCameraAt.
  vector3 translation;
  maths::Quaternion rotation;
};
// Turned about a slanted axis, so that mixed-up axes or signs cannot cancel out.
const Pose kFacing{{0.03f, -0.02f, -0.55f}, glm::angleAxis(0.2f, glm::normalize(vector3(0.3f, 1.0f, 0.1f)))};
const Pose kAside{{-0.08f, 0.05f, -0.7f}, glm::angleAxis(-0.3f, vector3(0.0f, 1.0f, 0.0f))};

// A point of the head at the pose, seen through the pinhole of a 60-degree vertical view of the
// resolution: pixels from the top-left, y down.
vector2 Seen(const Pose& pose, const vector3& head, float width = kWidth, float height = kHeight) {
  const vector3 c = pose.rotation * head + pose.translation;
  // The focal length in pixels: 640 / tan 30 is about 1108.5 for the default height. The 30
  // degrees are half the field of view the fixture gives its camera.
  const float f = (height / 2.0f) / std::tan(glm::radians(30.0f));
  // Depth is -c.z, because the view looks down -z, so the point must have a negative z. The head's
  // origin at kFacing lands at x = 360 + 1108.5 * 0.03 / 0.55, about 420.5, and at y = 640 +
  // 1108.5 * 0.02 / 0.55, about 680.3; y is subtracted since pixels count downwards.
  return {width / 2.0f + f * c.x / -c.z, height / 2.0f - f * c.y / -c.z};
}

// A face list of the recognition result (434 numbers): the head model's landmarks seen at the pose,
// every other number `filler`.
value::Value FaceAt(const Pose& pose, float scale = 1.0f, double filler = 0.0) {
  // 434 numbers are 217 landmarks, each an x followed by its y.
  std::vector<double> numbers(434, filler);
  for (const detection::HeadModelPoint& p : detection::kHeadModelPoints) {
    const vector2 px =
        Seen(pose, vector3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)));
    // Landmarks count from 0 here, so landmark n fills positions 2n and 2n + 1. The scale turns
    // the pixels into those of a larger detected frame.
    numbers[static_cast<std::size_t>(p.landmark) * 2] = px.x * scale;
    numbers[static_cast<std::size_t>(p.landmark) * 2 + 1] = px.y * scale;
  }
  value::Values list;
  for (double n : numbers) list.push_back(value::Num(n));
  return value::Value(value::Table::List(list));
}

// A number list of `size` numbers base + p, with some positions set.
value::Value Numbers(std::size_t size, double base, std::vector<std::pair<std::size_t, double>> set = {}) {
  std::vector<double> numbers(size);
  for (std::size_t p = 0; p < size; ++p) numbers[p] = base + static_cast<double>(p);
  // Applied after the ramp, so a set position replaces base + p. Positions count from 0 and must
  // be below `size`, as they are not checked.
  for (const auto& [p, v] : set) numbers[p] = v;
  value::Values list;
  for (double n : numbers) list.push_back(value::Num(n));
  return value::Value(value::Table::List(list));
}

// Every position of a list of `size` set to v.
std::vector<std::pair<std::size_t, double>> Everywhere(std::size_t size, double v) {
  // Passed to Numbers, it overrides the whole ramp; with 5 everywhere, each landmark falls on the
  // same pixel (5, 5).
  std::vector<std::pair<std::size_t, double>> set;
  for (std::size_t p = 0; p < size; ++p) set.emplace_back(p, v);
  return set;
}

// The outer list has one entry per face, the first face first. An empty list is still a result,
// just one without a face.
value::Value Persons(std::initializer_list<value::Value> persons) {
  return value::Value(value::Table::List(persons));
}

// Sets up a camera, a recognition component and a mask node with a blank mesh, and ties them
// together through the behaviour under test. The members are public because the case lambdas reach
// them through a FacemeshTest reference, which C++ would not allow a derived test to do with
// protected ones.
class FacemeshTest : public ::testing::Test {
 public:
  void SetUp() override {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("facemesh");
    tamrixcore::NodePtr eye = Node("camera");
    Transform(eye)->SetLocalPosition(kCameraAt);
    camera =
        std::dynamic_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera->SetProjectionType(tamrixcore::PJ_PERSPECTIVE);
    // Has to match the half angle of 30 degrees in Seen; otherwise the landmarks would describe
    // another pose than the one expected.
    camera->SetFov(60.0f);
    camera->SetNear(0.01f);
    camera->SetFar(10.0f);
    camera->FixedResolution({kWidth, kHeight});
    recognition = std::dynamic_pointer_cast<RecognitionComponent>(
        Node("recognition")->CreateComponent(vision::CT_CV_RECOGNITION));
    mask = Node("mask");
    maskTransform = Transform(mask);
    maskRender = std::dynamic_pointer_cast<RenderComponent>(mask->CreateComponent(tamrixcore::CT_RENDER));
    stream = std::make_shared<tamrixcore::VertexStream>();
    stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
    stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    // All vertices start at zero, so the positions found after a frame can only have been written
    // by the behaviour.
    for (std::size_t v = 0; v < detection::kFaceMeshVertexCount; ++v) {
      stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, {0.0f, 0.0f, 0.0f});
      stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, {0.0f, 0.0f});
    }
    maskRender->ChangeVertexBuffer(stream);
    // Clears the range marked while the stream was filled; after that DirtyRange tells what the
    // behaviour itself touched.
    stream->TakeDirtyRange();
    behaviour = FacemeshBehavior::Make(runtime::Current().Get<value::ClassTable>());
    behaviour->rawset("Node", value::Value(mask));
    // SetBound stores the references without the log lines of the setters, and it is done before
    // Awake, as in a restored bundle.
    behaviour->SetBound("camera", value::Value(camera));
    behaviour->SetBound("recognition", value::Value(recognition));
    behaviour->Awake();
  }
  // Tests that loop over cases also call this by hand and then SetUp again, so the two must stay a
  // matching pair that can be repeated.
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
    core::SetFlag(core::kEditorFlag, value::Value());
  }
  tamrixcore::NodePtr Node(const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    scene->GetRootNode()->AttachNode(node);
    return node;
  }
  static std::shared_ptr<TransformComponent> Transform(const tamrixcore::NodePtr& node) {
    return std::dynamic_pointer_cast<TransformComponent>(node->CreateComponent(tamrixcore::CT_TRANSFORM));
  }
  // A result of these kinds (absent values are left out).
  void Result(value::Value faces, value::Value advanced = {}, value::Value iris = {}) {
    // Keyed by the kind of recognition; each value is a list of faces as Persons makes it. The
    // table replaces the whole previous result.
    auto result = value::Table::Make();
    if (!faces.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvFace), faces);
    if (!advanced.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvAdvancedLandmark), advanced);
    if (!iris.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvIrisDetection), iris);
    recognition->SetResult(value::Value(result));
  }
  // Steps the behaviour alone. The recognition keeps its result until the next one is set, so
  // repeated frames see the same face.
  void Frame() { behaviour->Update(1.0 / 30.0); }
  bool Shown() const { return maskRender->IsRenderProperty(tamrixcore::RP_SHOW); }
  // The pixel a vertex of the mask's mesh (from 1) is drawn at, through the camera's matrices.
  vector2 Drawn(std::size_t vertex) const {
    const std::vector<maths::vector3> positions = *stream->GetVertexData();
    // Vertices count from 1 as in the dirty ranges, while the array counts from 0. The mesh is in
    // the mask's own space, so the mask's world transform comes before the camera's matrices.
    const maths::vector4 clip = camera->GetViewProj() * maskTransform->GetWorldTransform() *
                                maths::vector4(positions[vertex - 1], 1.0f);
    const vector2 ndc = vector2(clip) / clip.w;
    // Maps -1..1 to pixels with y turned over: the centre (0, 0) becomes (360, 640), the same
    // origin as in Seen.
    return {(ndc.x + 1.0f) / 2.0f * kWidth, (1.0f - ndc.y) / 2.0f * kHeight};
  }

  tamrixcore::ScenePtr scene;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  std::shared_ptr<RecognitionComponent> recognition;
  tamrixcore::NodePtr mask;
  std::shared_ptr<TransformComponent> maskTransform;
  std::shared_ptr<RenderComponent> maskRender;
  // The same stream the mask's render component draws from, so tests read the behaviour's writes
  // here.
  tamrixcore::VertexStreamPtr stream;
  std::shared_ptr<FacemeshBehavior> behaviour;
};

TEST_F(FacemeshTest, TheMeshFollowsTheFirstFaceAtItsPose) {
  struct Case {
    const char* name;
    std::function<void(FacemeshTest&)> detect;
  };
  const vector2 larger(2 * kWidth, 2 * kHeight);
  const std::vector<Case> cases = {
      {"one face", [](FacemeshTest& t) { t.Result(Persons({FaceAt(kFacing)})); }},
      {"two faces: the first",
       [](FacemeshTest& t) {
         t.Result(Persons({FaceAt(kFacing), FaceAt(kAside)}));
       }},
      {"a detected frame twice the resolution",
       [&](FacemeshTest& t) {
         // Built by hand because Result passes no frame size. The landmarks are doubled and
         // reported with a frame of 1440 by 2560, so scaling them back to the camera's resolution
         // must give the same pose as the first case.
         auto result = value::Table::Make();
         result->rawset(value::Int(RecognitionComponent::cvFace), Persons({FaceAt(kFacing, 2.0f)}));
         t.recognition->Detected(value::Value(result), larger, vector3(0.0f));
       }},
  };
  const std::vector<pnp::Point3> mesh = detection::FaceMeshVertices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new scene and a new behaviour, so no tracker state carries over from
    // the case before.
    TearDown();
    SetUp();
    c.detect(*this);
    Frame();
    EXPECT_TRUE(Shown());
    // That is (0.13, 0.18, -0.25) in the world.
    EXPECT_LT(glm::distance(maskTransform->GetLocalPosition(), kFacing.translation + kCameraAt), 1e-3f);
    const maths::Quaternion q = maskTransform->GetLocalRotation();
    // Compares turned axes and not the quaternions, because q and -q are the same rotation. Two
    // axes are enough, as they fix the third.
    for (const vector3& axis : {vector3(1, 0, 0), vector3(0, 1, 0)})
      EXPECT_LT(glm::distance(q * axis, kFacing.rotation * axis), 1e-3f);
    const std::vector<maths::vector3> positions = *stream->GetVertexData();
    ASSERT_EQ(positions.size(), mesh.size());
    // The positions are those of the model without the pose, compared exactly: the head's movement
    // is carried by the transform alone.
    for (std::size_t v = 0; v < mesh.size(); ++v)
      ASSERT_EQ(positions[v], vector3(static_cast<float>(mesh[v].x()), static_cast<float>(mesh[v].y()),
                                      static_cast<float>(mesh[v].z())))
          << "vertex " << v + 1;
    // Both ends count and start from 1, so this is the whole mesh.
    EXPECT_EQ(stream->DirtyRange(), std::make_pair(std::int64_t(1), std::int64_t(mesh.size())));
    // The nose tip is drawn where the face's nose landmark was seen.
    const detection::HeadModelPoint& nose = detection::kHeadModelPoints[4];
    // Joins the parts checked above: mesh, transform and camera together must bring the nose back
    // to its landmark, within half a pixel.
    EXPECT_LT(glm::distance(Drawn(detection::kNoseTipVertex),
                            Seen(kFacing, vector3(static_cast<float>(nose.x), static_cast<float>(nose.y),
                                                  static_cast<float>(nose.z)))),
              0.5f);
  }
}

TEST_F(FacemeshTest, FaceDataFallBackPerEyeAndDropNegativeAdvancedLandmarks) {
  // Face numbers p are 1000 + p: landmark 105 (from 1) at (1208, 1209), landmark 106 at (1210, 1211).
  struct Case {
    const char* name;
    value::Value advanced, iris;
    bool useAdv;
    // Also shows where the limit lies: -1 at this position makes the behaviour drop the advanced
    // list, while 0 is still accepted.
    float at212;  // landmark position 212
    vector2 left, right;
  };
  // The left iris is read at positions 38 and 39 and the right one at 78 and 79, so a list from
  // 300 gives (338, 339) and (378, 379). An iris at (0, 0) counts as missing for that eye alone,
  // which falls back to the face's landmark 105 or 106. In the last case the second face has a
  // usable left iris at (738, 739), but the first face's landmark is taken instead.
  const std::vector<Case> cases = {
      {"advanced -1 at 212",
       Persons({Numbers(480, 5000, {{212, -1}})}),
       {},
       false,
       -1.0f,
       {1208, 1209},
       {1210, 1211}},
      {"advanced from 0 at 212",
       Persons({Numbers(480, 5000, {{212, 0}})}),
       {},
       true,
       0.0f,
       {1208, 1209},
       {1210, 1211}},
      {"left iris at (0, 0)",
       {},
       Persons({Numbers(80, 300, {{38, 0}, {39, 0}})}),
       false,
       -1.0f,
       {1208, 1209},
       {378, 379}},
      {"right iris at (0, 0)",
       {},
       Persons({Numbers(80, 300, {{78, 0}, {79, 0}})}),
       false,
       -1.0f,
       {338, 339},
       {1210, 1211}},
      {"second face's iris unused",
       {},
       Persons({Numbers(80, 300, {{38, 0}, {39, 0}}), Numbers(80, 700)}),
       false,
       -1.0f,
       {1208, 1209},
       {378, 379}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result(Persons({Numbers(434, 1000)}), c.advanced, c.iris);
    const std::optional<FaceData> face = behaviour->GetFaceData();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->useAdv, c.useAdv);
    // The list has its full size even without advanced landmarks; it is then filled with -1.
    ASSERT_EQ(face->landmarks.size(), 480u);
    EXPECT_EQ(face->landmarks[212], c.at212);
    // The last position, 5000 + 479 when the advanced list is used. In the first case it would
    // also be 5479 if just the negative entry had been dropped, so -1 shows that the whole list
    // was.
    EXPECT_EQ(face->landmarks[479], c.useAdv ? 5479.0f : -1.0f);
    EXPECT_EQ(face->leftEye, c.left);
    EXPECT_EQ(face->rightEye, c.right);
  }
}

TEST_F(FacemeshTest, LosingTheFaceHidesEveryFrameAndItsReturnResetsOnce) {
  Result(Persons({FaceAt(kFacing)}));
  Frame();
  ASSERT_TRUE(Shown());
  LogCapture log;
  // The result is there but has no first face.
  Result(Persons({}));
  Frame();
  Frame();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(log.Count("[Bilinear]: fail to get face data."), 2u);
  EXPECT_EQ(behaviour->Tracker()->resets(), 0) << "the reset waits for a face";
  Result(Persons({FaceAt(kAside)}));
  Frame();
  // Two frames were lost, yet there is one reset, made when the next face arrives.
  EXPECT_EQ(behaviour->Tracker()->resets(), 1);
  // The first frame and this one; frames without a face do not count as tracked.
  EXPECT_EQ(behaviour->Tracker()->tracks(), 2);
  EXPECT_TRUE(Shown());
  EXPECT_LT(glm::distance(maskTransform->GetLocalPosition(), kAside.translation + kCameraAt), 1e-3f);
  Frame();
  EXPECT_EQ(behaviour->Tracker()->resets(), 1) << "once";
}

TEST_F(FacemeshTest, WithoutACameraNothingHappensAndNothingIsLogged) {
  // Taken away before the first frame, so the behaviour never gets as far as making its tracker.
  behaviour->SetBound("camera", value::Value());
  // Makes the starting state explicit, so that hiding the node would be noticed.
  maskRender->SetRenderProperty(tamrixcore::RP_SHOW);
  Result(Persons({FaceAt(kFacing)}));
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(behaviour->Tracker(), nullptr);
  EXPECT_TRUE(Shown()) << "the node is left as it was";
  // An empty range: no vertex was written.
  EXPECT_EQ(stream->DirtyRange(), std::make_pair(std::int64_t(0), std::int64_t(0)));
}

// Each failure: its set-up, whether the node ends shown, and the lines each of two frames logs.
TEST_F(FacemeshTest, EachFailureHidesOrCarriesOnAndLogsEveryFrame) {
  struct Line {
    LogLevel level;
    const char* text;
  };
  struct Case {
    const char* name;
    std::function<void(FacemeshTest&)> arrange;
    std::optional<bool> shown;  // none: no render to show
    std::vector<Line> lines;
  };
  // Shared by the cases that fail at a later step and so need a proper face to get that far.
  const auto face = [](FacemeshTest& t) { t.Result(Persons({FaceAt(kFacing)})); };
  const std::vector<Case> cases = {
      {"tracker refuses to initialise",
       [&](FacemeshTest& t) {
         face(t);
         // Initialising fails before the node is touched, so it stays shown, unlike the cases
         // where the face data or the tracking fails.
         t.camera->FixedResolution({0.0f, 0.0f});
       },
       true,  // left as it was
       {{LogLevel::Error, "[Bilinear]: fail to init bilinear tracking."}}},
      {"no recognition component",
       [](FacemeshTest& t) { t.behaviour->SetBound("recognition", value::Value()); },
       false,
       {{LogLevel::Info, "[Bilinear]: NO REC"}, {LogLevel::Error, "[Bilinear]: fail to get face data."}}},
      {"no result",
       [](FacemeshTest&) {},
       false,
       {{LogLevel::Info, "[Bilinear]: NO RESULT"}, {LogLevel::Error, "[Bilinear]: fail to get face data."}}},
      {"no face list",
       [](FacemeshTest& t) { t.Result({}, {}, Persons({Numbers(80, 300)})); },
       false,
       {{LogLevel::Info, "[Bilinear]: NO RESULT"}, {LogLevel::Error, "[Bilinear]: fail to get face data."}}},
      {"a face list without a first face",
       [](FacemeshTest& t) { t.Result(Persons({})); },
       false,
       {{LogLevel::Error, "[Bilinear]: fail to get face data."}}},
      {"an orthographic camera: the default projection",
       [&](FacemeshTest& t) {
         face(t);
         // Not a stop: the behaviour logs that it uses the default projection, then tracks and
         // shows the mesh.
         t.camera->SetProjectionType(tamrixcore::PJ_ORTHOGRAPHIC);
       },
       true,
       {{LogLevel::Info, "[Bilinear]: Use default projection matrix of Bilinear Model."}}},
      {"landmarks that coincide",
       [](FacemeshTest& t) { t.Result(Persons({Numbers(434, 0, Everywhere(434, 5.0))})); },
       false,
       {{LogLevel::Error, "[Bilinear]: fail to track."}}},
      {"no vertex stream",
       [&](FacemeshTest& t) {
         face(t);
         t.mask->DeleteComponent(tamrixcore::CT_RENDER);
         // The new component has no vertex stream. The fixture's pointer must follow it, or Shown
         // would read the deleted component.
         t.maskRender =
             std::dynamic_pointer_cast<RenderComponent>(t.mask->CreateComponent(tamrixcore::CT_RENDER));
       },
       true,
       {{LogLevel::Error, "fail to get vtxstream"}}},
      {"no transform",
       [&](FacemeshTest& t) {
         face(t);
         t.mask->DeleteComponent(tamrixcore::CT_TRANSFORM);
       },
       true,
       {{LogLevel::Info, "[Bilinear]: WE HAVE NO TRANSFORM COMPOENENT!"}}},
      {"no render component",
       [&](FacemeshTest& t) {
         face(t);
         // `maskRender` still points to the removed component, so this case has no shown state to
         // compare.
         t.mask->DeleteComponent(tamrixcore::CT_RENDER);
       },
       std::nullopt,
       {{LogLevel::Info, "[Bilinear]: WE HAVE NO RENDER COMPOENENT!"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange(*this);
    // Starts after the arranging, so lines logged by the set-up are not counted.
    LogCapture log;
    Frame();
    Frame();
    if (c.shown) {
      EXPECT_EQ(Shown(), *c.shown);
    }
    for (const Line& line : c.lines) {
      EXPECT_TRUE(log.Contains(line.level, line.text)) << line.text;
      // Two frames ran, so a message logged just once fails here. At least two, since a frame may
      // log a text more than once.
      EXPECT_GE(log.Count(line.text), 2u) << line.text << ": every frame";
    }
  }
}

TEST_F(FacemeshTest, UnsettingTheCameraAfterInitialisingHidesSilently) {
  Result(Persons({FaceAt(kFacing)}));
  Frame();
  ASSERT_TRUE(Shown());
  // Unlike a camera missing from the start, this comes after a tracked frame, and the node is then
  // hidden instead of left as it was.
  behaviour->SetBound("camera", value::Value());
  LogCapture log;
  Frame();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FacemeshTest, TheBehaviourFileMakesOneAndTheSettersLog) {
  // The loader returns a plain table; the cast checks that the file made the native behaviour and
  // gives null otherwise.
  const std::shared_ptr<value::Table> loaded = core::LoadBehavior(kFacemeshBehaviorPath);
  const auto made = std::dynamic_pointer_cast<FacemeshBehavior>(loaded);
  ASSERT_NE(made, nullptr);
  LogCapture log;
  made->SetBound("camera", value::Value(camera));
  EXPECT_TRUE(log.Lines().empty()) << "a restore logs nothing";
  // The setters store the same references as SetBound but log as well, which is why a restore
  // takes the other way.
  made->SetCamera(camera);
  made->SetRecongnition(recognition);
  EXPECT_TRUE(log.Contains("[Bilinear]: SET CAMERA"));
  EXPECT_TRUE(log.Contains("[Bilinear]: SET REC"));
  EXPECT_EQ(made->GetCamera(), camera);
  EXPECT_EQ(made->GetRecongnition(), recognition);
}

TEST_F(FacemeshTest, InitMeshTakesSixteenBitIndicesAndFlippedCoordinates) {
  // Six indices make two triangles and the four numbers are the coordinates of two vertices.
  // (0.25, 0.75) is stored as (0.75, 0.25) and (1, 0) as (0, 1); the third vertex gets none and
  // keeps its (0, 0).
  behaviour->InitMesh({0, 1, 2, 2, 1, 3}, {0.25f, 0.75f, 1.0f, 0.0f});
  const tamrixcore::IndicesStreamPtr indices = maskRender->GetIndexStream();
  ASSERT_NE(indices, nullptr);
  // The stream reports 16-bit indices, although Indices() hands them out as 32-bit numbers.
  EXPECT_EQ(indices->GetIndicesType(), tamrixcore::IT_UINT16);
  EXPECT_EQ(indices->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  const std::vector<float>& uv = stream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data;
  EXPECT_EQ(std::vector<float>(uv.begin(), uv.begin() + 6),
            (std::vector<float>{0.75f, 0.25f, 0.0f, 1.0f, 0.0f, 0.0f}));
  // Covers just the two vertices given coordinates, counted from 1, while the indices above count
  // from 0.
  EXPECT_EQ(stream->DirtyRange(), std::make_pair(std::int64_t(1), std::int64_t(2)));
}

TEST_F(FacemeshTest, ANodePinnedToTheTrackedMeshRidesOnItsVertexInTheEditor) {
  core::SetFlag(core::kEditorFlag, value::Value(value::Bool(true)));
  Result(Persons({FaceAt(kFacing)}));
  // The mesh must have its positions and its pose before the pin is placed; until then every
  // vertex lies at zero and none could be told from another.
  Frame();
  tamrixcore::NodePtr pin = scene->CreateNode(tamrixcore::CT_NODE);
  mask->AttachNode(pin);
  const std::shared_ptr<TransformComponent> pinTransform = Transform(pin);
  pin->CreateComponent(tamrixcore::CT_RENDER);
  // Put where the nose tip is drawn now, it picks that vertex.
  const vector3 nose(maskTransform->GetWorldTransform() *
                     maths::vector4((*stream->GetVertexData())[detection::kNoseTipVertex - 1], 1.0f));
  // Set in world space, because the pin is a child of the mask and its local position would be
  // relative to the moving mask.
  pinTransform->SetWorldPosition(nose);
  auto pinned = std::dynamic_pointer_cast<attachmesh::AttachmeshBehavior>(
      core::LoadBehavior(attachmesh::kAttachmeshBehaviorPath));
  ASSERT_NE(pinned, nullptr);
  pinned->rawset("Node", value::Value(pin));
  ASSERT_TRUE(pinned->Setup(pin, mask));
  pinned->SetRun(true);
  pinned->Awake();
  // Goes to another pose and back, so a pin that drifted or stayed behind would miss at least one
  // of the targets.
  for (const Pose& pose : {kFacing, kAside, kFacing}) {
    Result(Persons({FaceAt(pose)}));
    // The mask moves first and the pin after it; the other way round the pin would follow the pose
    // of the frame before.
    Frame();
    pinned->Update(1.0 / 30.0);
    // The vertex picked at the start has to stay the same, and it counts from 1.
    EXPECT_EQ(pinned->GetAttachIdx(), std::optional<std::int64_t>(detection::kNoseTipVertex));
    const detection::HeadModelPoint& n = detection::kHeadModelPoints[4];
    // Worked out from the head model and the pose, not from the mesh or the mask's transform, so
    // it checks the whole chain independently.
    const vector3 want =
        pose.rotation * vector3(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)) +
        pose.translation + kCameraAt;
    EXPECT_LT(glm::distance(pinTransform->GetWorldPosition(), want), 1e-3f);
  }
}

}  // namespace
}  // namespace glimmora::behaviors::facemesh
