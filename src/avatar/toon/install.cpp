#include "avatar/toon/install.h"

#include "avatar/toon/script_module.h"
#include "avatar/toon/toontype/toon_types.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::toon {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ToonTypes>();
  auto& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  materials.NewParameterSlot(tamrixcore::INTERNAL, "INTERNAL_EYETOOBJDIR");
  materials.NewParameterSlot(tamrixcore::INTERNAL, "INTERNAL_LightTOOBJDIR");
  RegisterScriptModule(runtime);
}

}  // namespace glimmora::avatar::toon
