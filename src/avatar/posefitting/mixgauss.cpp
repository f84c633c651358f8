/*
 * Hands the pose as one row to a shared mixture model, which supplies both the residual and its
 * slopes.
 */
#include "avatar/posefitting/mixgauss.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

MixGauss::MixGauss(std::shared_ptr<GaussianMixtureModel> model, Node pose)
    : UnaryOperator(std::move(pose)), model_(std::move(model)) {
  if (!model_) throw value::Error("MixGauss: no model");
}

Tensor MixGauss::Of(const Tensor& pose) {
  return model_->MinAPriori(pose.Reshape({1, pose.Elements()})).residual;
}

Jacobian MixGauss::Derivative(const Tensor& value, int operand) {
  // dx is taken at the value passed in, so another pose's value is refused here.
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  return Jacobian(model_->dx(value.Reshape({1, value.Elements()})));
}

}  // namespace glimmora::avatar::posefitting
