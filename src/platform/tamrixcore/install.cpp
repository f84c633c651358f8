#include "platform/tamrixcore/install.h"

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/sdf_text_component.h"
#include "platform/tamrixcore/sdf_text_system.h"
#include "platform/tamrixcore/shader_entity.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<Engine>();
  runtime.Provide<ShaderEntity>();
  runtime.Provide<ISDFTextSystem>();
  runtime.Get<Engine>();
  InstallSDFTextComponent(runtime.Get<ISDFTextSystem>());
}

}  // namespace glimmora::tamrixcore
