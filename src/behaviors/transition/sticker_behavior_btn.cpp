#include "behaviors/transition/sticker_behavior_btn.h"

#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::behaviors::transition {

using T = StickerBehaviorBtn;

const value::ClassPtr& StickerBehaviorBtnClass() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] {
    // The callback given to the class's constructor: an operation, called without arguments.
    value::ClassPtr cls = core::DefineClass<T>(core::OrvelBehavior::Class(), "StickerBehaviorBtn",
                                               [](T& self, const value::Values& args) {
                                                 const value::Value callback = value::Arg(args, 0);
                                                 if (callback.isFunction())
                                                   self.callback_ = [callback] { value::Call(callback, {}); };
                                               });
    cls->def("OnBtn", [](const value::Values& args) -> value::Values {
      if (auto* self = dynamic_cast<T*>(const_cast<value::Table*>(value::Arg(args, 0).tablePointer())))
        self->OnBtn();
      return {};
    });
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
