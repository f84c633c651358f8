#pragma once
// Vec3Length: each joint's squared displacement from earlier positions. Built from the earlier
// positions (a plain K × 3 tensor, copied) and the current positions (the operand node); entry i of
// the K-vector value is Σ over the coordinates of (current − earlier)², and the derivative K × (3K)
// holds 2·(current_i − earlier_i) in columns 3i − 2 … 3i of row i. A derivative asked about a value
// that is not the operand's has no answer: it raises a core::Error, which ends the enclosing one.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class Vec3Length : public UnaryOperator {
 public:
  Vec3Length(const Tensor& earlier, Node current);

  Tensor Of(const Tensor& current) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "Vec3Length"; }

 private:
  Tensor earlier_;
};

}  // namespace glimmora::avatar::posefitting
