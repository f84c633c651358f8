/*
 * Registers uniform names with the material system and publishes each resulting slot under the
 * same name in the vocabulary, so that both agree on the number.
 */
#include "facelift/uniform_slots.h"

#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/shader_entity.h"

namespace glimmora::facelift {

int RegisterUniformSlot(tamrixcore::IMaterialSystem& materials, tamrixcore::ShaderEntity& vocabulary,
                        std::string_view name) {
  const int slot = materials.NewParameterSlot(tamrixcore::UNIFORM, name);
  vocabulary.Publish(name, slot);
  return slot;
}

// The answer runs parallel to names: slots[i] belongs to names[i], and an empty list registers
// nothing.
std::vector<int> RegisterUniformSlots(tamrixcore::IMaterialSystem& materials,
                                      tamrixcore::ShaderEntity& vocabulary,
                                      std::span<const std::string_view> names) {
  std::vector<int> slots;
  slots.reserve(names.size());
  for (std::string_view name : names) slots.push_back(RegisterUniformSlot(materials, vocabulary, name));
  return slots;
}

}  // namespace glimmora::facelift
