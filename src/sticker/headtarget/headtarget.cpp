/*
 * Builds the elements a package config asks for, hangs them under one root node and passes show,
 * update and release on to them. ParseConfig goes through the keys in a fixed order; each element
 * is made and parsed by Build, then attached and stored by Append. The assets list owns the
 * elements and sets the order of later calls. Sounds are also kept in a list of their own so they
 * can be stopped, and hair elements in a weak list for FixUpdate. ReleaseResource empties all
 * three lists, while the root node stays for another parse.
 */
#include "sticker/headtarget/headtarget.h"

#include <algorithm>
#include <string>

#include "core/logging.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/headtarget/agent_element.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker {
namespace {

// The head starts hidden; SetShow reveals it later if showHead allows.
std::shared_ptr<render::ModelNode> MakeOccluderHead(runtime::Runtime& runtime) {
  auto head = std::make_shared<render::ModelNode>();
  head->CreateResource(std::string(defined::headtarget_human_head_mesh),
                       std::string(defined::headtarget_human_head_material));
  runtime.Get<render::RenderQueue>().After(head);
  head->SetShow(false);
  return head;
}

}  // namespace

headtarget::headtarget(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : headtarget(runtime, std::move(camera), true) {}

// The tag selects a container without an occluder head, whose elements hang under a plain
// TransNode.
headtarget::headtarget(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera,
                       SharedContainerTag)
    : headtarget(runtime, std::move(camera), false) {}

// root_ is initialised from head, so head must be declared before root_ in the class. With an
// occluder head both point to the same node, and moving the head moves whatever is attached to it.
headtarget::headtarget(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera,
                       bool occluderHead)
    : maincamera(std::move(camera)),
      head(occluderHead ? MakeOccluderHead(runtime) : nullptr),
      runtime_(runtime),
      root_(head ? std::shared_ptr<render::TransNode>(head) : std::make_shared<render::TransNode>()) {}

void headtarget::WriteHeadFields(ParseParameters& parameters) const {
  parameters.headIndex = headIndex;
  parameters.groupID = groupID;
}

// The element is returned even when its parse fails, with ok telling the outcome; the callers here
// log the failure and still append it.
std::shared_ptr<StickerElement> headtarget::Build(ElementKind kind, bool version3, const value::Value& input,
                                                  ParseParameters& parameters, bool& ok) {
  ManagerRequest request{kind, version3, maincamera, std::nullopt, 0, false};
  // Without an occluder head the box stays empty, and the hair colour parse then fails.
  if (kind == ElementKind::HairColor && head) request.headBox = head->GetBindBox();
  std::shared_ptr<StickerElement> element = runtime_.Get<ElementManagers>().Make(request);
  ok = element->ParseConfig(input, parameters);
  return element;
}

// Called after ParseConfig, so an element gets its root node only once it has been parsed.
void headtarget::Append(const std::shared_ptr<StickerElement>& element) {
  element->SetRootNode(*root_);
  assets.push_back(element);
}

std::shared_ptr<StickerElement> headtarget::Wrapped(const std::shared_ptr<StickerElement>& element,
                                                    std::string_view name) {
  EffectElement* effect = element->AsEffectElement();
  if (!effect) return element;
  // The aliasing shared_ptr points at the EffectElement side of the object but shares ownership
  // with element, so the agent keeps the whole element alive. An element without that side is
  // returned unwrapped.
  auto agent =
      std::make_shared<EffectAgent>(std::shared_ptr<EffectElement>(element, effect), std::string(name));
  return std::make_shared<AgentElement>(std::move(agent));
}

// A failed entry does not stop the loop: with the second of three failing, all three are appended
// and the result is false.
bool headtarget::ParseSounds(const value::Value& soundParts, bool version3, ParseParameters& parameters) {
  bool result = true;
  const value::TablePtr table = soundParts.asTable();
  if (!table) return result;
  for (const auto& [key, entry] : *table) {
    bool ok = true;
    std::shared_ptr<StickerElement> sound = Build(ElementKind::Sound, version3, entry, parameters, ok);
    if (!ok) core::LOG("Parsing Soundparts Failed!");
    result = result && ok;
    // The bare sound is stored here, not its agent wrapper, because ReleaseResource calls
    // StopSound on it directly.
    sounds.push_back(sound);
    const std::string* name = key.asString();
    // The entry's key is the agent's name; a key that is not text, as in a plain list, gives an
    // empty name.
    Append(version3 ? Wrapped(sound, name ? *name : std::string()) : sound);
  }
  return result;
}

// Failures are logged but not reported to the caller, so a bad particle entry never fails the
// whole parse.
void headtarget::ParseParticles(const value::Value& particleList, bool version3,
                                ParseParameters& parameters) {
  for (const value::Value& entry : ListEntries(particleList)) {
    bool ok = true;
    std::shared_ptr<StickerElement> particle = Build(ElementKind::Particle, version3, entry, parameters, ok);
    if (!ok) core::LOG("Parsing 3dParticle Failed!");
    Append(version3 ? Wrapped(particle, TextKey(entry, "name")) : particle);
  }
}

void headtarget::ParseHairColor(const value::Value& record, ParseParameters& parameters) {
  bool ok = true;
  std::shared_ptr<StickerElement> hair = Build(ElementKind::HairColor, false, record, parameters, ok);
  if (!ok) core::LOG("Parsing HairColor Failed!");
  Append(hair);
  // FixUpdate reaches the element through this weak entry; assets holds the owning reference.
  fixupdates.push_back(hair);
}

// A null config counts as success and changes nothing. The return value covers faceMorph, parts,
// sounds and models; failures of deformations, particles and hair colour are only logged.
bool headtarget::ParseConfig(const value::TablePtr& config, ParseParameters& parameters) {
  if (!config) return true;
  if (config->has("showHead")) showHead = IsTruthy(config->rawget("showHead"));
  // Must come before the first Build, since the elements receive these fields through parameters.
  WriteHeadFields(parameters);
  const bool version3 = IsVersion3(config->rawget("version"));
  const value::Value whole(config);
  bool result = true;
  // One manager over the whole config, its failure logged and (when it counts) AND-ed.
  auto manager = [&](ElementKind kind, const char* failure, bool counts) {
    bool ok = true;
    Append(Build(kind, version3, whole, parameters, ok));
    if (!ok) core::LOG(failure);
    if (counts) result = result && ok;
  };
  if (config->has("faceMorph")) manager(ElementKind::FaceMorph, "Parsing Facemorph Failed!", true);
  version = config->rawget("version");
  if (config->has("parts")) manager(ElementKind::Parts, "Parsing Parts Failed!", true);
  if (config->has("soundParts"))
    result = ParseSounds(config->rawget("soundParts"), version3, parameters) && result;
  if (config->has("deformations")) manager(ElementKind::Deformations, "Parsing Deformations Failed!", false);
  const value::Value parts3d = config->rawget("parts3d");
  if (HasKey(parts3d, "modelList")) manager(ElementKind::Models, "Parsing 3dModel Failed!", true);
  if (HasKey(parts3d, "particleList")) ParseParticles(KeyOf(parts3d, "particleList"), version3, parameters);
  if (config->has("change_hair_color") && BuildsHairColor())
    ParseHairColor(config->rawget("change_hair_color"), parameters);
  // Marks the container hidden, so that the next SetShow(true) passes the early return and reaches
  // the new elements.
  isshow = false;
  return result;
}

void headtarget::SetShow(bool show) {
  // Elements hear only about changes; a repeated call with the same value stops here.
  if (show == isshow) return;
  isshow = show;
  // showHead limits the occluder head alone: with showHead false, SetShow(true) shows the elements
  // and keeps the head hidden.
  if (head) head->SetShow(show && showHead);
  for (const auto& element : assets) element->SetShow(show);
}

// The first match in build order wins when two agents carry the same name.
EffectAgent* headtarget::getAsset(std::string_view name) {
  for (const auto& element : assets)
    if (EffectAgent* found = element->getAsset(name)) return found;
  return nullptr;
}

// A missing position or rotation leaves the head at its last one. The head moves before the
// elements update, so they work with this frame's pose.
void headtarget::Update(double timespan, const HeadState& state) {
  if (head && state.position) head->SetLocalPosition(*state.position);
  if (head && state.rotation) head->SetLocalRotation(*state.rotation);
  for (const auto& element : assets) element->Update(timespan, state);
}

void headtarget::FixUpdate() {
  for (const auto& weak : fixupdates)
    if (const auto element = weak.lock()) element->FixUpdate();
}

// Sounds are stopped before the elements release their resources.
void headtarget::ReleaseResource() {
  for (const auto& sound : sounds) sound->StopSound();
  for (const auto& element : assets) element->ReleaseResource();
  assets.clear();
  sounds.clear();
  fixupdates.clear();
  isshow = false;
  // Back to the default, so that a later config without showHead does not inherit the previous
  // one's value.
  showHead = true;
}

}  // namespace glimmora::sticker
