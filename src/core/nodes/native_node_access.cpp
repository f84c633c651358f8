#include "core/nodes/native_node_access.h"

#include <algorithm>
#include <unordered_map>

#include "platform/corelib/actor.h"

namespace glimmora::core {
namespace {

using AccessMap = std::unordered_map<const corelib::NativeTypeRecord*, NativeNodeAccess>;

NativeNodeAccess ActorAccess() {
  using corelib::Actor;
  NativeNodeAccess a;
  a.getName = [](const corelib::NativeObject& n) { return static_cast<const Actor&>(n).GetName(); };
  a.setName = [](corelib::NativeObject& n, const std::string& s) { static_cast<Actor&>(n).SetName(s); };
  a.attach = [](corelib::NativeObject& n, const corelib::NativePtr& c) {
    return static_cast<Actor&>(n).AttachNode(c);
  };
  a.detach = [](corelib::NativeObject& n, const corelib::NativePtr& c) {
    return static_cast<Actor&>(n).DetachNode(c);
  };
  a.objectId = [](const corelib::NativeObject& n) {
    return Int(static_cast<std::int64_t>(static_cast<const Actor&>(n).GetObjectID()));
  };
  a.componentTypes = [](const corelib::NativeObject&) { return Table::Make(); };
  a.component = [](const corelib::NativeObject&, const Value&) { return Value(); };
  return a;
}

AccessMap& Accesses() {
  static AccessMap map = [] {
    AccessMap m;
    m.emplace(&corelib::Actor::Type(), ActorAccess());
    return m;
  }();
  return map;
}

struct ScriptLink {
  std::weak_ptr<corelib::NativeObject> node;
  std::weak_ptr<Table> wrapper;
};

std::unordered_map<const corelib::NativeObject*, ScriptLink>& Links() {
  static std::unordered_map<const corelib::NativeObject*, ScriptLink> links;
  return links;
}

}  // namespace

void RegisterNativeNodeAccess(const corelib::NativeTypeRecord& type, NativeNodeAccess access) {
  Accesses()[&type] = std::move(access);
}

const NativeNodeAccess* FindNativeNodeAccess(const corelib::NativeObject& node) {
  const auto& map = Accesses();
  for (const corelib::NativeTypeRecord* t = node.RTTI(); t; t = t->base())
    if (auto it = map.find(t); it != map.end()) return &it->second;
  return nullptr;
}

void SetNativeScript(const corelib::NativePtr& node, const TablePtr& wrapper) {
  if (!node) return;
  auto& links = Links();
  // Links of nodes that are gone are dropped whenever the map has doubled since the last sweep, so
  // it stays proportional to the live nodes at a constant cost per link.
  static std::size_t sweepAt = 64;
  if (links.size() >= sweepAt) {
    std::erase_if(links, [](const auto& entry) { return entry.second.node.expired(); });
    sweepAt = std::max<std::size_t>(64, links.size() * 2);
  }
  links[node.get()] = ScriptLink{node, wrapper};
}

TablePtr GetNativeScript(const corelib::NativeObject& node) {
  const auto& links = Links();
  auto it = links.find(&node);
  if (it == links.end() || it->second.node.expired()) return nullptr;
  return it->second.wrapper.lock();
}

}  // namespace glimmora::core
