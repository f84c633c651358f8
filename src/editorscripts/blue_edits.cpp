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

// A link as the graph held it: its record and the place of its end in each pin's list (from 1).
struct LinkMark {
  std::int64_t uid = 0, start = 0, end = 0;
  std::int64_t startPlace = 0, endPlace = 0;
};

// What an undo sets back besides the operation's own inverse.
struct GraphMark {
  std::int64_t uid = 0, varUid = 0;
  std::map<std::int64_t, LinkMark> links;
  std::vector<std::string> sources;
};

value::TablePtr LinksOf(const value::Table& pin) {
  value::TablePtr links = pin.rawget("links").asTable();
  return links ? links : value::Table::Make();
}

std::int64_t PlaceOf(const BluePrintPtr& bp, std::int64_t pinUid, std::int64_t linkUid) {
  value::TablePtr pin = bp->_Get(pinUid).asTable();
  value::TablePtr links = pin ? LinksOf(*pin) : value::Table::Make();
  for (std::int64_t i = 1; i <= links->length(); ++i)
    if (value::TablePtr end = links->rawget(i).asTable(); end && IntField(*end, "linkUid") == linkUid)
      return i;
  return 0;
}

// The blueprint component of the node that hosts the blueprint, or null.
ComponentPtr HostComponent(const BluePrintPtr& bp) {
  Value host = bp->rawget(bd::THIS);
  if (host.isAbsent()) host = bp->rawget("Node");
  const auto node = host.asHandleOf<tamrixcore::Node>();
  return node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
}

GraphMark Mark(const BluePrintPtr& bp) {
  GraphMark mark{bp->_UID, bp->_varUID, {}, {}};
  for (const auto& [key, value] : *bp->bluePrintLinkList) {
    value::TablePtr link = value.asTable();
    if (!link) continue;
    LinkMark l;
    l.uid = IntField(*link, bd::LINK_UID);
    l.start = IntField(*link, bd::LINK_START);
    l.end = IntField(*link, bd::LINK_END);
    l.startPlace = PlaceOf(bp, l.start, l.uid);
    l.endPlace = PlaceOf(bp, l.end, l.uid);
    mark.links[l.uid] = l;
  }
  if (ComponentPtr component = HostComponent(bp)) mark.sources = component->Sources();
  return mark;
}

// Renames the pin's end of link `fresh` to `uid` and moves it to its place in the list.
void Renumber(const BluePrintPtr& bp, std::int64_t pinUid, std::int64_t fresh, std::int64_t uid,
              std::int64_t place) {
  value::TablePtr pin = bp->_Get(pinUid).asTable();
  if (!pin) return;
  value::TablePtr links = LinksOf(*pin);
  Values ends;
  std::optional<std::size_t> at;
  for (std::int64_t i = 1; i <= links->length(); ++i) {
    const Value entry = links->rawget(i);
    if (value::TablePtr end = entry.asTable(); end && IntField(*end, "linkUid") == fresh) {
      end->rawset("linkUid", value::Int(uid));
      at = ends.size();
    }
    ends.push_back(entry);
  }
  if (at && place >= 1 && static_cast<std::size_t>(place) <= ends.size()) {
    const Value moved = ends[*at];
    ends.erase(ends.begin() + static_cast<std::ptrdiff_t>(*at));
    ends.insert(ends.begin() + (place - 1), moved);
  }
  pin->rawset("links", Value(value::Table::List(ends)));
}

// Links the two pins again under the link's own uid.
void RestoreLink(const BluePrintPtr& bp, const LinkMark& mark) {
  value::TablePtr link = bp->LinkPinToPin(mark.start, mark.end);
  if (!link) {
    core::ERROR("blue_command: the link " + std::to_string(mark.uid) + " could not be made again");
    return;
  }
  const std::int64_t fresh = IntField(*link, bd::LINK_UID);
  link->rawset(bd::LINK_UID, value::Int(mark.uid));
  bp->bluePrintLinkList->rawset(fresh, Value());
  bp->bluePrintLinkList->rawset(mark.uid, Value(link));
  Renumber(bp, mark.start, fresh, mark.uid, mark.startPlace);
  Renumber(bp, mark.end, fresh, mark.uid, mark.endPlace);
}

// One use of each path, counted.
std::map<std::string, int> Uses(const std::vector<std::string>& paths) {
  std::map<std::string, int> uses;
  for (const std::string& path : paths) ++uses[path];
  return uses;
}

void RestoreSources(const BluePrintPtr& bp, const std::vector<std::string>& before) {
  ComponentPtr component = HostComponent(bp);
  if (!component) return;
  std::map<std::string, int> want = Uses(before), have = Uses(component->Sources());
  for (const auto& [path, n] : have)
    for (int i = want[path]; i < n; ++i) component->RemoveSource(path);
  for (const auto& [path, n] : want)
    for (int i = have[path]; i < n; ++i) component->AppendSource(path);
}

// Links made since the mark leave, links dropped come back, and the counters are set back.
void Restore(const BluePrintPtr& bp, const GraphMark& mark) {
  std::vector<std::int64_t> made;
  for (const auto& [key, value] : *bp->bluePrintLinkList)
    if (value::TablePtr link = value.asTable(); link && !mark.links.count(IntField(*link, bd::LINK_UID)))
      made.push_back(IntField(*link, bd::LINK_UID));
  for (std::int64_t uid : made) bp->DeleteBlueLink(uid);
  for (const auto& [uid, link] : mark.links)
    if (bp->bluePrintLinkList->rawget(uid).isAbsent()) RestoreLink(bp, link);
  RestoreSources(bp, mark.sources);
  bp->_UID = mark.uid;
  bp->_varUID = mark.varUid;
}

using Inverse = std::function<void()>;

// The operation's answer and the function that undoes it.
Values Done(Value answer, const BluePrintPtr& bp, GraphMark mark, Inverse inverse = {}) {
  auto undo = [bp, mark = std::move(mark), inverse = std::move(inverse)](const Values&) {
    if (inverse) inverse();
    Restore(bp, mark);
    return Values{};
  };
  return Values{std::move(answer), Value(value::MakeFunction("undo", std::move(undo)))};
}

Values Refused() {
  return Values{value::Bool(false)};
}

bool IsNode(const BluePrintPtr& bp, std::int64_t uid) {
  return bp->NodeOf(uid) != nullptr;
}

bool IsPin(const BluePrintPtr& bp, std::int64_t uid) {
  return bp->_Get(uid).asTable() && !bp->NodeOf(uid);
}

// A new node's answer: undone by deleting it.
Values NodeDone(const BluePrintPtr& bp, GraphMark mark, const BlueNodePtr& node) {
  if (!node) return Refused();
  const std::int64_t uid = node->uid;
  return Done(Value(node), bp, std::move(mark), [bp, uid] {
    if (IsNode(bp, uid)) bp->DeleteBlueNode(uid);
  });
}

void AddExportedOperations(value::TableOperations& add) {
  add("LinkPinToPin", [](const BluePrintPtr& bp, std::int64_t a, std::int64_t b) {
    GraphMark mark = Mark(bp);
    value::TablePtr link = bp->LinkPinToPin(a, b);
    return link ? Done(Value(link), bp, std::move(mark)) : Refused();
  });
  add("DeleteBlueLink", [](const BluePrintPtr& bp, std::int64_t linkUid) {
    if (bp->bluePrintLinkList->rawget(linkUid).isAbsent()) {
      bp->DeleteBlueLink(linkUid);  // logs the refusal
      return Refused();
    }
    GraphMark mark = Mark(bp);
    bp->DeleteBlueLink(linkUid);
    return Done(value::Bool(true), bp, std::move(mark));
  });
  add("DeleteBlueNode", [](const BluePrintPtr& bp, std::int64_t nodeUid) {
    BlueNodePtr node = bp->NodeOf(nodeUid);
    if (!node) {
      bp->DeleteBlueNode(nodeUid);  // logs the refusal
      return Refused();
    }
    GraphMark mark = Mark(bp);
    bp->DeleteBlueNode(nodeUid);
    return Done(value::Bool(true), bp, std::move(mark), [bp, node] { bp->InsertNodeInfo(node); });
  });
  add("AddNodePin", [](const BluePrintPtr& bp, std::int64_t nodeUid, std::optional<std::string> direction) {
    const std::string way = direction.value_or(std::string(bd::MORE_INPUT));
    GraphMark mark = Mark(bp);
    value::TablePtr pin = bp->AddNodePin(nodeUid, way);
    if (!pin) return Refused();
    const std::int64_t uid = IntField(*pin, "uid");
    return Done(Value(pin), bp, std::move(mark), [bp, uid, way] {
      if (IsPin(bp, uid)) bp->DeleteNodePin(uid, way);
    });
  });
  add("DeleteNodePin", [](const BluePrintPtr& bp, std::int64_t pinUid, std::optional<std::string> direction) {
    if (!IsPin(bp, pinUid)) {
      bp->DeleteNodePin(pinUid);  // logs the refusal
      return Refused();
    }
    const value::TablePtr old = bp->GetPinById(pinUid);
    const std::int64_t nodeUid = IntField(*old, "nodeUid");
    const Value literal = old->rawget("literal"), useLiteral = old->rawget("useLiteral");
    const std::string way = direction.value_or(std::string(bd::MORE_INPUT));
    GraphMark mark = Mark(bp);
    const bool deleted =
        bp->DeleteNodePin(pinUid, direction ? std::optional<std::string_view>(*direction) : std::nullopt);
    if (!deleted) {
      Restore(bp, mark);
      return Refused();
    }
    // The pin comes back through the node's own add operation, under its old uid and literal.
    return Done(value::Bool(true), bp, std::move(mark), [bp, pinUid, nodeUid, way, literal, useLiteral] {
      value::TablePtr pin = bp->AddNodePin(nodeUid, way);
      if (!pin) return;
      const std::int64_t fresh = IntField(*pin, "uid");
      bp->bluePrintAllList.erase(fresh);
      auto typed = std::dynamic_pointer_cast<blueprint::BlueAnyTypeNode>(bp->NodeOf(nodeUid));
      const std::optional<std::string> group = typed ? typed->GroupOf(fresh) : std::nullopt;
      if (group) typed->ExitGroup(*group, fresh);
      pin->rawset("uid", value::Int(pinUid));
      if (group) typed->JoinGroup(*group, pin);
      pin->rawset("literal", literal);
      pin->rawset("useLiteral", useLiteral);
      bp->bluePrintAllList[pinUid] = Value(pin);
    });
  });
  add("SetInputPinLiteral", [](const BluePrintPtr& bp, std::int64_t pinUid, const Value& literal) {
    const value::TablePtr pin = IsPin(bp, pinUid) ? bp->GetPinById(pinUid) : nullptr;
    const Value before = pin ? pin->rawget("literal") : Value(),
                usedBefore = pin ? pin->rawget("useLiteral") : Value();
    GraphMark mark = Mark(bp);
    const Value answer = bp->SetInputPinLiteral(pinUid, literal);
    // A refusal answers false and leaves the literal; a previous literal of false leaves the new one.
    const bool taken = pin && !(answer == value::Bool(false) && !(pin->rawget("literal") == literal));
    if (!taken) return Refused();
    return Done(answer, bp, std::move(mark), [bp, pinUid, before, usedBefore] {
      if (!IsPin(bp, pinUid)) return;
      bp->SetInputPinLiteral(pinUid, before);
      bp->GetPinById(pinUid)->rawset("useLiteral", usedBefore);
    });
  });
  add("CreateVariable", [](const BluePrintPtr& bp) {
    GraphMark mark = Mark(bp);
    std::shared_ptr<blueprint::BlueVariableInfo> variable = bp->CreateVariable();
    if (!variable) return Refused();
    const std::int64_t key = bp->GetVariableIndexByInfo(*variable);
    return Done(Value(variable), bp, std::move(mark), [bp, key] {
      if (!bp->bluePrintVariableList->rawget(key).isAbsent()) bp->DeleteVariableByIndex(key);
    });
  });
}

void AddNodeOperations(value::TableOperations& add) {
  // The node class by its module path, or a specialised class of the graph's context by its record.
  add("AddBluePrintNode", [](const BluePrintPtr& bp, const Value& cls, double x, double y, value::Args rest) {
    GraphMark mark = Mark(bp);
    if (cls.isString())
      return NodeDone(bp, std::move(mark), bp->AddBluePrintNode(cls, x, y, Values(rest.begin(), rest.end())));
    const blueprint::BlueNodeClassPtr specialised = bp->GetContext()->ClassOfRecord(cls);
    if (!specialised) {
      core::ERROR("blue_command: AddBluePrintNode: " + value::ToText(cls) +
                  " is no node class of the blueprint");
      return Refused();
    }
    return NodeDone(bp, std::move(mark), bp->AddBluePrintNode(specialised, x, y));
  });
  add("AddBluePrintNodeEd",
      [](const BluePrintPtr& bp, const std::string& path, double x, double y, value::Args rest) {
        GraphMark mark = Mark(bp);
        return NodeDone(bp, std::move(mark),
                        bp->AddBluePrintNodeEd(Value(path), x, y, Values(rest.begin(), rest.end())));
      });
  add("CreateCompRefNode", [](const BluePrintPtr& bp, const Value& object, double x, double y) {
    GraphMark mark = Mark(bp);
    return NodeDone(bp, std::move(mark), bp->CreateCompRefNode(object, x, y));
  });
  add("CreateScriptCompInsRefNode",
      [](const BluePrintPtr& bp, const Value& component, const Value& instance, double x, double y) {
        GraphMark mark = Mark(bp);
        return NodeDone(bp, std::move(mark), bp->CreateScriptCompInsRefNode(component, instance, x, y));
      });
  add("CreateCameraPostEffectRefNode", [](const BluePrintPtr& bp, const Value& component, const Value& index,
                                          const Value& name, double x, double y) {
    GraphMark mark = Mark(bp);
    return NodeDone(bp, std::move(mark), bp->CreateCameraPostEffectRefNode(component, index, name, x, y));
  });
  add("CreateBlueprintRefNodeEd", [](const BluePrintPtr& bp, const Value& component, double x, double y) {
    GraphMark mark = Mark(bp);
    return NodeDone(bp, std::move(mark), bp->CreateBlueprintRefNodeEd(component, x, y));
  });
  add("CreateVarRefNode", [](const BluePrintPtr& bp, double x, double y, const Value& component,
                             const std::string& name, value::Truthy set, value::Truthy local) {
    GraphMark mark = Mark(bp);
    return NodeDone(bp, std::move(mark), bp->CreateVarRefNode(x, y, component, name, set.on, local.on));
  });
}

// The blueprint component of a content: the component itself, or a node's.
ComponentPtr ComponentOf(const Value& content) {
  if (ComponentPtr component = content.asHandleOf<tamrixcore::BlueprintComponent>()) return component;
  const auto node = content.asHandleOf<tamrixcore::Node>();
  return node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
}

Values NoComponent() {
  return Values{Value(), Value("no blueprint component there")};
}

// The blueprint a content holds (BlueprintOf).
Values BlueprintIn(const Value& content) {
  const ComponentPtr component = ComponentOf(content);
  if (!component) return NoComponent();
  for (std::string_view key : {bd::BlueprintInstanceKey, bd::SceneInstanceKey})
    if (auto bp = std::dynamic_pointer_cast<blueprint::BluePrint>(component->GetScript(key).asTable()))
      return Values{Value(bp)};
  return Values{Value(), Value("the blueprint component holds no blueprint")};
}

// The Instances key of a blueprint class script path (given with or without its extension).
std::string InstanceKey(const std::string& classPath) {
  const std::string extension(bd::SCRIPT_EXTENSION);
  const bool has = classPath.size() > extension.size() &&
                   classPath.compare(classPath.size() - extension.size(), extension.size(), extension) == 0;
  return has ? classPath : classPath + extension;
}

void AddComponentOperations(value::TableOperations& add) {
  add("BlueprintOf", [](const Value& content) { return BlueprintIn(content); });
  // A new blueprint of the class (the node blueprint, or the scene blueprint) in the component.
  add("AddClass", [](const Value& content, const std::string& classPath) {
    const ComponentPtr component = ComponentOf(content);
    if (!component) return NoComponent();
    const std::string key = InstanceKey(classPath);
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
    const std::vector<std::string> before = component->Sources();
    if (!component->RemoveSource(path)) return Values{value::Bool(false), Value("no source " + path)};
    std::weak_ptr<tamrixcore::BlueprintComponent> weak = component;
    auto undo = [weak, before](const Values&) {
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

value::TablePtr BlueEditOperations(runtime::Runtime& runtime) {
  value::TablePtr table = value::Table::Make();
  value::TableOperations add(runtime.Get<value::ClassTable>(), table, "blue_command");
  AddExportedOperations(add);
  AddNodeOperations(add);
  AddComponentOperations(add);
  return table;
}

Values BlueprintOf(const Value& content) {
  return BlueprintIn(content);
}

}  // namespace glimmora::editorscripts
