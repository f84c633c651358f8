/*
 * Loads a Gaussian mixture and scores poses against it, in a form that a least-squares solver can
 * use. Load checks each component and reduces it to a mean, a Cholesky factor and a constant, and
 * the scoring methods work from these alone. MinAPriori picks the component with the smallest
 * score and dx differentiates that one's residual, so both describe the same component at a given
 * pose. Their answers are cached separately, and a successful Load clears both.
 */
#include "avatar/posefitting/gaussianmixturemodel.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "avatar/posefitting/tensorfile.h"
#include "platform/corelib/file_system.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

[[noreturn]] void Fail(const std::string& why) {
  throw value::Error("GaussianMixtureModel: " + why);
}

// The reference points into the record, which must live as long as the list is used.
const std::vector<TensorFileValue>& ListOf(const TensorFileValue& record, const char* key) {
  const TensorFileValue* field = record.Field(key);
  if (!field || field->kind != TensorFileValue::Kind::List) Fail(std::string("no list \"") + key + "\"");
  return field->items;
}

// An empty cache matches nothing, so the first call after a Load always computes.
bool SamePose(const std::optional<Tensor>& cached, const Tensor& x) {
  return cached && cached->Size() == x.Size() && *cached == x;
}

}  // namespace

GaussianMixtureModel::GaussianMixtureModel(const corelib::IFileSystem& files) : files_(files) {}

void GaussianMixtureModel::Load(std::string_view tensorfile) {
  const std::optional<std::string> path = files_.PathAssembly(tensorfile);
  if (!path) Fail("the path " + std::string(tensorfile) + " does not resolve");
  const std::optional<std::vector<std::uint8_t>> bytes = files_.ReadFileBytes(*path);
  if (!bytes) Fail("cannot read " + *path);
  const TensorFileValue record = DecodeTensorFile(*bytes, *path);
  const auto& means = ListOf(record, "means");
  const auto& covars = ListOf(record, "covars");
  const auto& weights = ListOf(record, "weights");
  const std::size_t n = weights.size();
  if (n == 0) Fail("no components");
  if (means.size() != n || covars.size() != n)
    Fail(std::to_string(n) + " weights, " + std::to_string(means.size()) + " means and " +
         std::to_string(covars.size()) + " covariances");
  if (covars[0].kind != TensorFileValue::Kind::Tensor || covars[0].tensor.Dim() != 2)
    Fail("covariance 1 is no matrix");
  // The first covariance sets the dimension that the other covariances and the means are held to.
  const int d = covars[0].tensor.Size(1);

  std::vector<Tensor> loadedMeans, loadedFactors;
  std::vector<double> logDeterminants;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string which = std::to_string(i + 1);
    // Written as a negated comparison so that NaN is refused too.
    if (weights[i].kind != TensorFileValue::Kind::Number || !(weights[i].number >= 0.0))
      Fail("weight " + which + " is no number of at least 0");
    if (means[i].kind != TensorFileValue::Kind::Tensor || means[i].tensor.Elements() != d)
      Fail("mean " + which + " does not hold " + std::to_string(d) + " numbers");
    const Tensor& covariance = covars[i].tensor;
    if (covars[i].kind != TensorFileValue::Kind::Tensor || covariance.Dim() != 2 || covariance.Size(1) != d ||
        covariance.Size(2) != d)
      Fail("covariance " + which + " is not " + std::to_string(d) + " × " + std::to_string(d));
    const Eigen::FullPivLU<RowMatrix> lu(covariance.Matrix());
    if (!lu.isInvertible()) Fail("covariance " + which + " cannot be inverted");
    const RowMatrix inverse = lu.inverse();
    // L is the factor of the inverse, not of the covariance, so that Residual needs just one
    // product per component.
    const Eigen::LLT<RowMatrix> llt(inverse);
    if (llt.info() != Eigen::Success)
      Fail("the inverse of covariance " + which + " is not positive definite");
    // ln det Σ = −ln det Σ⁻¹ = −2 Σ ln diag(L).
    const RowMatrix lower = llt.matrixL();
    // For the 1 × 1 covariance 4 the inverse is 0.25 and L is 0.5, so this yields −2 ln 0.5 = ln
    // 4.
    logDeterminants.push_back(-2.0 * lower.diagonal().array().log().sum());
    loadedFactors.push_back(Tensor::FromMatrix(lower));
    loadedMeans.push_back(means[i].tensor.Copy().Reshape({1, d}));
  }
  // s_i / s_min = exp((ln det Σ_i − min ln det Σ) / 2), without the determinants' own under- or overflow.
  const double minLog = *std::min_element(logDeterminants.begin(), logDeterminants.end());
  // With d = 2 this is 2π. Two components of weight 0.5 with determinants 4 and 16 then get the
  // constants 0.0796 and 0.0398, since the second's ratio s_i / s_min is 2.
  const double scale = std::pow(2.0 * std::numbers::pi, d / 2.0);
  std::vector<double> loadedConstants;
  for (std::size_t i = 0; i < n; ++i) {
    loadedConstants.push_back(weights[i].number / (scale * std::exp((logDeterminants[i] - minLog) / 2.0)));
    // The residual's last element is √(−ln c_i): a constant above 1 has none.
    if (loadedConstants.back() > 1.0) Fail("component " + std::to_string(i + 1) + " has a constant above 1");
  }

  // Members change only after all components have passed, which keeps the earlier mixture whole
  // when a check above throws.
  dimension_ = d;
  means_ = std::move(loadedMeans);
  factors_ = std::move(loadedFactors);
  constants_ = std::move(loadedConstants);
  // A cached answer belongs to the replaced mixture and would otherwise be returned for an equal
  // pose.
  cache_ = Cache{};
}

Tensor GaussianMixtureModel::MeanPose() const {
  Tensor out({1, dimension_});
  for (int i = 1; i <= Components(); ++i) out = out + Mean(i) * Constant(i);
  return out;
}

// Both scoring methods pass through here, so an empty model or a pose of the wrong length fails
// before any component is read.
Eigen::RowVectorXd GaussianMixtureModel::Row(const Tensor& x) const {
  if (Components() == 0) Fail("no mixture loaded");
  if (x.Elements() != dimension_)
    Fail("a pose of " + std::to_string(x.Elements()) + " numbers, not " + std::to_string(dimension_));
  return Eigen::Map<const Eigen::RowVectorXd>(x.Data(), dimension_);
}

// L·Lᵀ is the inverse covariance, so the squared length is half the squared Mahalanobis distance.
// With covariance 4 and x − mean = 2, e is √0.5 · 2 · 0.5 ≈ 0.707 and its square 0.5.
Eigen::RowVectorXd GaussianMixtureModel::Residual(int i, const Eigen::RowVectorXd& x) const {
  const Eigen::Map<const Eigen::RowVectorXd> mean(Mean(i).Data(), dimension_);
  return std::sqrt(0.5) * ((x - mean) * CholeskyOfInverse(i).Matrix());
}

double GaussianMixtureModel::APriori(const Tensor& x) const {
  const Eigen::RowVectorXd row = Row(x);
  double sum = 0.0;
  for (int i = 1; i <= Components(); ++i) sum += Residual(i, row).squaredNorm() - std::log(Constant(i));
  return sum;
}

GaussianMixtureModel::Best GaussianMixtureModel::MinAPriori(const Tensor& x) {
  if (SamePose(cache_.pose, x))
    return Best{cache_.best.index, cache_.best.score, cache_.best.residual.Copy()};
  const Eigen::RowVectorXd row = Row(x);
  ++scans_;
  Best best;
  Eigen::RowVectorXd bestResidual;
  for (int i = 1; i <= Components(); ++i) {
    Eigen::RowVectorXd e = Residual(i, row);
    const double score = e.squaredNorm() - std::log(Constant(i));
    // Index 0 means that nothing is chosen yet, so the first component is taken whatever its
    // score. A weight of 0 makes the score infinite, which loses to any finite one.
    if (best.index == 0 || score < best.score) {
      best.index = i;
      best.score = score;
      bestResidual = std::move(e);
    }
  }
  best.residual = Tensor({1, dimension_ + 1});
  for (int j = 0; j < dimension_; ++j) best.residual.Data()[j] = bestResidual(j);
  // The root is real because Load refuses constants above 1.
  best.residual.Data()[dimension_] = std::sqrt(-std::log(Constant(best.index)));
  // Stored as copies, as is the residual, so that a caller changing its tensors in place cannot
  // alter the cache.
  cache_.pose = x.Copy();
  cache_.best = Best{best.index, best.score, best.residual.Copy()};
  return best;
}

Tensor GaussianMixtureModel::dx(const Tensor& x) {
  if (SamePose(cache_.jacobianPose, x)) return cache_.jacobian.Copy();
  // Usually answered from the cache when the residual was just computed at this pose. The Jacobian
  // keeps its own pose because MinAPriori may since have moved on to other trial points.
  const int k = MinAPriori(x).index;
  // The last row stays zero: ln c_k does not depend on x while component k is held fixed.
  Tensor out({dimension_ + 1, dimension_});
  out.Matrix().topRows(dimension_) = std::sqrt(0.5) * CholeskyOfInverse(k).Matrix().transpose();
  cache_.jacobianPose = x.Copy();
  cache_.jacobian = out.Copy();
  return out;
}

}  // namespace glimmora::avatar::posefitting
