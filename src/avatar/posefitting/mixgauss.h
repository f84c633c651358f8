#pragma once
// MixGauss: a mixture prior applied to a pose node. The pose (23 × 3 for a body: joint i's numbers
// are elements 3(i − 1) + 1 … 3i) is flattened to a 1 × D row and handed to the model's MinAPriori;
// the value is the residual row, 1 × (D + 1) (1 × 70 for a body), whose squared length is the pose's
// score. The derivative is the model's dx at the same row, (D + 1) × D. A pose whose element count is
// not the model's D raises a core::Error, and so does a derivative asked about another value.
#include <memory>

#include "avatar/posefitting/gaussianmixturemodel.h"
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class MixGauss : public UnaryOperator {
 public:
  MixGauss(std::shared_ptr<GaussianMixtureModel> model, Node pose);

  const GaussianMixtureModel& Model() const { return *model_; }

  Tensor Of(const Tensor& pose) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "MixGauss"; }

 private:
  std::shared_ptr<GaussianMixtureModel> model_;
};

}  // namespace glimmora::avatar::posefitting
