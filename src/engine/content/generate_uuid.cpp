#include "engine/content/generate_uuid.h"

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::engine {

std::string GenerateUUID() {
  return Engine::Instance().GetContentManager().GenerateStaticID();
}

}  // namespace glimmora::engine
