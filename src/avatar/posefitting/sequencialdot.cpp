/*
 * Multiplies a list of 4 × 4 matrices and keeps the partial products from which the derivative by
 * each factor is built. Caculate refills before_ and after_ at each call while it forms the
 * product. PartialDInto only reads these two lists, so its answer belongs to the last Caculate,
 * and PartialD wraps it in a tensor of its own.
 */
#include "avatar/posefitting/sequencialdot.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

sequencialdot::sequencialdot(std::vector<Node> factors) : Operator(std::move(factors)) {
  R();
}

Tensor sequencialdot::Caculate(const std::vector<Tensor>& values) {
  if (values.empty()) throw value::Error("sequencialdot: no factors");
  const int n = static_cast<int>(values.size());
  std::vector<Matrix4> factors(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) {
    const Tensor& f = values[static_cast<std::size_t>(k) - 1];
    if (f.Elements() != 16 || f.Dim() != 2) throw value::Error("sequencialdot: the factors are 4 × 4");
    factors[static_cast<std::size_t>(k)] = Eigen::Map<const Matrix4>(f.Data());
  }
  // The identities that stay at before_[1] and after_[n] stand for the empty products.
  before_.assign(static_cast<std::size_t>(n) + 1, Matrix4::Identity());
  after_.assign(static_cast<std::size_t>(n) + 1, Matrix4::Identity());
  for (int k = 2; k <= n; ++k) before_[k] = factors[k - 1] * before_[k - 1];
  // Runs downwards because after_[k] needs after_[k + 1]. With n = 3, after_[2] = F_3 and
  // after_[1] = F_3·F_2, so after_[1]·F_1 is the full product.
  for (int k = n - 1; k >= 1; --k) after_[k] = after_[k + 1] * factors[k + 1];
  Tensor out = Tensor::Uninitialized({4, 4});
  Eigen::Map<Matrix4>(out.Data()) = after_[1] * factors[1];
  return out;
}

void sequencialdot::PartialDInto(int k, double* block, std::ptrdiff_t stride) const {
  // after_ is empty until Caculate has run, so every k is refused before that.
  if (k < 1 || k >= static_cast<int>(after_.size()))
    throw value::Error("sequencialdot: no factor " + std::to_string(k));
  // (A ⊗ Bᵀ)(4x + y, 4a + b) = A(x, a)·B(b, y): the product of DOfMul(2, A, F·B) and DOfMul(1, F, B).
  const Matrix4& A = after_[static_cast<std::size_t>(k)];
  const Matrix4& B = before_[static_cast<std::size_t>(k)];
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      // stride counts doubles, not bytes; a stride above 16 leaves the rest of each row untouched.
      double* row = block + (4 * x + y) * stride;
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) row[4 * a + b] = A(x, a) * B(b, y);
    }
}

Tensor sequencialdot::PartialD(int k) const {
  Tensor out = Tensor::Uninitialized({16, 16});
  PartialDInto(k, out.Data(), 16);
  return out;
}

Tensor sequencialdot::DOfMul(int index, const Tensor& X, const Tensor& Y) {
  if (index == 1) return Kron(Tensor::Identity(X.Size(1)), Transpose(Y));
  if (index == 2) return Kron(X, Tensor::Identity(Y.Size(2)));
  throw value::Error("sequencialdot: DOfMul index " + std::to_string(index) + ", not 1 or 2");
}

Jacobian sequencialdot::Derivative(const Tensor&, int) {
  throw value::Error("sequencialdot: no derivative through the node; use PartialD");
}

}  // namespace glimmora::avatar::posefitting
