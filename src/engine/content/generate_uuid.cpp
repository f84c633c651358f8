#include "engine/content/generate_uuid.h"

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

std::string GenerateUUID() {
  return runtime::Current().Get<Engine>().GetContentManager().GenerateStaticID();
}

}  // namespace glimmora::engine
