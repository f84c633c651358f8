/*
 * Declares members on a behaviour's class and reads their stored values back from its table. The
 * register functions pass core::MemberRegister a name and, except for the plain one, a descriptor
 * constructed from a script type. The readers look the same name up with rawget and put the
 * caller's fallback in place of a value they cannot use. The remaining helpers reach the node's
 * render component and match a position value to a stream's component count.
 */
#include "beauty/lenses/lens_members.h"

#include <cmath>

#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::beauty::lens_members {
namespace {

// A descriptor of the type without accessors: it reads and writes the behaviour's field.
value::Value Plain(const value::ClassPtr& type) {
  return value::Value(core::Construct(type));
}

}  // namespace

void RegisterBool(const value::ClassPtr& cls, std::string_view name) {
  core::MemberRegister(cls, name, Plain(core::types::ScriptTypes().BoolType));
}

void RegisterPlain(const value::ClassPtr& cls, std::string_view name) {
  core::MemberRegister(cls, name);
}

void RegisterReal(const value::ClassPtr& cls, std::string_view name) {
  core::MemberRegister(cls, name, Plain(core::types::ScriptTypes().FloatType));
}

void RegisterChoice(const value::ClassPtr& cls, std::string_view name,
                    std::initializer_list<std::pair<const char*, std::int64_t>> choices) {
  value::Values values, names;
  for (const auto& [label, number] : choices) {
    names.push_back(value::Value(label));
    values.push_back(value::Int(number));
  }
  // Each call extends the shared ComboType, so the labels and numbers set below belong to this
  // member's type alone.
  value::ClassPtr type = core::Extend(core::types::ScriptTypes().ComboType);
  core::types::SetComboData(type, values, names);
  core::MemberRegister(cls, name, Plain(type));
}

bool Flag(const value::Table& self, std::string_view name, bool fallback) {
  const value::Value v = self.rawget(name);
  // Only an absent field takes the fallback: a stored false stays false even when the fallback is
  // true.
  return v.isAbsent() ? fallback : v.truthy();
}

double Real(const value::Table& self, std::string_view name, double fallback) {
  return self.rawget(name).asNumber().value_or(fallback);
}

std::int64_t Choice(const value::Table& self, std::string_view name, std::int64_t fallback) {
  // A stored choice is a small whole number; anything else (not a number, not finite, far out of
  // range) keeps the fallback.
  const std::optional<double> number = self.rawget(name).asNumber();
  if (!number || !std::isfinite(*number) || std::abs(*number) > 1e9) return fallback;
  // The cast drops a fraction, so 2.7 gives 2. It relies on the test above, because converting a
  // double that 64 bits cannot hold is undefined behaviour.
  return static_cast<std::int64_t>(*number);
}

tamrixcore::RenderPtr RenderOf(const value::Table& self) {
  auto node = self.rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!node || node->isReleased()) return nullptr;
  auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  return render && !render->isReleased() ? render : nullptr;
}

int PositionComponents(const tamrixcore::VertexStream& stream) {
  const auto* positions = stream.Find(tamrixcore::ATTRIBUTE_POSITION);
  return positions ? positions->components : 0;
}

value::Value PositionValue(int components, const maths::vector4& position) {
  // Any count other than 3, 0 included, gives the four-component form.
  if (components == 3) return value::Value(maths::vector3(position.x, position.y, position.z));
  return value::Value(position);
}

}  // namespace glimmora::beauty::lens_members
