#pragma once
// NodeResidual: the residual function of an expression. Both operations set the parameter leaf to x
// (VFromRaw, in the leaf's own sizes when x has its element count), read the top node (R); `dx` then
// gives the top node's D2 for the leaf as a matrix, a plain number turned into that multiple of the
// identity. The function holds both nodes.
#include "avatar/posefitting/autotensor.h"
#include "avatar/posefitting/residual_function.h"

namespace glimmora::avatar::posefitting {

ResidualFunction NodeResidual(Node parameter, Node top);

}  // namespace glimmora::avatar::posefitting
