// The fit of a 23-joint body's rotations to image points: the synthetic mixture prior converted from
// its JSON (tools/authoring/pose_prior.py) and loaded, then the dogleg solve of the image term alone
// and beside the prior, from 0.3 rad off the known pose.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "avatar/posefitting/gaussianmixturemodel.h"
#include "avatar/posefitting/utility.h"
#include "body_fit.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::posefitting {
namespace {

// Members are built in declaration order, so the temporary directory exists before the file system
// is rooted in it, and the model is built on that file system. Destruction runs in reverse and
// removes the directory last. The constructor body then fills the still empty model.
struct Prior {
  testing::TempDir dir;
  corelib::IFileSystem files{dir.path().string()};
  std::shared_ptr<GaussianMixtureModel> model = std::make_shared<GaussianMixtureModel>(files);

  Prior() {
    corelib::LogCapture quiet;  // each mean's size and "finish"
    core::OrvelJson json(files);
    // Conversion has to come before Load: it writes the tensor under the same "comm:" name that
    // Load reads.
    GMM_Json2Tensor(json, files, GLIMMORA_TEST_DATA "/posefitting/pose_prior.json", "comm:pose_prior.tensor");
    model->Load("comm:pose_prior.tensor");
  }
};

// The solver's stop line, when it is one of its messages.
bool StoppedWithAMessage(const std::vector<corelib::LogCapture::Line>& lines) {
  // The alternatives share one group, so the "total iterate" prefix is demanded of each of them.
  // regex_match compares the whole line, so extra text before or after a message makes it no
  // match.
  const std::regex stop(
      "total iterate [0-9]+, message: stopping because (of small step size \\(norm_dl < .*\\)|improvement < "
      ".*|"
      "norm\\(g, 10\\) < .*|trust region is too small|max number of user-specified iterations \\([0-9]+\\) "
      "has been "
      "met|max number of user-specified func evals \\([0-9]+\\) has been met)");
  int stops = 0;
  for (const auto& line : lines) stops += std::regex_match(line.text, stop) ? 1 : 0;
  // Exactly one stop is wanted: a solve that logs two stop lines fails just as a silent one does.
  return stops == 1;
}

// The distance is in pixels, over rows of (x, y) points. The rows of a set the count, so b needs
// at least as many.
double LargestDistance(const Tensor& a, const Tensor& b) {
  double largest = 0.0;
  for (int j = 1; j <= a.Size(1); ++j)
    largest = std::max(largest, std::hypot(a(j, 1) - b(j, 1), a(j, 2) - b(j, 2)));
  return largest;
}

TEST(BodyFit, TheSyntheticPriorLoadsAsTwoComponentsOverSixtyNineNumbers) {
  Prior prior;
  ASSERT_EQ(prior.model->Components(), 2);
  EXPECT_EQ(prior.model->Dimension(), 69);
  // The expected first number is 0.15 · sin(0.3), about 0.0443.
  EXPECT_NEAR(prior.model->Mean(1)(1, 1), 0.15 * std::sin(0.3), 1e-6);
  EXPECT_EQ(prior.model->MinAPriori(prior.model->Mean(1)).index, 1);
}

TEST(BodyFit, ImagePointsAloneAreReachedFromThreeTenthsOfARadianOff) {
  Prior prior;
  const Tensor known = prior.model->Mean(1).Copy().Reshape({body::kJoints, 3});
  const Tensor target = body::ReferenceImagePoints(known);
  const Tensor start = body::Perturbed(known);
  ASSERT_GT(LargestDistance(body::ReferenceImagePoints(start), target), 10.0) << "the start is visibly off";

  corelib::LogCapture capture;
  const Tensor solution = body::Fit(target, start, nullptr);
  // Image points are compared, not rotations, so another pose that projects to the same points
  // passes too.
  EXPECT_LT(LargestDistance(body::ReferenceImagePoints(solution), target), 0.01);
  EXPECT_TRUE(StoppedWithAMessage(capture.Lines()));
}

TEST(BodyFit, WithThePriorThePriorsScoreFalls) {
  Prior prior;
  const Tensor known = prior.model->Mean(1).Copy().Reshape({body::kJoints, 3});
  const Tensor target = body::ReferenceImagePoints(known);
  const Tensor start = body::Perturbed(known);
  const double before = prior.model->MinAPriori(start.Reshape({1, 69})).score;

  corelib::LogCapture capture;
  const Tensor solution = body::Fit(target, start, prior.model);
  const double after = prior.model->MinAPriori(solution.Reshape({1, 69})).score;
  // Only a fall is asked for: the solve minimises both terms together, so neither the score nor
  // the pixel distance has to reach its own minimum.
  EXPECT_LT(after, before);
  EXPECT_LT(LargestDistance(body::ReferenceImagePoints(solution), target),
            LargestDistance(body::ReferenceImagePoints(start), target))
      << "the image points come closer too";
  EXPECT_TRUE(StoppedWithAMessage(capture.Lines()));
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
