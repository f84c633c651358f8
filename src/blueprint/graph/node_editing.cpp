// The editing side of BlueNode: pin records, duplication and the stored members.
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// The pin-type order in which EditorCreate numbers the pins, with its log line.
struct PinKind {
  std::int64_t pinType;
  const char* logPrefix;
};
// Pins draw their uids from the graph in this order, so reordering the rows changes which pin gets
// which uid.
constexpr PinKind kCreationOrder[] = {{blueprint_defined::PIN_DATA_INPUT, "inputPin uid = "},
                                      {blueprint_defined::PIN_DATA_OUTPUT, "outputPin uid = "},
                                      {blueprint_defined::PIN_EXEC_INPUT, "execPin uid = "},
                                      {blueprint_defined::PIN_EXEC_OUTPUT, "execPin uid = "}};

}  // namespace

// Builds the stored form of one declared pin. The node's own uid is written into it, so that must
// be set beforehand. Each call on a node with a graph uses up one graph id; without a graph the
// record has no "uid" entry at all.
value::TablePtr BlueNode::MakePinRecord(const PinInfo& info) {
  value::TablePtr pin = value::Table::Make();
  if (std::shared_ptr<BluePrint> graph = GetGraph()) pin->rawset("uid", value::Int(graph->_NextID()));
  pin->rawset("nodeUid", value::Int(uid));
  pin->rawset("pinType", value::Int(info.pinType));
  pin->rawset("argId", value::Int(info.argId));
  pin->rawset("links", value::Value(value::Table::Make()));
  // Only data inputs carry a literal, the value generated from the pin's type and its declared
  // default.
  if (info.pinType == blueprint_defined::PIN_DATA_INPUT) {
    pin->rawset("useLiteral", value::Bool(true));
    pin->rawset("literal", BlueUtility::GenerateLiteral(info.rtti, info.defaultValue));
  }
  return pin;
}

// Builds all four pin lists anew from the declared pins, so links and literals held in earlier
// lists are gone from the node. One hook runs before the lists are replaced and the other once
// every pin is in place.
void BlueNode::EditorCreate(const value::Values& args) {
  _OnBeginCreateEd(args);
  inputs = value::Table::Make();
  outputs = value::Table::Make();
  execInputs = value::Table::Make();
  execOutputs = value::Table::Make();
  for (const PinKind& kind : kCreationOrder) {
    value::TablePtr list = PinList(kind.pinType);
    // The pins come in rising argId order, so with argIds 1, 2 and 3 each pin lands at the list
    // position equal to its argId. Duplicate relies on positions when it pairs the inputs of two
    // nodes.
    for (const auto& [argId, info] : PinInfos(kind.pinType)) {
      value::TablePtr pin = MakePinRecord(*info);
      list->push(value::Value(pin));
      core::WARNING(kind.logPrefix + value::ToText(pin->rawget("uid")));
    }
  }
  _OnCreateWithEditor(args);
}

bool BlueNode::NotCopyRttiType(const value::Value& rtti) {
  // One match with a listed type is enough to keep the literal from being copied.
  for (const value::Value& type : BlueUtility::notSupportRttiCopyList())
    if (PinIsTypeOrDriverType(rtti, type)) return true;
  return false;
}

// Makes a fresh node of the same class in the same graph, with newly created pins and none of this
// node's links or literals. The class is found by luaPath, so a path that is no text or names no
// class gives null.
BlueNodePtr BlueNode::_OnDuplicate() {
  const std::string* path = luaPath.asString();
  BlueNodeClassPtr cls = path ? OwnRuntime().Get<BlueNodeClasses>().Find(*path) : nullptr;
  if (!cls) return nullptr;
  BlueNodePtr copy = cls->New(GetGraph());
  // New does not set the path, and the copy needs it to be found again. It is set before
  // EditorCreate so that the creation hooks can read it.
  copy->luaPath = luaPath;
  copy->EditorCreate();
  return copy;
}

BlueNodePtr BlueNode::Duplicate(maths::vector2 at) {
  BlueNodePtr copy = _OnDuplicate();
  if (!copy) return nullptr;
  copy->pos = at;
  // Literals are carried over only when the type name is exactly "BlueNode"; under another name
  // the copy keeps its generated defaults.
  if (core::GetTypeNameText(value::Value(shared_from_this())) == "BlueNode") {
    // Inputs are paired by position up to the shorter list: with three here and two in the copy,
    // only 1 and 2 are considered. A pin with an uncopyable type is skipped and does not end the
    // loop.
    for (std::int64_t i = 1; i <= inputs->length() && i <= copy->inputs->length(); ++i) {
      value::TablePtr from = inputs->rawget(i).asTable(), to = copy->inputs->rawget(i).asTable();
      if (!from || !to || NotCopyRttiType(GetPinRtti(*from))) continue;
      to->rawset("literal", from->rawget("literal"));
    }
  }
  // Inserted last, when position and literals are already in place. A node without a graph still
  // returns its copy.
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->InsertNodeInfo(copy);
  return copy;
}

// Answers the members kept as C++ fields, under the names BaseRecord declares as stored. False
// means the name is none of them, and out is then untouched. A stored field needs its branch both
// here and in SetBound.
bool BlueNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "uid")
    out = value::Int(uid);
  else if (name == blueprint_defined::CLASS_PATH_KEY)
    out = luaPath;
  else if (name == "pos")
    out = value::Value(pos);
  else if (name == "inputs")
    out = value::Value(inputs);
  else if (name == "outputs")
    out = value::Value(outputs);
  else if (name == "execInputs")
    out = value::Value(execInputs);
  else if (name == "execOutputs")
    out = value::Value(execOutputs);
  else if (name == "debugStatus")
    out = value::Bool(debugStatus);
  else
    return false;
  return true;
}

// A value of the wrong kind is not refused: it resets the member and still returns true. A uid
// that is no integer becomes -1, a pos that is no vector becomes zero, and a pin list that is no
// table becomes a new empty one, so the lists are never left null here. False means only that the
// name is unknown.
bool BlueNode::SetBound(std::string_view name, const value::Value& value) {
  if (name == "uid")
    uid = value.asInteger().value_or(-1);
  else if (name == blueprint_defined::CLASS_PATH_KEY)
    luaPath = value;
  else if (name == "pos")
    pos = value.as<maths::vector2>() ? *value.as<maths::vector2>() : maths::vector2(0.0f);
  else if (name == "inputs")
    inputs = value.asTable() ? value.asTable() : value::Table::Make();
  else if (name == "outputs")
    outputs = value.asTable() ? value.asTable() : value::Table::Make();
  else if (name == "execInputs")
    execInputs = value.asTable() ? value.asTable() : value::Table::Make();
  else if (name == "execOutputs")
    execOutputs = value.asTable() ? value.asTable() : value::Table::Make();
  else if (name == "debugStatus")
    debugStatus = value.truthy();
  else
    return false;
  return true;
}

}  // namespace glimmora::blueprint
