#pragma once
// The toon types, by name: ten shader types, which give a material text (`Shader` with `IncludeStr`
// and `RenderPaths`, one pass description each), and nine surface types, which meshes name (`Shader`,
// the shared table of their shader type, and `Properties`, a list of {slot name, kind, stored value}).
// Each type is defined on its own (shader_types.cpp, surface_types.cpp), made the first time it is
// asked for and shared afterwards; the tables are not to be changed by their users.
#include <map>
#include <string>
#include <string_view>

#include "value/table.h"

namespace glimmora::avatar::toon {

class ToonTypes {
 public:
  // The type's table; a name that is none of the nineteen raises a value::Error naming it.
  value::TablePtr Get(const std::string& name);
  bool IsLoaded(const std::string& name) const { return loaded_.contains(name); }

 private:
  std::map<std::string, value::TablePtr> loaded_;
};

// A new table of the shader type, or null when the name is not one.
value::TablePtr DefineShaderType(std::string_view name);
// A new table of the surface type over the shared shader types, or null when the name is not one.
value::TablePtr DefineSurfaceType(std::string_view name, ToonTypes& types);

}  // namespace glimmora::avatar::toon
