#include "behaviortree/install.h"

#include "behaviortree/tressel3.h"
#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("behaviortree", {"core"})) return;
  runtime.Provide<Tressel3>();
  runtime.Provide<detection_defined::EffectInputs>();
}

}  // namespace glimmora::behaviortree
