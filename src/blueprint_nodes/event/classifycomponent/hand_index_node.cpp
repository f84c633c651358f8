/*
 * Connects a hand tracker to the event bus and to the node's compile step. At Run the node copies
 * its settings and registers one entry for every hand gesture. Each event then feeds a record to
 * the tracker, whose last result becomes the outputs, while the record it chose decides the exec
 * output. Compiling ties the offered choices to the component linked to pin 1.
 */
#include "blueprint_nodes/event/classifycomponent/hand_index_node.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/logging.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// The size of the editor's preview: the colour attachment of the preview scene's default target.
std::optional<maths::vector2> PreviewSize(runtime::Runtime& rt) {
  // Any step of this chain may yield nothing; the answer is then empty and the caller falls back
  // to the framework's resolution.
  auto* scenes = rt.Find<engine::SceneManagerExtension>();
  tamrixcore::ScenePtr scene = scenes ? scenes->GetOrCreateScene("glimmoraScene") : nullptr;
  auto target = scene ? scene->GetDefaultRenderTarget() : nullptr;
  tamrixcore::TexturePtr colour = target ? target->GetAttachment(tamrixcore::TA_COLOR_0) : nullptr;
  if (!colour) return std::nullopt;
  return colour->GetSize();
}

value::Value Vector(const maths::vector2& v) {
  return value::Value(v);
}

}  // namespace

// For example, 720 by 1280 gives 0.5625. An empty size answers 1.0, which avoids a division by
// zero and leaves x unscaled.
double RenderAspectRatio(runtime::Runtime& rt) {
  std::optional<maths::vector2> size;
  if (IsEditorMode()) size = PreviewSize(rt);
  if (!size) size = rt.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  if (size->x <= 0.0f || size->y <= 0.0f) return 1.0;
  return static_cast<double>(size->x) / size->y;
}

// The settings are copied here, so a later change of these inputs has no effect until the next
// registration. An input that holds no number keeps the tracker's present value.
bool HandIndex::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  const value::Values& inputs = _GetInput();
  isCfgEdge = InputAt(inputs, 3).truthy();
  tracker_.distance = InputAt(inputs, 5).asNumber().value_or(tracker_.distance);
  tracker_.renderScale = InputAt(inputs, 6).asNumber().value_or(tracker_.renderScale);
  core::WARNING("HandIndex " + value::ToText(InputAt(inputs, 2)));
  const value::Value path(ContentPathOf(InputAt(inputs, 1)));
  auto& bus = owner.OwnRuntime().Get<blueprint_events::EventDispatcher>();
  // The same entry goes under each hand code, so one frame can enter the node several times; the
  // tracker sorts out which record counts.
  for (const vision::ClassifyCode& code : vision::ClassifyComponent::GetHandTypes())
    bus.RegisterCallback(path, value::Int(code.code), entry, value::Value(owner.shared_from_this()));
  return true;
}

void HandIndex::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  output = InputAt(args, 1);
  // The ratio goes in as a callable because looking up the resolution is needed only at a full
  // step. On other events the outputs below repeat the last full result.
  tracker_.Step(HandRecordOf(output), [this] { return RenderAspectRatio(OwnRuntime()); });
  const HandResult& r = tracker_.lastResult();
  outputs = {value::Int(r.humanId),     Vector(r.point),       Vector(r.size),
             Vector(r.indexPoint),      value::Bool(r.isHigh), value::Bool(r.isEdge),
             value::Bool(r.isFingerUp), value::Num(r.scale)};
}

BlueNode::Branch HandIndex::_OnNextBranch() {
  // This reads the chosen record, not the last result: between full steps it is the raw record of
  // the current event. With the edge setting on, a record that is no edge gives 0, neither exec
  // output; otherwise a present hand gives 1 and an absent one 2.
  const HandRecord& chosen = tracker_.output();
  if (isCfgEdge && !chosen.isEdge) return 0;
  return chosen.isHigh ? 1 : 2;
}

bool HandIndex::_OnCompile() {
  compileResult.reset();
  if (!BlueNode::_OnCompile()) return false;
  // An unlinked pin is not a failed compile: the choices are emptied, the hint is left in
  // compileResult and the answer is still true. A linked node without a usable component does
  // fail.
  if (!LinkedNodeOf(*this, 1)) {
    _Reset();
    compileResult = std::string(blueprint_defined::EHINT::PIN_1_EMPTY);
    return true;
  }
  const value::Value component = CheckLinkedComponent();
  if (component.isAbsent()) return false;
  // Runs only once the component is known, since the chosen code is checked against what that
  // component offers.
  PruneChoice(component);
  return true;
}

void HandIndex::_OnDeserialize() {
  BlueNode::_OnDeserialize();
  _SetupInstanceInfoTable(true);
}

void HandIndex::_OnCreateWithEditor(const value::Values& args) {
  BlueNode::_OnCreateWithEditor(args);
  _SetupInstanceInfoTable(true);
}

// The offered list and the chosen code are cleared together, so no code stays chosen that the list
// lacks.
void HandIndex::_Reset() {
  ClearChoices();
  SetChosenType(0);
}

}  // namespace glimmora::blueprint
