// The declared parameters of a material, read from its text with the material text parser (the
// GPU side compiles from the same text; reading it here needs no device).
#include <sstream>

#include "platform/corelib/log.h"
#include "platform/material_text/material_definition.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

MaterialValueType ValueTypeOf(material_text::ParameterKind kind) {
  switch (kind) {
    case material_text::ParameterKind::Float:
      return VT_FLOAT;
    case material_text::ParameterKind::Vec2:
      return VT_VEC2;
    case material_text::ParameterKind::Vec3:
      return VT_VEC3;
    case material_text::ParameterKind::Vec4:
      return VT_VEC4;
    case material_text::ParameterKind::FloatRange:
      return VT_FLOATRANGE;
    case material_text::ParameterKind::Texture2D:
      return VT_TEXTURE2D;
    case material_text::ParameterKind::TextureCube:
      return VT_TEXTURECUBE;
  }
  return VT_FLOAT;
}

}  // namespace

void MaterialEntity::ReadDeclaredProperties(const std::string& text, bool add) {
  if (!add) properties_.clear();
  // The parser logs its own faults; the device decides whether such a material can be drawn.
  const auto definition =
      material_text::ParseMaterial(text, path_.empty() ? std::string_view("text") : std::string_view(path_));
  if (!definition || definition->defines.empty()) return;
  // The first define is the one drawn with.
  auto& slots = Slots();
  for (const auto& declared : definition->defines.front().declared) {
    const int slot = slots.NewParameterSlot(UNIFORM, declared.name);
    properties_.insert_or_assign(slot, MaterialProperty(declared.name, ValueTypeOf(declared.kind),
                                                        FloatRange{declared.floor, declared.ceil}));
  }
}

const MaterialProperty* MaterialEntity::GetDefProperty(int slot) const {
  auto it = properties_.find(slot);
  return it == properties_.end() ? nullptr : &it->second;
}

}  // namespace glimmora::tamrixcore
