#pragma once
// BlueWrap: the editor's way to change one blueprint component's graph by calling its operations by
// name, every change an undoable command of the editor's command manager. A wrapper holds the
// component's content path (`cpath`, required: none raises "BlueWrap:new cpath nil ") and a wrap label
// (`wrapLabel`, any value, may be absent) that every graph command receives unchanged and that tells
// the commands which graph of the component is meant; the wrapper never interprets it and reads
// nothing of the blueprint.
//
//   local BlueWrap = require("bluewrap")
//   local wrap = BlueWrap("scene/box/BlueprintComponent", label)
//   local link = wrap:LinkPinToPin(outputPin, inputPin)      -- the link record, or false
//   wrap:SetwrapLabel(otherLabel)                            -- later commands carry it
//
// Methods: GetContentPath, SetwrapLabel, GetwrapLabel; one per name of the exported graph operations
// (BluePrintExportFtnArray), each building the constructor of that name of the command table
// "window.editor.command.commands.blueprintcomponent.blue_command" with (cpath, label, the caller's
// arguments, absent ones included); then the node and source methods, each over its own command
// module below "window.editor.command.commands.blueprintcomponent." (they win a name they share with
// the exported list): CreateCompRefNode, CreateScriptCompInsRefNode, CreateCameraPostEffectRefNode,
// CreateBlueprintRefNodeEd (exactly component, x, y), AddBluePrintNode, CreateVarRefNode,
// AddBluePrintNodeEd, and AppendSource and RemoveSource (cpath and the arguments, no label). Each runs
// its command with the command manager's DoIt and answers DoIt's answer; a command that raises
// raises the same error to the caller.
//
// The class is made without a registered name (never stored, never made by type name); the module
// "bluewrap" answers it. It exists in an editor-mode runtime only, with the editor's scripts.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime_fwd.h"
#include "value/class_record.h"
#include "value/value.h"

namespace glimmora::editor::blueprint {

inline constexpr std::string_view kBlueWrapModule = "bluewrap";

class BlueWrap : public value::Object {
 public:
  // The class record of the runtime (described by DescribeBlueWrapClass).
  static const value::ClassPtr& Class(runtime::Runtime& runtime);

  value::Value GetContentPath() const { return rawget("cpath"); }
  value::Value GetwrapLabel() const { return rawget("wrapLabel"); }
  void SetwrapLabel(const value::Value& label) { rawset("wrapLabel", label); }
};

// The methods a wrapper offers beyond its three accessors, in the order they are defined.
const std::vector<std::string>& BlueWrapOperations();

// Describes the class in the runtime's class table and registers the module "bluewrap".
void DescribeBlueWrapClass(runtime::Runtime& runtime);

// A new wrapper (raises value::Error without a content path).
value::TablePtr MakeBlueWrap(runtime::Runtime& runtime, const value::Value& cpath,
                             const value::Value& label = {});

}  // namespace glimmora::editor::blueprint
