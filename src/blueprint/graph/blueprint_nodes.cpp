// BluePrint: the node and pin operations.
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/graph/pin_records.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Creates, copies, registers and deletes the nodes and pins of a graph. Creation by path runs from
// class lookup through _OnConstruct and EditorCreate to InsertNodeInfo, which enters the node and
// its pins in bluePrintAllList and the node in the lists for events, delays and ticks. Deletion
// takes the links first, through DeleteBlueLink, then the pins, then the node. Pins added to or
// removed from a live node go through AddNodePin, AddBlueNodePinToAll and DeleteNodePin, which
// update the same index.
constexpr std::int64_t kDeletionOrder[] = {
    blueprint_defined::PIN_DATA_INPUT, blueprint_defined::PIN_DATA_OUTPUT, blueprint_defined::PIN_EXEC_OUTPUT,
    blueprint_defined::PIN_EXEC_INPUT};

// The link uids of a pin, collected before any is deleted.
std::vector<std::int64_t> LinkUidsOf(const value::Table& pin) {
  std::vector<std::int64_t> uids;
  if (value::TablePtr links = pin.rawget("links").asTable())
    for (std::int64_t i = 1; i <= links->length(); ++i)
      if (value::TablePtr end = links->rawget(i).asTable()) uids.push_back(IntField(*end, "linkUid"));
  return uids;
}

}  // namespace

// Gives null when the path is not a string or names no known class. The node is not yet registered
// when it comes back; the callers do that with InsertNodeInfo. The graph itself must be held by a
// shared pointer, or shared_from_this fails.
BlueNodePtr BluePrint::NewNode(const value::Value& classPath, const value::Values& args) {
  const std::string* path = classPath.asString();
  BlueNodeClassPtr cls = path ? OwnRuntime().Get<BlueNodeClasses>().Find(*path) : nullptr;
  if (!cls) return nullptr;
  BlueNodePtr node = cls->New(std::static_pointer_cast<BluePrint>(shared_from_this()));
  node->_OnConstruct(args);
  node->luaPath = classPath;
  return node;
}

BlueNodePtr BluePrint::AddBluePrintNode(const value::Value& classPath, double x, double y,
                                        const value::Values& args) {
  MarkModifiedBy("AddBluePrintNode");
  BlueNodePtr node = NewNode(classPath, args);
  if (!node) return nullptr;
  node->EditorCreate();
  node->pos = maths::vector2(static_cast<float>(x), static_cast<float>(y));
  // Comes last so that the pins made while the node was constructed and set up are in its lists
  // when RegisterPins walks them.
  InsertNodeInfo(node);
  return node;
}

// Starts from a class rather than a path, so luaPath holds the class record, and _OnConstruct is
// not called.
BlueNodePtr BluePrint::AddBluePrintNode(const BlueNodeClassPtr& cls, double x, double y) {
  MarkModifiedBy("AddBluePrintNode");
  if (!cls) return nullptr;
  BlueNodePtr node = cls->New(std::static_pointer_cast<BluePrint>(shared_from_this()));
  node->luaPath = value::Value(cls->record());
  node->EditorCreate();
  node->pos = maths::vector2(static_cast<float>(x), static_cast<float>(y));
  InsertNodeInfo(node);
  return node;
}

BlueNodePtr BluePrint::AddBluePrintNodeEd(const value::Value& classPath, double x, double y,
                                          const value::Values& args) {
  MarkModifiedBy("AddBluePrintNodeEd");
  // _OnConstruct gets no arguments on this route; they go to EditorCreate instead.
  BlueNodePtr node = NewNode(classPath, {});
  if (!node) return nullptr;
  node->EditorCreate(args);
  node->pos = maths::vector2(static_cast<float>(x), static_cast<float>(y));
  InsertNodeInfo(node);
  return node;
}

// Null when the uid is unknown or belongs to a pin.
BlueNodePtr BluePrint::CopyBluePrintNode(std::int64_t nodeUid, maths::vector2 at) {
  MarkModifiedBy("CopyBluePrintNode");
  BlueNodePtr node = NodeOf(nodeUid);
  return node ? node->Duplicate(at) : nullptr;
}

// Existing entries under the same uid are overwritten without a check, unlike in
// AddBlueNodePinToAll.
void BluePrint::RegisterPins(const BlueNode& node) {
  for (std::int64_t pinType : kDeletionOrder)
    if (value::TablePtr list = node.PinList(pinType))
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (value::TablePtr pin = list->rawget(i).asTable())
          bluePrintAllList[IntField(*pin, "uid")] = value::Value(pin);
}

// The node needs its final uid by now, as it is the key throughout. A list added here needs a
// matching erase in UnregisterNode, or deleted nodes would stay in it.
void BluePrint::InsertNodeInfo(const BlueNodePtr& node) {
  MarkModifiedBy("InsertNodeInfo");
  RegisterPins(*node);
  bluePrintAllList[node->uid] = value::Value(node);
  bluePrintNodeList->rawset(node->uid, value::Value(node));
  if (node->IsNodeType(blueprint_defined::EVENT_FUNCTION_NODE)) bluePrintEventGraph[node->uid] = node;
  if (node->NeedsDelay()) DelayNodeList[node->uid] = node;
  if (node->cls()._OnTickCallBack) onTickCallbackList[node->uid] = node;
}

void BluePrint::DeleteBlueNode(std::int64_t nodeUid) {
  MarkModifiedBy("DeleteBlueNode");
  BlueNodePtr node = std::dynamic_pointer_cast<BlueNode>(bluePrintNodeList->rawget(nodeUid).asTable());
  if (!node) {
    core::ERROR("[DeleteBlueNode] node_uid not valid " + std::to_string(nodeUid));
    return;
  }
  // Runs first, while the node's pins and links are still in place.
  node->DeleteEd();
  std::vector<std::int64_t> linkUids, pinUids;
  for (std::int64_t pinType : kDeletionOrder) {
    value::TablePtr list = node->PinList(pinType);
    for (std::int64_t i = 1; list && i <= list->length(); ++i) {
      value::TablePtr pin = list->rawget(i).asTable();
      if (!pin) continue;
      // Uids are only collected in this pass, because deleting a link changes the links of its
      // pins. A link between two pins of this node is collected twice; the second DeleteBlueLink
      // finds no record and returns after logging.
      for (std::int64_t link : LinkUidsOf(*pin)) linkUids.push_back(link);
      pinUids.push_back(IntField(*pin, "uid"));
      if (pinType == blueprint_defined::PIN_DATA_INPUT) RemoveInputDependency(*node, *pin);
    }
  }
  // Links must go before pins. DeleteBlueLink looks up both pins in bluePrintAllList and, if one
  // were missing, would return without cleaning the links of the pin at the other end.
  for (std::int64_t link : linkUids) DeleteBlueLink(link);
  for (std::int64_t pin : pinUids) bluePrintAllList.erase(pin);
  UnregisterNode(nodeUid, node);
}

void BluePrint::UnregisterNode(std::int64_t nodeUid, const BlueNodePtr& node) {
  bluePrintNodeList->rawset(nodeUid, value::Value());
  bluePrintEventGraph.erase(nodeUid);
  DelayNodeList.erase(nodeUid);
  onTickCallbackList.erase(nodeUid);
  // The count of erased entries shows whether the node was in the index at all; if not, the
  // mismatch is logged and the cleanup goes on.
  if (!bluePrintAllList.erase(nodeUid))
    core::ERROR("[DeleteBlueNode] node_uid in nodelist, but not alllist " + std::to_string(nodeUid));
  node->ClearCompiled();
}

void BluePrint::DeleteAllBlueNode() {
  MarkModifiedBy("DeleteAllBlueNode");
  // The uids are copied first because DeleteBlueNode removes entries from the table being walked.
  std::vector<std::int64_t> uids;
  for (const auto& [uid, node] : *bluePrintNodeList) uids.push_back(uid.asInteger().value_or(0));
  for (std::int64_t uid : uids) DeleteBlueNode(uid);
}

void BluePrint::DeleteAllBlueLink() {
  MarkModifiedBy("DeleteAllBlueLink");
  // Copied for the same reason: DeleteBlueLink clears entries of bluePrintLinkList.
  std::vector<std::int64_t> uids;
  for (const auto& [uid, link] : *bluePrintLinkList) uids.push_back(uid.asInteger().value_or(0));
  for (std::int64_t uid : uids) DeleteBlueLink(uid);
}

// An unknown uid, or one that belongs to a pin, is ignored without a log line; the two debug point
// methods do the same.
void BluePrint::SetCommentNodeContent(std::int64_t nodeUid, const std::string& text) {
  if (BlueNodePtr node = NodeOf(nodeUid)) node->rawset("commname", value::Value(text));
}
void BluePrint::AddDebugPoint(std::int64_t nodeUid) {
  if (BlueNodePtr node = NodeOf(nodeUid)) node->debugStatus = true;
}
void BluePrint::DeleteDebugPoint(std::int64_t nodeUid) {
  if (BlueNodePtr node = NodeOf(nodeUid)) node->debugStatus = false;
}

value::TablePtr BluePrint::AddNodePin(std::int64_t nodeUid, std::string_view direction) {
  MarkModifiedBy("AddNodePin");
  BlueNodePtr node = NodeOf(nodeUid);
  // The direction picks the class's entry for extra pins. A missing node, a missing entry and an
  // entry without onAdd all end in the same error and null.
  const ExtensiblePins* more = node ? node->cls().GetMoreMethod(direction) : nullptr;
  if (!more || !more->add.onAdd) {
    core::ERROR("[TDD] fail make_array not support add ");
    return nullptr;
  }
  core::LOG("operator " + more->add.opname);
  value::TablePtr pin = more->add.onAdd(*node);
  if (pin) bluePrintAllList[IntField(*pin, "uid")] = value::Value(pin);
  return pin;
}

// Throws for a null pin, a uid that is not an integer and a uid already in use, so an existing
// entry is never replaced here.
void BluePrint::AddBlueNodePinToAll(const value::TablePtr& pin) {
  MarkModifiedBy("AddBlueNodePinToAll");
  const value::Value uid = pin ? pin->rawget("uid") : value::Value();
  if (!uid.asInteger() || bluePrintAllList.count(*uid.asInteger()))
    throw value::Error("AddBlueNodePinToAll exist pin to add :" + value::ToText(uid));
  bluePrintAllList[*uid.asInteger()] = value::Value(pin);
}

bool BluePrint::DeleteNodePin(std::int64_t pinUid, std::optional<std::string_view> direction) {
  MarkModifiedBy("DeleteNodePin");
  auto found = bluePrintAllList.find(pinUid);
  value::TablePtr pin = found == bluePrintAllList.end() ? nullptr : found->second.asTable();
  if (!pin || std::dynamic_pointer_cast<BlueNode>(pin)) {
    core::ERROR("[DeleteNodePin] pin not exist");
    return false;
  }
  BlueNodePtr node = GetNodeByPin(*pin);
  // The dependency is removed while the pin's links are still there, the same order as in
  // DeleteBlueNode.
  if (node && IntField(*pin, "pinType") == blueprint_defined::PIN_DATA_INPUT)
    RemoveInputDependency(*node, *pin);
  for (std::int64_t link : LinkUidsOf(*pin)) DeleteBlueLink(link);
  // The local pointer keeps the pin alive after this, so onDel can still be given it. By then its
  // links are gone and its uid is no longer found.
  bluePrintAllList.erase(pinUid);
  // Without a direction no onDel is called, and the pin is only unlinked and taken out of the
  // index. The result is true either way.
  const ExtensiblePins* more = node && direction ? node->cls().GetMoreMethod(*direction) : nullptr;
  if (more && more->del.onDel) {
    core::LOG("operator " + more->del.opname);
    more->del.onDel(*node, pin);
  }
  return true;
}

// Throws for an unknown uid. DeleteNodePin does not look at delAble itself, so a caller that must
// respect it has to ask here first.
bool BluePrint::CanDelete(std::int64_t pinUid) const {
  value::TablePtr pin = GetPinById(pinUid);
  return pin->rawget("delAble").truthy();
}

}  // namespace glimmora::blueprint
