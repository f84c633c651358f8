#pragma once
// StickerMutexGroupItem: one boolean property of a mutex group, named by a provider reference of
// the item's category ("content" or "behavior") and the property's name. The item has no owner; its
// tracker handle is made at first use (GetTarget) or when the user picks a reference.
//
// Stored members, in order: category ("content" unless set), content, behavior, property.
#include <memory>

#include "behaviors/transition/categories.h"
#include "behaviors/transition/provider_refs.h"
#include "core/behavior/described_behavior.h"

namespace glimmora::behaviors::transition {

// Registered as "StickerMutexGroupItem" (base OrvelBehavior).
class StickerMutexGroupItem : public core::DescribedBehavior<StickerMutexGroupItem> {
 public:
  // The handle on the provider the category names, made when there is none; null without one.
  core::ObjectStateWrapper* GetTarget();
  void Release();

  Category category() const { return category_.kind; }
  const value::Value& property() const { return property_; }
  ProviderRefs& refs() { return refs_; }

  // The inspector's reference setters: the other reference cleared, the handle made anew.
  void PickContent(const value::Value& content);
  void PickBehavior(const value::Value& behavior);
  // A direct fill (a group made from an action): no handle until first use.
  void Fill(Category category, const value::Value& provider, const value::Value& property);

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  CategoryChoice category_ = InitialCategory("content");
  ProviderRefs refs_;
  value::Value property_;
};

// Describes the script class of StickerMutexGroupItem in the runtime's class table (when its library
// installs).
void DescribeStickerMutexGroupItemClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
