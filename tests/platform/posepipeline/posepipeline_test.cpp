// The pose pipeline's stand-ins: the estimator replaying a body pose file frame by frame, the three
// filters against their formulas, the debug views' layout in their insets, and the collision terms of
// joints inside and outside the body capsule; the script modules under their names.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/debug_views.h"
#include "platform/posepipeline/filters.h"
#include "platform/posepipeline/script_modules.h"
#include "platform/posepipeline/vnectdection.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::posepipeline {
namespace {

// 42 numbers make 14 joints of x, y and z, rising by 1 from the base, so the first joint's x
// equals the base and tells the records apart.
std::string Joints(float base) {
  std::string line = "joints";
  for (int i = 0; i < 42; ++i) line += " " + std::to_string(base + static_cast<float>(i));
  return line;
}

class Estimator : public ::testing::Test {
 protected:
  // Opening the stream replaces an earlier file, and the temporary closes it before the root is
  // set. A test that never calls this has no pose file in its folder.
  void Write(const std::string& text) {
    std::ofstream(folder.path() / vnectdection::kPoseFile) << text;
    runtime.Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string() + "/");
  }
  // The estimator is built from the runtime, so the runtime must be declared before it.
  runtime::Runtime& runtime = runtime::Current();
  testing::TempDir folder;
  vnectdection estimator{runtime};
};

// Frames 0 and 2 recorded: estimate 1 holds frame 0's record, after frame 2 the count starts again.
TEST_F(Estimator, EachEstimateIsTheRecordOfItsFrameNumberOrTheOneBefore) {
  std::string scores = "scores";
  for (int i = 0; i < 14; ++i) scores += " 0.5";
  // 28 numbers are 14 points, point j being (2j, 2j + 1), so the last one is (26, 27). Frame 2
  // below gets joints alone, to show that the root, points and scores are optional per record.
  std::string points = "points2d";
  for (int i = 0; i < 28; ++i) points += " " + std::to_string(i);
  Write("frame 0\n" + Joints(0) + "\nroot 1 2 3000\n" + points + "\n" + scores + "\nframe 2\n" + Joints(100) +
        "\n");
  corelib::LogCapture log;
  // The model file does not exist in the folder. That is logged, but Initialize still succeeds
  // because the poses come from the recording.
  ASSERT_TRUE(estimator.Initialize("test:model.karvnn", "test:"));
  EXPECT_TRUE(log.Contains("the model test:model.karvnn is not there"));
  // The recording spans frames 0 to 2. The five estimates ask for frames 0, 1, 2, then 0 and 1
  // again, and frame 1 has no record, so it falls back to frame 0.
  const std::vector<float> firstJoint = {0, 0, 100, 0, 0};
  for (std::size_t n = 0; n < firstJoint.size(); ++n) {
    SCOPED_TRACE(n);
    const std::optional<PoseEstimate> estimate = estimator.Estimate(nullptr);
    ASSERT_TRUE(estimate);
    EXPECT_FLOAT_EQ(estimate->pose3d.front().x, firstJoint[n]);
    // An x of 0 marks frame 0's record, the one written with root, points and scores; for the
    // other the lists must be empty and not left over from the estimate before.
    const bool first = firstJoint[n] == 0;
    EXPECT_EQ(estimate->pose3d.size(), first ? 15u : 14u) << "the root as a 15th joint where recorded";
    EXPECT_EQ(estimate->pose2d.size(), first ? 14u : 0u);
    EXPECT_EQ(estimate->scores.size(), first ? 14u : 0u);
    if (first) {
      EXPECT_FLOAT_EQ(estimate->pose3d[14].z, 3000);
      EXPECT_FLOAT_EQ(estimate->pose2d[13].y, 27);
      EXPECT_DOUBLE_EQ(estimate->scores[3], 0.5);
    }
  }
}

TEST_F(Estimator, AMissingOrBrokenPoseFileAnswersNoEstimate) {
  // The empty text stands for no file at all: nothing is written and the directory has no
  // recording. The other text has a file whose joints line stops after 3 of 42 numbers.
  for (const char* text : {"", "frame 0\njoints 1 2 3\n"}) {
    SCOPED_TRACE(text);
    if (*text) Write(text);
    corelib::LogCapture log;
    EXPECT_FALSE(estimator.Initialize("test:m", *text ? "test:" : "test:none/"));
    EXPECT_TRUE(log.Contains("vnectdection: "));
    EXPECT_FALSE(estimator.Estimate(nullptr));
  }
}

// y = y' + a (x - y'), a = 1 / (1 + tau / T), tau = 1 / (2 pi fc): a step from 0 to 1 at cutoff 1.5 Hz.
TEST(PoseFilters, TheLowPassFollowsAStepAtItsCutoff) {
  lowpassfilter filter;
  filter.Initialize(0, 1.5, 0, 1.0);
  EXPECT_EQ(filter.Filter({{0.0, 2.0}}), (Rows{{0.0, 2.0}})) << "the first list passes";
  const double tau = 1.0 / (2.0 * std::numbers::pi * 1.5);
  // The factor is the same for every frame, although the value jumps: with these arguments the
  // cutoff stays at 1.5 whatever the speed of the input. tau is about 0.106 seconds.
  const double a = 1.0 / (1.0 + tau / lowpassfilter::kFrameTime);
  double want0 = 0, want1 = 2;
  for (int frame = 0; frame < 5; ++frame) {
    const Rows out = filter.Filter({{1.0, 2.0}});
    // Each frame closes the same share of the gap that is left, so after n frames the value is 1 -
    // (1 - a)^n.
    want0 += a * (1.0 - want0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0][0], want0, 1e-12) << frame;
    EXPECT_NEAR(out[0][1], want1, 1e-12) << "a value that holds stays";
  }
  // The first list, which passed unfiltered, counts as a frame too: 1 + 5 = 6.
  EXPECT_NEAR(filter.Time(), 6 * lowpassfilter::kFrameTime, 1e-12);
  // Both shapes hold two values, one row of two against two rows of one, so it is the layout that
  // counts and not the number of values.
  EXPECT_EQ(filter.Filter({{5.0}, {6.0}}), (Rows{{5.0}, {6.0}})) << "another shape starts again";
}

TEST(PoseFilters, TheFourierFilterRebuildsFromItsLowestTerms) {
  fourier_filtering all;
  // Eight real samples have no frequency above term 4, so keeping terms 0 to 4 loses nothing.
  all.Initialize(8, 4);  // every term of an 8-sample window: the newest sample itself
  fourier_filtering mean;
  mean.Initialize(8, 0);  // the mean alone
  double sum = 0;
  for (int t = 0; t < 8; ++t) {
    const double x = std::sin(0.9 * t) + 0.3 * t;
    sum += x;
    const Rows exact = all.Filter({{x}});
    const Rows average = mean.Filter({{x}});
    EXPECT_NEAR(exact[0][0], x, 1e-9) << t;
    // While the window fills, the mean is taken over the samples so far: at t = 3 the sum is
    // divided by 4, not by 8, so no zeros pad the start.
    EXPECT_NEAR(average[0][0], sum / (t + 1), 1e-9) << t;
  }
  fourier_filtering low;
  low.Initialize(16, 1);
  Rows out;
  // Over 16 samples the first cosine is term 1 and the second, switching between 1 and -1, is term
  // 8. At t = 15 the input is 0.924 - 1 = -0.076, and the filter must answer 0.924. The result is
  // compared only then, when the window holds the whole period and the two terms separate exactly.
  for (int t = 0; t < 16; ++t)
    out = low.Filter({{std::cos(2 * std::numbers::pi * t / 16) + std::cos(std::numbers::pi * t)}});
  EXPECT_NEAR(out[0][0], std::cos(2 * std::numbers::pi * 15 / 16), 1e-9) << "the fastest term is dropped";
}

TEST(PoseFilters, TheMovingAverageWeighsTheNewestFirst) {
  exp_moving_avg filter;
  filter.Initialize({7, 4, 2, 1, 0.5});
  EXPECT_EQ(filter.Filter({{1.0}}), (Rows{{1.0}}));
  // With two lists held, only the first two weights count: (84 + 4) / (7 + 4) = 8. Dividing by the
  // sum of all five would pull the early results towards zero.
  EXPECT_NEAR(filter.Filter({{12.0}})[0][0], (7 * 12.0 + 4 * 1.0) / 11, 1e-12);
  for (double x : {3.0, 4.0, 5.0, 6.0}) filter.Filter({{x}});
  // Five weights hold five lists: 8, 6, 5, 4, 3. The 1 and the 12 have dropped out, and the result
  // is 95.5 / 14.5, about 6.59. The terms are the lists as they came in, not earlier averages.
  EXPECT_NEAR(filter.Filter({{8.0}})[0][0], (7 * 8.0 + 4 * 6 + 2 * 5 + 1 * 4 + 0.5 * 3) / 14.5, 1e-12)
      << "five lists held";
  exp_moving_avg none;
  // Without weights there is no sum to divide by, so the list passes unchanged.
  none.Initialize({});
  EXPECT_EQ(none.Filter({{2.0, 3.0}}), (Rows{{2.0, 3.0}}));
}

// A standing pose: hips at +-0.1, neck 0.5 above their middle, arms out to the sides.
std::vector<maths::vector3> Standing() {
  // Here y points up, with the feet at -0.9. The joints run arm, arm, leg, leg, then neck and
  // head, and there is no root: its 14 entries are the least that CaculatePD accepts.
  return {{-0.2f, 0.5f, 0},  {-0.45f, 0.5f, 0}, {-0.7f, 0.5f, 0},   {0.2f, 0.5f, 0},   {0.45f, 0.5f, 0},
          {0.7f, 0.5f, 0},   {-0.1f, 0, 0},     {-0.1f, -0.45f, 0}, {-0.1f, -0.9f, 0}, {0.1f, 0, 0},
          {0.1f, -0.45f, 0}, {0.1f, -0.9f, 0},  {0, 0.5f, 0},       {0, 0.7f, 0}};
}

TEST(CollisionTerms, JointsOutsideTheBodyGiveDepthsWithoutPenetrationTerms) {
  collisionhandler handler;
  handler.Initialize(nullptr);
  EXPECT_FLOAT_EQ(handler.Radius(), collisionhandler::kDefaultRadius);
  const std::optional<CollisionTerms> terms = handler.CaculatePD(Standing());
  ASSERT_TRUE(terms);
  // There is one depth for each of the four collision joints, 0 when it is outside. The matrix and
  // the vector are absent altogether, so a caller must test them before use.
  EXPECT_EQ(terms->depths, std::vector<double>(4, 0.0));
  EXPECT_FALSE(terms->penetration);
  EXPECT_FALSE(terms->target);
  EXPECT_FALSE(handler.CaculatePD({{0, 0, 0}})) << "a pose of fewer than 14 joints";
}

// The right hand (joint 3, the second collision bone) 0.04 in front of the body axis: one row that
// moves it onto the surface along +z, n . y = n . c + r.
TEST(CollisionTerms, AHandInsideTheBodyGivesARowThatPushesItOut) {
  collisionhandler handler;
  std::vector<maths::vector3> pose = Standing();
  // The body axis runs from the middle of the hips (0, 0, 0) to the neck (0, 0.5, 0). The hand is
  // level with its midpoint and off it in z alone, so the way out is exactly +z. The handler is
  // not initialised here and works with a radius of 0.1.
  pose[2] = {0.0f, 0.25f, 0.04f};
  const std::optional<CollisionTerms> terms = handler.CaculatePD(pose);
  ASSERT_TRUE(terms && terms->penetration && terms->target);
  EXPECT_NEAR(terms->depths[1], 0.1 - 0.04, 1e-6);
  EXPECT_NEAR(terms->directions[1].z, 1.0f, 1e-6f);
  ASSERT_EQ(terms->penetration->rows(), 1);
  ASSERT_EQ(terms->penetration->cols(), 12);
  // Each joint has three columns, so the second joint's z is column 1 * 3 + 2 = 5; the row leaves
  // the other joints and the hand's x and y free.
  for (Eigen::Index c = 0; c < 12; ++c)
    EXPECT_NEAR((*terms->penetration)(0, c), c == 5 ? 1.0 : 0.0, 1e-6) << c;
  // The nearest axis point has z = 0, so n . c + r is 0 + 0.1. Solving the row puts the hand at z
  // = 0.1, which is 0.06 further out.
  EXPECT_NEAR((*terms->target)(0), 0.1, 1e-6) << "the surface in front of the axis";
}

TEST(DebugViews, APoseIsFittedIntoItsInsetWithItsProportions) {
  const Inset inset{{0.5f, -0.5f}, 0.25f};
  std::vector<maths::vector2> joints(14, {0, 0});
  joints[0] = {-1, 0};
  // The bounds' centre (0, 2) goes to the inset's centre, and half the height, 2, to its half size
  // 0.25, a scale of 0.125 for both axes. Joint 14 thus lands at (0.5 + 0.125, -0.5 + 0.25).
  joints[13] = {1, 4};  // bounds 2 x 4: the height fills the inset
  const std::vector<maths::vector2> points = ViewPoints(joints, inset);
  ASSERT_EQ(points.size(), static_cast<std::size_t>(kViewPoints));
  EXPECT_NEAR(points[13].x, 0.5f + 0.125f, 1e-6f);
  EXPECT_NEAR(points[13].y, -0.25f, 1e-6f);
  EXPECT_NEAR(points[0].x, 0.5f - 0.125f, 1e-6f);
  EXPECT_NEAR(points[0].y, -0.5f - 0.25f, 1e-6f);
  // The first bone (1, 2) sampled between its joints.
  EXPECT_NEAR(points[14].x, points[0].x + (points[1].x - points[0].x) / (kBoneSamples + 1), 1e-6f);
  // Bounds of zero size give no scale to divide by, so this case needs its own answer.
  const std::vector<maths::vector2> still = ViewPoints(std::vector<maths::vector2>(14, {3, 3}), inset);
  EXPECT_NEAR(still[5].x, 0.5f, 1e-6f) << "coincident joints sit at the centre";
  EXPECT_NEAR(still[5].y, -0.5f, 1e-6f);
}

TEST(PoseScriptModules, EveryModuleIsRegisteredUnderItsName) {
  auto& host = runtime::Current().Get<script::ScriptHost>();
  for (const char* name :
       {"avatar.posedection.vnectdection", "avatar.filter.lowpassfilter", "avatar.filter.fourier_filtering",
        "avatar.filter.exp_moving_avg", "avatar.posedection.debugske", "avatar.posedection.debug2d",
        "avatar.retarget.collisionhandler"})
    EXPECT_TRUE(host.Module(name).asTable()) << name;
  // The module's object is the runtime's one: set up and filtered through the module.
  const value::TablePtr average = host.Module("avatar.filter.exp_moving_avg").asTable();
  ASSERT_TRUE(average);
  // RowsValue builds a list of rows, while Initialize wants one flat list of weights, so the first
  // row is taken out.
  host.Invoke(average->rawget("Initialize"), {RowsValue({{3, 1}}).asTable()->rawget(1)});
  EXPECT_EQ(runtime::Current().Get<exp_moving_avg>().Weights(), (std::vector<double>{3, 1}));
  host.Invoke(average->rawget("Filter"), {RowsValue({{4}})});
  // The call before this one left 4 in the filter, so the result is (3 * 8 + 1 * 4) / 4 = 7.
  const std::optional<value::Values> out = host.Invoke(average->rawget("Filter"), {RowsValue({{8}})});
  ASSERT_TRUE(out && out->size() == 1);
  EXPECT_EQ(RowsOf(out->front()), (Rows{{(3 * 8.0 + 4) / 4}}));
  // Rows may differ in length and still come back the same; a value that is not a table gives no
  // rows.
  EXPECT_EQ(RowsOf(RowsValue({{1, 2, 3}, {4}})), (Rows{{1, 2, 3}, {4}}));
  EXPECT_FALSE(RowsOf(value::Value("x")));
}

}  // namespace
}  // namespace glimmora::posepipeline
