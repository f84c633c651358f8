/*
 * Connects the inspector's script functions to the transition objects. A script value is resolved
 * to its concrete type by dynamic casts, and from there come its category, which decides
 * visibility, and its provider references, which supply the property choices. The last three
 * functions convert between script values and the weak reference to an owning behaviour.
 */
#include "behaviors/transition/editor_rules.h"

#include "behaviors/transition/categories.h"
#include "behaviors/transition/provider_refs.h"
#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_mutex_group_item.h"
#include "behaviors/transition/sticker_trigger_desc.h"
#include "core/script_class.h"
#include "value/bound_value.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::behaviors::transition {
namespace {

// The category of a trigger, an action or an item; none for any other object.
Category CategoryOf(const value::Value& object) {
  // A value that holds no table gives a null pointer here; each cast of null is null again, so the
  // function ends at Category::None.
  value::Table* table = const_cast<value::Table*>(object.tablePointer());
  if (auto* trigger = dynamic_cast<StickerTriggerDesc*>(table)) return trigger->category();
  if (auto* action = dynamic_cast<StickerActionDesc*>(table)) return action->category();
  if (auto* item = dynamic_cast<StickerMutexGroupItem*>(table)) return item->category();
  // Another object shows its members by its own category field.
  return table ? ParseCategory(table->get("category")) : Category::None;
}

// The result points into the object itself, so it may be used only while that object is alive.
// Null means the value is none of the three known types.
ProviderRefs* RefsOf(const value::Value& object) {
  value::Table* table = const_cast<value::Table*>(object.tablePointer());
  if (auto* trigger = dynamic_cast<StickerTriggerDesc*>(table)) return &trigger->refs();
  if (auto* action = dynamic_cast<StickerActionDesc*>(table)) return &action->refs();
  if (auto* item = dynamic_cast<StickerMutexGroupItem*>(table)) return &item->refs();
  return nullptr;
}

}  // namespace

bool ShallShowByCategory(const value::Value& object, const value::Value& name) {
  const std::string* text = name.asString();
  // A name that is not a string hides the member before the category is even looked up.
  return text && ShallShowByCategory(CategoryOf(object), *text);
}

value::Value ShallShowByCategoryRule() {
  return value::Value(
      core::BindFunction("ShallShowByCategory", [](const value::Value& object, const value::Value& name) {
        return ShallShowByCategory(object, name);
      }));
}

value::Value LeafPropertyChoices() {
  return value::Value(core::BindFunction("GetPropertyChoices", [](const value::Value& object) {
    // Leaves take the provider from ChoiceProvider, with no regard to the category. Without
    // references, PropertyChoices still runs, on an empty value.
    const ProviderRefs* refs = RefsOf(object);
    return value::Value(PropertyChoices(refs ? refs->ChoiceProvider() : value::Value()));
  }));
}

value::Value ItemPropertyChoices() {
  return value::Value(core::BindFunction("GetPropertyChoices", [](const value::Value& object) {
    const ProviderRefs* refs = RefsOf(object);
    // Items differ from leaves in that their current category selects the provider, so the
    // category is read again on each call and a changed one takes effect at the next request.
    return value::Value(PropertyChoices(refs ? refs->ProviderOf(CategoryOf(object)) : value::Value()));
  }));
}

value::Value OwnerArgument(const value::Values& args) {
  value::Value first;
  value::Unpack(args, first);
  // An argument that is not a StickerBehaviorDesc is replaced by an empty value, so callers get
  // either a real owner or nothing.
  return dynamic_cast<const StickerBehaviorDesc*>(first.tablePointer()) ? first : value::Value();
}

// The weak result does not keep the owner alive. A value of another type gives an empty reference,
// which OwnerValue turns back into an empty value.
std::weak_ptr<StickerBehaviorDesc> OwnerOf(const value::Value& value) {
  return std::dynamic_pointer_cast<StickerBehaviorDesc>(value.asTable());
}

value::Value OwnerValue(const std::weak_ptr<StickerBehaviorDesc>& owner) {
  // Locking once and testing the result keeps the owner alive through the conversion; a separate
  // check for expiry could be outdated by the time the pointer is used.
  std::shared_ptr<StickerBehaviorDesc> held = owner.lock();
  return held ? value::Value(std::static_pointer_cast<value::Table>(held)) : value::Value();
}

}  // namespace glimmora::behaviors::transition
