/*
 * Registers lists of names as material-system slots of one kind, with or without passing the
 * results on to the shader-entity vocabulary.
 */
#include "render/materials/parameter_slots.h"

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "runtime/runtime.h"

namespace glimmora::render {

void RegisterAndPublish(runtime::Runtime& runtime, tamrixcore::ParameterSlotKind kind,
                        std::span<const std::string_view> names) {
  auto& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  auto& vocabulary = runtime.Get<tamrixcore::ShaderEntity>();
  // The argument is evaluated first, so the slot is registered before Publish receives its result
  // under the same name.
  for (std::string_view name : names) vocabulary.Publish(name, materials.NewParameterSlot(kind, name));
}

void RegisterSlots(tamrixcore::IMaterialSystem& materials, tamrixcore::ParameterSlotKind kind,
                   std::span<const std::string_view> names) {
  for (std::string_view name : names) materials.NewParameterSlot(kind, name);
}

}  // namespace glimmora::render
