/*
 * Keeps one weight per blendshape name and writes the weights to the matching morph channels below
 * the host node. An update fills them from one source: a message hub record when Receiving, the
 * platform's ARKit values when its flag is on, or else the tracking component, whose values are
 * corrected by a JSON configuration and then adjusted by confidence. The sources meet in weights_,
 * addressed by slots resolved from names beforehand, so the slot lists must follow any change of
 * tracker or name list. Morphers are collected on awake and matched to names at their first write.
 * With Sending on, weights that were not received go out to the hub.
 */
#include "behaviors/tracking/track_blendshape.h"

#include <algorithm>
#include <cctype>

#include "behaviors/members.h"
#include "behaviors/tracking/defined.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "platform/editor/command_manager.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {

// The order matters: refreshWeightFromARKit pairs the n-th name here with the n-th ARKit
// parameter.
const std::span<const std::string_view, kArkitBlendshapeCount> arkitBlendshapeName{
    face::tolmi::kBlendshapeNames.data(), kArkitBlendshapeCount};

namespace {

using T = TrackBlendshape;
using avatarhub::vtuber_msg_hub;
using face::tolmi::ConfidenceMap;
using face::tolmi::TrackingComponent;

// What every instance shares in one runtime: the platform flag of the current update and whether
// the platform's tracking was seen on once.
struct SharedFlags {
  // Written by _OnUpdate and read by UpdateBsWeight, so a script that calls UpdateBsWeight
  // directly works with the flag left by the last update of whichever instance ran.
  bool platform = false;
  bool platformSeen = false;
};

SharedFlags& Shared(runtime::Runtime& runtime) {
  // Only the address serves as the key; it is unique in the program, and the value is never read.
  static const char key = 0;
  return runtime.Local<SharedFlags>(&key, [] { return SharedFlags{}; });
}

bool InEditor() {
  return core::Flags().editor;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<T>(runtime, classes, "TrackBlendshape");
  ReferenceMember(cls, "Tracking", NativeTypeNamed(classes, "TrackingComponent"));
  FilePathMember(cls, "BsCorrectConfig", {"json"}, Setter<T>([](T& self, const value::Value& v) {
                   const std::string* path = v.asString();
                   self.SetBsCorrectConfig(path ? *path : std::string());
                 }));
  PlainMember(cls, "Sending");
  PlainMember(cls, "Receiving");
  value::ClassBuilder<T>(classes, cls)
      .Method("GetBlendShapeWeights",
              [](const T& self) { return value::Value(self.GetBlendShapeWeights().ToTable()); })
      .Method("LoadBsCorrectConfig", [](T& self) { self.LoadBsCorrectConfig(); })
      .Method("UpdateBsWeight", [](T& self, double delta) { self.UpdateBsWeight(delta); })
      .Method("SendBsWeight", [](T& self) { self.SendBsWeight(); })
      .Method("GetSubMorpherComponents", [](T& self) { self.GetSubMorpherComponents(); })
      .Method("FindMatchedTrackBsName",
              [](const T& self, const std::string& channel) -> std::optional<std::string> {
                const std::optional<std::size_t> slot = self.FindMatchedTrackBsName(channel);
                if (!slot) return std::nullopt;
                return self.GetBlendShapeWeights().NameOf(*slot);
              })
      .Method("MakeValid", [](const T&, double w) { return T::MakeValid(w); });
  return cls;
}

}  // namespace

void DescribeTrackBlendshapeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<TrackBlendshape>([&runtime, &classes] { return MakeClass(runtime, classes); });
}

// Resolves the fixed name lists to slots once. regions_ follows the order of confidence_regions(),
// and each region's copies follow its one_low_copy, because the update code uses one index for
// both; an entry must therefore be added even when a region has no transit.
TrackBlendshape::TrackBlendshape(runtime::Runtime& runtime) : runtime_(runtime) {
  for (const defined::ConfidenceRegion& r : defined::confidence_regions()) {
    Region region;
    if (r.all_low_transit) {
      for (std::string_view name : r.all_low_transit->blendshape)
        region.transitSlots.push_back(weights_.Slot(name));
      region.transit.emplace(r.all_low_transit->time);
    }
    for (const defined::OneLowCopy& copy : r.one_low_copy) {
      std::vector<std::pair<std::size_t, std::size_t>> pairs;
      // Destination first, then source, as UpdateWeightByCopy unpacks them. Both are plain
      // indices, so the compiler would not notice a swap.
      for (const defined::CopyPair& p : copy.pairs)
        pairs.emplace_back(weights_.Slot(p.to), weights_.Slot(p.from));
      region.copies.push_back(std::move(pairs));
    }
    regions_.push_back(std::move(region));
  }
  for (std::string_view name : arkitBlendshapeName) arkitSlots_.push_back(weights_.Slot(name));
  blinkL_ = weights_.Slot("eyeBlink_L");
  blinkR_ = weights_.Slot("eyeBlink_R");
}

std::span<const BoundField<T>> TrackBlendshape::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      bound::Field<&T::Tracking>("Tracking"),         bound::Field<&T::bsCorrectConfig_>("BsCorrectConfig"),
      bound::Field<&T::Sending>("Sending"),           bound::Field<&T::Receiving>("Receiving"),
      bound::Field<&T::EnableUpdate>("EnableUpdate"), bound::Field<&T::isSleep>("isSleep")};
  return kFields;
}

// Loads at once, whereas the entry in BoundFields binds the stored path itself; a path stored that
// way before awake is loaded by _OnAwake.
void TrackBlendshape::SetBsCorrectConfig(std::string path) {
  bsCorrectConfig_ = std::move(path);
  LoadBsCorrectConfig();
}

// An empty path or a file without a table at its root returns early and leaves the previous
// correction in force.
void TrackBlendshape::LoadBsCorrectConfig() {
  if (bsCorrectConfig_.empty()) return;
  value::Value config = core::LaodJsonFile(bsCorrectConfig_);
  const value::Table* object = config.tablePointer();
  if (!object) return;
  correction_ = CompileBsCorrection(*object, weights_);
  config_ = std::move(config);
  // trackerRanges_ caches what correction_ says for each tracker index, so it has to be rebuilt
  // after the correction is replaced. Before any tracker is resolved the list is empty, and
  // ResolveTracker fills it later.
  ResolveRanges();
}

// Returns an owning pointer, so the tracker stays allocated for as long as the caller holds the
// result.
std::shared_ptr<TrackingComponent> TrackBlendshape::LiveTracker() const {
  return Tracking && !Tracking->isReleased() ? Tracking : nullptr;
}

void TrackBlendshape::ResolveTracker(const TrackingComponent& tracker) {
  const std::int64_t n = tracker.GetBlendshapeNumber();
  // The cached slots are valid for one tracker address and one name count; a change in either
  // rebuilds them.
  if (resolvedTracker_ == &tracker && static_cast<std::int64_t>(trackerSlots_.size()) == n) return;
  resolvedTracker_ = &tracker;
  trackerSlots_.clear();
  for (std::int64_t i = 0; i < n; ++i) {
    const std::optional<std::string_view> name = tracker.GetBlendshapeName(i);
    // An index without a name still gets an entry, so that position i in trackerSlots_ remains
    // tracker index i.
    trackerSlots_.push_back(weights_.Slot(name ? *name : std::string_view()));
  }
  ResolveRanges();
}

// Keeps trackerRanges_ parallel to trackerSlots_, which lets UpdateTrackedBsWeight read both with
// the same index.
void TrackBlendshape::ResolveRanges() {
  trackerRanges_.clear();
  for (std::size_t slot : trackerSlots_) trackerRanges_.push_back(correction_.RangeOf(weights_.NameOf(slot)));
}

void TrackBlendshape::_OnAwake() {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  // A tracker assigned beforehand takes precedence; the host node's own component is just the
  // fallback.
  if (!Tracking && node) Tracking = node->GetComponentAs<TrackingComponent>(face::tolmi::CT_TRACK);
  GetSubMorpherComponents();
  LoadBsCorrectConfig();
}

// Reads editor_, so _OnUpdate has to refresh that member before calling this. A missing AI object
// counts as flag off.
bool TrackBlendshape::PlatformFlag() const {
  if (editor_) return false;
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  return ai && ai->GetARKitFlag();
}

void TrackBlendshape::_OnUpdate(double delta) {
  // EnableUpdate is an untyped value: anything other than the boolean true, a number or string
  // included, stops the update.
  if (!EnableUpdate.isBoolean() || !*EnableUpdate.asBoolean()) return;
  const auto tracker = LiveTracker();
  // Receiving can work without a tracker. The ARKit path cannot get past this point without one,
  // although its weights come from elsewhere.
  if (!tracker && !Receiving) return;
  editor_ = InEditor();
  SharedFlags& shared = Shared(runtime_);
  shared.platform = PlatformFlag();
  // Hides the tracker's host node the first time the platform flag is seen on. platformSeen is
  // shared by the runtime's instances, so this happens once for all of them, and it stays unset
  // until an instance that has a tracker gets here.
  if (shared.platform && !shared.platformSeen && tracker) {
    if (auto host = tracker->GetHostNode()) host->SetActive(false);
    shared.platformSeen = true;
  }
  UpdateBsWeight(delta);
  // Collecting again in the editor picks up nodes added or removed since the last update. It also
  // discards the matches, so WriteChannels matches the names afresh.
  if (editor_) GetSubMorpherComponents();
  WriteChannels();
}

void TrackBlendshape::WriteChannels() {
  const bool editor = editor_;
  for (Morpher& morpher : morphers_) {
    if (!morpher.component || morpher.component->isReleased()) continue;
    // A morpher with no matching channel stays empty and is therefore searched again on the next
    // update.
    if (morpher.matches.empty()) FindMatchedTrackBs(morpher);
    if (editor) {
      // In the editor, values go through the command manager one channel at a time, not straight
      // to the component.
      for (const Match& m : morpher.matches)
        UpdateChannelPercent(morpher.component->GetContentPath(), m.group, m.channel, WeightOr0(m.slot));
      continue;
    }
    // Matches come group by group: each group's channels in one write.
    for (const auto& [first, count] : morpher.groups) {
      // Each group is a run in the parallel arrays. With three matches in group 0 and two in group
      // 2, groups holds {0, 3} and {3, 2}, and for the second run i = 0 and 1 read slots[3] and
      // slots[4].
      const std::size_t* slots = morpher.slots.data() + first;
      morpher.component->SetChannelsPercentsBy(morpher.matches[first].group,
                                               std::span(morpher.channels).subspan(first, count),
                                               [&](std::size_t i) { return WeightOr0(slots[i]); });
    }
  }
}

void TrackBlendshape::UpdateBsWeight(double delta) {
  if (Receiving) {
    UpdateReceivedBsWeight();
    // Returns ahead of the sending step, so received weights are not sent back out even when
    // Sending is on.
    return;
  }
  if (Shared(runtime_).platform) {
    host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
    const std::optional<std::int64_t> faces = ai ? ai->GetARKitFaceNum() : std::nullopt;
    if (faces && *faces > 0)
      refreshWeightFromARKit();
    else
      UpdateDefaultBsWeight();
  } else {
    const auto tracker = LiveTracker();
    const bool tracked = tracker && tracker->IsTracked();
    if (tracked)
      UpdateTrackedBsWeight();
    else
      UpdateDefaultBsWeight();
    // Also runs when the face is lost, because the regions' transits must be told of the END
    // state. ARKit weights bypass confidence altogether.
    if (tracker) UpdateWeightByConfidence(delta, tracked);
  }
  if (Sending) SendBsWeight();
}

void TrackBlendshape::UpdateReceivedBsWeight() {
  vtuber_msg_hub& hub = runtime_.Get<vtuber_msg_hub>();
  const auto& names = hub.BSMap();
  // The slots are rebuilt when the number of hub names changes; a list of the same length is taken
  // to be the same names.
  if (hubSlots_.size() != names.size()) {
    hubSlots_.clear();
    for (std::string_view name : names) hubSlots_.push_back(weights_.Slot(name));
  }
  // Zeroing comes before the record is checked, so a missing record leaves the hub's names at 0
  // and not at their last values. With five names and a list of three, the last two stay 0.
  for (std::size_t slot : hubSlots_) weights_.Set(slot, 0.0);
  const vtuber_msg_hub::Record* record = hub.Get(vtuber_msg_hub::ReceivingId);
  if (!record || !record->bsWeightList) {
    core::ERROR("TrackBlendshape:UpdateReceivedBsWeight: nil bs-list received");
    return;
  }
  const std::vector<double>& list = *record->bsWeightList;
  if (list.size() != names.size())
    core::ERROR("TrackBlendshape:UpdateReceivedBsWeight: unexpected bs-list-length received: " +
                std::to_string(list.size()) + " " + std::to_string(names.size()));
  for (std::size_t n = 0; n < list.size() && n < hubSlots_.size(); ++n) weights_.Set(hubSlots_[n], list[n]);
}

void TrackBlendshape::refreshWeightFromARKit() {
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  const std::optional<host::Numbers> params = ai ? ai->GetARKitParams() : std::nullopt;
  // Without parameters the weights of the previous update stay in place.
  if (!params) return;
  for (std::size_t n = 0; n < arkitSlots_.size() && n < params->size(); ++n)
    weights_.Set(arkitSlots_[n], (*params)[n]);
}

void TrackBlendshape::UpdateDefaultBsWeight() {
  if (const auto tracker = LiveTracker()) {
    ResolveTracker(*tracker);
    for (std::size_t slot : trackerSlots_) weights_.Set(slot, 0.0);
  }
  // Comes after the zeroing because the tracker's names may include the two blinks, which would
  // otherwise be opened again.
  if (isSleep) {
    weights_.Set(blinkL_, 1.0);
    weights_.Set(blinkR_, 1.0);
  }
}

// Stores all corrected values before the symmetry and correlation steps, since those work on
// weights_ as a whole and would otherwise mix this frame's values with the previous frame's.
void TrackBlendshape::UpdateTrackedBsWeight() {
  const auto tracker = LiveTracker();
  if (!tracker) return;
  ResolveTracker(*tracker);
  for (std::size_t i = 0; i < trackerSlots_.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const double weight = tracker->GetBlendshapeWeight(index).value_or(0.0f);
    const double average = tracker->GetBlendshapeWeightAvg(index).value_or(0.0f);
    weights_.Set(trackerSlots_[i], tracking::CorrectBsWeight(trackerRanges_[i], weight, average));
  }
  ProcessSymmetry();
  ProcessCorrelation();
}

// Looks the range up by name on each call; the loop over the tracker's indices uses the cached
// trackerRanges_ instead.
double TrackBlendshape::CorrectBsWeight(std::string_view name, double weight, double average) const {
  return tracking::CorrectBsWeight(correction_.RangeOf(name), weight, average);
}

void TrackBlendshape::ProcessSymmetry() {
  tracking::ProcessSymmetry(correction_, weights_);
}

void TrackBlendshape::ProcessCorrelation() {
  tracking::ProcessCorrelation(correction_, weights_);
}

// A key that the tracker does not report is not low, so a region that lists it cannot count as all
// low.
bool TrackBlendshape::IsLowConfidence(const ConfidenceMap& confidences, std::string_view key) {
  return confidences.count(key) > 0 && defined::IsLow(confidences.at(key));
}

bool TrackBlendshape::AllLowConfidence(const ConfidenceMap& confidences,
                                       std::span<const std::string_view> keys) {
  // An empty key list gives true, which puts such a region in TRANSIT whenever the face is
  // tracked.
  for (std::string_view key : keys)
    if (!IsLowConfidence(confidences, key)) return false;
  return true;
}

void TrackBlendshape::UpdateWeightByCopy(const ConfidenceMap& confidences, std::size_t region) {
  const defined::ConfidenceRegion& r = defined::confidence_regions()[region];
  for (std::size_t k = 0; k < r.one_low_copy.size(); ++k) {
    if (!IsLowConfidence(confidences, r.one_low_copy[k].key)) continue;
    // Both names must have a weight, so a copy neither creates a destination nor uses an unset
    // source. Pairs run in order, and a later pair sees what an earlier one wrote.
    for (const auto& [to, from] : regions_[region].copies[k])
      if (weights_.Has(to) && weights_.Has(from)) weights_.Set(to, weights_.Get(from));
  }
}

// Chooses one status per region: END without a face, TRANSIT when all its keys are low, START
// otherwise. With two keys of which one is low, the region is in START and the low key's copy list
// is applied.
void TrackBlendshape::UpdateWeightByConfidence(double delta, bool tracked) {
  const auto tracker = LiveTracker();
  if (!tracker) return;
  const ConfidenceMap confidences = tracker->GetConfidence();
  const auto& definitions = defined::confidence_regions();
  for (std::size_t r = 0; r < definitions.size(); ++r) {
    TransitStatus status;
    if (!tracked) {
      status = TransitStatus::END;
    } else if (AllLowConfidence(confidences, definitions[r].keys)) {
      status = TransitStatus::TRANSIT;
    } else {
      status = TransitStatus::START;
      // The copies must be made before the start values are gathered below, so that a fade works
      // from the copied weights.
      UpdateWeightByCopy(confidences, r);
    }
    Region& region = regions_[r];
    if (!region.transit) continue;
    BasicValueTransit<std::size_t>::Values& start = region.start;
    // Sized for the full list, filled with the slots that have a weight, then cut to that number;
    // unset names do not enter the fade as 0.
    start.resize(region.transitSlots.size());
    std::size_t filled = 0;
    for (std::size_t slot : region.transitSlots)
      if (weights_.Has(slot)) start[filled++] = {slot, weights_.Get(slot)};
    start.resize(filled);
    // Without a running fade a START or END frame copies the input: the weights stay as they are.
    const bool copies = region.transit->Finished() && status != TransitStatus::TRANSIT;
    // Whether a fade was running had to be read before this call, as the call may change that
    // state.
    region.transit->UpdateValue(delta, status, start);
    if (copies) continue;
    // The fade's values usually hold the names in the list's order: walk both together.
    const auto& values = region.transit->GetValue();
    std::size_t cursor = 0;
    for (std::size_t slot : region.transitSlots) {
      std::optional<double> v;
      // For slots 4, 7, 9 and values for 4 and 9, slot 4 matches at cursor 0, slot 7 does not
      // match and falls back to ValueOf, and slot 9 then matches at cursor 1.
      if (cursor < values.size() && values[cursor].first == slot)
        v = values[cursor++].second;
      else
        v = region.transit->ValueOf(slot);
      if (v)
        weights_.Set(slot, *v);
      else
        weights_.Clear(slot);
    }
  }
}

void TrackBlendshape::SendBsWeight() {
  vtuber_msg_hub& hub = runtime_.Get<vtuber_msg_hub>();
  // Laid out in the order of the hub's names and filled with 0, so a name without a weight here is
  // sent as 0. Names the hub does not know are logged and left out while the rest still go.
  std::vector<double> list(hub.BSMap().size(), 0.0);
  weights_.ForEach([&](std::size_t, const std::string& name, double weight) {
    const std::optional<std::size_t> at = hub.BSRevMap(name);
    if (!at) {
      core::ERROR("TrackBlendshape:SendBsWeight: unexpected bs-name: " + name);
      return;
    }
    list[*at] = weight;
  });
  hub.PutBlendShapeWeights(vtuber_msg_hub::SendingId, std::move(list));
}

// Starts from an empty list, so matches found earlier are lost and WriteChannels has to find them
// again.
void TrackBlendshape::GetSubMorpherComponents() {
  morphers_.clear();
  auto host = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!host) return;
  // Depth first, each node before its children, children in order; the host itself not included.
  std::vector<tamrixcore::NodePtr> stack(host->GetChildrens().rbegin(), host->GetChildrens().rend());
  while (!stack.empty()) {
    tamrixcore::NodePtr node = std::move(stack.back());
    stack.pop_back();
    // Skipping a released node skips everything below it as well, since its children are never
    // pushed.
    if (!node || node->isReleased()) continue;
    if (auto morph = node->GetComponentAs<tamrixcore::MorpherComponent>(tamrixcore::CT_MORPH))
      morphers_.push_back({morph, {}, {}, {}, {}});
    const auto& children = node->GetChildrens();
    // Pushed in reverse because the stack is taken from its end: for children A and B, A is on top
    // and comes out first, and A's own children are handled before B.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// Fills matches, channels and slots in step, one entry per matched channel, so that WriteChannels
// can pass a group's channels as one contiguous span.
void TrackBlendshape::FindMatchedTrackBs(Morpher& morpher) const {
  const tamrixcore::MorpherComponent& m = *morpher.component;
  morpher.matches.clear();
  morpher.groups.clear();
  morpher.channels.clear();
  morpher.slots.clear();
  for (std::int64_t g = 0, groups = m.GetNumberOfGroup(); g < groups; ++g) {
    const std::size_t first = morpher.matches.size();
    for (std::int64_t c = 0, channels = m.GetNumberOfChannel(g); c < channels; ++c) {
      const std::optional<std::string> name = m.GetChannelName(g, c);
      if (!name) continue;
      if (const std::optional<std::size_t> slot = FindMatchedTrackBsName(*name)) {
        morpher.matches.push_back({*slot, g, c});
        morpher.channels.push_back(c);
        morpher.slots.push_back(*slot);
      }
    }
    // Groups without a match are left out, so the position in groups is not the group number; that
    // number is read from the run's first match.
    if (morpher.matches.size() > first) morpher.groups.emplace_back(first, morpher.matches.size() - first);
  }
}

// Finds the longest known name contained in the channel name, ignoring case. For a channel
// "Face_mouthSmile_L" and the names "mouthSmile" and "mouthSmile_L", the second wins.
std::optional<std::size_t> TrackBlendshape::FindMatchedTrackBsName(std::string_view channelName) const {
  const std::string channel = Lower(channelName);
  std::optional<std::size_t> best;
  std::size_t bestLength = 0;
  weights_.ForEach([&](std::size_t slot, const std::string& name, double) {
    // The length test comes first to spare the search for names that cannot win; on equal length
    // the name visited earlier stays.
    if (name.empty() || (best && name.size() <= bestLength)) return;
    if (channel.find(Lower(name)) == std::string::npos) return;
    best = slot;
    bestLength = name.size();
  });
  return best;
}

// The command receives the component's content path and not a pointer to it, along with the
// engine, the channel position and the new value.
void TrackBlendshape::UpdateChannelPercent(const std::string& contentPath, std::int64_t group,
                                           std::int64_t channel, double value) {
  runtime_.Get<editor::command_manager>().DoIt(
      std::make_unique<editor::morphcomponent_setchannelpercents_command>(
          runtime_.Get<tamrixcore::Engine>(), contentPath, group, channel, value));
}

}  // namespace glimmora::behaviors::tracking
