#include "behaviortree/install.h"

#include "behaviortree/effect/effect_inputs.h"
#include "behaviortree/tressel3.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("behaviortree", {"core"})) return;
  runtime.Provide<Tressel3>();
  runtime.Provide<effect::EffectInputs>();
}

}  // namespace glimmora::behaviortree
