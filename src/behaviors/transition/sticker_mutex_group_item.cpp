#include "behaviors/transition/sticker_mutex_group_item.h"

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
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
  ReferenceMember(cls, "content", NativeTypeNamed("IContent"),
                  Setter<T>([](T& self, const value::Value& v) { self.PickContent(v); }));
  ReferenceMember(cls, "behavior", value::Value(core::OrvelBehavior::Class(classes)),
                  Setter<T>([](T& self, const value::Value& v) { self.PickBehavior(v); }));
  ComboMember(cls, "property", ItemPropertyChoices());
  return cls;
}

}  // namespace

void DescribeStickerMutexGroupItemClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<StickerMutexGroupItem>(&MakeClass);
}

const value::ClassPtr& StickerMutexGroupItem::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<StickerMutexGroupItem>();
}

std::shared_ptr<StickerMutexGroupItem> StickerMutexGroupItem::Make(const value::ClassTable& classes) {
  return core::ConstructAs<T>(Class(classes));
}

core::ObjectStateWrapper* StickerMutexGroupItem::GetTarget() {
  return refs_.Handle(*this, refs_.ProviderOf(category_.kind));
}

void StickerMutexGroupItem::Release() {
  refs_.Release();
}

void StickerMutexGroupItem::PickContent(const value::Value& content) {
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
  category_.Set(value::Value(category == Category::Behavior ? "behavior" : "content"));
  (category == Category::Behavior ? refs_.behavior : refs_.content) = provider;
  property_ = property;
}

bool StickerMutexGroupItem::GetBound(std::string_view name, value::Value& out) const {
  if (name == "category") {
    out = category_.text;
  } else if (name == "content") {
    out = refs_.content;
  } else if (name == "behavior") {
    out = refs_.behavior;
  } else if (name == "property") {
    out = property_;
  } else {
    return false;
  }
  return true;
}

bool StickerMutexGroupItem::SetBound(std::string_view name, const value::Value& value) {
  if (name == "category") {
    category_.Set(value);
  } else if (name == "content") {
    refs_.content = value;
  } else if (name == "behavior") {
    refs_.behavior = value;
  } else if (name == "property") {
    property_ = value;
  } else {
    return false;
  }
  return true;
}

}  // namespace glimmora::behaviors::transition
