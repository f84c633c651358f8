#pragma once
// StickerTriggerDesc: the trigger of a sticker transition, a tree whose inner nodes ("all", "any")
// combine their sub-triggers and whose leaves ("content", "behavior") test one boolean property of
// their provider through the object state tracker: its previous and current value, taken at the
// start of the frame, against the leaf's condition.
//
// Stored members, in order: root (the owning machine; never shown), category, content, behavior,
// property, condition, list. The tracker handle (`stateful`) is not stored.
#include <memory>

#include "behaviors/transition/provider_tree_desc.h"

namespace glimmora::behaviors::transition {

class StickerTriggerDesc : public ProviderTreeDesc<StickerTriggerDesc> {
 public:
  // Registered as "StickerTriggerDesc" (base OrvelBehavior); made with the owning machine.
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  static std::shared_ptr<StickerTriggerDesc> Make(const value::ClassTable& classes,
                                                  const std::shared_ptr<StickerBehaviorDesc>& owner);

  bool Test();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  bool TestLeaf();

  ConditionChoice condition_;
};

// Describes the script class of StickerTriggerDesc in the runtime's class table (when its library installs).
void DescribeStickerTriggerDescClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
