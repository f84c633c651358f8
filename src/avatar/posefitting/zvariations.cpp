/*
 * Gives each joint's depth change against positions captured at construction, with a constant
 * derivative. Later changes of the earlier node are not seen, since its value is read only in the
 * constructor.
 */
#include "avatar/posefitting/zvariations.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {

zVariations::zVariations(const Node& earlier, Node current)
    : UnaryOperator(std::move(current)), earlier_(earlier->R().Copy()) {
  if (earlier_.Elements() % 3 != 0) throw value::Error("zVariations: the earlier positions are K × 3");
}

Tensor zVariations::Of(const Tensor& current) {
  if (current.Elements() != earlier_.Elements())
    throw value::Error("zVariations: " + std::to_string(current.Elements()) +
                       " current coordinates against " + std::to_string(earlier_.Elements()) +
                       " earlier ones");
  const int joints = earlier_.Elements() / 3;
  Tensor out({joints});
  // Positive when z has decreased: from 2.0 to 1.5 gives 0.5.
  for (int i = 0; i < joints; ++i) out.Data()[i] = earlier_.Data()[3 * i + 2] - current.Data()[3 * i + 2];
  return out;
}

// The value is linear in the current z, so neither argument is consulted. With two joints, i = 1
// sets index 6 + 3 + 2 = 11, the last entry.
Jacobian zVariations::Derivative(const Tensor&, int) {
  const int joints = earlier_.Elements() / 3;
  Tensor out({joints, 3 * joints});
  for (int i = 0; i < joints; ++i) out.Data()[static_cast<std::ptrdiff_t>(i) * 3 * joints + 3 * i + 2] = -1.0;
  return Jacobian(std::move(out));
}

}  // namespace glimmora::avatar::posefitting
