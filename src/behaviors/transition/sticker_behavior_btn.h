#pragma once
// StickerBehaviorBtn: an inspector button. It holds the callback given at construction (an
// operation without arguments) and calls it from OnBtn; it has no stored members.
#include <functional>
#include <memory>

#include "core/behavior/orvel_behavior.h"

namespace glimmora::behaviors::transition {

class StickerBehaviorBtn : public core::OrvelBehavior {
 public:
  // Registered as "StickerBehaviorBtn" (base OrvelBehavior); made with its callback.
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  static std::shared_ptr<StickerBehaviorBtn> Make(const value::ClassTable& classes,
                                                  std::function<void()> callback);

  void OnBtn() {
    if (callback_) callback_();
  }

 private:
  friend value::ClassPtr MakeStickerBehaviorBtnClassRecord(value::ClassTable& classes);
  std::function<void()> callback_;
};

value::ClassPtr MakeStickerBehaviorBtnClassRecord(value::ClassTable& classes);
// Describes the script class of StickerBehaviorBtn in the runtime's class table (when its library
// installs).
void DescribeStickerBehaviorBtnClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
