/*
 * Fills the root node table when a Tressel3 is made, and turns JSON text into values, with parse
 * and conversion failures both raised as value::Error.
 */
#include "behaviortree/tressel3.h"

#include "behaviortree/standard_nodes.h"
#include "core/json/json_value.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::behaviortree {

Tressel3::Tressel3() {
  InstallCoreNodes(root_);
  InstallStandardNodes(root_);
}

Tressel3& Tressel3::Current() {
  return runtime::Current().Get<Tressel3>();
}

std::int64_t createUUID() {
  return Tressel3::Current().createUUID();
}

value::Value decodeJson(std::string_view text) {
  core::Json json;
  try {
    json = core::Json::parse(text);
  } catch (const core::Json::exception& e) {
    throw value::Error(e.what());
  }
  std::string error;
  value::Value value = core::JsonToValue(json, &error);
  // An absent value is a failure only together with an error text; without one it is returned as
  // it is.
  if (value.isAbsent() && !error.empty()) throw value::Error(error);
  return value;
}

}  // namespace glimmora::behaviortree
