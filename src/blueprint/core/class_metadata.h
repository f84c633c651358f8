#pragma once
// The prefab class metadata file (the prefab's path + ".meta", JSON): the class of a prefab's root
// blueprint, so that the editor learns a prefab's members without reading the prefab.
//
//   {"clsId": id, "clsName": name, "clsInfo": {"ftnArray": [...], "eventArray": [...],
//                                             "dispatcherArray": [...]}}
//
// Each array is present only when the class has a member of its kind. A function entry holds
// "funcName", "funcUid", "inputInfos" and "outputInfos"; an event entry "name", "eventName", "uid",
// "inputInfos"; a dispatcher entry "name", "uid", "inputInfos". An argument entry holds every stored
// member of the parameter declaration in order as its text form ("true"/"false", decimal numbers,
// "nil"), except "default_value": the bundle writer's typed value node ({"typename", "value",
// "members", "__reference_uuid"}), left out when there is no default.
//
// Reading (ClassInfo::RegisterPrefab, and RegisterPrefab of the member declarations and ArgInfo):
// uids may be numeric texts; flags are true only for "true"; a default node of a plain kind gives its
// value, any other is read back by the bundle reader of its type name. Mends: a file with "clsId"
// but no "clsInfo" declares a class without members (logged); an entry whose uid is not numeric is
// logged and skipped.
#include <optional>
#include <string>

#include "core/json/json_value.h"
#include "value/value.h"

namespace glimmora::blueprint {

struct ClassMetadata {
  std::string clsId, clsName;
  core::Json clsInfo;
  // The file's JSON object.
  core::Json ToFile() const;
};

// The class of the blueprint a prefab's root node holds (its blueprint component's first instance);
// none without a component or an instance.
std::optional<ClassMetadata> BlueprintClassInfoToJson(const value::Value& rootNode);

// A uid written as a number or as a numeric text; none for anything else.
std::optional<std::int64_t> MetadataUid(const core::Json& value);

}  // namespace glimmora::blueprint
