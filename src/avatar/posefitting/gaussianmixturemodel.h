#pragma once
// GaussianMixtureModel: a prior over poses, a mixture of n Gaussians over D-element pose rows, loaded
// from a tensor file (tensorfile.h) with the record keys "means" (n tensors of D numbers), "covars"
// (n D × D covariances) and "weights" (n numbers). Per component i it holds the mean m_i (1 × D),
// L_i, the lower Cholesky factor of Σ_i⁻¹, and c_i = w_i / ((2π)^(D/2)·s_i/s_min) with s_i = √det Σ_i.
//
// A pose x scores t_i(x) = e_i·e_iᵀ − ln c_i per component, e_i = √0.5·(x − m_i)·L_i. MinAPriori finds
// the best (smallest) component, the lower index winning ties, and gives its residual
// [e_k, √(−ln c_k)], whose squared length is t_k(x); dx its (D + 1) × D Jacobian, √0.5·L_kᵀ over a
// zero row. Each keeps a copy of the pose it last answered and recomputes only for a pose that differs
// in size or in any element. A pose is read as its D elements in row-major order.
//
// Load raises a core::Error for a path that does not resolve, a file that cannot be read or is not a
// mixture, and a covariance that cannot be inverted or whose inverse is not positive definite; the
// model then holds what it held before.
#include <optional>
#include <string_view>
#include <vector>

#include "avatar/posefitting/tensor.h"
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::avatar::posefitting {

class GaussianMixtureModel {
 public:
  struct Best {
    int index = 0;  // from 1
    double score = 0.0;
    Tensor residual;  // 1 × (D + 1)
  };

  // Load reads through the file service, which outlives the model.
  explicit GaussianMixtureModel(const corelib::IFileSystem& files);

  // A prefixed path ("comm:...") is made absolute with the file service's PathAssembly.
  void Load(std::string_view tensorfile);

  int Components() const { return static_cast<int>(constants_.size()); }
  int Dimension() const { return dimension_; }
  const Tensor& Mean(int i) const { return means_.at(static_cast<std::size_t>(i) - 1); }
  const Tensor& CholeskyOfInverse(int i) const { return factors_.at(static_cast<std::size_t>(i) - 1); }
  double Constant(int i) const { return constants_.at(static_cast<std::size_t>(i) - 1); }

  // Σ c_i·m_i (1 × D): weighted by the constants, not normalised.
  Tensor MeanPose() const;
  // Σ t_i(x) over every component.
  double APriori(const Tensor& x) const;
  Best MinAPriori(const Tensor& x);
  Tensor dx(const Tensor& x);

  // How many times the components were scanned for a best one (MinAPriori computed, not cached).
  int Scans() const { return scans_; }

 private:
  struct Cache {
    std::optional<Tensor> pose;
    Best best;
    std::optional<Tensor> jacobianPose;
    Tensor jacobian;
  };

  Eigen::RowVectorXd Row(const Tensor& x) const;
  Eigen::RowVectorXd Residual(int i, const Eigen::RowVectorXd& x) const;

  const corelib::IFileSystem& files_;
  int dimension_ = 0;
  std::vector<Tensor> means_;
  std::vector<Tensor> factors_;
  std::vector<double> constants_;
  Cache cache_;
  int scans_ = 0;
};

}  // namespace glimmora::avatar::posefitting
