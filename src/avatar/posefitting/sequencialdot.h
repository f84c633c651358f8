#pragma once
// sequencialdot: the product F_n·…·F_2·F_1 of 4 × 4 factors (each later operand multiplies from the
// left), computed already at construction. PartialD(k) is the 16 × 16 derivative of the product with
// respect to factor k, A_k ⊗ B_kᵀ with A_k = F_n·…·F_(k+1) and B_k = F_(k−1)·…·F_1 (the identity when
// empty), from the factors as last read; a single factor gives I₁₆. DOfMul gives the derivative of a
// two-factor product X·Y with respect to X (index 1: I ⊗ Yᵀ) or Y (index 2: X ⊗ I).
//
// Its Derivative gives nothing: D2 through a sequencialdot raises a core::Error; its derivative is
// taken through PartialD only.
#include <vector>

#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class sequencialdot : public Operator {
 public:
  explicit sequencialdot(std::vector<Node> factors);

  Tensor PartialD(int k) const;
  // Writes PartialD(k) into a 16 × 16 row-major block with the given row stride.
  void PartialDInto(int k, double* block, std::ptrdiff_t stride) const;
  static Tensor DOfMul(int index, const Tensor& X, const Tensor& Y);

  Tensor Caculate(const std::vector<Tensor>& values) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "sequencialdot"; }

 private:
  using Matrix4 = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;
  // after_[k] = F_n·…·F_(k+1) and before_[k] = F_(k−1)·…·F_1, for k from 1 (index 0 unused).
  std::vector<Matrix4> after_;
  std::vector<Matrix4> before_;
};

}  // namespace glimmora::avatar::posefitting
