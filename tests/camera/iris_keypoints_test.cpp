// A host's iris keypoints in the runtime: they become the ML service's iris answer in pixels of the
// detection frame, which the registry's iris detector then answers in relative coordinates with the
// seen flags as confidences; malformed ones are refused and leave the last answer.
#include "embedding/iris_keypoints.h"

#include <gtest/gtest.h>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"

namespace glimmora::embedding {
namespace {

constexpr std::int64_t kIris = detection_defined::detectType::IrisDetection;

// One person: point i at (10 i, 20 i) of a 720 x 1280 frame, seen but every fifth.
IrisKeypoints OnePerson() {
  IrisKeypoints irises;
  irises.width = 720;
  irises.height = 1280;
  for (int i = 0; i < 40; ++i) {
    irises.xy.push_back(10.0f * i);
    irises.xy.push_back(20.0f * i);
    irises.seen.push_back(i % 5 != 0);
  }
  return irises;
}

TEST(IrisKeypoints, TheRegistrysIrisDetectorAnswersTheHandedPoints) {
  runtime::Runtime& runtime = runtime::Current();
  auto& registry = runtime.Get<detection::faceseg>();
  registry.RegisterAllSeg();
  registry.SetSegMark(kIris, true);
  registry.Initialize(360, 640);  // the detection frame: half the host's
  std::string error;
  ASSERT_TRUE(HandIrisKeypoints(runtime, OnePerson(), error)) << error;
  const mlservice::TypeFeed& feed =
      runtime.Get<mlservice::ServiceFeed>().For(detection_defined::MLServiceType(kIris));
  ASSERT_TRUE(feed.run.array && feed.run.confidences);
  ASSERT_EQ(feed.run.array->size(), 40u);
  EXPECT_EQ((*feed.run.array)[3], maths::vector2(15, 30)) << "moved to the detection frame's pixels";

  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(360, 640);
  stream->pixels.assign(360 * 640 * 4, 0);
  registry.Update(stream, 0.03);
  const std::optional<detection::KeypointAnswer> answer = registry.GetSegKeypointArray(kIris);
  ASSERT_TRUE(answer && answer->points && answer->confidences);
  ASSERT_EQ(answer->points->size(), 40u);
  for (int i : {0, 3, 39}) {
    EXPECT_NEAR((*answer->points)[i].x, 5.0f * i / 360 * 2 - 1, 1e-5) << i;
    EXPECT_NEAR((*answer->points)[i].y, 1 - 10.0f * i / 640 * 2, 1e-5) << i;
    EXPECT_EQ((*answer->confidences)[i], i % 5 != 0 ? 1.0f : 0.0f) << i;
  }
}

TEST(IrisKeypoints, MalformedPointsAreRefusedAndLeaveTheLastAnswer) {
  runtime::Runtime& runtime = runtime::Current();
  std::string error;
  ASSERT_TRUE(HandIrisKeypoints(runtime, OnePerson(), error));
  struct Case {
    const char* what;
    IrisKeypoints irises;
    const char* reason;
  };
  IrisKeypoints noSize = OnePerson(), short_ = OnePerson(), oddNumbers = OnePerson(), flags = OnePerson();
  noSize.width = 0;
  short_.xy.resize(78);
  short_.seen.resize(39);
  oddNumbers.xy.push_back(1);
  flags.seen.pop_back();
  const Case cases[] = {{"no frame size", noSize, "0x1280"},
                        {"39 points", short_, "40 a person"},
                        {"an x without its y", oddNumbers, "40 a person"},
                        {"a flag short", flags, "39 seen flags for 40"}};
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(HandIrisKeypoints(runtime, c.irises, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  const mlservice::TypeFeed& feed =
      runtime.Get<mlservice::ServiceFeed>().For(detection_defined::MLServiceType(kIris));
  EXPECT_EQ(feed.run.array->size(), 40u);
  IrisKeypoints none;
  none.width = none.height = 4;
  EXPECT_TRUE(HandIrisKeypoints(runtime, none, error)) << "no points: no irises";
  EXPECT_TRUE(feed.run.array->empty());
}

}  // namespace
}  // namespace glimmora::embedding
