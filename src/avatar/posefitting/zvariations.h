#pragma once
// zVariations: each joint's change of depth against earlier positions. Built from two nodes, the
// earlier positions (read once, here, and kept) and the current positions (the operand); entry i of
// the K-vector value is earlier z_i − current z_i, and the derivative K × (3K) is −1 at (i, 3i), the
// same for every request.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class zVariations : public UnaryOperator {
 public:
  zVariations(const Node& earlier, Node current);

  Tensor Of(const Tensor& current) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "zVariations"; }

 private:
  Tensor earlier_;
};

}  // namespace glimmora::avatar::posefitting
