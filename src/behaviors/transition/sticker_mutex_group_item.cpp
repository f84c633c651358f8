/*
 * Keeps a category, two provider references and a property name, and turns them into a tracker
 * handle when the group asks for one. The category chooses which of the two references is used;
 * picking a reference does not change the category.
 */
#include "behaviors/transition/sticker_mutex_group_item.h"

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/tree_members.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {
namespace {

using T = StickerMutexGroupItem;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineClass<T>(core::OrvelBehavior::Class(classes), "StickerMutexGroupItem");
  ComboMember(cls, "category",
              value::Value(ChoiceList(
                  {{"Content", value::Value("content")}, {"Behavior", value::Value("behavior")}})));
  ProviderMembers<T>(cls, classes);
  ComboMember(cls, "property", ItemPropertyChoices());
  return cls;
}

}  // namespace

void DescribeStickerMutexGroupItemClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<StickerMutexGroupItem>(&MakeClass);
}

core::ObjectStateWrapper* StickerMutexGroupItem::GetTarget() {
  // The category is read at each call, and the reference it selects is passed on with the request
  // for the handle.
  return refs_.Handle(*this, refs_.ProviderOf(category_.kind));
}

void StickerMutexGroupItem::Release() {
  refs_.Release();
}

void StickerMutexGroupItem::PickContent(const value::Value& content) {
  // The other reference is emptied before the new one is bound, so after a pick at most one of the
  // two is set.
  refs_.behavior = value::Value();
  refs_.content = content;
  refs_.Rebind(*this, content);
}

void StickerMutexGroupItem::PickBehavior(const value::Value& behavior) {
  refs_.content = value::Value();
  refs_.behavior = behavior;
  refs_.Rebind(*this, behavior);
}

void StickerMutexGroupItem::Fill(Category category, const value::Value& provider,
                                 const value::Value& property) {
  // Categories other than Behavior are stored as "content", and the next line picks the reference
  // by the same test, so the two agree. The reference not chosen keeps its value, and no Rebind is
  // made here.
  category_.Set(value::Value(category == Category::Behavior ? "behavior" : "content"));
  (category == Category::Behavior ? refs_.behavior : refs_.content) = provider;
  property_ = property;
}

bool StickerMutexGroupItem::GetBound(std::string_view name, value::Value& out) const {
  return GetLeafMember(name, category_, refs_, property_, out);
}

bool StickerMutexGroupItem::SetBound(std::string_view name, const value::Value& value) {
  return SetLeafMember(name, category_, refs_, property_, value);
}

}  // namespace glimmora::behaviors::transition
