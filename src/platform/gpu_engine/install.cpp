/*
 * Declares the library with the two it depends on, and on installation provides the runtime with
 * the catalogue that post effects are looked up in.
 */
#include "platform/gpu_engine/install.h"

#include "platform/gpu/install.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::gpu_engine {

constexpr runtime::Library kLibrary{"gpu_engine", {&tamrixcore::kLibrary, &gpu::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<PostEffectCatalogue>();
}

}  // namespace glimmora::gpu_engine
