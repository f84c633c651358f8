// Registered from the editor's install as part of its script modules: script bindings.
#include "editorscripts/blue_edits.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table_operation.h"
#include "value/text_form.h"

namespace glimmora::editorscripts {
namespace {

namespace bd = blueprint_defined;
using blueprint::BlueNodePtr;
using blueprint::IntField;
using value::Value;
using value::Values;
using BluePrintPtr = std::shared_ptr<blueprint::BluePrint>;
using ComponentPtr = std::shared_ptr<tamrixcore::BlueprintComponent>;

using Inverse = BlueEditUndo::Inverse;
using SlotPtr = std::shared_ptr<BlueUndoSlot>;

// When the pin has no list, the empty table answered here is not stored in the pin, so a caller
// that changes the list must write it back, as Renumber does.
value::TablePtr LinksOf(const value::Table& pin) {
  value::TablePtr links = pin.rawget("links").asTable();
  return links ? links : value::Table::Make();
}

// The blueprint component of the node that hosts the blueprint, or null.
ComponentPtr HostComponent(const BluePrintPtr& bp) {
  // A blueprint may carry its host under either key, and the bd::THIS entry wins when both are
  // set. AddClass below sets the two to the same node.
  Value host = bp->rawget(bd::THIS);
  if (host.isAbsent()) host = bp->rawget("Node");
  const auto node = host.asHandleOf<tamrixcore::Node>();
  return node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
}

// Renames the pin's end of link `fresh` to `uid` and moves it to its place in the list.
void Renumber(const BluePrintPtr& bp, std::int64_t pinUid, std::int64_t fresh, std::int64_t uid,
              std::int64_t place) {
  value::TablePtr pin = bp->_Get(pinUid).asTable();
  if (!pin) return;
  value::TablePtr links = LinksOf(*pin);
  Values ends;
  // The index of the renamed end among the collected entries. It stays empty when the pin has no
  // end of link `fresh`, and then the list keeps its order.
  std::optional<std::size_t> at;
  for (std::int64_t i = 1; i <= links->length(); ++i) {
    const Value entry = links->rawget(i);
    if (value::TablePtr end = entry.asTable(); end && IntField(*end, "linkUid") == fresh) {
      end->rawset("linkUid", value::Int(uid));
      at = ends.size();
    }
    ends.push_back(entry);
  }
  // A place counts from 1 in the list with the link still in it. For ends A, B, C with C fresh and
  // place 1, C is taken out and put in before A, giving C, A, B. A place outside 1..size leaves
  // the end where it is, renamed all the same.
  if (at && place >= 1 && static_cast<std::size_t>(place) <= ends.size()) {
    const Value moved = ends[*at];
    ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(*at));
    ends.insert(ends.begin() + (place - 1), moved);
  }
  pin->rawset("links", Value(value::Table::List(ends)));
}

// Links the two pins again under the link's own uid; whether it could.
bool RestoreLink(const BluePrintPtr& bp, const blueprint::DroppedLink& dropped) {
  // The graph gives the new link a uid of its own. That uid stands in the link's record, as its
  // key in the link list and in the end entry of both pins, so all of these are changed to the
  // dropped uid below.
  value::TablePtr link = bp->LinkPinToPin(dropped.start, dropped.end);
  if (!link) {
    core::ERROR("blue_command: the link " + std::to_string(dropped.uid) + " could not be made again");
    return false;
  }
  const std::int64_t fresh = IntField(*link, bd::LINK_UID);
  link->rawset(bd::LINK_UID, value::Int(dropped.uid));
  // The fresh key is cleared before the old one is set. In the other order the link would be lost
  // from the list if the two uids were equal.
  bp->bluePrintLinkList->rawset(fresh, Value());
  bp->bluePrintLinkList->rawset(dropped.uid, Value(link));
  Renumber(bp, dropped.start, fresh, dropped.uid, dropped.startPlace);
  Renumber(bp, dropped.end, fresh, dropped.uid, dropped.endPlace);
  return true;
}

// Moves the entries of `keys` (put back at the end of a uid-keyed list) to where a graph built
// forward holds them: before the first other entry of a greater uid.
void PutInUidOrder(value::Table& table, std::vector<std::int64_t> keys) {
  // Sorted because the membership test in the loop below is a binary search.
  std::sort(keys.begin(), keys.end());
  using Entry = std::pair<Value, Value>;
  std::vector<Entry> others, moved;
  // The keys in their order at the start, copied because the entries themselves are moved out of
  // `others` and `moved` before the comparison.
  std::vector<Value> was;
  for (const auto& [key, value] : table) {
    was.push_back(key);
    const std::optional<std::int64_t> uid = key.asInteger();
    (uid && std::binary_search(keys.begin(), keys.end(), *uid) ? moved : others).emplace_back(key, value);
  }
  if (moved.empty()) return;
  auto uidOf = [](const Entry& e) { return e.first.asInteger().value_or(0); };
  std::sort(moved.begin(), moved.end(), [&](const Entry& a, const Entry& b) { return uidOf(a) < uidOf(b); });
  std::vector<Entry> order;
  // Merges the two runs. With the table at 1, 2, 4, 5, 3 and keys {3}, the others are 1, 2, 4, 5,
  // and 3 goes in just before 4. An entry whose key is no integer keeps its turn among the others,
  // and no moved entry is placed on its account.
  std::size_t m = 0;
  for (Entry& other : others) {
    const std::optional<std::int64_t> uid = other.first.asInteger();
    while (uid && m < moved.size() && uidOf(moved[m]) < *uid) order.push_back(std::move(moved[m++]));
    order.push_back(std::move(other));
  }
  while (m < moved.size()) order.push_back(std::move(moved[m++]));
  // When the order is right already the table is left untouched. Otherwise it is emptied and
  // filled again, since setting a key that is already there would not move it.
  bool same = true;
  for (std::size_t i = 0; i < order.size() && same; ++i) same = order[i].first == was[i];
  if (same) return;
  table.clear();
  for (Entry& entry : order) table.rawset(entry.first, std::move(entry.second));
}

// The place (from 1) of the pin in the list, 0 when it is not there.
std::int64_t PlaceIn(const value::TablePtr& list, const value::Table* pin) {
  // Compares by identity, so a different pin table with the same contents does not count. A null
  // list ends the loop at once and gives 0.
  for (std::int64_t i = 1; list && i <= list->length(); ++i)
    if (list->rawget(i).tablePointer() == pin) return i;
  return 0;
}

// One use of each path, counted.
std::map<std::string, int> Uses(const std::vector<std::string>& paths) {
  std::map<std::string, int> uses;
  for (const std::string& path : paths) ++uses[path];
  return uses;
}

// Brings the host's sources back to the uses counted in `before`, touching just the paths whose
// counts differ. With a, a, b before and a, c now, c is removed once, then a and b are appended
// once each. Paths missing from one side count as 0. Without a host component there is nothing to
// restore.
void RestoreSources(const BluePrintPtr& bp, const std::vector<std::string>& before) {
  ComponentPtr component = HostComponent(bp);
  if (!component) return;
  std::map<std::string, int> want = Uses(before), have = Uses(component->Sources());
  for (const auto& [path, n] : have)
    for (int i = want[path]; i < n; ++i) component->RemoveSource(path);
  for (const auto& [path, n] : want)
    for (int i = have[path]; i < n; ++i) component->AppendSource(path);
}

// An edit in progress: the uid counters before it, and the journal the graph writes while it lasts.
class GraphEdit {
 public:
  // The counters are copied before listening starts and before the graph operation runs, so an
  // operation must construct its GraphEdit first. One that ends without Done or TakeBack leaves no
  // undo and rolls nothing back.
  explicit GraphEdit(BluePrintPtr bp) : bp_(std::move(bp)), uid_(bp_->_UID), varUid_(bp_->_varUID) {
    listening_.emplace(*bp_, journal_);
  }
  // Not copyable, because the listening is bound to this object's own journal.
  GraphEdit(const GraphEdit&) = delete;
  GraphEdit& operator=(const GraphEdit&) = delete;

  // The edit's answer; its undo goes where the slot points.
  Value Done(const BlueUndoSlot& slot, Value answer, Inverse inverse = {}) {
    // Listening stops before the journal is moved into the undo record, so that the graph no
    // longer writes to it. The move empties this edit, which makes Done its last step. With no
    // record to fill, the answer is passed on and the journal dropped.
    listening_.reset();
    if (slot.into) slot.into->emplace(bp_, uid_, varUid_, std::move(journal_), std::move(inverse));
    return answer;
  }
  // Puts back what the edit changed so far.
  void TakeBack() {
    listening_.reset();
    // Runs an undo record at once with no inverse, so this covers what the journal holds (links
    // and sources) and the two counters, and not other changes to nodes or pins.
    BlueEditUndo(bp_, uid_, varUid_, std::move(journal_), {}).Undo();
  }

 private:
  // The order matters: `listening_` refers to the graph and the journal, and being declared last
  // it is destroyed before both.
  BluePrintPtr bp_;
  std::int64_t uid_, varUid_;
  blueprint::EditJournal journal_;
  std::optional<blueprint::EditListening> listening_;
};

// Returned in place of Done, so the caller's undo record is not filled. That is how a refusal can
// be told from an edit that happened.
Value Refused() {
  return value::Bool(false);
}

bool IsNode(const BluePrintPtr& bp, std::int64_t uid) {
  return bp->NodeOf(uid) != nullptr;
}

// Nodes are looked up by uid too, so a uid counts as a pin when it leads to a table and NodeOf
// finds no node under it.
bool IsPin(const BluePrintPtr& bp, std::int64_t uid) {
  return bp->_Get(uid).asTable() && !bp->NodeOf(uid);
}

// A new node's answer: undone by deleting it.
Value NodeDone(const BlueUndoSlot& slot, const BluePrintPtr& bp, GraphEdit& edit, const BlueNodePtr& node) {
  if (!node) return Refused();
  // The inverse keeps the uid and not the node, and looks again before deleting, so it does
  // nothing when the node has already gone.
  const std::int64_t uid = node->uid;
  return edit.Done(slot, Value(node), [bp, uid] {
    if (IsNode(bp, uid)) bp->DeleteBlueNode(uid);
  });
}

// Each operation shares the slot and reads `into` when it finishes, so the caller can point it at
// a new record before each call without building the table again.
void AddExportedOperations(value::TableOperations& add, const SlotPtr& slot) {
  add("LinkPinToPin", [slot](const BluePrintPtr& bp, std::int64_t a, std::int64_t b) {
    GraphEdit edit(bp);
    value::TablePtr link = bp->LinkPinToPin(a, b);
    // No inverse is passed: the journal has the link made and any link it replaced, and Undo works
    // from these alone.
    return link ? edit.Done(*slot, Value(link)) : Refused();
  });
  add("DeleteBlueLink", [slot](const BluePrintPtr& bp, std::int64_t linkUid) {
    // Whether the link exists is settled first, since the answer of DeleteBlueLink is not used
    // here. An edit is opened just for a link that is there.
    if (bp->bluePrintLinkList->rawget(linkUid).isAbsent()) {
      bp->DeleteBlueLink(linkUid);  // logs the refusal
      return Refused();
    }
    GraphEdit edit(bp);
    bp->DeleteBlueLink(linkUid);
    return edit.Done(*slot, value::Bool(true));
  });
  add("DeleteBlueNode", [slot](const BluePrintPtr& bp, std::int64_t nodeUid) {
    BlueNodePtr node = bp->NodeOf(nodeUid);
    if (!node) {
      bp->DeleteBlueNode(nodeUid);  // logs the refusal
      return Refused();
    }
    GraphEdit edit(bp);
    bp->DeleteBlueNode(nodeUid);
    return edit.Done(*slot, value::Bool(true), [bp, node] {
      // The closure has kept the node alive, pins included. It must be back before Undo restores
      // the journal's links, because those are made again by pin uid. The insertion puts it at the
      // end of the node list, hence the reordering.
      bp->InsertNodeInfo(node);
      PutInUidOrder(*bp->bluePrintNodeList, {node->uid});
    });
  });
  add("AddNodePin",
      [slot](const BluePrintPtr& bp, std::int64_t nodeUid, std::optional<std::string> direction) {
        // The direction is settled once, so that the undo deletes the pin with the same one it was
        // added with.
        const std::string way = direction.value_or(std::string(bd::MORE_INPUT));
        GraphEdit edit(bp);
        value::TablePtr pin = bp->AddNodePin(nodeUid, way);
        if (!pin) return Refused();
        const std::int64_t uid = IntField(*pin, "uid");
        return edit.Done(*slot, Value(pin), [bp, uid, way] {
          if (IsPin(bp, uid)) bp->DeleteNodePin(uid, way);
        });
      });
  add("DeleteNodePin",
      [slot](const BluePrintPtr& bp, std::int64_t pinUid, std::optional<std::string> direction) {
        if (!IsPin(bp, pinUid)) {
          bp->DeleteNodePin(pinUid);  // logs the refusal
          return Refused();
        }
        // The pin's table and its literal values are taken before the deletion. The undo puts this
        // same table back, so whoever still holds it sees the restored pin.
        const value::TablePtr old = bp->GetPinById(pinUid);
        const std::int64_t nodeUid = IntField(*old, "nodeUid");
        const Value literal = old->rawget("literal"), useLiteral = old->rawget("useLiteral");
        // The default is for the undo, whose AddNodePin needs a direction. The deletion itself is
        // passed the caller's choice, including none.
        const std::string way = direction.value_or(std::string(bd::MORE_INPUT));
        const std::int64_t pinType = IntField(*old, "pinType");
        const BlueNodePtr owner = bp->NodeOf(nodeUid);
        // The node's pins of that kind as they are, each with its argId: the node renumbers them.
        std::vector<std::pair<value::TablePtr, Value>> pins;
        if (const value::TablePtr list = owner ? owner->PinList(pinType) : nullptr)
          for (std::int64_t i = 1; i <= list->length(); ++i)
            if (value::TablePtr pin = list->rawget(i).asTable()) pins.emplace_back(pin, pin->rawget("argId"));
        GraphEdit edit(bp);
        const bool deleted =
            bp->DeleteNodePin(pinUid, direction ? std::optional<std::string_view>(*direction) : std::nullopt);
        if (!deleted) {
          // The graph can refuse after it has begun, so links dropped up to that point are put
          // back before answering false.
          edit.TakeBack();
          return Refused();
        }
        // The node's own add operation makes room for the pin again; then the pin itself takes that
        // room, and the node's pins their places and argIds.
        return edit.Done(
            *slot, value::Bool(true), [bp, old, pinUid, nodeUid, way, literal, useLiteral, pinType, pins] {
              value::TablePtr fresh = bp->AddNodePin(nodeUid, way);
              if (!fresh) return;
              const std::int64_t freshUid = IntField(*fresh, "uid");
              // The fresh pin is there to make the node grow a slot. It leaves the uid index, and
              // below its type group as well, before the old pin takes over; the index entry under
              // `pinUid` is written at the end.
              bp->bluePrintAllList.erase(freshUid);
              const BlueNodePtr node = bp->NodeOf(nodeUid);
              auto typed = std::dynamic_pointer_cast<blueprint::BlueAnyTypeNode>(node);
              const std::optional<std::string> group = typed ? typed->GroupOf(freshUid) : std::nullopt;
              if (group) typed->ExitGroup(*group, freshUid);
              old->rawset("literal", literal);
              old->rawset("useLiteral", useLiteral);
              const value::TablePtr list = node ? node->PinList(pinType) : nullptr;
              // Equal lengths mean the slot is back. If 10, 11, 12 lost 11, the node now has 10,
              // 12 and the fresh pin, and writing the saved list over them gives 10, 11, 12 again
              // with their old argIds.
              if (list && list->length() == static_cast<std::int64_t>(pins.size())) {
                for (std::size_t i = 0; i < pins.size(); ++i) {
                  list->rawset(static_cast<std::int64_t>(i + 1), Value(pins[i].first));
                  pins[i].first->rawset("argId", pins[i].second);
                }
              } else {  // the node did not add the pin where it was: the new one takes its uid
                fresh->rawset("uid", value::Int(pinUid));
                fresh->rawset("literal", literal);
                fresh->rawset("useLiteral", useLiteral);
              }
              // Whichever pin really stands in the node's list joins the group and is registered
              // under the old uid, so that the links Undo restores next find it.
              const value::TablePtr back = PlaceIn(list, old.get()) ? old : fresh;
              if (group) typed->JoinGroup(*group, back);
              bp->bluePrintAllList[pinUid] = Value(back);
            });
      });
  add("SetInputPinLiteral", [slot](const BluePrintPtr& bp, std::int64_t pinUid, const Value& literal) {
    // For a uid that is no pin the graph is still asked, but the result counts as refused because
    // `pin` is null.
    const value::TablePtr pin = IsPin(bp, pinUid) ? bp->GetPinById(pinUid) : nullptr;
    const Value before = pin ? pin->rawget("literal") : Value(),
                usedBefore = pin ? pin->rawget("useLiteral") : Value();
    GraphEdit edit(bp);
    // Setting 5 over a literal of false may answer false while the pin now holds 5, which counts
    // as taken. An answer of false with the pin still at 3 is a refusal.
    const Value answer = bp->SetInputPinLiteral(pinUid, literal);
    // A refusal answers false and leaves the literal; a previous literal of false leaves the new one.
    const bool taken = pin && !(answer == value::Bool(false) && !(pin->rawget("literal") == literal));
    if (!taken) return Refused();
    return edit.Done(*slot, answer, [bp, pinUid, before, usedBefore] {
      if (!IsPin(bp, pinUid)) return;
      // useLiteral is written after the call, so the saved flag overrides whatever the call leaves
      // in it.
      bp->SetInputPinLiteral(pinUid, before);
      bp->GetPinById(pinUid)->rawset("useLiteral", usedBefore);
    });
  });
  add("CreateVariable", [slot](const BluePrintPtr& bp) {
    GraphEdit edit(bp);
    std::shared_ptr<blueprint::BlueVariableInfo> variable = bp->CreateVariable();
    if (!variable) return Refused();
    // The variable is remembered by its key in the variable list, which the undo checks before
    // deleting. Undo then sets the variable counter back.
    const std::int64_t key = bp->GetVariableIndexByInfo(*variable);
    return edit.Done(*slot, Value(variable), [bp, key] {
      if (!bp->bluePrintVariableList->rawget(key).isAbsent()) bp->DeleteVariableByIndex(key);
    });
  });
}

void AddNodeOperations(value::TableOperations& add, const SlotPtr& slot) {
  // The node class by its module path, or a specialised class of the graph's context by its record.
  add("AddBluePrintNode",
      [slot](const BluePrintPtr& bp, const Value& cls, double x, double y, value::Args rest) {
        GraphEdit edit(bp);
        if (cls.isString())
          return NodeDone(*slot, bp, edit, bp->AddBluePrintNode(cls, x, y, Values(rest.begin(), rest.end())));
        // A class not given as text must be a record known to this graph's context. An unknown one
        // is refused before any node is made.
        const blueprint::BlueNodeClassPtr specialised = bp->GetContext()->ClassOfRecord(cls);
        if (!specialised) {
          core::ERROR("blue_command: AddBluePrintNode: " + value::ToText(cls) +
                      " is no node class of the blueprint");
          return Refused();
        }
        return NodeDone(*slot, bp, edit, bp->AddBluePrintNode(specialised, x, y));
      });
  add("AddBluePrintNodeEd",
      [slot](const BluePrintPtr& bp, const std::string& path, double x, double y, value::Args rest) {
        GraphEdit edit(bp);
        return NodeDone(*slot, bp, edit,
                        bp->AddBluePrintNodeEd(Value(path), x, y, Values(rest.begin(), rest.end())));
      });
  add("CreateCompRefNode", [slot](const BluePrintPtr& bp, const Value& object, double x, double y) {
    GraphEdit edit(bp);
    return NodeDone(*slot, bp, edit, bp->CreateCompRefNode(object, x, y));
  });
  add("CreateScriptCompInsRefNode",
      [slot](const BluePrintPtr& bp, const Value& component, const Value& instance, double x, double y) {
        GraphEdit edit(bp);
        return NodeDone(*slot, bp, edit, bp->CreateScriptCompInsRefNode(component, instance, x, y));
      });
  add("CreateCameraPostEffectRefNode", [slot](const BluePrintPtr& bp, const Value& component,
                                              const Value& index, const Value& name, double x, double y) {
    GraphEdit edit(bp);
    return NodeDone(*slot, bp, edit, bp->CreateCameraPostEffectRefNode(component, index, name, x, y));
  });
  add("CreateBlueprintRefNodeEd", [slot](const BluePrintPtr& bp, const Value& component, double x, double y) {
    GraphEdit edit(bp);
    return NodeDone(*slot, bp, edit, bp->CreateBlueprintRefNodeEd(component, x, y));
  });
  // Unlike the other reference operations, this one takes the position first, then the component
  // and the variable name.
  add("CreateVarRefNode", [slot](const BluePrintPtr& bp, double x, double y, const Value& component,
                                 const std::string& name, value::Truthy set, value::Truthy local) {
    GraphEdit edit(bp);
    return NodeDone(*slot, bp, edit, bp->CreateVarRefNode(x, y, component, name, set.on, local.on));
  });
}

// The blueprint component of a content: the component itself, or a node's.
ComponentPtr ComponentOf(const Value& content) {
  if (ComponentPtr component = content.asHandleOf<tamrixcore::BlueprintComponent>()) return component;
  const auto node = content.asHandleOf<tamrixcore::Node>();
  return node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
}

// Component operations answer in pairs. An absent first value with a reason means the operation
// could not run, false with a reason means it refused, and anything else comes with its undo
// function where there is something to undo.
Values NoComponent() {
  return Values{Value(), Value("no blueprint component there")};
}

// The blueprint a content holds (BlueprintOf).
Values BlueprintIn(const Value& content) {
  const ComponentPtr component = ComponentOf(content);
  if (!component) return NoComponent();
  // The order of the keys is the preference: the node blueprint is answered before a scene
  // blueprint. An entry that is no BluePrint is passed over.
  for (std::string_view key : {bd::BlueprintInstanceKey, bd::SceneInstanceKey})
    if (auto bp = std::dynamic_pointer_cast<blueprint::BluePrint>(component->GetScript(key).asTable()))
      return Values{Value(bp)};
  return Values{Value(), Value("the blueprint component holds no blueprint")};
}

// The Instances key of a blueprint class script path (given with or without its extension).
std::string InstanceKey(const std::string& classPath) {
  const std::string extension(bd::SCRIPT_EXTENSION);
  // A path with and without the extension gives the same key. The size test is strict, so a path
  // that is nothing but the extension gets it added again.
  const bool has = classPath.size() > extension.size() &&
                   classPath.compare(classPath.size() - extension.size(), extension.size(), extension) == 0;
  return has ? classPath : classPath + extension;
}

// These change the component and not a graph, so they use neither GraphEdit nor the slot. Each
// change answers its own undo function as the second value.
void AddComponentOperations(value::TableOperations& add) {
  add("BlueprintOf", [](const Value& content) { return BlueprintIn(content); });
  // A new blueprint of the class (the node blueprint, or the scene blueprint) in the component.
  add("AddClass", [](const Value& content, const std::string& classPath) {
    const ComponentPtr component = ComponentOf(content);
    if (!component) return NoComponent();
    const std::string key = InstanceKey(classPath);
    // An occupied key is refused, so the insertion below cannot replace a blueprint, and the undo
    // can simply clear the key.
    if (!component->GetScript(key).isAbsent())
      return Values{value::Bool(false), Value("the component holds " + classPath + " already")};
    BluePrintPtr made;
    std::shared_ptr<blueprint::BlueScene> scene;
    if (key == bd::BlueprintInstanceKey) made = blueprint::BluePrint::Make();
    if (key == bd::SceneInstanceKey) made = scene = blueprint::BlueScene::Make();
    if (!made) return Values{Value(), Value("'" + classPath + "' is no blueprint class")};
    // The new blueprint knows its host from the start; a scene blueprint declares its class (the id
    // of its host), so that it is stored with the scene and read back as the scene's class.
    if (const tamrixcore::NodePtr host = component->GetHostNode()) {
      made->rawset("Node", Value(host));
      made->rawset(bd::THIS, Value(host));
      if (scene) scene->EditorCreate();
    }
    component->InsertInstance(Value(made), key);
    // Held weakly so that an undo kept in a history does not keep the component alive. Once the
    // component is gone the undo does nothing.
    std::weak_ptr<tamrixcore::BlueprintComponent> weak = component;
    auto undo = [weak, key](const Values&) {
      if (ComponentPtr held = weak.lock()) held->Instances()->rawset(key, Value());
      return Values{};
    };
    return Values{Value(made), Value(value::MakeFunction("undo", std::move(undo)))};
  });
  add("AppendSource", [](const Value& content, const std::string& path) {
    const ComponentPtr component = ComponentOf(content);
    if (!component) return NoComponent();
    component->AppendSource(path);
    std::weak_ptr<tamrixcore::BlueprintComponent> weak = component;
    auto undo = [weak, path](const Values&) {
      if (ComponentPtr held = weak.lock()) held->RemoveSource(path);
      return Values{};
    };
    return Values{value::Bool(true), Value(value::MakeFunction("undo", std::move(undo)))};
  });
  add("RemoveSource", [](const Value& content, const std::string& path) {
    const ComponentPtr component = ComponentOf(content);
    if (!component) return NoComponent();
    // The whole list is kept, not just the path, because appending the path alone would put it
    // last: a, b, c without b would come back as a, c, b.
    const std::vector<std::string> before = component->Sources();
    if (!component->RemoveSource(path)) return Values{value::Bool(false), Value("no source " + path)};
    std::weak_ptr<tamrixcore::BlueprintComponent> weak = component;
    auto undo = [weak, before](const Values&) {
      // Empties the list and appends the saved one in order, which restores places and duplicates.
      // The emptying ends because each round removes a path just read from the list.
      if (ComponentPtr held = weak.lock()) {
        while (!held->Sources().empty()) held->RemoveSource(held->Sources().front());
        for (const std::string& source : before) held->AppendSource(source);
      }
      return Values{};
    };
    return Values{value::Bool(true), Value(value::MakeFunction("undo", std::move(undo)))};
  });
}

}  // namespace

void BlueEditUndo::Undo() {
  const BluePrintPtr& bp = graph_;
  {
    // The block ends the listening before the loops below, which walk the journal while they
    // delete and make links. Left on, those changes would be written into the lists being walked.
    blueprint::EditListening listening(*bp, journal_);  // what the inverse drops or makes counts too
    if (inverse_) inverse_();
  }
  // The inverse may have taken some of these links away already, for instance with a deleted node,
  // so each is looked up first.
  for (std::int64_t uid : journal_.made)
    if (!bp->bluePrintLinkList->rawget(uid).isAbsent()) bp->DeleteBlueLink(uid);
  // The links that were there before the edit come back, last dropped first, each end in its place.
  std::vector<std::int64_t> back;
  // Places were noted at the time of each drop, so they fit again in reverse. If A and then B left
  // a list A, B, both from place 1, B returns first and then A, giving A, B. A uid above the old
  // counter belongs to a link made since the edit began: with the counter at 40, link 38 returns
  // and 41 stays away.
  for (auto it = journal_.dropped.rbegin(); it != journal_.dropped.rend(); ++it)
    if (it->uid <= uid_ && bp->bluePrintLinkList->rawget(it->uid).isAbsent() && RestoreLink(bp, *it))
      back.push_back(it->uid);
  if (!back.empty()) PutInUidOrder(*bp->bluePrintLinkList, std::move(back));
  if (journal_.sourcesBefore) RestoreSources(bp, *journal_.sourcesBefore);
  // Set back last, since the links made again above took fresh uids from the graph first. The next
  // edit then counts on from the same numbers as this one did.
  bp->_UID = uid_;
  bp->_varUID = varUid_;
}

// The table's functions share ownership of the slot, so it lives as long as they do.
value::TablePtr BlueEditOperations(runtime::Runtime& runtime, std::shared_ptr<BlueUndoSlot> slot) {
  value::TablePtr table = value::Table::Make();
  value::TableOperations add(runtime.Get<value::ClassTable>(), table, "blue_command");
  AddExportedOperations(add, slot);
  AddNodeOperations(add, slot);
  AddComponentOperations(add);
  return table;
}

Values BlueprintOf(const Value& content) {
  return BlueprintIn(content);
}

Value BlueprintCache::Find(const Value& content, Value& why) {
  const value::NativePtr handle = content.asHandle();
  // Compares ownership and not addresses, so a new object at the address of a destroyed one does
  // not match. A content without a handle does not match either.
  const bool same = handle && !content_.owner_before(handle) && !handle.owner_before(content_);
  if (same) {
    const ComponentPtr component = component_.lock();
    BluePrintPtr bp = blueprint_.lock();
    // Even for the same content the component is asked again, because its blueprint may have been
    // removed or replaced since the last call. On a hit `why` is left as it was.
    if (component && bp && !component->isReleased() &&
        component->GetScript(bd::BlueprintInstanceKey).tablePointer() == bp.get())
      return Value(std::move(bp));
  }
  const Values found = BlueprintIn(content);
  const ComponentPtr component = ComponentOf(content);
  auto bp = std::dynamic_pointer_cast<blueprint::BluePrint>(found.front().asTable());
  // Remembers a blueprint just when it stands under the blueprint key, the one the quick path
  // checks. A scene blueprint is therefore looked up anew each time.
  if (component && bp && component->GetScript(bd::BlueprintInstanceKey).tablePointer() == bp.get()) {
    content_ = handle;
    component_ = component;
    blueprint_ = bp;
  } else {
    // Clearing the content is enough to forget the entry, since the other two fields are read
    // after the content has matched.
    content_.reset();
  }
  why = value::Arg(found, 1);
  return found.front();
}

}  // namespace glimmora::editorscripts
