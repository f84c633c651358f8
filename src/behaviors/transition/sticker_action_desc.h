#pragma once
// StickerActionDesc: the action of a sticker transition, a tree whose inner nodes ("all", "random",
// "sequential") take their sub-actions and whose leaves ("content", "behavior") request a value
// for one boolean property of their provider, written by the object state tracker at the start of
// the next frame.
//
// Stored members, in order: root (the owning machine; never shown), category, content, behavior,
// property, value, list, toMutexGroup (the inspector's button that makes a mutex group of the direct
// content and behaviour sub-actions). Not stored: the tracker handle and the sequential counter,
// which starts at the first sub-action whenever the action is made.
#include <cstdint>
#include <memory>

#include "behaviors/transition/provider_tree_desc.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::transition {
class StickerBehaviorBtn;

class StickerActionDesc : public ProviderTreeDesc<StickerActionDesc> {
 public:
  explicit StickerActionDesc(runtime::Runtime& runtime) : runtime_(runtime) {}  // its class's runtime

  // Registered as "StickerActionDesc" (base OrvelBehavior); made with the owning machine.
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  static std::shared_ptr<StickerActionDesc> Make(const value::ClassTable& classes,
                                                 const std::shared_ptr<StickerBehaviorDesc>& owner);

  void Take();
  // Asks the owning machine to append a mutex group built from this action's direct sub-actions.
  void ToMutexGroup();

  const value::Value& value() const { return value_; }
  std::int64_t seqentialCounter() const { return seqentialCounter_; }
  const std::shared_ptr<StickerBehaviorBtn>& button() const { return toMutexGroup_; }

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  friend void InitAction(StickerActionDesc&, const value::Values&);
  void TakeLeaf();
  void TakeSequential();

  runtime::Runtime& runtime_;  // whose shared random numbers pick a "random" action's sub-action
  value::Value value_;
  std::shared_ptr<StickerBehaviorBtn> toMutexGroup_;
  std::int64_t seqentialCounter_ = 1;
};

// Describes the script class of StickerActionDesc in the runtime's class table (when its library installs).
void DescribeStickerActionDescClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
