// BluePrint: the node and pin operations.
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/graph/pin_records.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "core/value/error.h"
#include "core/value/text_form.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr std::int64_t kDeletionOrder[] = {defined::PIN_DATA_INPUT, defined::PIN_DATA_OUTPUT,
                                           defined::PIN_EXEC_OUTPUT, defined::PIN_EXEC_INPUT};

// The link uids of a pin, collected before any is deleted.
std::vector<std::int64_t> LinkUidsOf(const core::Table& pin) {
  std::vector<std::int64_t> uids;
  if (core::TablePtr links = pin.rawget("links").asTable())
    for (std::int64_t i = 1; i <= links->length(); ++i)
      if (core::TablePtr end = links->rawget(i).asTable()) uids.push_back(IntField(*end, "linkUid"));
  return uids;
}

}  // namespace

BlueNodePtr BluePrint::NewNode(const core::Value& classPath, const core::Values& args) {
  const std::string* path = classPath.asString();
  BlueNodeClassPtr cls = path ? runtime::Current().Get<BlueNodeClasses>().Find(*path) : nullptr;
  if (!cls) return nullptr;
  BlueNodePtr node = cls->New(std::static_pointer_cast<BluePrint>(shared_from_this()));
  node->_OnConstruct(args);
  node->luaPath = classPath;
  return node;
}

BlueNodePtr BluePrint::AddBluePrintNode(const core::Value& classPath, double x, double y,
                                        const core::Values& args) {
  BlueNodePtr node = NewNode(classPath, args);
  if (!node) return nullptr;
  node->EditorCreate();
  node->pos = maths::vector2(static_cast<float>(x), static_cast<float>(y));
  InsertNodeInfo(node);
  return node;
}

BlueNodePtr BluePrint::AddBluePrintNode(const BlueNodeClassPtr& cls, double x, double y) {
  if (!cls) return nullptr;
  BlueNodePtr node = cls->New(std::static_pointer_cast<BluePrint>(shared_from_this()));
  node->luaPath = core::Value(cls->record());
  node->EditorCreate();
  node->pos = maths::vector2(static_cast<float>(x), static_cast<float>(y));
  InsertNodeInfo(node);
  return node;
}

BlueNodePtr BluePrint::AddBluePrintNodeEd(const core::Value& classPath, double x, double y,
                                          const core::Values& args) {
  BlueNodePtr node = NewNode(classPath, {});
  if (!node) return nullptr;
  node->EditorCreate(args);
  node->pos = maths::vector2(static_cast<float>(x), static_cast<float>(y));
  InsertNodeInfo(node);
  return node;
}

BlueNodePtr BluePrint::CopyBluePrintNode(std::int64_t nodeUid, maths::vector2 at) {
  BlueNodePtr node = NodeOf(nodeUid);
  return node ? node->Duplicate(at) : nullptr;
}

void BluePrint::RegisterPins(const BlueNode& node) {
  for (std::int64_t pinType : kDeletionOrder)
    if (core::TablePtr list = node.PinList(pinType))
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (core::TablePtr pin = list->rawget(i).asTable())
          bluePrintAllList[IntField(*pin, "uid")] = core::Value(pin);
}

void BluePrint::InsertNodeInfo(const BlueNodePtr& node) {
  RegisterPins(*node);
  bluePrintAllList[node->uid] = core::Value(node);
  bluePrintNodeList->rawset(node->uid, core::Value(node));
  if (node->IsNodeType(defined::EVENT_FUNCTION_NODE)) bluePrintEventGraph[node->uid] = node;
  if (node->NeedsDelay()) DelayNodeList[node->uid] = node;
  if (node->cls()._OnTickCallBack) onTickCallbackList[node->uid] = node;
}

void BluePrint::DeleteBlueNode(std::int64_t nodeUid) {
  BlueNodePtr node = std::dynamic_pointer_cast<BlueNode>(bluePrintNodeList->rawget(nodeUid).asTable());
  if (!node) {
    core::ERROR("[DeleteBlueNode] node_uid not valid " + std::to_string(nodeUid));
    return;
  }
  node->DeleteEd();
  std::vector<std::int64_t> linkUids, pinUids;
  for (std::int64_t pinType : kDeletionOrder) {
    core::TablePtr list = node->PinList(pinType);
    for (std::int64_t i = 1; list && i <= list->length(); ++i) {
      core::TablePtr pin = list->rawget(i).asTable();
      if (!pin) continue;
      for (std::int64_t link : LinkUidsOf(*pin)) linkUids.push_back(link);
      pinUids.push_back(IntField(*pin, "uid"));
      if (pinType == defined::PIN_DATA_INPUT) RemoveInputDependency(*node, *pin);
    }
  }
  for (std::int64_t link : linkUids) DeleteBlueLink(link);
  for (std::int64_t pin : pinUids) bluePrintAllList.erase(pin);
  UnregisterNode(nodeUid, node);
}

void BluePrint::UnregisterNode(std::int64_t nodeUid, const BlueNodePtr& node) {
  bluePrintNodeList->rawset(nodeUid, core::Value());
  bluePrintEventGraph.erase(nodeUid);
  DelayNodeList.erase(nodeUid);
  onTickCallbackList.erase(nodeUid);
  if (!bluePrintAllList.erase(nodeUid))
    core::ERROR("[DeleteBlueNode] node_uid in nodelist, but not alllist " + std::to_string(nodeUid));
  node->ClearCompiled();
}

void BluePrint::DeleteAllBlueNode() {
  std::vector<std::int64_t> uids;
  for (const auto& [uid, node] : *bluePrintNodeList) uids.push_back(uid.asInteger().value_or(0));
  for (std::int64_t uid : uids) DeleteBlueNode(uid);
}

void BluePrint::DeleteAllBlueLink() {
  std::vector<std::int64_t> uids;
  for (const auto& [uid, link] : *bluePrintLinkList) uids.push_back(uid.asInteger().value_or(0));
  for (std::int64_t uid : uids) DeleteBlueLink(uid);
}

void BluePrint::SetCommentNodeContent(std::int64_t nodeUid, const std::string& text) {
  if (BlueNodePtr node = NodeOf(nodeUid)) node->rawset("commname", core::Value(text));
}
void BluePrint::AddDebugPoint(std::int64_t nodeUid) {
  if (BlueNodePtr node = NodeOf(nodeUid)) node->debugStatus = true;
}
void BluePrint::DeleteDebugPoint(std::int64_t nodeUid) {
  if (BlueNodePtr node = NodeOf(nodeUid)) node->debugStatus = false;
}

core::TablePtr BluePrint::AddNodePin(std::int64_t nodeUid, std::string_view direction) {
  BlueNodePtr node = NodeOf(nodeUid);
  const ExtensiblePins* more = node ? node->cls().GetMoreMethod(direction) : nullptr;
  if (!more || !more->add.onAdd) {
    core::ERROR("[TDD] fail make_array not support add ");
    return nullptr;
  }
  core::LOG("operator " + more->add.opname);
  core::TablePtr pin = more->add.onAdd(*node);
  if (pin) bluePrintAllList[IntField(*pin, "uid")] = core::Value(pin);
  return pin;
}

void BluePrint::AddBlueNodePinToAll(const core::TablePtr& pin) {
  const core::Value uid = pin ? pin->rawget("uid") : core::Value();
  if (!uid.asInteger() || bluePrintAllList.count(*uid.asInteger()))
    throw core::Error("AddBlueNodePinToAll exist pin to add :" + core::ToText(uid));
  bluePrintAllList[*uid.asInteger()] = core::Value(pin);
}

bool BluePrint::DeleteNodePin(std::int64_t pinUid, std::optional<std::string_view> direction) {
  auto found = bluePrintAllList.find(pinUid);
  core::TablePtr pin = found == bluePrintAllList.end() ? nullptr : found->second.asTable();
  if (!pin || std::dynamic_pointer_cast<BlueNode>(pin)) {
    core::ERROR("[DeleteNodePin] pin not exist");
    return false;
  }
  BlueNodePtr node = GetNodeByPin(*pin);
  if (node && IntField(*pin, "pinType") == defined::PIN_DATA_INPUT) RemoveInputDependency(*node, *pin);
  for (std::int64_t link : LinkUidsOf(*pin)) DeleteBlueLink(link);
  bluePrintAllList.erase(pinUid);
  const ExtensiblePins* more = node && direction ? node->cls().GetMoreMethod(*direction) : nullptr;
  if (more && more->del.onDel) {
    core::LOG("operator " + more->del.opname);
    more->del.onDel(*node, pin);
  }
  return true;
}

bool BluePrint::CanDelete(std::int64_t pinUid) const {
  core::TablePtr pin = GetPinById(pinUid);
  return pin->rawget("delAble").truthy();
}

void BluePrint::RemoveInputDependency(const BlueNode& node, const core::Table& pin) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const PinInfo* info = node.FindPinInfo(pin);
  if (!info) return;
  const core::Value rtti = info->rtti, literal = pin.rawget("literal");
  std::vector<std::string> paths;
  const bool single = PinIsTypeOrDriverType(rtti, core::Value(c.PathType)) ||
                      PinIsTypeOrDriverType(rtti, core::Value(c.BlueTextureEntity));
  if (single && literal.asString()) paths.push_back(*literal.asString());
  if (PinIsTypeOrDriverType(rtti, core::Value(c.DirectoryFileFilterType)))
    if (core::TablePtr list = literal.asTable())
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (const core::Value path = list->rawget(i); path.isString()) paths.push_back(*path.asString());
  for (const std::string& path : paths) core::WARNING("remove depenedency " + path);
}

}  // namespace glimmora::blueprint
