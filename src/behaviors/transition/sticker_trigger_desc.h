#pragma once
// StickerTriggerDesc: the trigger of a sticker transition, a tree whose inner nodes ("all", "any")
// combine their sub-triggers and whose leaves ("content", "behavior") test one boolean property of
// their provider through the object state tracker: its previous and current value, taken at the
// start of the frame, against the leaf's condition.
//
// Stored members, in order: root (the owning machine; never shown), category, content, behavior,
// property, condition, list. The tracker handle (`stateful`) is not stored.
#include <memory>

#include "behaviors/transition/categories.h"
#include "behaviors/transition/provider_refs.h"
#include "core/behavior/orvel_behavior.h"

namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value

namespace glimmora::behaviors::transition {

class StickerBehaviorDesc;

class StickerTriggerDesc : public core::OrvelBehavior {
 public:
  // Registered as "StickerTriggerDesc" (base OrvelBehavior); made with the owning machine.
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  static std::shared_ptr<StickerTriggerDesc> Make(const value::ClassTable& classes,
                                                  const std::shared_ptr<StickerBehaviorDesc>& owner);

  void OnStart() {}
  void OnStop() {}
  bool Test();
  void Release();

  Category category() const { return category_.kind; }
  const value::Value& property() const { return property_; }
  ProviderRefs& refs() { return refs_; }
  const value::TablePtr& list() const { return list_; }
  std::shared_ptr<StickerBehaviorDesc> root() const { return root_.lock(); }

  // The inspector's reference setters: the reference stored, the handle made on it anew.
  void PickContent(const value::Value& content);
  void PickBehavior(const value::Value& behavior);

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  bool TestLeaf();

  std::weak_ptr<StickerBehaviorDesc> root_;
  CategoryChoice category_ = InitialCategory("all");
  ProviderRefs refs_;
  value::Value property_;
  ConditionChoice condition_;
  value::TablePtr list_ = value::Table::Make();
};

// Describes the script class of StickerTriggerDesc in the runtime's class table (when its library installs).
void DescribeStickerTriggerDescClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
