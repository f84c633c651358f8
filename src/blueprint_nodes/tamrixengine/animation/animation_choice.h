#pragma once
// The animation choice: nodes whose data input 2 names one animation of the AnimationComponent that
// data input 1 stands for ("AniLoopWithType", "Ani Play With Params", "Ani Play With Type" and the
// event "_OnAnimationEndWithType"). Each node has its own pin info for input 2, typed by an unnamed
// extension of ComboType (myUnFixComboType, so the stored literal is the plain name). In the editor,
// linking input 1 to a component reference offers that component's animation names; unlinking it
// offers none and clears the name. Every compile checks the link and the stored name:
// PIN_1_EMPTY (input 1 unlinked), NOT_LINK_TO_COMP (a component reference holding nothing),
// COMP_LOST (a released component, or a linked node that is no component reference),
// ANI_NOT_EXIST (the component has no animation of the stored name).
#include <memory>
#include <string>

#include "blueprint/templates/value_templates.h"
#include "platform/tamrixcore/animation_component.h"

namespace glimmora::blueprint {

// The component the node at the far end of data input 1 holds; null, with the hint as the node's
// compile result, when there is none.
std::shared_ptr<tamrixcore::AnimationComponent> LinkedAnimationComponent(BlueNode& node);

class AnimationChoiceNode : public ValueTemplateNode {
 public:
  bool _OnCompile() override;
  void _OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
               const value::TablePtr& otherPin) override;
  void _OnUnLink(const value::TablePtr& pin) override;
  void _OnUpdateByEditor() override;

  // The stored literal of input 2 as text (empty for anything else).
  std::string StoredName() const;

 protected:
  value::ClassPtr ChoiceBase() const override;
};

// "AniLoopWithType": Loop (ani, isLoop) on the component of input 1.
class LoopWithType : public AnimationChoiceNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
};

// "Ani Play With Params" and "Ani Play With Type": Play (ani, playType).
class PlayWithParams : public AnimationChoiceNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
};

}  // namespace glimmora::blueprint
