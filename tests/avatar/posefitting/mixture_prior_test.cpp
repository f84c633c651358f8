// The mixture prior: its constants, scores, residuals and Jacobian against the normal density's
// formulas, its caches, the tensor file it loads (and the converter from JSON), and MixGauss over a
// pose node.
#include <gtest/gtest.h>

#include <Eigen/LU>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "avatar/posefitting/gaussianmixturemodel.h"
#include "avatar/posefitting/mixgauss.h"
#include "avatar/posefitting/tensorfile.h"
#include "avatar/posefitting/utility.h"
#include "core/json/orvel_json.h"
#include "mixture_fixture.h"
#include "platform/corelib/log.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// This is ln √(2π) ≈ 0.91894, the part of a standard normal's negative log density that does not
// depend on x. The whole score at x is x²/2 plus this.
const double kLnSqrt2Pi = 0.5 * std::log(2.0 * std::numbers::pi);

// A 1 × 1 covariance.
Tensor Variance(double v) {
  return Tensor({1, 1}, v);
}

// The fields are weight, mean and covariance in that order. A mean of one element sets D = 1, so
// the covariance has to be 1 × 1.
Component StandardNormal() {
  return {1.0, Tensor::Of({0.0}), Variance(1.0)};
}

// The extra braces make the list the one row of a matrix, so n values give size {1, n} and not
// {n}. The cache test below depends on that difference.
Tensor Row(std::initializer_list<double> values) {
  return Tensor::Of({values});
}

// At x = 2 the score is ½ · 2² + 0.91894 = 2.91894. Components are numbered from 1, so the one
// component here has index 1.
TEST(GaussianMixtureModel, OneStandardNormalComponentScoresTheNegativeLogDensity) {
  MixtureFolder folder;
  auto model = folder.Model({StandardNormal()});
  EXPECT_NEAR(model->Constant(1), 1.0 / std::sqrt(2.0 * std::numbers::pi), 1e-12);
  EXPECT_NEAR(model->Constant(1), 0.39894, 1e-5);

  const GaussianMixtureModel::Best best = model->MinAPriori(Row({2.0}));
  EXPECT_EQ(best.index, 1);
  EXPECT_NEAR(best.score, 2.0 + kLnSqrt2Pi, 1e-12);
  EXPECT_NEAR(best.score, 2.91894, 1e-5);
  // A residual has D + 1 elements: D for the distance from the mean, then one for the constant.
  // Here they are √2 and √0.91894, whose squares 2 and 0.91894 add up to the score, which is what
  // a least-squares fit over the residual needs.
  ASSERT_EQ(best.residual.Size(), (Tensor::Sizes{1, 2}));
  EXPECT_NEAR(best.residual(1, 1), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(best.residual(1, 2), std::sqrt(kLnSqrt2Pi), 1e-12);
  EXPECT_NEAR(best.residual(1, 2), 0.95861, 1e-5);
  EXPECT_NEAR(best.residual.Vector().squaredNorm(), best.score, 1e-12)
      << "the residual's square is the score";
  // With one component the sum over the components and the least of their scores are the same
  // number.
  EXPECT_NEAR(model->APriori(Row({2.0})), best.score, 1e-12);
}

// The means are added up with the constants c_i as factors, without dividing by their sum. The
// result is therefore no average: mean 3 with c = 0.39894 gives about 1.1968.
TEST(GaussianMixtureModel, MeanPoseWeighsTheMeansByTheConstants) {
  MixtureFolder folder;
  auto one = folder.Model({{1.0, Tensor::Of({3.0}), Variance(1.0)}}, "one.tensor");
  EXPECT_NEAR(one->MeanPose()(1, 1), 3.0 / std::sqrt(2.0 * std::numbers::pi), 1e-12);
  EXPECT_NEAR(one->MeanPose()(1, 1), 0.39894 * 3.0, 1e-4) << "not the mean 3 itself";

  // Two components in D = 2: s_2 / s_1 = 2 (variances 4 against 1), so c_2 = w_2 / (2π · 2).
  auto two = folder.Model({{0.5, Tensor::Of({1.0, 2.0}), Tensor::Identity(2)},
                           {0.25, Tensor::Of({-1.0, 4.0}), Tensor::Identity(2) * 4.0}},
                          "two.tensor");
  // The weights 0.5 and 0.25 enter as they stand, not scaled to add up to 1, so c1 ≈ 0.07958.
  const double c1 = 0.5 / (2.0 * std::numbers::pi);
  const double c2 = 0.25 / (2.0 * std::numbers::pi * 4.0);
  EXPECT_NEAR(two->Constant(1), c1, 1e-12);
  EXPECT_NEAR(two->Constant(2), c2, 1e-12);
  const Tensor mean = two->MeanPose();
  ASSERT_EQ(mean.Size(), (Tensor::Sizes{1, 2}));
  // In numbers, 0.07958 − 0.00995 ≈ 0.0696 here and 0.15915 + 0.03979 ≈ 0.1989 for the second
  // element.
  EXPECT_NEAR(mean(1, 1), c1 * 1.0 - c2 * 1.0, 1e-12);
  EXPECT_NEAR(mean(1, 2), c1 * 2.0 + c2 * 4.0, 1e-12);
}

TEST(GaussianMixtureModel, ACorrelatedComponentScoresItsQuadraticForm) {
  MixtureFolder folder;
  const Tensor covariance = Tensor::Of({{2.0, 0.6}, {0.6, 1.0}});
  auto model = folder.Model({{0.8, Tensor::Of({0.5, -1.0}), covariance}});
  // ½ dᵀ Σ⁻¹ d with Σ⁻¹ = [[1, −0.6], [−0.6, 2]] / 1.64, and −ln c = −ln(0.8 / 2π).
  const double d1 = 1.5 - 0.5, d2 = 0.5 + 1.0;
  // With d = (1, 1.5) the bracket is 1 − 1.8 + 4.5 = 3.7, so the quadratic part is 0.5 · 3.7 /
  // 1.64 ≈ 1.128.
  const double quadratic = 0.5 * (d1 * d1 - 1.2 * d1 * d2 + 2.0 * d2 * d2) / 1.64;
  const GaussianMixtureModel::Best best = model->MinAPriori(Row({1.5, 0.5}));
  // The constant part is −ln(0.8 / 2π) ≈ 2.061, for a score of about 3.189. The covariance's own
  // determinant 1.64 does not enter the constant of a lone component; the converter test below
  // shows how determinants count between several.
  EXPECT_NEAR(best.score, quadratic - std::log(0.8 / (2.0 * std::numbers::pi)), 1e-12);
  const Tensor L = model->CholeskyOfInverse(1);
  EXPECT_EQ(L(1, 2), 0.0) << "the lower factor";
  // L is the factor with L Lᵀ = Σ⁻¹, not the factor of Σ itself. Hence ½ |Lᵀ d|² is the quadratic
  // form above, and the residual can be built from Lᵀ d.
  EXPECT_NEAR((L.Matrix() * L.Matrix().transpose() - covariance.Matrix().inverse()).norm(), 0.0, 1e-12);
}

TEST(GaussianMixtureModel, TheBestComponentWinsAndTheFirstOfEqualOnes) {
  MixtureFolder folder;
  // Means ±1 with equal weights and variances: at 0 both score alike, the first is reported.
  auto mirrored = folder.Model(
      {{0.5, Tensor::Of({1.0}), Variance(1.0)}, {0.5, Tensor::Of({-1.0}), Variance(1.0)}}, "mirrored.tensor");
  EXPECT_EQ(mirrored->MinAPriori(Row({0.0})).index, 1);
  // At −0.5 the distance terms are ½ · 1.5² = 1.125 for mean 1 and ½ · 0.5² = 0.125 for mean −1,
  // with equal constants, so the second component wins.
  EXPECT_EQ(mirrored->MinAPriori(Row({-0.5})).index, 2);
  EXPECT_EQ(mirrored->MinAPriori(Row({0.5})).index, 1);

  auto twins = folder.Model({StandardNormal(), StandardNormal()}, "twins.tensor");
  const GaussianMixtureModel::Best best = twins->MinAPriori(Row({0.7}));
  EXPECT_EQ(best.index, 1);
  // APriori adds up the scores of the components while MinAPriori takes the least. At 0.7 each
  // twin scores 0.245 + 0.91894 = 1.16394, so the sum is 2.32788.
  EXPECT_NEAR(twins->APriori(Row({0.7})), 2.0 * best.score, 1e-12);
}

// The derivative of the D + 1 residual elements by the D pose numbers has size (D + 1) × D. The
// last residual element holds the component's constant, which x does not move, so its row is zero.
TEST(GaussianMixtureModel, TheJacobianIsTheScaledFactorOverAZeroRow) {
  MixtureFolder folder;
  auto model = folder.Model({{1.0, Tensor::Of({0.0, 1.0}), Tensor::Of({{1.0, 0.3}, {0.3, 0.5}})}});
  const Tensor at1 = model->dx(Row({0.2, -0.4}));
  const Tensor at2 = model->dx(Row({5.0, 3.0}));
  ASSERT_EQ(at1.Size(), (Tensor::Sizes{3, 2}));
  EXPECT_EQ(at1, at2) << "one component: the Jacobian does not depend on x";
  EXPECT_EQ(at1(3, 1), 0.0);
  EXPECT_EQ(at1(3, 2), 0.0);
  const Tensor L = model->CholeskyOfInverse(1);
  // The residual is √½ · Lᵀ (x − μ), so the Jacobian holds the transposed factor: row r, column j
  // is L(j, r). Swapping the indices would still pass for a diagonal covariance, but not for this
  // one with 0.3 beside the diagonal.
  for (int r = 1; r <= 2; ++r)
    for (int j = 1; j <= 2; ++j) EXPECT_NEAR(at1(r, j), std::sqrt(0.5) * L(j, r), 1e-15);

  // Two components: the Jacobian follows the best one.
  auto two = folder.Model({{0.5, Tensor::Of({1.0}), Variance(1.0)}, {0.5, Tensor::Of({-1.0}), Variance(4.0)}},
                          "two.tensor");
  EXPECT_NEAR(two->dx(Row({1.0}))(1, 1), std::sqrt(0.5), 1e-15);
  // At −8 the distance terms are ½ · 9² = 40.5 for the first component and ½ · 7² / 4 = 6.125 for
  // the second, which wins. Its factor is 1 / √4 = 0.5.
  EXPECT_NEAR(two->dx(Row({-8.0}))(1, 1), std::sqrt(0.5) * 0.5, 1e-15);
}

// Scans counts the passes over the components, so a call that leaves it unchanged was answered
// from the cache. The count runs on through the test, and inserting a call with a new pose shifts
// the numbers after it.
TEST(GaussianMixtureModel, EqualPosesAreAnsweredFromTheCache) {
  MixtureFolder folder;
  auto model = folder.Model({{0.5, Tensor::Of({1.0, 0.0}), Tensor::Identity(2)},
                             {0.5, Tensor::Of({-1.0, 0.0}), Tensor::Identity(2)}});
  const Tensor x = Row({0.3, 0.4});
  const GaussianMixtureModel::Best first = model->MinAPriori(x);
  // The copy has its own storage, so a hit here means that poses are compared by their elements
  // and not by identity.
  model->MinAPriori(x.Copy());
  model->dx(x);  // the Jacobian reuses the cached best component
  EXPECT_EQ(model->Scans(), 1);
  EXPECT_EQ(model->MinAPriori(x).residual, first.residual);

  model->MinAPriori(Row({0.3, 0.41}));
  EXPECT_EQ(model->Scans(), 2) << "one element differs";
  // This pose has size {2} where the one before had {1, 2}. Size is part of the comparison, so
  // equal numbers do not make a hit.
  model->MinAPriori(Tensor::Of({0.3, 0.41}));
  EXPECT_EQ(model->Scans(), 3) << "the same numbers in another size";

  // An answer the caller changes does not change the cache.
  GaussianMixtureModel::Best changed = model->MinAPriori(x);
  // The residual handed out must not share elements with the cached one. If it did, this 99 would
  // come back in the next answer for x.
  changed.residual(1, 1) = 99.0;
  EXPECT_EQ(model->MinAPriori(x).residual, first.residual);
}

// A load takes effect as a whole or not at all: the new mixture has to be checked completely
// before it replaces the old one.
TEST(GaussianMixtureModel, LoadRefusesWhatIsNoMixture) {
  MixtureFolder folder;
  const Tensor spd = Tensor::Identity(2);
  struct Bad {
    const char* name;
    TensorFileValue record;
  };
  // Σ⁻¹ and its Cholesky factor exist only for a positive definite covariance. [[1, 1], [1, 1]]
  // has determinant 0, and [[1, 2], [2, 1]] has determinant −3 with eigenvalues 3 and −1, so its
  // inverse exists but has no real factor.
  const std::vector<Bad> cases = {
      {"singular covariance",
       MixtureRecord({{1.0, Tensor::Of({0.0, 0.0}), Tensor::Of({{1.0, 1.0}, {1.0, 1.0}})}})},
      {"indefinite covariance",
       MixtureRecord({{1.0, Tensor::Of({0.0, 0.0}), Tensor::Of({{1.0, 2.0}, {2.0, 1.0}})}})},
      {"mean of another size", MixtureRecord({{1.0, Tensor::Of({0.0, 0.0, 0.0}), spd}})},
      {"covariance of another size", MixtureRecord({{0.5, Tensor::Of({0.0, 0.0}), spd},
                                                    {0.5, Tensor::Of({0.0, 0.0}), Tensor::Identity(3)}})},
      {"negative weight", MixtureRecord({{-0.5, Tensor::Of({0.0, 0.0}), spd}})},
      {"no components", MixtureRecord({})},
      {"no weights", TensorFileValue::OfRecord({{"means", TensorFileValue::OfList({})}})},
  };
  // The good mixture has D = 1 while the bad records are written for two dimensions or lack
  // components, so a partly applied load would show in Dimension or Constant.
  auto model = folder.Model({StandardNormal()}, "good.tensor");
  for (const Bad& bad : cases) {
    SaveTensorFile(folder.dir / "bad.tensor", bad.record);
    EXPECT_THROW(model->Load("comm:bad.tensor"), value::Error) << bad.name;
    EXPECT_EQ(model->Dimension(), 1) << bad.name << ": the loaded mixture stays";
    EXPECT_NEAR(model->Constant(1), 0.39894, 1e-5) << bad.name;
  }
  corelib::LogCapture capture;
  EXPECT_THROW(model->Load("comm:missing.tensor"), value::Error);
  EXPECT_THROW(model->Load("comm:../outside.tensor"), value::Error);
}

TEST(TensorFile, RoundTripsEveryKindAndRefusesMalformedBytes) {
  // The value 1e-300 is too small for a float, so it survives only if elements are stored as
  // doubles. The tensor of size {0} and the value without content are the empty cases that must
  // come back as well.
  const TensorFileValue record = TensorFileValue::OfRecord({
      {"matrix", TensorFileValue::OfTensor(Tensor::Of({{1.5, -2.0}, {0.25, 1e-300}}))},
      {"block", TensorFileValue::OfTensor(Tensor::Of({{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}))},
      {"list", TensorFileValue::OfList({TensorFileValue::OfNumber(3.0), TensorFileValue::OfText("ü text")})},
      {"nested", TensorFileValue::OfRecord({{"nothing", TensorFileValue{}}})},
      {"empty", TensorFileValue::OfTensor(Tensor({0}))},
  });
  const std::vector<std::uint8_t> bytes = EncodeTensorFile(record);
  EXPECT_EQ(DecodeTensorFile(bytes, "bytes"), record);

  // Every truncation is refused, not read past its end.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_THROW(DecodeTensorFile({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, "cut"),
                 value::Error)
        << size << " bytes";

  struct Bad {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> trailing = bytes;
  // A complete record followed by one more byte is refused, so the decoder has to check that it
  // used up its input.
  trailing.push_back(0);
  // These eight bytes are taken from a valid file, so the bad bodies below get past the header and
  // are judged by their own content.
  std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 8);
  auto with = [&header](std::vector<std::uint8_t> body) {
    std::vector<std::uint8_t> out = header;
    out.insert(out.end(), body.begin(), body.end());
    return out;
  };
  // Sizes read from the bytes have to be checked against what is left before memory is reserved or
  // a product is formed: the byte count of 2^32 × 2^32 doubles does not fit in 64 bits. The case
  // that is no tensor file is nine bytes long, so it fails by its content and not by being too
  // short for a header.
  const std::vector<Bad> cases = {
      {"bytes after the record", trailing},
      {"not a tensor file", {'{', '}', 0, 0, 0, 0, 0, 0, 0}},
      {"unknown kind", with({9})},
      {"a list claiming 4 billion entries", with({4, 0xff, 0xff, 0xff, 0xff})},
      {"a tensor claiming 2^32 × 2^32 elements",
       with({3, 2, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
      {"a tensor of four dimensions", with({3, 4, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})},
      {"a text longer than the file", with({2, 100, 0, 0, 0, 'a'})},
  };
  for (const Bad& bad : cases) EXPECT_THROW(DecodeTensorFile(bad.bytes, "bad"), value::Error) << bad.name;

  std::vector<std::uint8_t> deep = header;
  // Each of the 100 lists has one entry, the next list. Without a limit the depth of the decoder's
  // nesting would be set by the file.
  for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {4, 1, 0, 0, 0});
  deep.push_back(0);
  EXPECT_THROW(DecodeTensorFile(deep, "deep"), value::Error) << "nesting is bounded";
}

// The converter turns the means and covariances into tensors and carries the other keys over as
// they are. The test checks first the written record and then the mixture loaded from it.
TEST(GMM_Json2Tensor, TheConvertedMixtureLoadsWithTheSameComponentsAndCarriedKeys) {
  MixtureFolder folder;
  core::OrvelJson json(folder.files);
  folder.dir.Write("prior.json",
                   R"({"weights": [0.7, 0.3], "note": "two", "extra": {"a": [1, 2], "b": true},
                       "covars": [[[2.0, 0.5], [0.5, 1.0]], [[1.0, 0.0], [0.0, 3.0]]],
                       "means": [[0.1, 0.2], [-1.0, 4.0]]})");
  corelib::LogCapture capture;
  GMM_Json2Tensor(json, folder.files, "comm:prior.json", "comm:prior.tensor");
  std::vector<std::string> texts;
  for (const auto& line : capture.Lines()) texts.push_back(line.text);
  // The comparison covers all captured lines in order, so one more log line in the converter fails
  // this test.
  EXPECT_EQ(texts, (std::vector<std::string>{"[1, 2]", "[1, 2]", "finish"}));

  const std::optional<std::vector<std::uint8_t>> bytes =
      folder.files.ReadFileBytes(folder.dir / "prior.tensor");
  ASSERT_TRUE(bytes);
  const TensorFileValue record = DecodeTensorFile(*bytes, "prior.tensor");
  ASSERT_TRUE(record.Field("weights"));
  EXPECT_EQ(*record.Field("weights"),
            TensorFileValue::OfList({TensorFileValue::OfNumber(0.7), TensorFileValue::OfNumber(0.3)}))
      << "the weights stay plain numbers";
  ASSERT_TRUE(record.Field("note"));
  EXPECT_EQ(*record.Field("note"), TensorFileValue::OfText("two"));
  ASSERT_TRUE(record.Field("extra"));
  // Carried values keep their nesting. A list of numbers stays a list and does not become a
  // tensor, and true is stored as the number 1.
  EXPECT_EQ(*record.Field("extra"),
            TensorFileValue::OfRecord(
                {{"a", TensorFileValue::OfList({TensorFileValue::OfNumber(1), TensorFileValue::OfNumber(2)})},
                 {"b", TensorFileValue::OfNumber(1)}}));

  GaussianMixtureModel model(folder.files);
  model.Load("comm:prior.tensor");
  ASSERT_EQ(model.Components(), 2);
  EXPECT_EQ(model.Mean(1), Tensor::Of({{0.1, 0.2}}));
  EXPECT_EQ(model.Mean(2), Tensor::Of({{-1.0, 4.0}}));
  const Tensor covariances[] = {Tensor::Of({{2.0, 0.5}, {0.5, 1.0}}), Tensor::Of({{1.0, 0.0}, {0.0, 3.0}})};
  const double weights[] = {0.7, 0.3};
  // These are 2 · 1 − 0.5² = 1.75 and 1 · 3 = 3.
  const double determinants[] = {1.75, 3.0};
  for (int i = 1; i <= 2; ++i) {
    const Tensor L = model.CholeskyOfInverse(i);
    EXPECT_NEAR(((L.Matrix() * L.Matrix().transpose()).inverse() - covariances[i - 1].Matrix()).norm(), 0.0,
                1e-12);
    // The determinants enter relative to one component, here the first, which also has the smaller
    // one. The ratio is 1 for it and √3 / √1.75 ≈ 1.3093 for the second, whose constant is 0.3 /
    // (2π · 1.3093) ≈ 0.0365.
    const double ratio = std::sqrt(determinants[i - 1]) / std::sqrt(determinants[0]);
    EXPECT_NEAR(model.Constant(i), weights[i - 1] / (2.0 * std::numbers::pi * ratio), 1e-12);
  }
}

TEST(GMM_Json2Tensor, AMissingOrMalformedJsonFileLogsAndRaises) {
  MixtureFolder folder;
  core::OrvelJson json(folder.files);
  {
    corelib::LogCapture capture;
    EXPECT_THROW(GMM_Json2Tensor(json, folder.files, "comm:none.json", "comm:out.tensor"), value::Error);
    // Searching backwards from position 0 can match at the start alone, so the test below asks
    // whether a line begins with the text.
    bool logged = false;
    for (const auto& line : capture.Lines())
      logged = logged || line.text.rfind("json file:comm:none.json not exist", 0) == 0;
    EXPECT_TRUE(logged);
  }
  // Each of the first four cases spoils one key and leaves the other two usable, so the error
  // comes from the check of that key.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"no means", R"({"weights": [1], "covars": [[[1]]]})"},
      {"weights not numbers", R"({"weights": ["a"], "covars": [[[1]]], "means": [[0]]})"},
      {"covariance not square", R"({"weights": [1], "covars": [[[1, 2]]], "means": [[0]]})"},
      {"mean not a list", R"({"weights": [1], "covars": [[[1]]], "means": [3]})"},
      {"not an object", R"([1, 2, 3])"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string file = "bad" + std::to_string(i) + ".json";
    folder.dir.Write(file, cases[i].second);
    corelib::LogCapture capture;
    EXPECT_THROW(GMM_Json2Tensor(json, folder.files, "comm:" + file, "comm:out.tensor"), value::Error)
        << cases[i].first;
  }
  // All failing conversions above name the same output, so this one look covers them. The
  // converter has to finish its checks before it opens the file.
  std::ifstream out(folder.dir / "out.tensor");
  EXPECT_FALSE(out.good()) << "nothing was written";
}

TEST(MixGauss, ScoresAPoseNodeFlattenedJointByJoint) {
  MixtureFolder folder;
  // D = 6: two joints of three numbers; the mean's elements in row-major order.
  auto model = folder.Model({{1.0, Tensor::Of({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}), Tensor::Identity(6) * 0.25}});
  // Row by row the pose reads 0.1, 0.2, 0.3, 0.4, 0.5, 1.6. Flattened by columns, it would differ
  // from the mean in more than the last element.
  const Node pose = Leaf(Tensor::Of({{0.1, 0.2, 0.3}, {0.4, 0.5, 1.6}}));
  const auto prior = std::make_shared<MixGauss>(model, pose);
  const Tensor& residual = prior->R();
  ASSERT_EQ(residual.Size(), (Tensor::Sizes{1, 7}));
  // Only element 6 differs from the mean, by 1, with variance 0.25: e_6 = √0.5 · 1 · 2.
  for (int j = 1; j <= 5; ++j) EXPECT_NEAR(residual(1, j), 0.0, 1e-15);
  // The factor of the inverse of variance 0.25 is 1 / √0.25 = 2, which gives √0.5 · 2 ≈ 1.4142.
  EXPECT_NEAR(residual(1, 6), std::sqrt(0.5) * 2.0, 1e-12);
  const Tensor derivative = prior->D2(*pose).Matrix();
  EXPECT_EQ(derivative.Size(), (Tensor::Sizes{7, 6}));

  // Four numbers do not fit a prior of six. The constructor accepts the node and the error comes
  // when the residual is evaluated.
  const auto wrong = std::make_shared<MixGauss>(model, Leaf(Tensor({2, 2})));
  EXPECT_THROW(wrong->R(), value::Error);
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
