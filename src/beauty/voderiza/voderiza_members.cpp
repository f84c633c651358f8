/*
 * Reads the stored members of a behaviour and reaches the render of its node. The readers take the
 * raw stored value and use the caller's fallback when it is not of the wanted kind. NodeRender
 * answers null for a missing link, and SetFirstMaterialParameter accepts that null, so its result
 * can be passed straight on.
 */
#include "beauty/voderiza/voderiza_members.h"

#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::beauty::voderiza {

// A handle can outlive the engine object behind it, so node and render are both tested for release
// as well as for null. Callers ask again at each use and do not keep the result between frames.
tamrixcore::RenderPtr NodeRender(const core::Object& behavior) {
  const auto node = behavior.rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!node || node->isReleased()) return nullptr;
  auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  return render && !render->isReleased() ? render : nullptr;
}

bool SetFirstMaterialParameter(const tamrixcore::RenderPtr& render, std::string_view name,
                               value::Value value) {
  if (!render || render->MaterialEntities().empty() || !render->MaterialEntities().front()) return false;
  render->MaterialEntities().front()->SetParameter(name, std::move(value));
  return true;
}

void Show(tamrixcore::RenderComponent& render, bool on) {
  render.SwitchRenderProperty(tamrixcore::RP_SHOW, on);
}

bool BoolMember(const core::Object& behavior, std::string_view name, bool fallback) {
  return behavior.rawget(name).asBoolean().value_or(fallback);
}

double NumberMember(const core::Object& behavior, std::string_view name, double fallback) {
  return behavior.rawget(name).asNumber().value_or(fallback);
}

std::int64_t IntegerMember(const core::Object& behavior, std::string_view name, std::int64_t fallback) {
  return behavior.rawget(name).asInteger().value_or(fallback);
}

maths::vector3 Vector3Member(const core::Object& behavior, std::string_view name,
                             const maths::vector3& fallback) {
  // v points into stored, so this local must live until the vector has been copied out.
  // Vector4Member works the same way.
  const value::Value stored = behavior.rawget(name);
  const maths::vector3* v = stored.as<maths::vector3>();
  return v ? *v : fallback;
}

maths::vector4 Vector4Member(const core::Object& behavior, std::string_view name,
                             const maths::vector4& fallback) {
  const value::Value stored = behavior.rawget(name);
  const maths::vector4* v = stored.as<maths::vector4>();
  return v ? *v : fallback;
}

// Extends ComboType to a new class for each call, because SetComboData writes to the class it is
// given: on the shared type, the choices of one member would replace those of another. values and
// names are paired by position.
value::Value ChoiceDescriptor(const value::Values& values, const value::Values& names) {
  value::ClassPtr choices = core::Extend(core::types::ScriptTypes().ComboType);
  core::types::SetComboData(choices, values, names);
  return value::Value(core::Construct(choices));
}

}  // namespace glimmora::beauty::voderiza
