#pragma once
// The toon model's defaults: the material source kinds of a toon mesh, the include texts that open
// every toon material (the common shader libraries, then the hair-lit or the skin-lit one), the
// stored gamma of the surface types and the default mesh-to-type table of a character folder.
#include <map>
#include <string>

namespace glimmora::avatar::toon::toondefined {

// How a toon mesh's material argument is read: a material file, or material text.
struct matsrcType {
  static constexpr int File = 1;
  static constexpr int String = 2;
};

// The folder of the toon shader libraries and of the cartoon images.
inline constexpr const char* kShaderFolder = "comm:documents/material/shaders/";
inline constexpr const char* kImageFolder = "comm:documents/tex/cartoon/";

// The eleven common include lines, each ended by a line break.
const std::string& CommonIncludes();
// The common lines, "charahair.shader", an empty line and "#OUTPUT TRUE".
const std::string& hair_includeStr();
// The common lines and "charaskin.shader".
const std::string& skin_includeStr();

inline constexpr double gammavalue = 1.0;

// Mesh name, as a folder's config.json writes it, to surface type.
using MatUse = std::map<std::string, std::string>;
const MatUse& matuse();

}  // namespace glimmora::avatar::toon::toondefined
