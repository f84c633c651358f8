/*
 * Describes and builds a button that runs one stored callback. The callback comes either from
 * script, as the argument of "new", or from C++ through Make; both end in the same member, which
 * OnBtn calls.
 */
#include "behaviors/transition/sticker_behavior_btn.h"

#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::behaviors::transition {

using T = StickerBehaviorBtn;

// The class's maker, a friend of the class (it sets the callback).
value::ClassPtr MakeStickerBehaviorBtnClassRecord(value::ClassTable& classes) {
  // The callback given to the class's constructor: an operation, called without arguments.
  value::ClassPtr cls = core::DefineClass<T>(core::OrvelBehavior::Class(classes), "StickerBehaviorBtn");
  core::Describe<T>(*cls)
      .Method("new",
              [](T& self, const value::Value& callback) {
                // Anything but a function leaves the callback empty, and OnBtn then does nothing.
                // The lambda holds its own copy of the value, so it does not depend on the
                // argument's lifetime.
                if (callback.isFunction()) self.callback_ = [callback] { value::Call(callback, {}); };
              })
      .Method("OnBtn", [](T& self) { self.OnBtn(); });
  return cls;
}

void DescribeStickerBehaviorBtnClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<T>(&MakeStickerBehaviorBtnClassRecord);
}

const value::ClassPtr& StickerBehaviorBtn::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<T>();
}

std::shared_ptr<StickerBehaviorBtn> StickerBehaviorBtn::Make(const value::ClassTable& classes,
                                                             std::function<void()> callback) {
  // Constructed without arguments, so "new" sets no callback; the C++ function is put in
  // afterwards, as it is not a script value.
  auto button = core::ConstructAs<T>(Class(classes));
  if (button) button->callback_ = std::move(callback);
  return button;
}

}  // namespace glimmora::behaviors::transition
