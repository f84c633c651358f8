/*
 * Compares the two aspects to choose which side takes the view's length, and derives the other
 * from the picture's aspect.
 */
#include "posteffect/composite/size_rules.h"

namespace glimmora::posteffect {

maths::vector2 FitIn(double w1, double h1, double w2, double h2) {
  const double aspect1 = w1 / h1, aspect2 = w2 / h2;
  // 200 x 100 into 100 x 100: 2 >= 1 gives 100 x 50.
  if (aspect1 >= aspect2) return {static_cast<float>(w2), static_cast<float>(w2 / aspect1)};
  return {static_cast<float>(h2 * aspect1), static_cast<float>(h2)};
}

maths::vector2 FillIn(double w1, double h1, double w2, double h2) {
  const double aspect1 = w1 / h1, aspect2 = w2 / h2;
  // The same sizes give 200 x 100 here.
  if (aspect1 <= aspect2) return {static_cast<float>(w2), static_cast<float>(w2 / aspect1)};
  return {static_cast<float>(h2 * aspect1), static_cast<float>(h2)};
}

}  // namespace glimmora::posteffect
