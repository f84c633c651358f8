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
  static const value::ClassPtr& Class();
  static std::shared_ptr<StickerBehaviorBtn> Make(std::function<void()> callback);

  void OnBtn() {
    if (callback_) callback_();
  }

 private:
  friend const value::ClassPtr& StickerBehaviorBtnClass();
  std::function<void()> callback_;
};

}  // namespace glimmora::behaviors::transition
