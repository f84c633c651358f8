#pragma once
// Building sticker state machines in tests as the bundle reader fills them (members written
// directly, handles made at first use), and frames as the camera entry runs them: the tracker's
// update, then the machines' updates.
#include <initializer_list>
#include <memory>
#include <string>

#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_mutex_group.h"
#include "behaviors/transition/sticker_mutex_group_item.h"
#include "behaviors/transition/sticker_transition_desc.h"
#include "behaviors/transition/sticker_trigger_desc.h"
#include "value/value.h"

namespace glimmora::behaviors::testing {

using transition::StickerActionDesc;
using transition::StickerBehaviorDesc;
using transition::StickerMutexGroup;
using transition::StickerMutexGroupItem;
using transition::StickerTransitionDesc;
using transition::StickerTriggerDesc;

template <class T>
value::Value V(const std::shared_ptr<T>& object) {
  return value::Value(std::static_pointer_cast<value::Table>(object));
}

// "content" when the provider is an engine object, else "behavior".
const char* CategoryFor(const value::Value& provider);

// A leaf: its category from the provider, the provider under that reference, the property and the
// condition (trigger) or value (action).
void Leaf(StickerTriggerDesc& trigger, const value::Value& provider, const char* property,
          const char* condition);
void Leaf(StickerActionDesc& action, const value::Value& provider, const char* property, bool on);
// A sub-trigger or sub-action appended to the list of `parent`, set as a leaf.
std::shared_ptr<StickerTriggerDesc> AddLeaf(StickerTriggerDesc& parent, const value::Value& provider,
                                            const char* property, const char* condition);
std::shared_ptr<StickerActionDesc> AddLeaf(StickerActionDesc& parent, const value::Value& provider,
                                           const char* property, bool on);
// An inner node appended to the list of `parent` with that category.
std::shared_ptr<StickerActionDesc> AddInner(StickerActionDesc& parent, const char* category);
// A group of items, each a provider and property.
struct ItemSpec {
  value::Value provider;
  const char* property;
};
std::shared_ptr<StickerMutexGroup> AddGroup(StickerBehaviorDesc& machine,
                                            std::initializer_list<ItemSpec> items);

// A started machine (its state set as an inspector or a bundle sets it).
std::shared_ptr<StickerBehaviorDesc> StartedMachine();
// One frame: the tracker's update, then each machine's update.
void Frame(std::initializer_list<StickerBehaviorDesc*> machines, double frameTime = 1.0 / 30);

}  // namespace glimmora::behaviors::testing
