#include "detection/records/face_info.h"

#include <gtest/gtest.h>

#include <thread>

#include "detection/records/action_info.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection {
namespace {
using maths::vector2;

constexpr FrameSize kPortrait{720.0f, 1280.0f};
constexpr FrameSize kLandscape{1280.0f, 720.0f};

void ExpectPoint(const std::optional<vector2>& actual, vector2 expected) {
  ASSERT_TRUE(actual);
  EXPECT_FLOAT_EQ(actual->x, expected.x);
  EXPECT_FLOAT_EQ(actual->y, expected.y);
}
void ExpectPoint(const vector2& actual, vector2 expected) {
  ExpectPoint(std::optional<vector2>(actual), expected);
}

class FaceInfoTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  FaceFrameSize& shared = rt->Get<FaceFrameSize>();
};

TEST_F(FaceInfoTest, CornersAndCentreConvertBothWays) {
  struct Case {
    const char* name;
    vector2 pixel;
    vector2 relative;
  };
  for (const FrameSize size : {kPortrait, kLandscape}) {
    const Case cases[] = {{"TopLeft", {0.0f, 0.0f}, {-1.0f, 1.0f}},
                          {"BottomRight", {size.x, size.y}, {1.0f, -1.0f}},
                          {"Centre", {size.x / 2, size.y / 2}, {0.0f, 0.0f}},
                          {"Quarter", {size.x / 4, size.y / 4}, {-0.5f, 0.5f}}};
    faceinfo face(size, runtime::Current().Get<FaceFrameSize>());
    actioninfo action(size);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(size.x) + "x" + std::to_string(size.y));
      face.PushKeypoint(c.pixel.x, c.pixel.y);
      ExpectPoint(face.Keypoint.back(), c.relative);
      ExpectPoint(face.PixelKeypoint.back(), c.pixel);
      ExpectPoint(face.toAbsoluteCoordinates(c.relative), c.pixel);
      action.PushCenter(c.pixel.x, c.pixel.y);
      ExpectPoint(action.GetCenter(), c.relative);
    }
  }
}

TEST_F(FaceInfoTest, ExtraForeheadExtendedPointsAndRectAreRelative) {
  faceinfo face(kLandscape, runtime::Current().Get<FaceFrameSize>());
  EXPECT_FALSE(face.GetRect());
  EXPECT_FALSE(face.GetRotation());
  face.PushExtraKeypoint(0.0f, 720.0f);
  face.PushForeheadLandmark(1280.0f, 0.0f);
  face.PushExtended(640.0f, 360.0f);
  face.PushRect(320.0f, 180.0f, 960.0f, 540.0f);
  face.PushRotation(10.0f, -5.0f, 30.0f);
  face.PushBlocking(0.25f);
  ExpectPoint(face.GetExtraKeypoint(0), {-1.0f, -1.0f});
  ExpectPoint(face.GetForeheadLandmark().at(0), {1.0f, 1.0f});
  ExpectPoint(face.GetExtended(0), {0.0f, 0.0f});
  ASSERT_TRUE(face.GetRect());
  EXPECT_EQ(*face.GetRect(), maths::vector4(-0.5f, 0.5f, 0.5f, -0.5f));  // top above bottom
  EXPECT_EQ(*face.GetRotation(), maths::vector3(10.0f, -5.0f, 30.0f));   // pitch, roll, yaw as pushed
  EXPECT_EQ(face.GetBlocking(0), 0.25f);
}

TEST_F(FaceInfoTest, EntriesBeyondTheListAreNothingAndArraysAreTheRecordsOwn) {
  faceinfo face(kLandscape, runtime::Current().Get<FaceFrameSize>());
  face.PushKeypoint(10.0f, 20.0f);
  EXPECT_TRUE(face.GetKeypoint(0));
  EXPECT_FALSE(face.GetKeypoint(1));
  EXPECT_FALSE(face.GetKeypoint(-1));
  EXPECT_FALSE(face.GetExtraKeypoint(0));
  EXPECT_FALSE(face.GetExtended(0));
  EXPECT_FALSE(face.GetBlocking(0));
  face.GetKeypointArray()[0] = {0.5f, 0.5f};
  ExpectPoint(face.GetKeypoint(0), {0.5f, 0.5f});
  EXPECT_EQ(&face.GetPixelKeypointArray(), &face.PixelKeypoint);
  EXPECT_EQ(&face.GetBlockingArray(), &face.blocking);
}

TEST_F(FaceInfoTest, WriteBackChangesTheLandmarksButNotThePixelsAsDetected) {
  faceinfo face(kLandscape, runtime::Current().Get<FaceFrameSize>());
  for (int i = 0; i < 106; ++i) face.PushKeypoint(static_cast<float>(i), static_cast<float>(2 * i));
  for (int i = 0; i < 3; ++i) face.PushForeheadLandmark(0.0f, 0.0f);
  const faceinfo::Points detected = face.PixelKeypoint;
  const vector2 untouched = face.Keypoint[50];
  face.UpdateKeypoints({{0.1f, 0.2f}, {-0.3f, 0.4f}});
  ExpectPoint(face.GetKeypointArray()[0], {0.1f, 0.2f});
  ExpectPoint(face.GetKeypointArray()[1], {-0.3f, 0.4f});
  ExpectPoint(face.toAbsoluteCoordinates(face.Keypoint[1]), {(1 - 0.3f) * 640.0f, (1 - 0.4f) * 360.0f});
  ExpectPoint(face.GetKeypointArray()[50], untouched);  // beyond the points given: as it was
  EXPECT_EQ(face.GetKeypointArray().size(), 106u);
  EXPECT_EQ(face.GetPixelKeypointArray(), detected);

  face.UpdateForeheadKeypoints({{0.9f, 0.9f}});
  ExpectPoint(face.forehead[0], {0.9f, 0.9f});
  ExpectPoint(face.forehead[2], {-1.0f, 1.0f});
  face.UpdateExtraKeypoints({{0.5f, 0.5f}});
  ExpectPoint(face.GetExtraKeypoint(0), {0.5f, 0.5f});
}

TEST_F(FaceInfoTest, DetailPointsGatherThreeLandmarkRunsAndEveryExtraPoint) {
  faceinfo face(kLandscape, runtime::Current().Get<FaceFrameSize>());
  for (int i = 0; i < 106; ++i) face.PushKeypoint(static_cast<float>(i), 0.0f);
  const auto& withoutExtra = face.GetDetailpointArray();
  ASSERT_EQ(withoutExtra.size(), 182u);
  for (size_t d = 0; d < 182; ++d) EXPECT_EQ(withoutExtra[d].has_value(), d < 48) << d;

  for (int i = 0; i < 134; ++i) face.PushExtraKeypoint(0.0f, static_cast<float>(i));
  const auto& detail = face.GetDetailpointArray();
  ASSERT_EQ(detail.size(), 182u);
  struct Run {
    size_t first, count;
    const faceinfo::Points& from;
    size_t fromFirst;
  };
  for (const Run& run : {Run{0, 33, face.Keypoint, 0}, Run{33, 9, face.Keypoint, 43},
                         Run{42, 6, face.Keypoint, 78}, Run{48, 134, face.ExtraKeypoint, 0}})
    for (size_t i = 0; i < run.count; ++i) {
      ASSERT_TRUE(detail[run.first + i]) << run.first + i;
      EXPECT_EQ(*detail[run.first + i], run.from[run.fromFirst + i]) << run.first + i;
    }

  // Refilled on every call: write-back shows, and a face without points gives only empty entries.
  face.UpdateKeypoints({{0.7f, 0.7f}});
  EXPECT_EQ(*face.GetDetailpointArray()[0], vector2(0.7f, 0.7f));
  faceinfo empty(kLandscape, runtime::Current().Get<FaceFrameSize>());
  for (const auto& entry : empty.GetDetailpointArray()) EXPECT_FALSE(entry);
}

TEST_F(FaceInfoTest, ANewFaceRecordChangesTheConversionsOfOlderOnesButNotOfActions) {
  faceinfo older(kPortrait, runtime::Current().Get<FaceFrameSize>());
  actioninfo action(kPortrait);
  ExpectPoint(older.toAbsoluteCoordinates({1.0f, -1.0f}), {720.0f, 1280.0f});
  faceinfo newer(kLandscape, runtime::Current().Get<FaceFrameSize>());
  EXPECT_EQ(shared.Get(), kLandscape);
  ExpectPoint(older.toAbsoluteCoordinates({1.0f, -1.0f}), {1280.0f, 720.0f});
  older.PushKeypoint(1280.0f, 720.0f);
  ExpectPoint(older.Keypoint.back(), {1.0f, -1.0f});
  action.PushCenter(720.0f, 1280.0f);
  ExpectPoint(action.GetCenter(), {1.0f, -1.0f});
  EXPECT_EQ(action.size, kPortrait);
}

// A parse service builds records on its own thread, where no runtime is current; they convert with
// their frame's size and join the shared size only when the script thread receives them.
TEST_F(FaceInfoTest, RecordsBuiltOffTheScriptThreadShareTheSizeWhenReceived) {
  faceinfo current(kLandscape, runtime::Current().Get<FaceFrameSize>());
  FaceList parsed;
  std::thread worker([&parsed] {
    for (int i = 0; i < 2; ++i) {
      auto face = faceinfo::Detached(kPortrait);
      face->PushKeypoint(720.0f, 1280.0f);
      parsed.push_back(face);
    }
  });
  worker.join();
  parsed.push_back(nullptr);
  EXPECT_EQ(shared.Get(), kLandscape);  // building them changed nothing here
  ASSERT_TRUE(parsed[0]->isDetached());
  ExpectPoint(parsed[0]->Keypoint[0], {1.0f, -1.0f});
  ExpectPoint(parsed[0]->toAbsoluteCoordinates({1.0f, -1.0f}), {720.0f, 1280.0f});

  ReceiveFaces(parsed, shared);
  EXPECT_EQ(shared.Get(), kPortrait);
  EXPECT_FALSE(parsed[0]->isDetached());
  ExpectPoint(current.toAbsoluteCoordinates({1.0f, -1.0f}), {720.0f, 1280.0f});
  faceinfo later(
      kLandscape,
      runtime::Current().Get<FaceFrameSize>());  // from now on the received records follow the shared size
  ExpectPoint(parsed[1]->toAbsoluteCoordinates({1.0f, -1.0f}), {1280.0f, 720.0f});
  EXPECT_FALSE(logs.Contains(corelib::LogLevel::Error, "faceinfo"));
}

TEST_F(FaceInfoTest, AFrameSizeThatIsNotValidIsLoggedAndConvertsToFinitePoints) {
  faceinfo first(FrameSize{0.0f, 0.0f}, runtime::Current().Get<FaceFrameSize>());
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "faceinfo: frame size"));
  first.PushKeypoint(100.0f, 100.0f);
  ExpectPoint(first.Keypoint[0], {0.0f, 0.0f});
  ExpectPoint(first.toAbsoluteCoordinates({0.5f, 0.5f}), {0.0f, 0.0f});

  faceinfo good(kLandscape, runtime::Current().Get<FaceFrameSize>());
  logs.Clear();
  faceinfo bad(FrameSize{-5.0f, std::numeric_limits<float>::quiet_NaN()},
               runtime::Current().Get<FaceFrameSize>());
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "is not valid"));
  EXPECT_EQ(shared.Get(), kLandscape);  // the size in force stays
  bad.PushKeypoint(1280.0f, 0.0f);
  ExpectPoint(bad.Keypoint[0], {1.0f, 1.0f});

  logs.Clear();
  auto detached = faceinfo::Detached(FrameSize{0.0f, 720.0f});
  EXPECT_TRUE(logs.Lines().empty());  // off the script thread nothing is logged...
  detached->Receive(shared);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "is not valid"));  // ...until it is received
  EXPECT_EQ(shared.Get(), kLandscape);
}

TEST_F(FaceInfoTest, ARecordOutlivesTheRuntimeThatMadeIt) {
  std::shared_ptr<faceinfo> kept;
  {
    glimmora::testing::TestRuntime other;
    kept = std::make_shared<faceinfo>(kPortrait, runtime::Current().Get<FaceFrameSize>());
  }
  ExpectPoint(kept->toAbsoluteCoordinates({0.0f, 0.0f}), {360.0f, 640.0f});
  EXPECT_EQ(shared.Get(), FrameSize(0.0f, 0.0f));  // the other runtime's size was its own
}

TEST(ActionInfo, StartsEmptyAndKeepsWhatIsPushed) {
  glimmora::testing::TestRuntime rt;
  actioninfo action(kLandscape);
  EXPECT_EQ(action.GetActionID(), 0);
  EXPECT_EQ(action.GetHandFingerUp(), value::Bool(false));
  EXPECT_NE(action.GetHandFingerUp(), value::Int(0));
  EXPECT_FALSE(action.GetCenter());
  EXPECT_FALSE(action.GetRect());
  action.PushActionID(2048);
  action.PushHandFingerUp(value::Num(1.0));
  action.PushRect(0.0f, 0.0f, 1280.0f, 720.0f);
  EXPECT_EQ(action.GetActionID(), 2048);
  EXPECT_EQ(action.GetHandFingerUp(), value::Num(1.0));
  EXPECT_EQ(*action.GetRect(), maths::vector4(-1.0f, 1.0f, 1.0f, -1.0f));
  actioninfo early(FrameSize{0.0f, 0.0f});  // before the first frame: finite, never infinities
  early.PushCenter(10.0f, 10.0f);
  EXPECT_EQ(*early.GetCenter(), vector2(0.0f, 0.0f));
}

}  // namespace
}  // namespace glimmora::detection
