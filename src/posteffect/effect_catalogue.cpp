/*
 * Appends an effect's name, unchecked, to the library's script folder.
 */
#include "posteffect/effect_catalogue.h"

namespace glimmora::posteffect {

std::string ScriptPath(std::string_view name) {
  return std::string(kScriptFolder) + std::string(name);
}

}  // namespace glimmora::posteffect
