/*
 * Wraps an expression graph as a function of x. Each call writes x into the shared leaf and leaves
 * it there, so fx and dx do not depend on which ran before.
 */
#include "avatar/posefitting/node_residual.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

void SetParameter(AutoTensor& parameter, const Tensor& x) {
  // A 23 × 3 leaf given a 69 × 1 x stays 23 × 3, the shape the operators above it work with.
  const Tensor* held = parameter.Cached();
  parameter.VFromRaw(held && held->Elements() == x.Elements() ? x.Reshape(held->Size()) : x);
}

}  // namespace

ResidualFunction NodeResidual(Node parameter, Node top) {
  if (!parameter || !top)
    throw value::Error("NodeResidual: a residual needs its parameter leaf and its top node");
  ResidualFunction function;
  function.fx = [parameter, top](const Tensor& x) {
    SetParameter(*parameter, x);
    return top->R();
  };
  function.dx = [parameter, top](const Tensor& x) {
    SetParameter(*parameter, x);
    const int rows = top->R().Elements();
    const Jacobian jacobian = top->D2(*parameter);
    // A plain number k stands for k·I, which is square, so it fits only when rows and parameters
    // are equal in count.
    if (jacobian.IsNumber() && rows != x.Elements())
      throw value::Error(
          "NodeResidual: a derivative number for a residual of another size than the parameter");
    return jacobian.Matrix(rows);
  };
  return function;
}

}  // namespace glimmora::avatar::posefitting
