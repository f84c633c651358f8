#pragma once
// ExpressionAvatar: what the other features read of the expression avatar (a service of the runtime:
// Get<ExpressionAvatar>()). `emoji3d` is the 3D avatar the avatar module holds while a package with
// `blendshape` is loaded, absent otherwise. Until that module is built nothing sets it, so it stays
// absent; tests set it to stand for a loaded avatar.
#include "value/value.h"

namespace glimmora::feature {

class ExpressionAvatar {
 public:
  bool HoldsAvatar() const { return !emoji3d.isAbsent(); }

  value::Value emoji3d;
};

}  // namespace glimmora::feature
