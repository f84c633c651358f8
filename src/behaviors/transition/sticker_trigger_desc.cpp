#include "behaviors/transition/sticker_trigger_desc.h"

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {
namespace {

using T = StickerTriggerDesc;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineClass<T>(
      core::OrvelBehavior::Class(classes), "StickerTriggerDesc",
      [](T& self, const value::Values& args) { self.SetBound("root", OwnerArgument(args)); });
  ReferenceMember(cls, "root", value::Value(core::OrvelBehavior::Class(classes)));
  ComboMember(cls, "category",
              value::Value(ChoiceList({{"All", value::Value("all")},
                                       {"Any", value::Value("any")},
                                       {"Content", value::Value("content")},
                                       {"Behavior", value::Value("behavior")}})));
  ReferenceMember(cls, "content", NativeTypeNamed("IContent"),
                  Setter<T>([](T& self, const value::Value& v) { self.PickContent(v); }));
  ReferenceMember(cls, "behavior", value::Value(core::OrvelBehavior::Class(classes)),
                  Setter<T>([](T& self, const value::Value& v) { self.PickBehavior(v); }));
  ComboMember(cls, "property", LeafPropertyChoices());
  ComboMember(cls, "condition",
              value::Value(ChoiceList({{"Off->On", value::Value("off-on")},
                                       {"On->Off", value::Value("on-off")},
                                       {"On->On", value::Value("on-on")},
                                       {"Off->Off", value::Value("off-off")},
                                       {"On", value::Value("on")},
                                       {"Off", value::Value("off")}})));
  ArrayMember(
      cls, "list",
      [&classes](const value::Value& owner) {
        auto trigger = std::dynamic_pointer_cast<T>(owner.asTable());
        return value::Value(T::Make(classes, trigger ? trigger->root() : nullptr));
      },
      {}, ItemTag(ShallShowByCategoryRule()));
  return cls;
}

}  // namespace

void DescribeStickerTriggerDescClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<StickerTriggerDesc>(&MakeClass);
}

const value::ClassPtr& StickerTriggerDesc::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<StickerTriggerDesc>();
}

std::shared_ptr<StickerTriggerDesc> StickerTriggerDesc::Make(
    const value::ClassTable& classes, const std::shared_ptr<StickerBehaviorDesc>& owner) {
  return core::ConstructAs<T>(
      Class(classes), {owner ? value::Value(std::static_pointer_cast<value::Table>(owner)) : value::Value()});
}

bool StickerTriggerDesc::Test() {
  switch (category_.kind) {
    case Category::All:
      for (std::int64_t i = 1, n = list_->length(); i <= n; ++i) {
        T* sub = ElementAs<T>(*list_, i);
        if (sub && !sub->Test()) return false;
      }
      return true;
    case Category::Any:
      for (std::int64_t i = 1, n = list_->length(); i <= n; ++i) {
        T* sub = ElementAs<T>(*list_, i);
        if (sub && sub->Test()) return true;
      }
      return false;
    case Category::Content:
    case Category::Behavior:
      return TestLeaf();
    default:
      return false;
  }
}

bool StickerTriggerDesc::TestLeaf() {
  core::ObjectStateWrapper* handle = refs_.Handle(*this, refs_.ProviderOf(category_.kind));
  if (!handle) return false;
  return Holds(condition_.kind, IsOn(handle->GetPrevProp(property_)), IsOn(handle->GetCurrProp(property_)));
}

void StickerTriggerDesc::Release() {
  refs_.Release();
  for (std::int64_t i = 1, n = list_->length(); i <= n; ++i)
    if (T* sub = ElementAs<T>(*list_, i)) sub->Release();
}

void StickerTriggerDesc::PickContent(const value::Value& content) {
  refs_.content = content;
  refs_.Rebind(*this, content);
}

void StickerTriggerDesc::PickBehavior(const value::Value& behavior) {
  refs_.behavior = behavior;
  refs_.Rebind(*this, behavior);
}

bool StickerTriggerDesc::GetBound(std::string_view name, value::Value& out) const {
  if (name == "root") {
    out = OwnerValue(root_);
  } else if (name == "category") {
    out = category_.text;
  } else if (name == "content") {
    out = refs_.content;
  } else if (name == "behavior") {
    out = refs_.behavior;
  } else if (name == "property") {
    out = property_;
  } else if (name == "condition") {
    out = condition_.text;
  } else if (name == "list") {
    out = value::Value(list_);
  } else if (name == "stateful") {
    out = refs_.handle ? value::Value(std::static_pointer_cast<value::Table>(refs_.handle)) : value::Value();
  } else {
    return false;
  }
  return true;
}

bool StickerTriggerDesc::SetBound(std::string_view name, const value::Value& value) {
  if (name == "root") {
    root_ = OwnerOf(value);
  } else if (name == "category") {
    category_.Set(value);
  } else if (name == "content") {
    refs_.content = value;
  } else if (name == "behavior") {
    refs_.behavior = value;
  } else if (name == "property") {
    property_ = value;
  } else if (name == "condition") {
    condition_.Set(value);
  } else if (name == "list") {
    list_ = value.isTable() ? value.asTable() : value::Table::Make();
  } else if (name == "stateful") {
    // The handle is the trigger's own: nothing outside replaces it.
  } else {
    return false;
  }
  return true;
}

}  // namespace glimmora::behaviors::transition
