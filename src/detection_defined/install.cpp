#include "detection_defined/install.h"

#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"

namespace glimmora::detection_defined {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<EffectInputs>();
}

}  // namespace glimmora::detection_defined
