/*
 * Sets up a runtime for the toon model: it provides the shared ToonTypes, registers two internal
 * parameter slots with the engine's material system and then registers the script module.
 */
#include "avatar/toon/install.h"

#include "avatar/toon/script_module.h"
#include "avatar/toon/toontype/toon_types.h"
#include "core/install.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::avatar::toon {

// Lists the libraries whose services Install uses, the engine and the script host among them.
constexpr runtime::Library kLibrary{
    "avatar_toon", {&render::kLibrary, &tamrixcore::kLibrary, &core::kLibrary, &script::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ToonTypes>();
  auto& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  materials.NewParameterSlot(tamrixcore::INTERNAL, "INTERNAL_EYETOOBJDIR");
  materials.NewParameterSlot(tamrixcore::INTERNAL, "INTERNAL_LightTOOBJDIR");
  RegisterScriptModule(runtime);
}

}  // namespace glimmora::avatar::toon
