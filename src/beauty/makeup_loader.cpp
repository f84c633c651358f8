// The makeup loader's initialisation, loads, releases, strengths and the view size.
#include "beauty/makeup_loader.h"

#include <algorithm>
#include <cmath>

#include "beauty/makeup_config.h"
#include "core/logging.h"
#include "detection/pose/trans_posture.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "feature/loaded_makeup.h"
#include "platform/host/dovrapp.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/entry/stand_by_face.h"
#include "sticker/facechange/facechange.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/transition/sticker_random.h"
#include "value/text_form.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kMakeupLayer = "MakeUp";
// The one level from the host that UsesAllPoints takes as low end; a host that offers no level
// counts as not low end.
constexpr std::int64_t kLowEndDevice = 1;

// A config's maxHeadCount as a head count: whole, from 0, never above the current one.
std::int64_t LoweredHeadCount(const value::Value& value, std::int64_t current) {
  // With a current count of 3, a config's 2.7 gives 2, 10 gives 3 and -1 gives 0. The minimum is
  // taken before the cast so that a huge count cannot overflow the integer, and NaN is turned away
  // first because it has no integer form. A value that is no number leaves the count as it was.
  const std::optional<double> number = value.asNumber();
  if (!number || std::isnan(*number)) return current;
  return std::clamp(static_cast<std::int64_t>(std::floor(std::min(*number, double(current)))),
                    std::int64_t{0}, current);
}

}  // namespace

std::optional<std::int64_t> MakeupTypeOf(const value::Value& makeupType) {
  const std::optional<std::int64_t> type = makeupType.asInteger();
  if (type && *type >= glimmora_makeup::kFirstType && *type <= glimmora_makeup::kLastType) return type;
  core::ERROR("glimmora_makeup: the makeup type " + value::ToText(makeupType) + " is not one of 1 to 7");
  return std::nullopt;
}

// shown_ points at this object's MakeupOperations base through a deleter that does nothing, so
// dropping the last reference never deletes the loader, which is owned elsewhere.
glimmora_makeup::glimmora_makeup(runtime::Runtime& runtime)
    : feature::FeatureModule("glimmora_makeup"),
      runtime_(runtime),
      shown_(static_cast<const feature::MakeupOperations*>(this), [](const feature::MakeupOperations*) {}) {
  runtime_.Get<feature::LoadedMakeup>().Attach(shown_);
}

glimmora_makeup::~glimmora_makeup() = default;

// Initialize gives every type an entry, and a release sets its entry to 1.0. So a type loaded
// again while another one stays loaded starts at 1.0, whereas after the last type has gone
// Initialize runs again and it starts at 0.8.
double glimmora_makeup::StrengthOf(std::int64_t makeuptype) const {
  const auto found = makeupStrength.find(makeuptype);
  return found == makeupStrength.end() ? kInitialStrength : found->second;
}

// Empties both arrays, skipping slots not yet filled, as on the first initialisation. Each
// transition machine was built with a raw pointer to its head target, so the machines go in the
// same call and neither array may be rebuilt alone.
void glimmora_makeup::ReleaseHeads() {
  for (auto& head : makeupheadtargets) {
    if (!head) continue;
    head->SetShow(false);
    head->ReleaseResource();
    if (head->head) head->head->Destroy();
    head.reset();
  }
  for (auto& machine : makeuptransitionlist) machine.reset();
}

void glimmora_makeup::Initialize(const std::shared_ptr<render::CameraNode>& camera) {
  // While makeup is loaded this returns at once, so the camera passed with a second or later load
  // is ignored and maincamera stays that of the first.
  if (isInitialize) return;
  makeupList.clear();
  for (std::int64_t type = kFirstType; type <= kLastType; ++type) makeupStrength[type] = kInitialStrength;
  maincamera = camera;
  runtime_.Get<detection::transposture>().Initialize(nullptr);  // the pose module needs no camera
  // The head targets of an earlier initialisation hold no makeup any more: their nodes go with them.
  ReleaseHeads();
  const std::shared_ptr<render::CameraNode> layerCamera =
      runtime_.Get<render::RenderQueue>().GetCamera(kMakeupLayer);
  // Heads and machines are paired by index: the machine at i drives the head at i for as long as
  // both exist.
  for (std::size_t i = 0; i < kHeadCount; ++i) {
    makeupheadtargets[i] = std::make_unique<sticker::headtarget>(runtime_, layerCamera);
    makeupheadtargets[i]->headIndex = static_cast<std::int64_t>(i + 4);
    makeupheadtargets[i]->groupID = static_cast<std::int64_t>(i + 3);
    makeuptransitionlist[i] = std::make_unique<transitionMakeup>(
        makeupheadtargets[i].get(), nullptr, runtime_.Get<sticker::StickerRandom>().engine);
  }
  // Back to 3 here and nowhere else. Configs can only lower the count, so a limit set by one load
  // also holds for the loads after it, until the last type is released and Initialize runs again.
  maxHeadCount = static_cast<std::int64_t>(kHeadCount);
  headtargetInfo = MakeupSlots{};
  idxlut.clear();
  isInitialize = true;
}

// The detection source and the host's AI are asked only if they offer the operation; the mark on
// the segmentation module is set in any case.
void glimmora_makeup::SwitchPortraitSegmentationOn() {
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  if (source.Offers(detection_sources::SourceOperation::SetCnnSegMark)) source.SetCnnSegMark(true);
  runtime_.Get<detection::faceseg>().SetSegMark(detection_defined::faceSegType::CNNSEG_FULL, true);
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::ActiveCnnseg)) ai->ActiveCnnseg(true);
}

void glimmora_makeup::_ProcesssActions(const value::TablePtr& config) {
  const MakeupTriggers triggers = CollectMakeupTriggers(config);
  if (triggers.segmentation) SwitchPortraitSegmentationOn();
  // The set is replaced, not merged, so after a load it holds the codes of that config alone.
  // Being a set, it hands the source its codes in ascending order without duplicates.
  activeactions = triggers.codes;
  runtime_.Get<detection_sources::videodecet>().Source().ActiveActions(
      std::vector<std::int64_t>(activeactions.begin(), activeactions.end()));
}

// On a low-end device blush (2) gives false but lipstick (3) still gives true; on other devices
// every type gives true. The log line depends on the device alone, not on the type.
bool glimmora_makeup::UsesAllPoints(std::int64_t makeuptype) const {
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  const bool lowEnd =
      ai && ai->Offers(host::AIOperation::GetMakeUpLevel) && ai->GetMakeUpLevel() == kLowEndDevice;
  core::LOG(lowEnd ? "makeup use 106 point" : "makeup use 240 point");
  return !lowEnd || makeuptype == kLipstick;
}

bool glimmora_makeup::ParseHeads(const value::TablePtr& config, sticker::ParseParameters& parameters,
                                 std::int64_t makeuptype) {
  const bool allPoints = UsesAllPoints(makeuptype);
  // Heads are numbered from 1 here. The first failure ends the loop, and the heads before it keep
  // what they parsed. With maxHeadCount at 0 nothing is parsed and the answer is true.
  for (std::int64_t i = 1; i <= maxHeadCount; ++i)
    if (!HeadTarget(static_cast<std::size_t>(i))
             .ParseMakeupConfig(config, parameters, makeuptype, allPoints, StrengthOf(makeuptype)))
      return false;
  return true;
}

// Adds to the order each overlay has now, so a contour overlay at 10 goes to 15 and a blush
// overlay at 10 to 13; a second call on the same overlays would add again. Heads without this
// type, empty agents, effects that are not a facecover and overlays without an order are passed
// over. The heads must exist, so Initialize comes first.
void glimmora_makeup::RaiseRenderOrder(std::int64_t makeuptype, double by) {
  for (auto& head : makeupheadtargets) {
    auto* element = dynamic_cast<sticker::facechange*>(head->GetMakeupObj(makeuptype));
    if (!element) continue;
    for (const sticker::EffectAgentPtr& agent : element->facechanges) {
      auto* overlay = agent ? dynamic_cast<sticker::facecover*>(agent->GetEffectObj().get()) : nullptr;
      if (!overlay) continue;
      if (const std::optional<double> order = overlay->GetRenderOrder()) overlay->SetRenderOrder(*order + by);
    }
  }
}

namespace {

std::string KindText(const value::Value& value) {
  const std::string_view kind = value::KindName(value.kind());
  const bool vowel = !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(kind);
}

// What is wrong with the kinds of a makeup config's parts: each part a record, its numbers numbers
// and its lists of numbers lists of numbers; empty when nothing is.
std::string MakeupPartFaults(const value::TablePtr& config) {
  std::string faults;
  const auto add = [&faults](const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; };
  std::size_t index = 0;
  for (const value::Value& part :
       sticker::ListEntries(sticker::KeyOf(config->rawget("faceMorph"), "makeups"))) {
    // Parts are counted from 1 in the messages, and the count also advances for a part that is not
    // a record.
    const std::string name = "part " + std::to_string(++index);
    if (!part.isTable()) {
      add(name + " is " + KindText(part) + ", not a record");
      continue;
    }
    for (const char* key : {"imageScale", "zPosition", "alpha", "blendMode"})
      if (const value::Value given = sticker::KeyOf(part, key); !given.isAbsent() && !given.asNumber())
        add(name + ": " + key + " is " + KindText(given) + ", not a number");
    for (const char* key : {"position", "original_image_size"}) {
      const value::Value given = sticker::KeyOf(part, key);
      if (given.isAbsent()) continue;
      // Starting from isTable makes a value that is no list fail, while an empty list passes
      // because no entry contradicts it.
      bool numbers = given.isTable();
      for (const value::Value& n : sticker::ListEntries(given)) numbers = numbers && n.asNumber().has_value();
      if (!numbers) add(name + ": " + key + " is not a list of numbers");
    }
  }
  return faults;
}

}  // namespace

bool glimmora_makeup::LoadMakeup(std::int64_t makeuptype, const std::string& path,
                                 const value::TablePtr& config,
                                 const std::shared_ptr<render::CameraNode>& camera) {
  // All the refusals below come before anything is changed, so a refused config leaves the loaded
  // makeup, the strengths and the trigger codes as they were.
  if (makeuptype < kFirstType || makeuptype > kLastType) {
    core::ERROR("glimmora_makeup: the makeup type " + std::to_string(makeuptype) + " is not one of 1 to 7");
    return false;
  }
  if (!config) {
    core::ERROR("glimmora_makeup: " + path + " holds no makeup config");
    return false;
  }
  if (const std::size_t parts =
          sticker::ListEntries(sticker::KeyOf(config->rawget("faceMorph"), "makeups")).size();
      parts > kMostParts) {
    core::ERROR("glimmora_makeup: " + path + " holds " + std::to_string(parts) +
                " makeup parts, more than the " + std::to_string(kMostParts) +
                " a makeup config takes: refused");
    return false;
  }
  if (const std::string faults = MakeupPartFaults(config); !faults.empty()) {
    core::ERROR("glimmora_makeup: " + path + " does not load: " + faults);
    return false;
  }
  // Must come before Initialize: if this was the only loaded type, the release clears isInitialize
  // and the call below then builds fresh heads and machines.
  if (std::find(makeupList.begin(), makeupList.end(), makeuptype) != makeupList.end())
    ReleaseMakeup(makeuptype);
  Initialize(camera);
  sticker::ParseParameters parameters;
  parameters.folder = MakeupPackageFolder(path).value_or(std::string());
  // The trigger codes, the blend tags and the blush suffix are rewritten in the config itself, so
  // these steps have to precede ParseHeads and MakeupParseConfig, which read the same table.
  _ProcesssActions(config);
  parameters.version = sticker::NumericVersion(config->rawget("version"));
  MapMakeupTags(config);
  if (makeuptype == kBlush) AddBlushSuffix(config);
  // Lowered before ParseHeads, whose loop runs up to this count.
  if (config->has("maxHeadCount"))
    maxHeadCount = LoweredHeadCount(config->rawget("maxHeadCount"), maxHeadCount);
  const bool result = ParseHeads(config, parameters, makeuptype);
  if (config->has("transitions"))
    for (auto& machine : makeuptransitionlist) machine->MakeupParseConfig(config, makeuptype);
  // The overlays exist only once the heads have parsed the config, so their order is moved here,
  // ahead of the commit.
  if (makeuptype == kContour) RaiseRenderOrder(makeuptype, 5);
  if (makeuptype == kBlush) RaiseRenderOrder(makeuptype, 3);
  runtime_.Get<render::RenderQueue>().CommitSubLayerObjects(kMakeupLayer);
  // Listed even when a head failed, so that a later load of the same type first releases what the
  // other heads had parsed.
  makeupList.push_back(makeuptype);
  return result;
}

// Every head and machine is asked to release the type, whether or not it is listed.
std::optional<std::vector<std::int64_t>> glimmora_makeup::ReleaseMakeup(std::int64_t makeuptype) {
  if (!isInitialize) return std::nullopt;
  for (auto& head : makeupheadtargets) head->ReleaseMakeup(makeuptype);
  for (auto& machine : makeuptransitionlist) machine->ReleaseMakeup(makeuptype);
  std::erase(makeupList, makeuptype);
  // Only the flag is cleared. The heads and machines stay in their arrays until the next
  // Initialize takes them down through ReleaseHeads.
  if (makeupList.empty()) isInitialize = false;
  makeupStrength[makeuptype] = kReleasedStrength;
  return makeupList;
}

void glimmora_makeup::SetMakeupStrength(double strength, std::int64_t makeuptype) {
  if (!isInitialize) return;
  // The stored value also serves later loads: with blush loaded, setting 0.5 for type 4 makes
  // ParseHeads pass 0.5 when contour is loaded next.
  makeupStrength[makeuptype] = strength;
  for (auto& head : makeupheadtargets) head->SetMakeupStrength(strength, makeuptype);
}

void glimmora_makeup::OnResizeView(float width, float height) {
  if (!isInitialize) return;
  runtime_.Get<detection::transposture>().OnResizeView(width, height);
  // The segmentation module takes whole pixels, so fractions are cut off: 719.9 becomes 719.
  runtime_.Get<detection::faceseg>().OnResizeView(static_cast<int>(width), static_cast<int>(height));
}

const std::shared_ptr<detection::faceinfo>& glimmora_makeup::GetNilFaceInfo() {
  // Built on the first call from the frame size at hand then; later calls return the same face.
  if (!nilface) nilface = sticker::MakeStandByFace(runtime_.Get<detection::FaceFrameSize>());
  return nilface;
}

bool glimmora_makeup::LoadMakeup(const value::Value& makeupType, const std::string& path,
                                 const value::Value& document,
                                 const std::shared_ptr<render::CameraNode>& camera) {
  const std::optional<std::int64_t> type = MakeupTypeOf(makeupType);
  // A type that is turned away ends the call here, before the document is looked at.
  return type && LoadMakeup(*type, path, document.asTable(), camera);
}

std::optional<std::vector<value::Value>> glimmora_makeup::ReleaseMakeup(const value::Value& makeupType) {
  // Tested before the type is read, so an uninitialised loader answers nothing and logs nothing,
  // even for a bad type.
  if (!isInitialize) return std::nullopt;
  const std::optional<std::int64_t> type = MakeupTypeOf(makeupType);
  // A type that is none of the makeup types releases nothing: what is loaded stays.
  const std::optional<std::vector<std::int64_t>> left = type ? ReleaseMakeup(*type) : makeupList;
  if (!left) return std::nullopt;
  std::vector<value::Value> out;
  for (std::int64_t each : *left) out.push_back(value::Value::integer(each));
  return out;
}

void glimmora_makeup::SetMakeupStrength(double strength, const value::Value& makeupType) {
  if (const std::optional<std::int64_t> type = MakeupTypeOf(makeupType)) SetMakeupStrength(strength, *type);
}

}  // namespace glimmora::beauty
