#include "core/types/pins/pin_choice_types.h"

#include "core/types/choice_types.h"

namespace glimmora::core::types::pins {

PinChoiceTypes DefinePinChoiceTypes(const ClassPtr& comboType) {
  PinChoiceTypes t;
  t.component = Extend(comboType, "ComponentType");
  SetComboData(t.component, {Int(4), Int(7), Int(9), Int(24), Int(25)},
               {Value("RenderComponent"), Value("TransformComponent"), Value("RigidbodyComponent"),
                Value("AnimationComponent"), Value("FrameAnimationComponent")});
  t.play = Extend(comboType, "PlayType");
  SetComboData(t.play, {Int(PT_FORWARD), Int(PT_BACKWARD)}, {Value("PT_FORWARD"), Value("PT_BACKWARD")});
  t.classify = Extend(comboType, "ClassifyType");
  // The texture choices come from the editor's definitions, which exist in the editor build only.
  t.texWrap = Extend(comboType, "TexWarpType");
  t.texFilter = Extend(comboType, "TexFilterType");
  t.texUsage = Extend(comboType, "TexUsageType");
  t.texPixelFormat = Extend(comboType, "TexPixelformatType");
  return t;
}

}  // namespace glimmora::core::types::pins
