#include "engine/content/generate_uuid.h"

#include "platform/engine/engine.h"

namespace glimmora::engine {

std::string GenerateUUID() {
  return Engine::Instance().GetContentManager().GenerateStaticID();
}

}  // namespace glimmora::engine
