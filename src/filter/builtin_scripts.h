#pragma once
// BuiltinScripts: the runtime's own scripts, written in C++. Each is kept under its prefixed path
// without the script extension ("docs:filter/ripple/filter/ripplemain", "scrs:ombreavfx/displacemain")
// and makes the object a script file of that path would yield (a table whose operations the loaders
// call like a script object's). The package loaders ask here before they hand a path to the script
// host, so a package naming a built-in script gets the runtime's own.
//
// A path is found in any of its forms: prefixed, with or without ".lua", or as the full path the file
// service makes of the prefixed one.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

using BuiltinScriptMaker = std::function<value::Value(runtime::Runtime&)>;

class BuiltinScripts {
 public:
  explicit BuiltinScripts(runtime::Runtime& runtime) : runtime_(runtime) {}

  // `prefixedPath` is the prefixed path less the script extension.
  void Register(std::string prefixedPath, BuiltinScriptMaker make);
  // The registered path `path` stands for, or empty.
  std::string Find(std::string_view path) const;
  // A new object of the built-in script `path` stands for; absent when none is registered.
  value::Value Make(std::string_view path) const;

 private:
  runtime::Runtime& runtime_;
  std::map<std::string, BuiltinScriptMaker, std::less<>> scripts_;
};

}  // namespace glimmora::filter
