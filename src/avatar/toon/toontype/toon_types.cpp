/*
 * Answers from the map, else tries the shader types, then the surface types, and stores what it
 * made; a failed name stores nothing.
 */
#include "avatar/toon/toontype/toon_types.h"

#include "value/error.h"

namespace glimmora::avatar::toon {

value::TablePtr ToonTypes::Get(const std::string& name) {
  if (auto known = loaded_.find(name); known != loaded_.end()) return known->second;
  value::TablePtr type = DefineShaderType(name);
  if (!type) type = DefineSurfaceType(name, *this);
  if (!type) throw value::Error("toon type \"" + name + "\" does not exist");
  loaded_.emplace(name, type);
  return type;
}

}  // namespace glimmora::avatar::toon
