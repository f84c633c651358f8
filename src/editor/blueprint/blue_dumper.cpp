/*
 * Writes blueprints and node catalogues to the log as indented text and offers this to scripts as
 * a module of four functions. A blueprint dump goes through its nodes with their pins, the event
 * graph, the links, the uid lookup table and the variables, and reports inconsistencies as errors
 * among the ordinary lines. The two context dumps walk folder trees with an explicit stack instead
 * of recursion. The module functions check their argument, then call a shared BlueDumper, which
 * changes nothing in what it reads.
 */
#include "editor/blueprint/blue_dumper.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/members/mpairs.h"
#include "core/object_model.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;
using value::Value;

// The three prefixes set the nesting under a node: a pin, something attached to that pin, and a
// remark. The bracket opened in kNote is closed by the text each caller adds.
const std::string kBar = "    |---- ";
const std::string kLink = "          |----";
const std::string kNote = "          (";

std::string Text(const Value& v) {
  return value::ToText(v);
}

std::string Text(std::int64_t n) {
  return std::to_string(n);
}

// An instance of a script class (a table linked to a class, not a class itself).
bool IsScriptObject(const Value& v) {
  const value::Table* t = v.tablePointer();
  return t && t->classLink() && !t->isClassRecord();
}

// The link ends of a pin record, each naming the other pin by pinUid.
std::vector<Value> LinkedPins(const value::Table& pin) {
  // A pin without a links table gives an empty list, and entries that are no tables are passed
  // over.
  std::vector<Value> uids;
  if (value::TablePtr links = pin.rawget("links").asTable())
    for (const auto& [key, end] : *links)
      if (const value::Table* record = end.tablePointer()) uids.push_back(record->rawget("pinUid"));
  return uids;
}

void EachPin(const value::TablePtr& list, const std::function<void(const value::Table&)>& visit) {
  // A node may lack one of its pin lists; a null list counts as empty.
  if (!list) return;
  for (const auto& [key, pin] : *list)
    if (const value::Table* record = pin.tablePointer()) visit(*record);
}

// A referenced object is lost when it is absent or released.
bool Lost(const Value& v) {
  // Wider than isAbsent, which is used elsewhere here for fields that were simply not set.
  return value::isNil(v);
}

std::string Prefix(std::int64_t depth) {
  std::string text;
  // Runs from 0 to depth inclusive, so there is one unit more than the depth: Prefix(1) is "|    |
  // ".
  for (std::int64_t i = 0; i <= depth; ++i) text += "|    ";
  return text;
}

void MemberLines(const Value& object) {
  // Goes through mpairs and not the raw table, so the members are those the object model lists for
  // the object.
  for (const core::MemberEntry& member : core::mpairs(object))
    core::LOG("--------- " + Text(member.name) + "," + Text(member.value));
}

}  // namespace

BlueDumper::BlueDumper(const bp::BlueRtti& rtti, const bp::BlueNodeClasses& classes,
                       const bp::BlueMarkers& markers)
    : rtti_(rtti), classes_(classes), markers_(markers) {}

// The counts come from the tables themselves, while entries of an unexpected kind are skipped, so
// a count may be higher than the number of lines under it.
void BlueDumper::Dump(const bp::BluePrint& blueprint) const {
  core::LOG("UID: " + Text(blueprint._UID));
  const value::TablePtr& nodes = blueprint.bluePrintNodeList;
  core::LOG("bluePrintNodeList: " + Text(nodes ? static_cast<std::int64_t>(nodes->count()) : 0));
  if (nodes)
    for (const auto& [uid, entry] : *nodes)
      if (auto node = std::dynamic_pointer_cast<bp::BlueNode>(entry.asTable())) DumpNode(*node);
  core::LOG("bluePrintEventGraph: " + Text(static_cast<std::int64_t>(blueprint.bluePrintEventGraph.size())));
  // An event entry may hold a null node, which is shown as "nil".
  for (const auto& [uid, node] : blueprint.bluePrintEventGraph)
    core::LOG("--- " + Text(uid) + "," + (node ? node->GetName() : std::string("nil")));
  const value::TablePtr& links = blueprint.bluePrintLinkList;
  core::LOG("bluePrintLinkList: " + Text(links ? static_cast<std::int64_t>(links->count()) : 0));
  if (links)
    for (const auto& [uid, entry] : *links)
      if (const value::Table* link = entry.tablePointer())
        core::LOG("--- " + Text(link->rawget(bd::LINK_UID)) + ": " + Text(link->rawget(bd::LINK_START)) +
                  " -> " + Text(link->rawget(bd::LINK_END)));
  DumpLookupTable(blueprint);
  DumpVariable(blueprint);
}

void BlueDumper::DumpNode(const bp::BlueNode& node) const {
  core::LOG("node " + Text(node.uid) + "," + node.GetName());
  // A node whose luaPath is no string has no path to identify its class, so the object id of the
  // class record is logged instead.
  if (!node.luaPath.isString()) core::LOG("--- class: " + core::GetObjectID(node.cls().record().get()));
  DumpInputs(node);
  DumpOutputs(node);
  core::LOG("--- exeInput ");
  DumpExecPins(node, node.execInputs);
  core::LOG("--- execOutput ");
  DumpExecPins(node, node.execOutputs);
  DumpGroups(node);
}

void BlueDumper::DumpInputs(const bp::BlueNode& node) const {
  core::LOG("--- input ");
  // The class a self literal stands for in the check below: such a literal fits a pin only if the
  // pin's type accepts a node.
  const Value selfClass = bp::NativeTypeValue(tamrixcore::Node::Type());
  EachPin(node.inputs, [&](const value::Table& pin) {
    // Pins missing either key cannot be matched to their class description. The node's name and
    // uid are printed with a marker line, and the pin is then handled like the others.
    if (pin.rawget("pinType").isAbsent() || pin.rawget("argId").isAbsent()) {
      core::LOG(Text(node.rawget("name")));
      core::LOG(Text(node.uid));
      core::LOG("xxxx");
    }
    // The pin record holds the instance's data; its name, argument id and type come from the
    // description in the node's class. Without one an error is logged, but the literal and links
    // still follow.
    const bp::PinInfo* info = node.FindPinInfo(pin);
    if (info)
      core::LOG(kBar + info->name + "," + Text(info->argId) + "," + Text(pin.rawget("uid")) + "," +
                rtti_.GetRealTypeName(info->rtti));
    else
      core::ERROR(kBar + "Err");
    // Not using a literal, the pin takes its value from links. The return leaves the callback for
    // this pin, and EachPin goes on to the next.
    if (!pin.rawget("useLiteral").truthy()) {
      for (const Value& other : LinkedPins(pin)) core::LOG(kLink + Text(other));
      return;
    }
    const Value literal = pin.rawget("literal");
    // The self marker is a placeholder and not a value to print, so it is checked against the
    // pin's type. A pin without a description counts as not matching.
    if (bp::BlueUtility::isBlueSelf(literal, markers_)) {
      if (info && bp::PinIsTypeOrDriverType(info->rtti, selfClass))
        core::LOG(kLink + "(literal)(self match)");
      else
        core::ERROR(kLink + "(literal)(self not match)");
    } else {
      core::LOG(kLink + "(literal)" + Text(literal));
    }
    // A pin that uses its literal should have no links, so whatever is still linked is reported as
    // an error.
    for (const Value& other : LinkedPins(pin)) core::ERROR(kLink + "(err)" + Text(other));
  });
}

void BlueDumper::DumpOutputs(const bp::BlueNode& node) const {
  core::LOG("--- output ");
  // Asked once per node, since the references shown below belong to the node and are repeated
  // under each output pin.
  const std::int64_t type = node.GetFunctionType();
  EachPin(node.outputs, [&](const value::Table& pin) {
    if (const bp::PinInfo* info = node.FindPinInfo(pin))
      core::LOG(kBar + info->name + "," + Text(info->argId) + "," + Text(pin.rawget("uid")) + "," +
                rtti_.GetRealTypeName(info->rtti));
    else
      core::ERROR(kBar + "(Err)");
    if (type == bd::COMPONENT_NODE) {
      const Value comp = node.get("comp");
      // The node refers to an object outside the graph, which may have been released since. Lost
      // catches that as well as a reference that was not set.
      if (Lost(comp))
        core::ERROR(kNote + "Err:component is lost)");
      else
        core::LOG(kNote + "component ref " + Text(comp) + ")");
    } else if (type == bd::REF_NODE) {
      const Value ref = node.get("refNode");
      if (Lost(ref))
        core::ERROR(kNote + "Err:node is lost)");
      else
        core::LOG(kNote + "node ref " + Text(ref) + ")");
    }
    for (const Value& other : LinkedPins(pin)) core::LOG(kLink + Text(other));
  });
}

// Serves exec inputs and exec outputs alike. There is no type column as for the data pins; the
// line ends with the uid.
void BlueDumper::DumpExecPins(const bp::BlueNode& node, const value::TablePtr& pins) const {
  EachPin(pins, [&](const value::Table& pin) {
    if (const bp::PinInfo* info = node.FindPinInfo(pin))
      core::LOG(kBar + info->name + "," + Text(info->argId) + "," + Text(pin.rawget("uid")));
    else
      core::ERROR(kBar + "Err");
    for (const Value& other : LinkedPins(pin)) core::LOG(kLink + Text(other));
  });
}

void BlueDumper::DumpGroups(const bp::BlueNode& node) const {
  core::LOG("--- group ");
  // Read through the node's get, and a node without groups ends after the heading.
  const value::TablePtr groups = node.get("pinGroup").asTable();
  if (!groups) return;
  for (const auto& [name, members] : *groups) {
    core::LOG(kBar + Text(name));
    if (const value::Table* list = members.tablePointer())
      for (const auto& [key, member] : *list)
        if (const value::Table* record = member.tablePointer())
          core::LOG(kLink + Text(record->rawget("pinUid")));
  }
}

// Lists each registered uid with what it turns out to be, which shows entries left over from
// deleted pins.
void BlueDumper::DumpLookupTable(const bp::BluePrint& blueprint) const {
  core::LOG("bluePrintAllList: " + Text(static_cast<std::int64_t>(blueprint.bluePrintAllList.size())));
  std::vector<std::int64_t> uids;
  uids.reserve(blueprint.bluePrintAllList.size());
  for (const auto& [uid, entry] : blueprint.bluePrintAllList) uids.push_back(uid);
  // Sorted so that two dumps of the same blueprint can be compared line by line, whatever order
  // the container keeps.
  std::sort(uids.begin(), uids.end());
  for (std::int64_t uid : uids)
    core::LOG("--- " + Text(uid) + ": " + Describe(blueprint, uid, blueprint.bluePrintAllList.at(uid)));
}

// Collects a label for each role the uid has. A link found in the link list gives " link", a node
// " node," and its name, a pin " pin," and its name; an entry with none of them gives an empty
// text.
std::string BlueDumper::Describe(const bp::BluePrint& blueprint, std::int64_t uid, const Value& entry) const {
  std::string text;
  if (blueprint.bluePrintLinkList && !blueprint.bluePrintLinkList->rawget(uid).isAbsent()) text += " link";
  if (blueprint.bluePrintNodeList && !blueprint.bluePrintNodeList->rawget(uid).isAbsent()) {
    // An entry listed as a node may be a plain table and no BlueNode; its name field is printed in
    // that case.
    const auto node = std::dynamic_pointer_cast<bp::BlueNode>(entry.asTable());
    text += " node," + (node ? node->GetName()
                             : Text(entry.tablePointer() ? entry.tablePointer()->get("name") : Value()));
  }
  const value::Table* pin = entry.tablePointer();
  // A pin record is recognised by its argId. BlueNodes are ruled out first, so a node's own fields
  // are not taken for a pin's.
  if (!pin || std::dynamic_pointer_cast<bp::BlueNode>(entry.asTable()) || pin->rawget("argId").isAbsent())
    return text;
  const Value ownerUid = pin->rawget("nodeUid");
  // The owner is found through the pin's nodeUid and is null when that node is no longer in the
  // list.
  const auto owner =
      blueprint.bluePrintNodeList
          ? std::dynamic_pointer_cast<bp::BlueNode>(blueprint.bluePrintNodeList->rawget(ownerUid).asTable())
          : nullptr;
  const bp::PinInfo* info = owner ? owner->FindPinInfo(*pin) : nullptr;
  text += " pin," + (info ? info->name : std::string("nil"));
  // Compared by address and not by uid: the lookup table must hold the very record found in one of
  // the owner's four lists. A second record with the same uid is reported as invalid.
  bool held = false;
  if (owner)
    for (const value::TablePtr& list : {owner->inputs, owner->outputs, owner->execInputs, owner->execOutputs})
      EachPin(list, [&](const value::Table& candidate) { held = held || &candidate == pin; });
  // With the owner gone, held is still false and the text ends in "[invalid pin][node:nil,nil]".
  if (!held)
    text += " [invalid pin][node:" + (owner ? owner->GetName() : std::string("nil")) + "," +
            (owner ? Text(owner->uid) : std::string("nil")) + "]";
  return text;
}

void BlueDumper::DumpVariable(const bp::BluePrint& blueprint) const {
  const value::TablePtr& variables = blueprint.bluePrintVariableList;
  core::LOG("variable: (total:" + Text(variables ? static_cast<std::int64_t>(variables->count()) : 0) + ")");
  if (!variables) return;
  for (const auto& [key, entry] : *variables) {
    const auto variable = std::dynamic_pointer_cast<bp::BlueVariableInfo>(entry.asTable());
    // Such an entry is counted in the total above but gets no lines.
    if (!variable) continue;
    core::LOG("");
    core::LOG("--- name: " + variable->GetName());
    core::LOG("--- hash: " + core::GetObjectID(variable.get()));
    core::LOG("--- rtti: " + core::GetTypeNameText(variable->GetRtti()));
    core::LOG("--- base_rtti_name: " + Text(variable->GetBaseRttiName()));
    core::LOG("--- base_rtti: " + core::GetTypeNameText(variable->GetBaseRtti()));
    core::LOG("--- is_array: " + Text(value::Bool(variable->IsArray())));
    core::LOG("--- is_private: " + Text(value::Bool(variable->IsPrivate())));
    core::LOG("--- is_const: " + Text(variable->get("is_const")));
    core::LOG("--- is_final: " + Text(variable->get("is_final")));
    core::LOG("--- tips: " + Text(variable->get("tips")));
    const Value defaultValue = variable->get("default_value");
    if (variable->IsArray()) {
      core::LOG("--- default:(array) ");
      const value::Table* list = defaultValue.tablePointer();
      // Moves on to the next variable; an array whose default is no table has just the heading.
      if (!list) continue;
      for (const auto& [index, element] : *list) {
        core::LOG("------" + Text(index) + "---: ");
        const value::Table* item = element.tablePointer();
        // Array defaults hold their elements in wrapper objects. One element of another kind ends
        // the listing, including the variables still to come.
        if (!item || !core::IsType(*item, markers_.ArrayItemWrapClass())) {
          core::ERROR("array item must be ArrayItemWrap");
          return;
        }
        // Unwraps the element. Objects are shown by their members, other values as text.
        const Value held = item->get("value");
        if (IsScriptObject(held))
          MemberLines(held);
        else
          core::LOG("--------- " + Text(held));
      }
    } else if (IsScriptObject(defaultValue)) {
      core::LOG("--- default: ");
      MemberLines(defaultValue);
    } else {
      core::LOG("--- default: " + Text(defaultValue));
    }
  }
}

// An entry names its class either by path or by a class record; the registry resolves the first
// and the context the second. The pointer does not own the class, so it is for use while those
// still keep it, and it is null when nothing is found.
const bp::BlueNodeClass* BlueDumper::ClassOf(const bp::BlueContext& context, const Value& luaPath) const {
  if (const std::string* path = luaPath.asString()) return classes_.Lookup(*path).get();
  return context.ClassOfRecord(luaPath).get();
}

// False means the class could not be resolved, and DumpContext then gives up the whole listing.
bool BlueDumper::DumpEntry(const bp::BlueContext& context, const value::Table& entry,
                           const std::string& prefix) const {
  const Value luaPath = entry.rawget("luaPath");
  core::WARNING(prefix + "|----" + "NodeName:" + Text(entry.rawget("blueNodeName")));
  core::LOG(prefix + "|    " + "NodeType:" + Text(entry.rawget("blueNodeType")));
  core::LOG(prefix + "|    " + "NodeClass:" + Text(luaPath));
  const bp::BlueNodeClass* cls = ClassOf(context, luaPath);
  if (!cls) {
    core::ERROR("nodeClass error ");
    return false;
  }
  const std::string p = prefix + "|    ";
  // Fixes the order of the groups: data inputs, data outputs, exec inputs, exec outputs. Defaults
  // and group names are logged for data inputs, the abort flag for exec inputs.
  for (std::int64_t pinType :
       {bd::PIN_DATA_INPUT, bd::PIN_DATA_OUTPUT, bd::PIN_EXEC_INPUT, bd::PIN_EXEC_OUTPUT})
    for (const auto& [argId, info] : cls->Pins(pinType)) {
      core::LOG(p);
      core::LOG(p + "^ pinType: " + bp::BlueUtility::PinTypeToString(value::Int(info->pinType)));
      core::LOG(p + "^   argId: " + Text(info->argId));
      core::LOG(p + "^    rtti: " + core::GetTypeNameText(info->rtti));
      core::LOG(p + "^    name: " + info->name);
      core::LOG(p + "^    tips: " + info->tips);
      if (pinType == bd::PIN_DATA_INPUT) core::LOG(p + "^ default: " + Text(info->defaultValue));
      if (pinType == bd::PIN_DATA_INPUT && info->groupName) core::LOG(p + "^   group: " + *info->groupName);
      if (pinType == bd::PIN_EXEC_INPUT) core::LOG(p + "^   abort: " + Text(value::Bool(info->abort)));
      core::LOG(p);
    }
  return true;
}

void BlueDumper::DumpContext(const bp::BlueContext& context) const {
  // Pairs of a folder and its depth still to be listed. The last one pushed is taken first.
  std::vector<std::pair<value::TablePtr, std::int64_t>> stack;
  if (const value::TablePtr& tree = context.myContextNodeAll)
    for (const auto& [name, folder] : *tree)
      if (value::TablePtr table = folder.asTable()) stack.emplace_back(table, 1);
  while (!stack.empty()) {
    // Copied out before the pop, since the emplace_back calls below may also move the stack's
    // storage.
    const auto [table, depth] = stack.back();
    stack.pop_back();
    const std::string prefix = Prefix(depth);
    for (const auto& [key, item] : *table) {
      const value::TablePtr record = item.asTable();
      if (!record) continue;
      // The presence of blueNodeName tells a node entry from a subfolder; both are plain tables.
      if (!record->rawget("blueNodeName").isAbsent()) {
        if (!DumpEntry(context, *record, prefix)) return;
        continue;
      }
      // The heading is logged when the subfolder is met, its contents when it is popped. For
      // subfolders A and B in that order, both headings appear first, then B's contents, then A's.
      core::LOG(prefix + "|----" + Text(key));
      stack.emplace_back(record, depth + 1);
    }
  }
}

// Lists the catalogue sorted by the pin types that nodes take or give. Unlike in DumpContext, a
// folder's name travels on the stack and is logged when popped, so its contents come right after
// it.
void BlueDumper::DumpClassifyContext(const bp::BlueContext& context) const {
  std::vector<std::tuple<std::string, value::TablePtr, std::int64_t>> stack;
  if (context.myContextNodeClassify) stack.emplace_back("Root", context.myContextNodeClassify, 1);
  while (!stack.empty()) {
    const auto [name, table, depth] = stack.back();
    stack.pop_back();
    const std::string d = Prefix(depth);
    core::WARNING(d + name);
    for (const auto& [side, heading] :
         {std::pair{bd::BLUE_MGR_INPUT, " in: "}, std::pair{bd::BLUE_MGR_OUTPUT, " out: "}}) {
      // A folder may lack one side, which then gets no heading.
      const value::TablePtr types = table->rawget(side).asTable();
      if (!types) continue;
      core::LOG(d + heading);
      for (const auto& [typeName, list] : *types) {
        core::LOG(d + "|----" + Text(typeName));
        const value::Table* entries = list.tablePointer();
        if (!entries) continue;
        for (const auto& [index, entry] : *entries) {
          const value::Table* record = entry.tablePointer();
          if (!record) continue;
          const bp::BlueNodeClass* cls = ClassOf(context, record->rawget("luaPath"));
          // The class's own name is preferred; the entry's stored name stands in when the class
          // cannot be resolved.
          core::LOG(d + "|        " + (cls ? cls->nodeName : Text(record->rawget("blueNodeName"))));
        }
      }
    }
    // Subfolders sit under their own key, apart from the two type tables, and are pushed with
    // their name for the same treatment.
    if (const value::TablePtr dirs = table->rawget(bd::BLUE_MGR_DIR).asTable())
      for (const auto& [sub, folder] : *dirs)
        if (value::TablePtr child = folder.asTable()) stack.emplace_back(Text(sub), child, depth + 1);
  }
}

namespace {

std::shared_ptr<bp::BlueContext> ContextOf(const Value& v) {
  // Lets a script pass either a context or a blueprint, which stands for the context it belongs
  // to. Anything else gives null, and the caller logs an error.
  if (auto context = std::dynamic_pointer_cast<bp::BlueContext>(v.asTable())) return context;
  if (auto blueprint = std::dynamic_pointer_cast<bp::BluePrint>(v.asTable())) return blueprint->GetContext();
  return nullptr;
}

}  // namespace

value::Value MakeBlueDumperModule(runtime::Runtime& runtime) {
  // Each module function captures this pointer by value, so the dumper lives as long as one of
  // them does.
  auto dumper = std::make_shared<BlueDumper>(runtime.Get<bp::BlueRtti>(), runtime.Get<bp::BlueNodeClasses>(),
                                             runtime.Get<bp::BlueMarkers>());
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  value::TablePtr module = value::Table::Make();
  auto blueprintOf = [](const Value& v) { return std::dynamic_pointer_cast<bp::BluePrint>(v.asTable()); };
  // Binds a body under its script name and uses "BlueDumper." plus that name as the qualified one,
  // as in BlueDumper.dump.
  auto add = [&](const char* name, auto body) {
    module->rawset(name, Value(value::BindFunction(classes, std::string("BlueDumper.") + name, name, body)));
  };
  // An argument of the wrong kind is logged and the call returns normally, so a mistaken dump does
  // not raise in the calling script.
  add("dump", [dumper, blueprintOf](const Value& v) {
    if (auto blueprint = blueprintOf(v))
      dumper->Dump(*blueprint);
    else
      core::ERROR("BlueDumper.dump: " + Text(v) + " is no blueprint");
  });
  add("dumpVariable", [dumper, blueprintOf](const Value& v) {
    if (auto blueprint = blueprintOf(v))
      dumper->DumpVariable(*blueprint);
    else
      core::ERROR("BlueDumper.dumpVariable: " + Text(v) + " is no blueprint");
  });
  add("dumpContext", [dumper](const Value& v) {
    if (auto context = ContextOf(v))
      dumper->DumpContext(*context);
    else
      core::ERROR("BlueDumper.dumpContext: " + Text(v) + " is no blueprint context");
  });
  add("dumpClassifyContext", [dumper](const Value& v) {
    if (auto context = ContextOf(v))
      dumper->DumpClassifyContext(*context);
    else
      core::ERROR("BlueDumper.dumpClassifyContext: " + Text(v) + " is no blueprint context");
  });
  const Value answer(module);
  // The registered module and the returned value are the same table.
  runtime.Get<script::ScriptHost>().RegisterModule(std::string(kBlueDumperModule), answer);
  return answer;
}

}  // namespace glimmora::editor::blueprint
