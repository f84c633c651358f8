/*
 * Keeps named values in a plain list in the order they were put, searched from the front by each
 * lookup.
 */
#include "facelift/shader_params.h"

#include "platform/corelib/log.h"

namespace glimmora::facelift {

ShaderParams ShaderParams::WithZoomScale() {
  ShaderParams params;
  params.Put("zoomscale", value::Value(maths::Matrix33(0.0f)));
  return params;
}

bool ShaderParams::Put(std::string_view field, value::Value value) {
  // Checked before storing, so names stay unique and Get has at most one match.
  if (Has(field)) {
    corelib::LogError("shaderParams: the field " + std::string(field) + " is taken");
    return false;
  }
  fields_.emplace_back(std::string(field), std::move(value));
  return true;
}

// The reference points into the list, and a later Put may move the entries, so it must not be kept
// across one.
const value::Value& ShaderParams::Get(std::string_view field) const {
  for (const auto& [name, value] : fields_)
    if (name == field) return value;
  return value::Nil();
}

bool ShaderParams::Has(std::string_view field) const {
  for (const auto& entry : fields_)
    if (entry.first == field) return true;
  return false;
}

std::vector<std::string> ShaderParams::Fields() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : fields_) names.push_back(name);
  return names;
}

}  // namespace glimmora::facelift
