/*
 * Declares the library with the value library as its dependency; its install step gives the
 * runtime a default EffectInputs.
 */
#include "detection_defined/install.h"

#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"
#include "value/install.h"

namespace glimmora::detection_defined {

constexpr runtime::Library kLibrary{"detection_defined", {&value::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<EffectInputs>();
}

}  // namespace glimmora::detection_defined
