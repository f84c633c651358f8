/*
 * Evaluates a tree of conditions by recursion: inner nodes combine the results of their
 * sub-triggers, leaves compare two tracked values of one property. Member access goes first to the
 * part shared with other provider trees, and only the condition is handled here. Testing writes no
 * property, so a trigger just answers yes or no.
 */
#include "behaviors/transition/sticker_trigger_desc.h"

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/tree_members.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {
namespace {

using T = StickerTriggerDesc;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  // The owner goes in through SetBound under the name "root", so construction and loading set it
  // by the same path.
  value::ClassPtr cls = core::DefineClass<T>(
      core::OrvelBehavior::Class(classes), "StickerTriggerDesc",
      [](T& self, const value::Values& args) { self.SetBound("root", OwnerArgument(args)); });
  OwnerAndCategoryMembers(cls, classes,
                          value::Value(ChoiceList({{"All", value::Value("all")},
                                                   {"Any", value::Value("any")},
                                                   {"Content", value::Value("content")},
                                                   {"Behavior", value::Value("behavior")}})));
  ProviderMembers<T>(cls, classes);
  ComboMember(cls, "property", LeafPropertyChoices());
  ComboMember(cls, "condition",
              value::Value(ChoiceList({{"Off->On", value::Value("off-on")},
                                       {"On->Off", value::Value("on-off")},
                                       {"On->On", value::Value("on-on")},
                                       {"Off->Off", value::Value("off-off")},
                                       {"On", value::Value("on")},
                                       {"Off", value::Value("off")}})));
  SubNodeListMember<T>(cls, classes);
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
  return core::ConstructAs<T>(Class(classes), OwnerArguments(owner));
}

bool StickerTriggerDesc::Test() {
  switch (category_.kind) {
    case Category::All:
      // Stops at the first sub-trigger that fails. Elements that are not triggers are skipped, so
      // an empty list, or one with no triggers in it, holds.
      for (std::int64_t i = 1, n = list_->length(); i <= n; ++i) {
        T* sub = Sub(i);
        if (sub && !sub->Test()) return false;
      }
      return true;
    case Category::Any:
      // Stops at the first sub-trigger that holds, so later ones are not tested. An empty list
      // does not hold, the opposite of "all".
      for (std::int64_t i = 1, n = list_->length(); i <= n; ++i) {
        T* sub = Sub(i);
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
  core::ObjectStateWrapper* handle = LeafHandle();
  // Without a handle the leaf fails whatever its condition, so "off" does not hold merely because
  // there is no provider.
  if (!handle) return false;
  // Both values are reduced to on or off before the comparison: previous off and current on is the
  // pair that "off-on" names.
  return Holds(condition_.kind, IsOn(handle->GetPrevProp(property_)), IsOn(handle->GetCurrProp(property_)));
}

bool StickerTriggerDesc::GetBound(std::string_view name, value::Value& out) const {
  // The shared members are tried first. False tells the caller that the name belongs to neither
  // the tree nor this class.
  if (GetTreeBound(name, out)) return true;
  if (name != "condition") return false;
  out = condition_.text;
  return true;
}

bool StickerTriggerDesc::SetBound(std::string_view name, const value::Value& value) {
  // A name the tree accepts ends here; the condition's text is parsed by its Set, which keeps text
  // and kind together.
  if (SetTreeBound(name, value)) return true;
  if (name != "condition") return false;
  condition_.Set(value);
  return true;
}

}  // namespace glimmora::behaviors::transition
