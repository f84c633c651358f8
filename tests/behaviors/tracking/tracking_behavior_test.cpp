// The face tracking behaviour: the face data it assembles from a recognition result (advanced
// landmarks, pupils and their fall-backs, the first person of each kind), what it logs for missing
// input, and that without a camera it does nothing at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviors/tracking/tracking_behavior.h"
#include "core/members/member_register.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tracking {
namespace {

using vision::RecognitionComponent;

// A person's number list: position p holds base + p, except where `set` says otherwise.
value::Value Person(std::size_t size, double base, std::vector<std::pair<std::size_t, double>> set = {}) {
  // Entries in `set` count from 0 and must lie below `size`. A size of 0 gives a person with an
  // empty list.
  std::vector<double> numbers(size);
  for (std::size_t p = 0; p < size; ++p) numbers[p] = base + static_cast<double>(p);
  for (const auto& [p, v] : set) numbers[p] = v;
  value::Values list;
  for (double n : numbers) list.push_back(value::Num(n));
  return value::Value(value::Table::List(list));
}

// The order of the arguments is the order of the people, so the first one is the person the face
// data should come from.
value::Value Persons(std::initializer_list<value::Value> persons) {
  return value::Value(value::Table::List(persons));
}

class TrackingBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("tracking");
    node = scene->CreateNode(tamrixcore::CT_NODE);
    scene->GetRootNode()->AttachNode(node);
    recognition =
        std::dynamic_pointer_cast<RecognitionComponent>(node->CreateComponent(vision::CT_CV_RECOGNITION));
    tracker = std::dynamic_pointer_cast<face::tolmi::TrackingComponent>(
        node->CreateComponent(face::tolmi::CT_TRACK));
    camera =
        std::dynamic_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    // Each pointer comes from a cast that gives null for a component of another type. Stopping
    // here keeps the tests from using one.
    ASSERT_TRUE(recognition && tracker && camera);
    // Nothing is bound yet, so a test can leave out the camera or the recognition and see what
    // happens.
    behaviour = TrackingBehavior::Make(glimmora::testing::Classes());
  }
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  }

  // A result of these kinds (absent values are left out).
  void Result(value::Value face, value::Value advanced = {}, value::Value iris = {},
              value::Value tongue = {}) {
    // An absent argument leaves its key out of the table, which differs from a kind that is
    // present with an empty list of people.
    auto result = value::Table::Make();
    if (!face.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvFace), face);
    if (!advanced.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvAdvancedLandmark), advanced);
    if (!iris.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvIrisDetection), iris);
    if (!tongue.isAbsent()) result->rawset(value::Int(RecognitionComponent::cvTongueDetection), tongue);
    recognition->SetResult(value::Value(result));
  }
  // SetBound assigns the members without the log lines of the setters, so tests that count lines
  // start clean.
  void Bind() {
    behaviour->SetBound("camera", value::Value(camera));
    behaviour->SetBound("recognition", value::Value(recognition));
    behaviour->SetBound("tracking", value::Value(tracker));
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  std::shared_ptr<RecognitionComponent> recognition;
  std::shared_ptr<face::tolmi::TrackingComponent> tracker;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  std::shared_ptr<TrackingBehavior> behaviour;
};

TEST_F(TrackingBehaviorTest, FaceDataTakeTheFirstPersonOfEachKindWithTheirFallBacks) {
  Bind();
  struct Case {
    const char* name;
    value::Value advanced, iris, tongue;
    bool wantAdvanced;
    maths::vector2 left, right;
    float tongueValue;
  };
  // Face landmark k is (1000 + 2k, 1001 + 2k): landmark 104 (1208, 1209), 105 (1210, 1211).
  const maths::vector2 lm104(1208, 1209), lm105(1210, 1211);
  // An iris person has the left pupil at positions 38 and 39 and the right at 78 and 79: base 300
  // gives (338, 339) and (378, 379). Only an exact (0, 0) falls back, and for that eye alone. For
  // the advanced landmarks, -1 at position 212 marks them as invalid, while 0 there is valid.
  const std::vector<Case> cases = {
      {"advanced -1 at 212", Persons({Person(480, 5000, {{212, -1}})}), {}, {}, false, lm104, lm105, 0},
      {"advanced valid", Persons({Person(480, 5000)}), {}, {}, true, lm104, lm105, 0},
      {"advanced 0 at 212 counts", Persons({Person(480, 5000, {{212, 0}})}), {}, {}, true, lm104, lm105, 0},
      {"left pupil exactly (0, 0)",
       {},
       Persons({Person(80, 300, {{38, 0}, {39, 0}})}),
       {},
       false,
       lm104,
       {378, 379},
       0},
      {"pupil (0, 5) is kept",
       {},
       Persons({Person(80, 300, {{38, 0}, {39, 5}})}),
       {},
       false,
       {0, 5},
       {378, 379},
       0},
      {"two people: the first",
       Persons({Person(480, 5000), Person(480, 9000)}),
       Persons({Person(80, 300), Person(80, 700)}),
       Persons({Person(1, 0.25), Person(1, 0.75)}),
       true,
       {338, 339},
       {378, 379},
       0.25f},
      {"an empty iris person", {}, Persons({Person(0, 0)}), {}, false, lm104, lm105, 0},
  };
  for (const Case& c : cases) {
    // The second face has base 8000, so a value taken from the wrong person would be far off in
    // the checks below.
    Result(Persons({Person(434, 1000), Person(434, 8000)}), c.advanced, c.iris, c.tongue);
    const std::optional<FaceData> data = behaviour->GetFaceData();
    ASSERT_TRUE(data) << c.name;
    EXPECT_EQ(data->useAdv, c.wantAdvanced) << c.name;
    // 212 numbers for the face's 106 points, followed by positions 212 to 479 for the advanced
    // ones. The length is the same whether those are valid or not.
    ASSERT_EQ(data->landmarks.size(), 480u) << c.name;
    for (std::size_t p = 0; p < 212; ++p)
      ASSERT_EQ(data->landmarks[p], 1000.0f + static_cast<float>(p)) << c.name;
    // Lists in a value table count from 1: at(1) is the first person, and position p is read at p
    // + 1. The advanced numbers keep their own positions and are not moved to the front.
    for (std::size_t p = 212; p < 480; ++p) {
      // The advanced person's own number at p, or -1 for every coordinate without valid ones.
      const float want =
          c.wantAdvanced
              ? static_cast<float>(
                    *c.advanced.tablePointer()->at(1).tablePointer()->at(std::int64_t(p) + 1).asNumber())
              : -1.0f;
      ASSERT_EQ(data->landmarks[p], want) << c.name << " position " << p;
    }
    ASSERT_EQ(data->visibility.size(), 106u);
    // Visibility is every second number from position 222 on: k = 0 gives 1222 and k = 105 gives
    // 1432, still inside the 434 numbers of a face.
    for (std::size_t k = 0; k < 106; ++k)
      ASSERT_EQ(data->visibility[k], 1222.0f + 2.0f * static_cast<float>(k)) << c.name;
    // The three angles also lie two apart, at positions 216, 218 and 220.
    EXPECT_EQ(data->euler, maths::vector3(1216, 1218, 1220)) << c.name;
    EXPECT_EQ(data->leftEye, c.left) << c.name;
    EXPECT_EQ(data->rightEye, c.right) << c.name;
    // The tongue is the first number of the first person, 0.25 and not 0.75, and 0 if that kind is
    // missing.
    EXPECT_EQ(data->tongue, c.tongueValue) << c.name;
  }
}

TEST_F(TrackingBehaviorTest, MissingInputLogsItsCauseThenTheError) {
  struct Case {
    const char* name;
    bool withRecognition;
    // Empty means a result that has the face kind but nobody in it. An absent value means that
    // there is no result at all.
    std::optional<value::Value> result;
    const char* cause;  // null: no information line
  };
  // The last case gets past both checks that log a cause and fails only when the first person is
  // looked up, so the error stands alone.
  const std::vector<Case> cases = {
      {"no recognition", false, std::nullopt, "[Bilinear]: NO REC"},
      {"no result", true, value::Value(), "[Bilinear]: NO RESULT"},
      {"no face kind", true, value::Value(value::Table::Make()), "[Bilinear]: NO RESULT"},
      {"no first person", true, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    // A new behaviour for each case, because a recognition bound in an earlier one would otherwise
    // remain.
    behaviour = TrackingBehavior::Make(glimmora::testing::Classes());
    behaviour->SetBound("camera", value::Value(camera));
    behaviour->SetBound("tracking", value::Value(tracker));
    if (c.withRecognition) behaviour->SetBound("recognition", value::Value(recognition));
    if (c.result)
      recognition->SetResult(*c.result);
    else
      Result(Persons({}));
    // Capturing starts after the set-up, so the exact line count covers the update alone.
    corelib::LogCapture log;
    behaviour->Update(1.0 / 30.0);
    const auto lines = log.Lines();
    const std::size_t want = c.cause ? 2 : 1;
    // An assertion, since the checks below index the first line and take the last.
    ASSERT_EQ(lines.size(), want) << c.name;
    if (c.cause) {
      EXPECT_EQ(lines[0].text, c.cause) << c.name;
    }
    EXPECT_EQ(lines.back().level, corelib::LogLevel::Error) << c.name;
    EXPECT_EQ(lines.back().text, "[Bilinear]: fail to get face data.") << c.name;
  }
}

TEST_F(TrackingBehaviorTest, ACameraAndAFaceFeedTheTrackerAndNoCameraDoesNothingAtAll) {
  camera->SetProjectionType(tamrixcore::PJ_ORTHOGRAPHIC);
  // Tracker and recognition are bound but no result is set. An update that went past the missing
  // camera would log an error, so the empty log shows that it stopped before that.
  behaviour->SetBound("tracking", value::Value(tracker));
  behaviour->SetBound("recognition", value::Value(recognition));
  {
    corelib::LogCapture log;
    behaviour->Update(1.0 / 30.0);
    EXPECT_TRUE(log.Lines().empty()) << "without a camera, not even the error";
    // The width is still 0, so the tracker was given no camera data either.
    EXPECT_EQ(tracker->GetCameraData().width, 0);
  }
  behaviour->SetBound("camera", value::Value(camera));
  Result(Persons({Person(434, 100)}));
  behaviour->Update(1.0 / 30.0);
  const maths::vector2 size = camera->GetCameraResolution();
  // The resolution is held as floats and reaches the tracker as whole numbers, so the expected
  // values are cut the same way.
  EXPECT_EQ(tracker->GetCameraData().width, static_cast<int>(size.x));
  EXPECT_EQ(tracker->GetCameraData().height, static_cast<int>(size.y));
  EXPECT_EQ(tracker->GetCameraData().projectionType, static_cast<std::int64_t>(camera->GetProjectionType()));
  // One update with a face is enough: the face data reaches the tracker in the same call as the
  // camera data.
  EXPECT_TRUE(tracker->IsTracked());
}

TEST_F(TrackingBehaviorTest, SettersLogAndABundleRestoreAssignsSilently) {
  {
    // This capture ends with its block, so the one below sees only the lines of the setters.
    corelib::LogCapture log;
    Bind();
    EXPECT_TRUE(log.Lines().empty());
  }
  corelib::LogCapture log;
  // The setters take the same components that are already bound, and each still logs its line.
  behaviour->SetCamera(camera);
  behaviour->SetRecongnition(recognition);
  behaviour->SetTracking(tracker);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "[Bilinear]: SET CAMERA");
  EXPECT_EQ(lines[1].text, "[Bilinear]: SET REC");
  EXPECT_EQ(lines[2].text, "[Bilinear]: SET TRACKING");
  EXPECT_EQ(behaviour->GetTracking(), tracker);
  EXPECT_EQ(behaviour->GetResolution(), camera->GetCameraResolution());
  // The member is registered as a reference to another object, which is looked up by its name,
  // "recognition".
  EXPECT_TRUE(core::isMemberTypeReference(value::Value(behaviour), "recognition"));
}

}  // namespace
}  // namespace glimmora::behaviors::tracking
