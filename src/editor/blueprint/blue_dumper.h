#pragma once
// BlueDumper: the whole state of a blueprint written to the log, line by line, so that a developer can
// compare what the editor shows with what the graph holds; and the two node menus of a blueprint's
// context. It only reads: what is inconsistent shows as error lines, nothing is repaired.
//
//   Dump(blueprint)          "UID: " + _UID; the node list (per node its data inputs with literals
//                            and links, data outputs with reference notes and links, exec inputs,
//                            exec outputs, pin groups); the event graph; the link list; the uid lookup
//                            table checked against the node and link lists; then DumpVariable
//   DumpVariable(blueprint)  "variable: (total:N)", then each variable's fields and default
//   DumpContext(context)     the all-nodes menu: entries with their pin infos, folder by folder
//   DumpClassifyContext(ctx) the classification menu: per folder its input and output pin types
//
// Levels: LOG for the ordinary lines, WARNING for the menu entries' and folders' names, ERROR for what
// is inconsistent. Every collection is written in its own order (the uid lookup table, a hash map,
// by ascending uid). The module "bluedumper" (MakeBlueDumperModule) offers the four as plain
// functions, dump, dumpVariable, dumpContext and dumpClassifyContext, and BlueSingle's GetDumper
// answers it.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {
class BluePrint;
class BlueContext;
class BlueNode;
class BlueNodeClass;
class BlueRtti;
class BlueNodeClasses;
class BlueMarkers;
}  // namespace glimmora::blueprint

namespace glimmora::editor::blueprint {

namespace bp = ::glimmora::blueprint;

inline constexpr std::string_view kBlueDumperModule = "bluedumper";

class BlueDumper {
 public:
  BlueDumper(const bp::BlueRtti& rtti, const bp::BlueNodeClasses& classes, const bp::BlueMarkers& markers);

  void Dump(const bp::BluePrint& blueprint) const;
  void DumpVariable(const bp::BluePrint& blueprint) const;
  void DumpContext(const bp::BlueContext& context) const;
  void DumpClassifyContext(const bp::BlueContext& context) const;

 private:
  void DumpNode(const bp::BlueNode& node) const;
  void DumpInputs(const bp::BlueNode& node) const;
  void DumpOutputs(const bp::BlueNode& node) const;
  void DumpExecPins(const bp::BlueNode& node, const value::TablePtr& pins) const;
  void DumpGroups(const bp::BlueNode& node) const;
  void DumpLookupTable(const bp::BluePrint& blueprint) const;
  std::string Describe(const bp::BluePrint& blueprint, std::int64_t uid, const value::Value& entry) const;
  // The class a menu entry names (a module path or a specialised class's record), or null.
  const bp::BlueNodeClass* ClassOf(const bp::BlueContext& context, const value::Value& luaPath) const;
  // The entry's lines; false when its class answers no pin infos (the dump stops).
  bool DumpEntry(const bp::BlueContext& context, const value::Table& entry, const std::string& prefix) const;

  const bp::BlueRtti& rtti_;
  const bp::BlueNodeClasses& classes_;
  const bp::BlueMarkers& markers_;
};

// The module table: the four functions over the runtime's blueprint helpers (also registered with
// the runtime's scripts under kBlueDumperModule). A context argument may also be a blueprint, whose
// context is meant.
value::Value MakeBlueDumperModule(runtime::Runtime& runtime);

}  // namespace glimmora::editor::blueprint
