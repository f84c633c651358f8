#pragma once
// The scene-bundle readers of the blueprint types. InstallBlueprintReading puts them into the
// loader's reader slots of the current runtime (bundle_loading/blueprint_readers.h) and makes
// BlueCompDeserializeInit the child creator of blueprint components; it loads nothing itself. The
// readers of graphs, functions and libraries, and the child creator, run the lazy set-up first: once
// per runtime, it logs "LazyInitialization Blue Component" and registers the classes that stored
// records name (variables, parameter infos, graphs, dispatchers, pin infos, node bases, the markers
// and ArrayItemWrap, the node library).
//
// Readers by stored type name:
//   "BluePrint"            a blueprint; link records of a record without `_version` are migrated
//                          from "startPinUid"/"endPinUid"/"uid" to LINK_START/LINK_END/LINK_UID and
//                          the record reads as version 1
//   "BlueScene"            the scene blueprint (made by GraphMakers::scene)
//   "BlueFunction"         a function graph owned by the current graph (GraphMakers::function); none
//                          inside a library
//   "BlueFtnLib"           a function library (GraphMakers::library); its members are read with no
//                          current graph
//   "BlueEventDispatcher"  a dispatcher of the current graph
//   "BlueVariableInfo", "BlueFunctionPinInfo"   made from `base_rtti_name` and `is_array` first
//   the five node names    the node of the class its `luaPath` names: a class path, or a "BlueNode"
//                          record of a specialised class, whose template and spec data (without "__"
//                          keys) are the node's `BaseClass` and `SpecData` (in bundles written
//                          before, members of the `luaPath` record)
//   "IrisType", "Face106Type", "FaceAttributeType", "Advance134Type"   nothing (logged): these
//                          detection types are no longer literal or default types
// and the member filler of stored pin infos ("BluePinInfo"). The graph being read travels in the
// load record's `blueprint` field: each graph reader sets it while its members are read and puts
// the previous value back afterwards, also when the read fails.
#include <functional>

#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::blueprint {

// How the graph kinds that live beside BluePrint are made (a service of the runtime). Unset, their
// records are refused with a logged error and read as nothing.
struct GraphMakers {
  std::function<value::Value(const value::Value& owner)> function;  // owner: a graph, or absent
  std::function<value::Value()> library;
  std::function<value::Value()> scene;
};

// The blueprint readers on the loader's slots, the pin-record hook, the blueprint component's child
// creator and the maker of member functions (the library's installation does it).
void InstallBlueprintReading(runtime::Runtime& rt);

// The lazy set-up (effective once per runtime).
void LazyInitialization();

// The child creator of blueprint components: (host component, instance type name, script path).
value::Value BlueCompDeserializeInit(const value::Value& host, const value::Value& typeName,
                                     const value::Value& key);

}  // namespace glimmora::blueprint
