/*
 * Fills trigger, action and mutex group tables with raw writes and steps the machines frame by
 * frame. The provider decides the category, and that same string is the key under which the
 * provider is stored, so the two agree in each leaf. Deeper trees are built by passing the
 * returned node as the parent of the next call.
 */
#include "behaviors/support/machines.h"

#include "core/state/object_state_wrapper.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::testing {

const char* CategoryFor(const value::Value& provider) {
  return provider.isHandle() ? "content" : "behavior";
}

void Leaf(StickerTriggerDesc& trigger, const value::Value& provider, const char* property,
          const char* condition) {
  const char* category = CategoryFor(provider);
  trigger.rawset("category", value::Value(category));
  // The category string doubles as the key: a handle lands under "content", any other value under
  // "behavior".
  trigger.rawset(category, provider);
  trigger.rawset("property", value::Value(property));
  trigger.rawset("condition", value::Value(condition));
}

void Leaf(StickerActionDesc& action, const value::Value& provider, const char* property, bool on) {
  const char* category = CategoryFor(provider);
  action.rawset("category", value::Value(category));
  action.rawset(category, provider);
  action.rawset("property", value::Value(property));
  action.rawset("value", value::Bool(on));
}

std::shared_ptr<StickerTriggerDesc> AddLeaf(StickerTriggerDesc& parent, const value::Value& provider,
                                            const char* property, const char* condition) {
  // The new node is made with the parent's root, not with the parent itself; its place in the tree
  // comes from the push onto the parent's list.
  auto sub = StickerTriggerDesc::Make(glimmora::testing::Classes(), parent.root());
  Leaf(*sub, provider, property, condition);
  parent.list()->push(V(sub));
  return sub;
}

std::shared_ptr<StickerActionDesc> AddLeaf(StickerActionDesc& parent, const value::Value& provider,
                                           const char* property, bool on) {
  auto sub = StickerActionDesc::Make(glimmora::testing::Classes(), parent.root());
  Leaf(*sub, provider, property, on);
  parent.list()->push(V(sub));
  return sub;
}

// Writes the category alone, with no provider, property or value; children are added by passing
// the returned node to AddLeaf or AddInner.
std::shared_ptr<StickerActionDesc> AddInner(StickerActionDesc& parent, const char* category) {
  auto sub = StickerActionDesc::Make(glimmora::testing::Classes(), parent.root());
  sub->rawset("category", value::Value(category));
  parent.list()->push(V(sub));
  return sub;
}

std::shared_ptr<StickerMutexGroup> AddGroup(StickerBehaviorDesc& machine,
                                            std::initializer_list<ItemSpec> items) {
  auto group = machine.AddMutexGroup();
  for (const ItemSpec& spec : items) {
    auto item = StickerMutexGroupItem::Make(glimmora::testing::Classes());
    const char* category = CategoryFor(spec.provider);
    item->rawset("category", value::Value(category));
    item->rawset(category, spec.provider);
    item->rawset("property", value::Value(spec.property));
    // Appended once its members are written, so the group receives a filled item, in the order of
    // the list.
    group->Append(item);
  }
  return group;
}

std::shared_ptr<StickerBehaviorDesc> StartedMachine() {
  auto machine = StickerBehaviorDesc::Make(glimmora::testing::Classes());
  machine->SetState(value::Value("started"));
  return machine;
}

void Frame(std::initializer_list<StickerBehaviorDesc*> machines, double frameTime) {
  // One tracker update serves all machines of the frame. Calling Frame once for each machine would
  // instead update the tracker several times.
  core::ObjectStateWrapper::Update();
  for (StickerBehaviorDesc* machine : machines) machine->Update(frameTime);
}

}  // namespace glimmora::behaviors::testing
