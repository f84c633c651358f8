#include "core/types/pins/pin_choice_types.h"

#include "core/types/choice_types.h"
#include "core/types/script_types.h"

namespace glimmora::core::types::pins {

void DefinePinChoiceTypes(ScriptTypeCatalogue& c) {
  const ClassPtr& comboType = c.ComboType;
  c.ComponentType = Extend(comboType, "ComponentType");
  SetComboData(c.ComponentType, {Int(4), Int(7), Int(9), Int(24), Int(25)},
               {Value("RenderComponent"), Value("TransformComponent"), Value("RigidbodyComponent"),
                Value("AnimationComponent"), Value("FrameAnimationComponent")});
  c.PlayType = Extend(comboType, "PlayType");
  SetComboData(c.PlayType, {Int(PT_FORWARD), Int(PT_BACKWARD)}, {Value("PT_FORWARD"), Value("PT_BACKWARD")});
  c.ClassifyType = Extend(comboType, "ClassifyType");
  // The texture choices come from the editor's definitions, which exist in the editor build only.
  c.TexWrapType = Extend(comboType, "TexWarpType");
  c.TexFilterType = Extend(comboType, "TexFilterType");
  c.TexUsageType = Extend(comboType, "TexUsageType");
  c.TexPixelFormatType = Extend(comboType, "TexPixelformatType");
}

}  // namespace glimmora::core::types::pins
