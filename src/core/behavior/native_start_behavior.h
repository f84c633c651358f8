#pragma once
// NativeStartBehavior: a behaviour whose awake and start steps are its C++ alone. They do nothing,
// and a function a script class keeps under "_OnAwake" or "_OnStart" is not called. Behaviours that
// set themselves up when made (or on their first update) derive from it in place of OrvelBehavior:
//
//   class MeshSwitchBehavior : public core::DescribedBehavior<MeshSwitchBehavior, core::NativeStartBehavior>
#include "core/behavior/orvel_behavior.h"

namespace glimmora::core {

class NativeStartBehavior : public OrvelBehavior {
 public:
  using OrvelBehavior::OrvelBehavior;

 protected:
  void _OnAwake() override {}
  void _OnStart() override {}
};

}  // namespace glimmora::core
