/*
 * Lets a node pick an animation by name from the component linked to its input 1, and checks that
 * choice at compile time. In the editor, linking offers the names and unlinking clears the stored
 * one; both editing and compiling find the component through LinkedAnimationComponent. At run time
 * the component comes from the pulled arguments instead, and the two subclasses make one call on
 * it.
 */
#include "blueprint_nodes/tamrixengine/animation/animation_choice.h"

#include <cmath>
#include <vector>

#include "blueprint/core/editor_mode.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/types/script_types.h"
#include "value/table.h"

namespace glimmora::blueprint {
namespace {

namespace hint = blueprint_defined::EHINT;
using tamrixcore::AnimationComponent;

std::shared_ptr<AnimationComponent> TargetOf(const BlueNode& node, const value::Values& args) {
  return ComponentOnPin<AnimationComponent>(node, InputAt(args, 1), "target", tamrixcore::CT_ANIMATION,
                                            "AnimationComponent");
}

std::string TextOf(const value::Value& value) {
  return value.isString() ? *value.asString() : std::string();
}

}  // namespace

std::shared_ptr<AnimationComponent> LinkedAnimationComponent(BlueNode& node) {
  BlueNodePtr linked = LinkedNodeOf(node, 1);
  // The comma operator records the hint first and then answers null.
  if (!linked) return FailWith(node, hint::PIN_1_EMPTY), nullptr;
  // An empty answer means that the helper has already set the hint, so none is added here.
  const std::optional<value::Value> held = LinkedComponentOrFail(node, *linked);
  if (!held) return nullptr;
  auto component = held->asHandleOf<AnimationComponent>();
  if (!component) FailWith(node, hint::COMP_LOST);
  return component;
}

value::ClassPtr AnimationChoiceNode::ChoiceBase() const {
  return core::types::ScriptTypes().ComboType;
}

std::string AnimationChoiceNode::StoredName() const {
  value::TablePtr pin = InputPin(*this, 2);
  return pin ? TextOf(pin->rawget("literal")) : std::string();
}

bool AnimationChoiceNode::_OnCompile() {
  // Clears the hint of the previous compile, which would otherwise outlast a corrected link.
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  std::shared_ptr<AnimationComponent> component = LinkedAnimationComponent(*this);
  if (!component) return false;
  if (!component->HasAnimation(StoredName())) return FailWith(*this, hint::ANI_NOT_EXIST);
  return true;
}

void AnimationChoiceNode::_OnLink(const value::TablePtr& pin, const BlueNodePtr&, const value::TablePtr&) {
  if (!IsEditorMode() || !IsDataInput(pin, 1)) return;
  // Without a component nothing is offered, and the node keeps the hint set by the lookup.
  if (std::shared_ptr<AnimationComponent> component = LinkedAnimationComponent(*this))
    Offer(component->GetAnimationNames());
}

void AnimationChoiceNode::_OnUnLink(const value::TablePtr& pin) {
  ValueTemplateNode::_OnUnLink(pin);
  if (!IsEditorMode() || !IsDataInput(pin, 1)) return;
  // While input 1 still has another link, the chosen name stays.
  if (value::TablePtr links = pin->rawget("links").asTable(); links && links->length() > 0) return;
  if (value::TablePtr name = InputPin(*this, 2)) name->rawset("literal", value::Value(std::string()));
}

void AnimationChoiceNode::_OnUpdateByEditor() {
  if (!IsEditorMode()) return;
  ValueTemplateNode::_OnUpdateByEditor();
  // Run for the hint it leaves in compileResult; the returned bool is not needed.
  _OnCompile();
}

void LoopWithType::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  // The outputs are reused from run to run, so they are emptied even when no component is found.
  outputs.clear();
  if (auto component = TargetOf(*this, args))
    component->Loop(TextOf(InputAt(args, 2)), maths_values::IsTrue(InputAt(args, 3)));
}

void PlayWithParams::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  outputs.clear();
  // Arguments follow the pin ids: 1 target, 2 ani, 3 playType. The number is rounded to the
  // nearest integer.
  if (auto component = TargetOf(*this, args))
    component->Play(TextOf(InputAt(args, 2)), std::llround(maths_values::Number(InputAt(args, 3))));
}

}  // namespace glimmora::blueprint
