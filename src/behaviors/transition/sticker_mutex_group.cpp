/*
 * Settles each conflict in two passes over a one-based list: the first looks for the earliest item
 * whose property is requested on, the second requests the others off. When no item is requested
 * on, nothing is written, so a group may be wholly off. The list stores plain tables, and each
 * pass casts an element back to an item and skips what is not one.
 */
#include "behaviors/transition/sticker_mutex_group.h"

#include "behaviors/members.h"
#include "behaviors/transition/categories.h"
#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_mutex_group_item.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {
namespace {

using T = StickerMutexGroup;
using Item = StickerMutexGroupItem;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineClass<T>(core::OrvelBehavior::Class(classes), "StickerMutexGroup");
  ArrayMember(
      cls, "group", [&classes](const value::Value&) { return value::Value(Item::Make(classes)); }, {},
      ItemTag(ShallShowByCategoryRule()));
  return cls;
}

}  // namespace

void DescribeStickerMutexGroupClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<StickerMutexGroup>(&MakeClass);
}

void StickerMutexGroup::Process() {
  const std::int64_t n = group_->length();
  Item* winner = nullptr;
  // The search stops at the first hit, so list order is priority: with requests off, on, on, item
  // 2 wins and item 3 is then switched off.
  for (std::int64_t i = 1; i <= n && !winner; ++i) {
    Item* item = ElementAs<Item>(*group_, i);
    core::ObjectStateWrapper* target = item ? item->GetTarget() : nullptr;
    if (target && IsOn(target->GetNextProp(item->property()))) winner = item;
  }
  if (!winner) return;
  // Every other item takes part, those after the winner too (their handles made now): each is
  // requested off, the winner's own provider and property included when another item names them.
  for (std::int64_t i = 1; i <= n; ++i) {
    Item* item = ElementAs<Item>(*group_, i);
    // Compared by pointer, so the winner's own request is not overwritten on its turn.
    if (!item || item == winner) continue;
    if (core::ObjectStateWrapper* target = item->GetTarget())
      target->SetNextProp(item->property(), value::Bool(false));
  }
}

void StickerMutexGroup::Release() {
  for (std::int64_t i = 1, n = group_->length(); i <= n; ++i)
    if (Item* item = ElementAs<Item>(*group_, i)) item->Release();
}

void StickerMutexGroup::Append(const std::shared_ptr<StickerMutexGroupItem>& item) {
  // Stored under its base type, the form from which ElementAs recovers the item in Process and
  // Release.
  group_->push(value::Value(std::static_pointer_cast<value::Table>(item)));
}

std::span<const BoundField<T>> StickerMutexGroup::BoundFields() {
  static constexpr BoundField<T> kFields[] = {bound::Field<&T::group_>("group")};
  return kFields;
}

}  // namespace glimmora::behaviors::transition
