#pragma once
// What the lipstick behaviours share about their node and their stored members: the render component
// of the node, its first material's parameters, and members read with their defaults where a bundle
// stored a value of another kind.
#include <cstdint>
#include <string_view>

#include "core/object_model.h"
#include "maths/maths.h"
#include "platform/tamrixcore/render_component.h"
#include "value/value.h"

namespace glimmora::beauty::voderiza {

// The live render component of the behaviour's node, or null.
tamrixcore::RenderPtr NodeRender(const core::Object& behavior);
// Sets a parameter of the render's first material; false when it has none.
bool SetFirstMaterialParameter(const tamrixcore::RenderPtr& render, std::string_view name,
                               value::Value value);
// Shows (RP_SHOW) or hides the render.
void Show(tamrixcore::RenderComponent& render, bool on);

bool BoolMember(const core::Object& behavior, std::string_view name, bool fallback);
double NumberMember(const core::Object& behavior, std::string_view name, double fallback);
std::int64_t IntegerMember(const core::Object& behavior, std::string_view name, std::int64_t fallback);
maths::vector3 Vector3Member(const core::Object& behavior, std::string_view name,
                             const maths::vector3& fallback);
maths::vector4 Vector4Member(const core::Object& behavior, std::string_view name,
                             const maths::vector4& fallback);

// A choice member's descriptor over code pairs: the member holds the stored number.
template <class Codes>
value::Value ChoiceMember(const Codes& codes);
value::Value ChoiceDescriptor(const value::Values& values, const value::Values& names);
template <class Codes>
value::Value ChoiceMember(const Codes& codes) {
  value::Values values, names;
  for (const auto& code : codes) {
    values.push_back(value::Value::integer(code.value));
    names.push_back(value::Value::string(std::string(code.key)));
  }
  return ChoiceDescriptor(values, names);
}

}  // namespace glimmora::beauty::voderiza
