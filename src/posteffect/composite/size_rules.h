#pragma once
// How a picture of w1 x h1 is sized into a view of w2 x h2 keeping its aspect: FitIn inside the view
// (one side meets the view's, the other stays within), FillIn over the whole view (one side meets
// the view's, the other reaches beyond). Equal aspects give the view's size in both.
#include "maths/maths.h"

namespace glimmora::posteffect {

maths::vector2 FitIn(double w1, double h1, double w2, double h2);
maths::vector2 FillIn(double w1, double h1, double w2, double h2);

}  // namespace glimmora::posteffect
