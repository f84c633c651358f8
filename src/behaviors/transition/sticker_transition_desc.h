#pragma once
// StickerTransitionDesc: one rule of a sticker state machine, a trigger and an action. Processing
// tests the trigger and, when it holds, takes the action.
//
// Stored members, in order: id ("transition"; not read at run time), trigger, action (both made by
// the constructor with the owning machine and read back into those objects; the inspector shows
// their members by the visibility rule).
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"

namespace glimmora::behaviors::transition {

class StickerActionDesc;
class StickerBehaviorDesc;
class StickerTriggerDesc;

// Registered as "StickerTransitionDesc" (base OrvelBehavior); made with the owning machine.
class StickerTransitionDesc : public BoundBehavior<StickerTransitionDesc> {
 public:
  static std::shared_ptr<StickerTransitionDesc> Make(const value::ClassTable& classes,
                                                     const std::shared_ptr<StickerBehaviorDesc>& owner);

  void OnStart();
  void OnStop();
  void Process();
  void Release();

  const std::shared_ptr<StickerTriggerDesc>& trigger() const { return trigger_; }
  const std::shared_ptr<StickerActionDesc>& action() const { return action_; }

  static std::span<const BoundField<StickerTransitionDesc>> BoundFields();

 private:
  friend void InitTransition(StickerTransitionDesc&, const value::Values&);
  value::Value id_{"transition"};
  std::shared_ptr<StickerTriggerDesc> trigger_;
  std::shared_ptr<StickerActionDesc> action_;
};

// Describes the script class of StickerTransitionDesc in the runtime's class table (when its library
// installs).
void DescribeStickerTransitionDescClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
