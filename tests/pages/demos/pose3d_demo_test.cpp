// The 3D pose demo: its network loaded at Initialize, Estimates over the frame's body points giving
// the shipped network's lift (predicted here from its documented weights), a result that replaces
// the last, and body points or network files that are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feature/page_entry.h"
#include "pages/demos/pose3d_test.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::demos {
namespace {

// 14 points (x, y) of a figure, with some below y = 0.
std::vector<double> Figure(double shift) {
  std::vector<double> points;
  for (int i = 0; i < 14; ++i) {
    points.push_back(10.0 * i - 60 + shift);
    points.push_back(100.0 - 15.0 * i + shift);
  }
  return points;
}

// The shipped network: joint j < 14 is point j with depth max(0, y / 2); joints 14 and 15 the
// centroid with its depth.
std::vector<float> Lift(const std::vector<double>& points) {
  std::vector<float> joints;
  double sx = 0, sy = 0;
  for (int j = 0; j < 14; ++j) {
    const double x = points[2 * j], y = points[2 * j + 1];
    joints.insert(joints.end(),
                  {static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::max(0.0, y / 2))});
    sx += x / 14, sy += y / 14;
  }
  for (int j = 0; j < 2; ++j)
    joints.insert(joints.end(), {static_cast<float>(sx), static_cast<float>(sy),
                                 static_cast<float>(std::max(0.0, sy / 2))});
  return joints;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
}

class Pose3dDemoTest : public ::testing::Test {
 protected:
  std::unique_ptr<Pose3dTest> Make() {
    auto demo = std::make_unique<Pose3dTest>(runtime, [this] { return points; });
    demo->SetAgent(value::Value(demo->Object()));
    return demo;
  }

  runtime::Runtime& runtime = runtime::Current();
  std::optional<std::vector<double>> points;
};

TEST_F(Pose3dDemoTest, InitializeLoadsTheNetworkOnTheServiceThreads) {
  corelib::LogCapture log;
  const auto demo = Make();
  ASSERT_TRUE(demo->CallEntry("Initialize"));
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << "the shipped network loads";
  EXPECT_EQ(demo->threads, runtime.Get<corelib::IServicesSystem>().GetThreadCount());
  ASSERT_TRUE(demo->net && demo->extractor);
  EXPECT_TRUE(demo->net->Ready());
  EXPECT_EQ(demo->extractor->NumThreads(), std::max(1, demo->threads));
  EXPECT_TRUE(demo->output.empty());
}

TEST_F(Pose3dDemoTest, EstimatesLeavesOneResultThatReplacesTheLast) {
  const auto demo = Make();
  demo->Initialize();
  for (double shift : {0.0, 7.5, -200.0}) {
    SCOPED_TRACE(shift);
    points = Figure(shift);
    EXPECT_TRUE(demo->Exec("Estimates()").empty()) << "it answers nothing";
    EXPECT_EQ(demo->input.size(), 28u);
    ExpectNear(demo->output.Values(), Lift(*points));
  }
  points = Figure(0);
  points->insert(points->end(), {1, 2, 3, 4});  // more numbers than the input holds: cut
  demo->Estimates();
  ExpectNear(demo->output.Values(), Lift(Figure(0)));
}

// Too few body numbers, or none: one error and the previous result stays.
TEST_F(Pose3dDemoTest, TooFewBodyPointsLeaveThePreviousResult) {
  const auto demo = Make();
  demo->Initialize();
  points = Figure(3);
  demo->Estimates();
  const std::vector<float> previous = demo->output.Values();
  for (const std::optional<std::vector<double>>& given :
       {std::optional<std::vector<double>>(std::vector<double>(27, 1.0)),
        std::optional<std::vector<double>>()}) {
    points = given;
    corelib::LogCapture log;
    demo->Estimates();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the previous result stays"));
    EXPECT_EQ(demo->output.Values(), previous);
  }
}

// Without the network files the loader names each and Estimates extracts nothing.
TEST_F(Pose3dDemoTest, WithoutTheNetworkFilesNothingIsExtracted) {
  ::glimmora::testing::TempDir empty;
  runtime.Get<corelib::IFileSystem>().SetRoot("docs:", empty.path().string());
  corelib::LogCapture log;
  const auto demo = Make();
  demo->Initialize();
  EXPECT_EQ(log.Count("docs:ncnn/ncnn.proto"), 1u);
  EXPECT_FALSE(demo->net->Ready());
  points = Figure(0);
  demo->Estimates();
  EXPECT_TRUE(demo->output.empty());
}

// Registered by module name, the demo reads the runtime's detection source: one without body points
// leaves no result.
TEST_F(Pose3dDemoTest, TheRegisteredDemoReadsTheDetectionSource) {
  const std::unique_ptr<feature::PageEntry> entry =
      runtime.Get<feature::PageEntries>().Make(kPose3dTest, runtime);
  ASSERT_TRUE(entry);
  entry->SetAgent(value::Value(entry->Object()));
  entry->Exec("Initialize()");
  corelib::LogCapture log;
  entry->Exec("Estimates()");
  EXPECT_TRUE(log.Contains("the previous result stays"));
  EXPECT_TRUE(static_cast<Pose3dTest&>(*entry).output.empty());
}

}  // namespace
}  // namespace glimmora::pages::demos
