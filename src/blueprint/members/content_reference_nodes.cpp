// The references to a part of a component: a script instance, a camera post effect.
#include <algorithm>
#include <map>

#include "blueprint/core/editor_mode.h"
#include "blueprint/members/reference_nodes.h"
#include "blueprint/members/reference_support.h"
#include "core/logging.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/script_component.h"
#include "value/bound_value.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kInstanceHint = "Instance Reference of ";

// The first path metadata wins; the effect's own script path serves only when there is none.
std::string ScriptPathOf(const tamrixcore::PostEffectEntity& effect) {
  for (const tamrixcore::MetadataPtr& metadata : effect.Metadata())
    if (auto path = std::dynamic_pointer_cast<const tamrixcore::PathMetadata>(metadata)) return path->Path;
  return effect.GetScriptPath();
}

bool IsExtensionCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// Cuts the text down to what follows the last ":" or "/", then drops the extension.
// "Fx:post/Blur.lua" becomes "Blur.lua"; the backward scan over letters and digits moves end from
// 8 to 5, finds the dot at index 4 and keeps "Blur".
std::string PostEffectFileName(std::string_view scriptPath) {
  if (size_t separator = scriptPath.find_last_of(":/"); separator != std::string_view::npos)
    scriptPath.remove_prefix(separator + 1);
  size_t end = scriptPath.size();
  while (end > 0 && IsExtensionCharacter(scriptPath[end - 1])) --end;
  // Needs a dot directly before the scanned characters and at least one character after it. So
  // "Blur" and "Blur." stay whole, and so does "a.b-c", where the scan stops at the hyphen.
  if (end > 0 && end < scriptPath.size() && scriptPath[end - 1] == '.')
    scriptPath = scriptPath.substr(0, end - 1);
  return std::string(scriptPath);
}

std::string SingleSeparators(std::string_view key) {
  std::string out;
  for (size_t i = 0; i < key.size(); ++i) {
    out.push_back(key[i]);
    // Skips the second slash of a pair, so "a//b" gives "a/b".
    if (key[i] == '/' && i + 1 < key.size() && key[i + 1] == '/') ++i;
  }
  return out;
}

void ComponentContentRef::ShowInstance(const std::string& shown) {
  SetOutput({}, shown, std::string(kInstanceHint) + shown);
}

// BlueScriptCompInsRef

void BlueScriptCompInsRef::_OnConstruct(const value::Values& args) {
  value::Unpack(args, comp, ins);
}

// Builds three lines: the instance key, the component's type name and the name of its host node.
// The result is a label only; the lookup in Target uses ins.
std::string BlueScriptCompInsRef::DisplayName() const {
  return value::ToText(ins) + "\n" + core::GetTypeNameText(comp) +
         "\nnode: " + references::HostNodeName(comp);
}

void BlueScriptCompInsRef::_OnCreateWithEditor(const value::Values& args) {
  BlueDynamicNode::_OnCreateWithEditor(args);
  // Raised before the label is built, since DisplayName reads the component.
  if (value::isNil(comp)) throw value::Error("[BlueScriptCompInsRef] comp is nil");
  // Kept in a bound field because loading shows this text again instead of computing it from the
  // component.
  compName = value::Value(DisplayName());
  const std::string shown = DisplayName();
  ShowInstance(shown);
  core::LOG("[BlueScriptCompInsRef] compName " + shown);
}

void BlueScriptCompInsRef::_OnDeserializePost() {
  // Done in every mode, ahead of the editor check, because Target uses ins as the exact key into
  // the script's instances and a doubled slash would miss.
  if (auto key = ins.asString()) ins = value::Value(SingleSeparators(*key));
  if (!IsEditorMode()) return;
  const std::string shown = value::ToText(compName);
  ShowInstance(shown);
}

// Gives an empty value when the component is nil, is no script component, or no key is set. An
// unknown key ends the same way for the caller, so _OnCompile reports all these cases with one
// message.
value::Value BlueScriptCompInsRef::Target() const {
  auto script = comp.asHandleOf<tamrixcore::ScriptComponent>();
  if (value::isNil(comp) || !script || ins.isAbsent()) return {};
  return script->Instances()->rawget(ins);
}

bool BlueScriptCompInsRef::_OnCompile() {
  compileResult.reset();
  return value::isNil(Target()) ? Fail("component is lost") : true;
}

void BlueScriptCompInsRef::_OnUpdateByEditor() {
  // A failed compile leaves the last label in place, so the node still shows what it used to refer
  // to.
  if (!Compile()) return;
  const std::string shown = DisplayName();
  compName = value::Value(shown);
  ShowInstance(shown);
}

const references::BoundFields<BlueScriptCompInsRef> BlueScriptCompInsRef::kBoundFields = {
    {"comp", &BlueScriptCompInsRef::comp},
    {"compName", &BlueScriptCompInsRef::compName},
    {"ins", &BlueScriptCompInsRef::ins}};

// BlueCameraPostEffectRef

void BlueCameraPostEffectRef::_OnConstruct(const value::Values& args) {
  value::Unpack(args, comp, postEffectIdx, compName);
}

// Finds the effect from the stored position, which counts from 1: position 1 reads element 0. With
// three effects, positions 0 and 4 both leave postEffect empty, as does a position that is no
// integer, which counts as 0.
void BlueCameraPostEffectRef::FindByPosition() {
  postEffect = {};
  auto camera = comp.asHandleOf<tamrixcore::CameraComponent>();
  if (value::isNil(comp) || !camera) return;
  const std::int64_t index = postEffectIdx.asInteger().value_or(0);
  if (index >= 1 && static_cast<size_t>(index) <= camera->PostEffects().size())
    postEffect = value::Value(camera->PostEffects()[static_cast<size_t>(index - 1)]);
}

void BlueCameraPostEffectRef::_OnCreateWithEditor(const value::Values& args) {
  BlueDynamicNode::_OnCreateWithEditor(args);
  if (value::isNil(comp)) throw value::Error("[BlueCameraPostEffectRef] comp is nil");
  FindByPosition();
  // The label is taken from compName as it stands; it is computed from the camera's list only in
  // RefreshDisplay.
  const std::string shown = value::ToText(compName);
  ShowInstance(shown);
  core::LOG("[BlueCameraPostEffectRef] compName " + shown);
}

void BlueCameraPostEffectRef::_OnDeserializePost() {
  if (IsEditorMode()) {
    const std::string shown = value::ToText(compName);
    ShowInstance(shown);
  }
  // Runs outside the editor as well, because _OnCompile needs postEffect; only the label is
  // limited to the editor.
  FindByPosition();
}

// Compares handles, not names or positions, so an effect that has moved within the list still
// counts as listed.
bool BlueCameraPostEffectRef::IsListed() const {
  auto camera = comp.asHandleOf<tamrixcore::CameraComponent>();
  auto effect = postEffect.asHandleOf<tamrixcore::PostEffectEntity>();
  if (!camera || !effect) return false;
  const auto& effects = camera->PostEffects();
  return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

bool BlueCameraPostEffectRef::_OnCompile() {
  compileResult.reset();
  if (value::isNil(comp)) return Fail("component is lost");
  if (value::isNil(postEffect) || !IsListed()) {  // a deleted effect leaves its camera's list
    // Position 0 makes FindByPosition find nothing. Without the reset, a later load could pick up
    // whichever effect has moved into the old position.
    postEffectIdx = value::Int(0);
    return Fail("postEffect is lost");
  }
  return true;
}

void BlueCameraPostEffectRef::RefreshDisplay() {
  auto camera = comp.asHandleOf<tamrixcore::CameraComponent>();
  auto target = postEffect.asHandleOf<tamrixcore::PostEffectEntity>();
  if (!camera || !target) return;
  // Counts how often each file name has occurred so far, to tell effects of the same script apart.
  // For Blur, Glow, Blur with the last as target, the count reaches 2, the label starts with
  // "Blur2" and the position becomes 3.
  std::map<std::string, int, std::less<>> seen;
  const auto& effects = camera->PostEffects();
  for (size_t i = 0; i < effects.size(); ++i) {
    const std::string file = PostEffectFileName(ScriptPathOf(*effects[i]));
    const int count = ++seen[file];
    // Comes after the count is raised, so that effects ahead of the target are included in its
    // number.
    if (effects[i] != target) continue;
    const std::string shown =
        (count == 1 ? file : file + std::to_string(count)) + "\nnode: " + references::HostNodeName(comp);
    compName = value::Value(shown);
    // Rewritten along with the label, as the effect may have moved since the position was stored
    // and loading relies on the position alone.
    postEffectIdx = value::Int(static_cast<std::int64_t>(i + 1));
    ShowInstance(shown);
    return;
  }
}

void BlueCameraPostEffectRef::_OnUpdateByEditor() {
  // Compile has to pass first: it confirms that the effect is still in the camera's list, so the
  // search in RefreshDisplay can find it.
  if (Compile()) RefreshDisplay();
}

// `postEffect` is read (the typed parameter nodes check it) but never stored or written by name.
const references::BoundFields<BlueCameraPostEffectRef> BlueCameraPostEffectRef::kBoundFields = {
    {"comp", &BlueCameraPostEffectRef::comp},
    {"compName", &BlueCameraPostEffectRef::compName},
    {"postEffectIdx", &BlueCameraPostEffectRef::postEffectIdx},
    {"postEffect", &BlueCameraPostEffectRef::postEffect, true}};

}  // namespace glimmora::blueprint
