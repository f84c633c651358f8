#pragma once
#include "core/value_names.h"
// Script paths: behaviours, blueprints and other script classes are named in packages and scene
// bundles by a prefixed path followed by the script file extension ("comm:script/bluecore/blueprint"
// + ".lua"). The extension is part of stored keys, so it is fixed.
#include <string>
#include <string_view>

namespace glimmora::core {

inline constexpr std::string_view kScriptExtension = ".lua";

inline std::string ScriptPath(std::string_view stem) {
  return std::string(stem) + std::string(kScriptExtension);
}

}  // namespace glimmora::core
