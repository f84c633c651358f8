#include "render/materials/parameter_slots.h"

#include "platform/engine/engine.h"
#include "platform/engine/shader_entity.h"

namespace glimmora::render {

void RegisterAndPublish(engine::ParameterSlotKind kind, std::span<const std::string_view> names) {
  auto& materials = engine::Engine::Instance().GetMaterialSystem();
  auto& vocabulary = engine::CurrentShaderEntity();
  for (std::string_view name : names) vocabulary.Publish(name, materials.NewParameterSlot(kind, name));
}

void RegisterSlots(engine::ParameterSlotKind kind, std::span<const std::string_view> names) {
  auto& materials = engine::Engine::Instance().GetMaterialSystem();
  for (std::string_view name : names) materials.NewParameterSlot(kind, name);
}

}  // namespace glimmora::render
