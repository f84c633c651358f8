#include "platform/gpu_engine/install.h"

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "runtime/runtime.h"

namespace glimmora::gpu_engine {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<PostEffectCatalogue>();
}

}  // namespace glimmora::gpu_engine
