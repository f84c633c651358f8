#include "behaviors/transition/sticker_behavior_btn.h"

#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::behaviors::transition {

using T = StickerBehaviorBtn;

const value::ClassPtr& StickerBehaviorBtnClass() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] {
    // The callback given to the class's constructor: an operation, called without arguments.
    value::ClassPtr cls = core::DefineClass<T>(core::OrvelBehavior::Class(), "StickerBehaviorBtn");
    core::Describe<T>(*cls)
        .Method("new",
                [](T& self, const value::Value& callback) {
                  if (callback.isFunction()) self.callback_ = [callback] { value::Call(callback, {}); };
                })
        .Method("OnBtn", [](T& self) { self.OnBtn(); });
    return cls;
  });
}

const value::ClassPtr& StickerBehaviorBtn::Class() {
  return StickerBehaviorBtnClass();
}

std::shared_ptr<StickerBehaviorBtn> StickerBehaviorBtn::Make(std::function<void()> callback) {
  auto button = core::ConstructAs<T>(Class());
  if (button) button->callback_ = std::move(callback);
  return button;
}

}  // namespace glimmora::behaviors::transition
