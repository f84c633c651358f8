/*
 * Binds extra members on the engine's Node and Scene classes, so that generic member reads and
 * writes can walk and rebuild a scene tree. Reading ChildNodes lists the children, and assigning
 * it attaches nodes. The getters and setters cast without a check and rely on being bound to the
 * matching type.
 */
#include "core/bundle/loading/engine_tree_members.h"

#include "core/native_members.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace glimmora::core::bundle {
namespace {

// Leaving out the setter keeps m.set empty, which is how Version and RootNode are made read-only.
NativeMember Member(std::string name, NativeType kind, std::function<Value(const corelib::NativeObject&)> get,
                    std::function<bool(corelib::NativeObject&, const Value&)> set = {}) {
  NativeMember m;
  m.name = std::move(name);
  m.kind = kind;
  m.get = std::move(get);
  m.set = std::move(set);
  return m;
}

Value ChildList(const corelib::NativeObject& object) {
  TablePtr list = Table::Make();
  for (const auto& child : static_cast<const engine::Node&>(object).GetChildrens()) list->push(Value(child));
  return Value(list);
}

bool AttachChildren(corelib::NativeObject& object, const Value& value) {
  TablePtr map = value.asTable();
  if (!map) return false;
  auto& node = static_cast<engine::Node&>(object);
  for (const auto& [key, child] : *map) {
    auto childNode = child.asHandleOf<engine::Node>();
    // Nodes already under this parent are left alone, so assigning a list that ChildList returned
    // changes nothing. Entries that are not live nodes are skipped, and the assignment still
    // counts as done.
    if (childNode && !childNode->isReleased() && childNode->GetParent().get() != &node) node.AttachNode(childNode);
  }
  return true;
}

}  // namespace

void BindEngineTreeMembers() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  // Brings up the engine first, so that its own bindings come before these.
  engine::Engine::Instance();
  auto& members = NativeMembers::Instance();
  members.Bind(engine::Node::Type())
      .add(Member("Version", NativeType::DT_INT, [](const corelib::NativeObject&) { return Int(2); }))
      .add(Member("Components", NativeType::DT_OBJECT,
                  [](const corelib::NativeObject& o) { return static_cast<const engine::Node&>(o).Components(); },
                  [](corelib::NativeObject&, const Value&) { return true; }))
      .add(Member("ChildNodes", NativeType::DT_OBJECT, ChildList, AttachChildren));
  members.Bind(engine::Scene::Type())
      .add(Member("RootNode", NativeType::DT_OBJECT,
                  [](const corelib::NativeObject& o) { return Value(static_cast<const engine::Scene&>(o).GetRootNode()); }))
      .add(Member("Sequence", NativeType::DT_INT,
                  [](const corelib::NativeObject& o) { return Int(static_cast<const engine::Scene&>(o).GetSequence()); },
                  [](corelib::NativeObject& o, const Value& v) {
                    // A value without a number is refused and the sequence stays; a fraction is
                    // cut off, so 2.7 sets 2.
                    auto n = v.asNumber();
                    if (n) static_cast<engine::Scene&>(o).SetSequence(static_cast<int>(*n));
                    return n.has_value();
                  }));
}

}  // namespace glimmora::core::bundle
