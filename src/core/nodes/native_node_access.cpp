#include "core/nodes/native_node_access.h"

#include <algorithm>
#include <unordered_map>

#include "platform/corelib/actor.h"

namespace glimmora::core {
namespace {

using AccessMap = std::unordered_map<const core::NativeTypeRecord*, NativeNodeAccess>;

NativeNodeAccess ActorAccess() {
  using corelib::Actor;
  NativeNodeAccess a;
  a.getName = [](const core::NativeObject& n) { return static_cast<const Actor&>(n).GetName(); };
  a.setName = [](core::NativeObject& n, const std::string& s) { static_cast<Actor&>(n).SetName(s); };
  a.attach = [](core::NativeObject& n, const core::NativePtr& c) {
    return static_cast<Actor&>(n).AttachNode(c);
  };
  a.detach = [](core::NativeObject& n, const core::NativePtr& c) {
    return static_cast<Actor&>(n).DetachNode(c);
  };
  a.objectId = [](const core::NativeObject& n) {
    return Int(static_cast<std::int64_t>(static_cast<const Actor&>(n).GetObjectID()));
  };
  a.componentTypes = [](const core::NativeObject&) { return Table::Make(); };
  a.component = [](const core::NativeObject&, const Value&) { return Value(); };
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
  std::weak_ptr<core::NativeObject> node;
  std::weak_ptr<Table> wrapper;
};

std::unordered_map<const core::NativeObject*, ScriptLink>& Links() {
  static std::unordered_map<const core::NativeObject*, ScriptLink> links;
  return links;
}

}  // namespace

void RegisterNativeNodeAccess(const core::NativeTypeRecord& type, NativeNodeAccess access) {
  Accesses()[&type] = std::move(access);
}

const NativeNodeAccess* FindNativeNodeAccess(const core::NativeObject& node) {
  const auto& map = Accesses();
  for (const core::NativeTypeRecord* t = node.RTTI(); t; t = t->base())
    if (auto it = map.find(t); it != map.end()) return &it->second;
  return nullptr;
}

void SetNativeScript(const core::NativePtr& node, const TablePtr& wrapper) {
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

TablePtr GetNativeScript(const core::NativeObject& node) {
  const auto& links = Links();
  auto it = links.find(&node);
  if (it == links.end() || it->second.node.expired()) return nullptr;
  return it->second.wrapper.lock();
}

}  // namespace glimmora::core
