#pragma once
// Flat: X's elements as a vector in row-major order: a view that shares X's elements. Its
// derivative is the identity of X's element count.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Flat : public UnaryOperator {
 public:
  explicit Flat(Node x);

  Tensor Of(const Tensor& x) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Flat"; }
};

}  // namespace glimmora::avatar::posefitting
