/*
 * Lets script wrappers reach native nodes by type, and native nodes find their wrappers again. An
 * access is stored on a class's record and looked up by climbing the node's native type chain, so
 * a derived type can be served by its base. The back links sit in one map per runtime, keyed by
 * node address, with both sides held weakly. Setting a link also sweeps out dead entries now and
 * then.
 */
#include "core/nodes/native_node_access.h"

#include <algorithm>
#include <unordered_map>

#include "platform/corelib/actor.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core {
namespace {

NativeNodeAccess ActorAccess() {
  using corelib::Actor;
  NativeNodeAccess a;
  // The static_casts here are unchecked. They hold because this access is bound to Actor's type
  // and found only through a node's own type chain, so the node is an Actor or derives from it.
  a.getName = [](const value::NativeObject& n) { return static_cast<const Actor&>(n).GetName(); };
  a.setName = [](value::NativeObject& n, const std::string& s) { static_cast<Actor&>(n).SetName(s); };
  a.attach = [](value::NativeObject& n, const value::NativePtr& c) {
    return static_cast<Actor&>(n).AttachNode(c);
  };
  a.detach = [](value::NativeObject& n, const value::NativePtr& c) {
    return static_cast<Actor&>(n).DetachNode(c);
  };
  a.objectId = [](const value::NativeObject& n) {
    return Int(static_cast<std::int64_t>(static_cast<const Actor&>(n).GetObjectID()));
  };
  // A plain Actor has no components: the list is a new empty table on each call, and a component
  // of whatever type is absent.
  a.componentTypes = [](const value::NativeObject&) { return Table::Make(); };
  a.component = [](const value::NativeObject&, const Value&) { return Value(); };
  return a;
}

struct ScriptLink {
  std::weak_ptr<value::NativeObject> node;
  std::weak_ptr<Table> wrapper;
};

// The links of the runtime's native nodes to their script wrappers.
struct NativeNodes {
  std::unordered_map<const value::NativeObject*, ScriptLink> links;
  // Links of nodes that are gone are dropped whenever the map has doubled since the last sweep, so it
  // stays proportional to the live nodes at a constant cost per link.
  std::size_t sweepAt = 64;
};
// Its address, not its value, is the key of this state in the runtime.
const char kNativeNodes = 0;

NativeNodes& Nodes() {
  return runtime::Current().Local<NativeNodes>(&kNativeNodes, [] { return NativeNodes(); });
}

}  // namespace

void RegisterActorNodeAccess(value::ClassTable& classes) {
  value::ClassBuilder<corelib::Actor>(classes).NodeAccess(ActorAccess());
}

const NativeNodeAccess* FindNativeNodeAccess(const value::ClassTable& classes,
                                             const value::NativeObject& node) {
  // Runs from the node's own type towards its bases and takes the first access whole. Functions
  // that access leaves empty are not filled in from a base.
  for (const value::NativeTypeRecord* t = node.RTTI(); t; t = t->base())
    if (const value::NativeClass* cls = classes.Find(t))
      if (const NativeNodeAccess* access = cls->hooks().Find<NativeNodeAccess>()) return access;
  return nullptr;
}

void SetNativeScript(const value::NativePtr& node, const TablePtr& wrapper) {
  if (!node) return;
  NativeNodes& nodes = Nodes();
  auto& links = nodes.links;
  if (links.size() >= nodes.sweepAt) {
    std::erase_if(links, [](const auto& entry) { return entry.second.node.expired(); });
    // With 50 links left after a sweep the next comes at 100; with 10 left it comes at 64, the
    // lower bound.
    nodes.sweepAt = std::max<std::size_t>(64, links.size() * 2);
  }
  // A node has one link at most: a second call replaces the wrapper, and a leftover entry of a
  // dead node at the same address is overwritten too.
  links[node.get()] = ScriptLink{node, wrapper};
}

TablePtr GetNativeScript(const value::NativeObject& node) {
  const auto& links = Nodes().links;
  auto it = links.find(&node);
  // The expired test matters because addresses are reused: without it a new node could be given
  // the wrapper of a dead one that lay at the same place.
  if (it == links.end() || it->second.node.expired()) return nullptr;
  return it->second.wrapper.lock();
}

}  // namespace glimmora::core
