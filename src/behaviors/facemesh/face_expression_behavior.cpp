/*
 * Turns face tracker weights into channel percents of a morpher, with the name lookups kept out of
 * the frame path. Setters and _OnAwake fill the channel table (infos_) and the name bindings and
 * mark the caches that depend on them dirty. _OnUpdate then rebuilds what is stale in a fixed
 * order, tracker indices, bindings, then the joined write list, and after that only moves numbers
 * by index. The script class built in MakeClass routes edits through the rebinding setters, while
 * GetBound and SetBound reach the stored fields directly.
 */
#include "behaviors/facemesh/face_expression_behavior.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "behaviors/members.h"
#include "core/global_flags.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::facemesh {

namespace {
// The order here is the member position used throughout: it indexes bindings_ and bound_, sets the
// order in which MakeClass adds the members, and decides which name MatchBsNames tries first. The
// array is constexpr so that kSorted can be built from it at compile time.
constexpr std::array<std::string_view, kExpressionCount> kNames = {
    "browDown_L",      "browDown_R",     "browInnerUp",    "browOuterUp_L",     "browOuterUp_R",
    "cheekPuff",       "eyeBlink_L",     "eyeBlink_R",     "eyeLookDown_L",     "eyeLookDown_R",
    "eyeLookIn_L",     "eyeLookIn_R",    "eyeLookOut_L",   "eyeLookOut_R",      "eyeLookUp_L",
    "eyeLookUp_R",     "eyeSquint_L",    "eyeSquint_R",    "eyeWide_L",         "eyeWide_R",
    "jawForward",      "jawLeft",        "jawOpen",        "jawOpenMouthClose", "jawRight",
    "mouthSmile_L",    "mouthSmile_R",   "mouthDimple_L",  "mouthDimple_R",     "mouthFrown_L",
    "mouthFrown_R",    "mouthFunnel",    "mouthLeft",      "mouthLowerDown_L",  "mouthLowerDown_R",
    "mouthPucker",     "mouthRight",     "mouthRollLower", "mouthRollUpper",    "mouthShrugLower",
    "mouthShrugUpper", "mouthStretch_L", "mouthStretch_R", "mouthTightener",    "mouthUpperUp_L",
    "mouthUpperUp_R",  "noseSneer_L",    "noseSneer_R"};
}  // namespace

const std::array<std::string_view, kExpressionCount> kExpressionNames = kNames;

namespace {

using T = FaceExpressionBehavior;
using face::tolmi::TrackingComponent;

constexpr std::string_view kConflictGroup[] = {"mouthFunnel", "mouthPucker"};
constexpr double kConflictFactor = 0.2;

// Lowers byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, which a plain char above 127 can be.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The tracker names sorted, with the range of those that begin with each byte: the bound-field hooks
// see every name the object is asked for (its own fields' names too, each frame), so most lookups end
// at the first byte and the others search a few names.
struct SortedNames {
  std::array<std::pair<std::string_view, std::size_t>, kExpressionCount> names{};
  // There are 257 entries so that firstOf[b + 1] exists even for byte 255. A uint8_t is enough for
  // the offsets because they go no higher than the 48 names.
  std::array<std::uint8_t, 257> firstOf{};  // names beginning with byte b: [firstOf[b], firstOf[b + 1])
};

// After sorting, one pass over the byte values records where each first letter starts. The five
// names in b fill 0 to 4, so firstOf['b'] is 0 and firstOf['c'] is 5; a byte that starts no name
// gets two equal offsets, hence an empty range.
constexpr SortedNames kSorted = [] {
  SortedNames out;
  for (std::size_t m = 0; m < kExpressionCount; ++m) out.names[m] = {kNames[m], m};
  std::sort(out.names.begin(), out.names.end());
  std::size_t k = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    out.firstOf[b] = static_cast<std::uint8_t>(k);
    while (k < kExpressionCount && static_cast<unsigned char>(out.names[k].first[0]) == b) ++k;
  }
  out.firstOf[256] = static_cast<std::uint8_t>(k);
  return out;
}();

// A tracker name's member position.
std::optional<std::size_t> MemberOf(std::string_view name) {
  // name[0] below needs at least one character.
  if (name.empty()) return std::nullopt;
  const SortedNames& sorted = kSorted;
  const auto b = static_cast<unsigned char>(name[0]);
  const auto first = sorted.names.begin() + sorted.firstOf[b],
             last = sorted.names.begin() + sorted.firstOf[b + 1];
  const auto it = std::lower_bound(first, last, name,
                                   [](const auto& entry, std::string_view n) { return entry.first < n; });
  // lower_bound gives the first entry not less than the name, which may be a different name or the
  // end of the range, so both are checked.
  if (it == last || it->first != name) return std::nullopt;
  return it->second;
}

// Builds the choice list for a combo member: one table per name with the same text as "key" and
// "value", led by "None" when withNone is set.
value::TablePtr Options(const std::vector<std::string>& names, bool withNone) {
  value::TablePtr list = value::Table::Make();
  auto add = [&](const std::string& name) {
    value::TablePtr entry = value::Table::Make();
    entry->rawset("key", value::Value(name));
    entry->rawset("value", value::Value(name));
    list->push(value::Value(entry));
  };
  if (withNone) add(kNone);
  for (const std::string& name : names) add(name);
  return list;
}

value::TablePtr TextList(const std::vector<std::string>& names) {
  value::TablePtr list = value::Table::Make();
  for (const std::string& name : names) list->push(value::Value(name));
  return list;
}

// The setters given here call SetMorpherNode and SetMorpherGroup, so an edit through them can
// rebind, unlike a write through SetBound. The order of the member calls is the order of the
// stored members.
value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "FaceExpressionBehavior");
  ReferenceMember(cls, "Tracking", NativeTypeNamed(classes, "TrackingComponent"));
  ReferenceMember(cls, "MorpherNode", NativeTypeNamed(classes, "Node"),
                  Setter<T>([](T& self, const value::Value& v) {
                    self.SetMorpherNode(v.asHandleOf<tamrixcore::Node>());
                  }));
  ComboMember(cls, "MorpherGroup",
              value::Value(core::BindFunction("GetMorphGroup",
                                              [](const value::Value& object) {
                                                // An object that is not of this class casts to null
                                                // and gets an empty choice list.
                                                auto self = std::dynamic_pointer_cast<T>(object.asTable());
                                                return value::Value(Options(
                                                    self ? self->GetMorphGroup() : std::vector<std::string>(),
                                                    false));
                                              })),
              Setter<T>([](T& self, const value::Value& v) {
                const std::string* group = v.asString();
                if (group) self.SetMorpherGroup(*group);
              }));
  // One function value serves all the tracker name members, as the choices depend on the object's
  // channel table and not on the member.
  const value::Value channels(core::BindFunction("GetMorpherBsNames", [](const value::Value& object) {
    auto self = std::dynamic_pointer_cast<T>(object.asTable());
    return value::Value(Options(self ? self->GetMorpherBsNames().first : std::vector<std::string>(), true));
  }));
  for (std::string_view name : kExpressionNames) ComboMember(cls, std::string(name), channels);
  value::ClassBuilder<T>(classes, cls)
      .Method("Freeze", [](T& self, bool active) { self.Freeze(active); })
      .Method("GetMorpherNode",
              [](const T& self) {
                return self.GetMorpherNode() ? value::Value(self.GetMorpherNode()) : value::Value();
              })
      .Method("SetMorpherNode",
              [](T& self, std::shared_ptr<tamrixcore::Node> node) { self.SetMorpherNode(node); })
      .Method("GetMorpherGroup", [](const T& self) { return self.GetMorpherGroup(); })
      .Method("SetMorpherGroup", [](T& self, const std::string& group) { self.SetMorpherGroup(group); })
      .Method("CollectMorpherInfo", [](T& self) { self.CollectMorpherInfo(); })
      .Method("MatchBsNames", [](T& self) { self.MatchBsNames(); })
      .Method("GetMorphGroup", [](const T& self) { return value::Value(TextList(self.GetMorphGroup())); })
      .Method("GetTrackedBsWeight", [](const T& self) {
        value::TablePtr map = value::Table::Make();
        for (const auto& [name, weight] : self.GetTrackedBsWeight()) map->rawset(name, value::Num(weight));
        return value::Value(map);
      });
  return cls;
}

}  // namespace

// Names outside the tracker list get 0.75 as well. A raw weight of 0.5 becomes 0.3 for
// "mouthFunnel", 0.5 for "mouthRollUpper" and 0.375 for "jawOpen".
double ExpressionFactor(std::string_view name) {
  if (name == "mouthFunnel" || name == "mouthPucker") return 0.6;
  if (name == "mouthRollUpper" || name == "mouthRollLower") return 1.0;
  return 0.75;
}

void DescribeFaceExpressionBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FaceExpressionBehavior>(&MakeClass);
}

// An unset field reads as an empty value, so a binding never made differs from one set to "None".
// Returning false means the name is not one of the fields held here.
bool FaceExpressionBehavior::GetBound(std::string_view name, value::Value& out) const {
  if (name == "Tracking") {
    out = Tracking ? value::Value(Tracking) : value::Value();
  } else if (name == "MorpherNode") {
    out = morpherNode_ ? value::Value(morpherNode_) : value::Value();
  } else if (name == "MorpherGroup") {
    out = morpherGroup_ ? value::Value(*morpherGroup_) : value::Value();
  } else if (const std::optional<std::size_t> m = MemberOf(name)) {
    out = bindings_[*m].empty() ? value::Value() : value::Value(bindings_[*m]);
  } else {
    return false;
  }
  return true;
}

// Only stores: a node or group written here neither fetches the morpher component nor rebuilds the
// channel table or the bindings. That lets stored bindings survive until _OnAwake, which collects
// the channels for them.
bool FaceExpressionBehavior::SetBound(std::string_view name, const value::Value& v) {
  if (name == "Tracking") {
    Tracking = v.asHandleOf<TrackingComponent>();
  } else if (name == "MorpherNode") {
    morpherNode_ = v.asHandleOf<tamrixcore::Node>();
  } else if (name == "MorpherGroup") {
    const std::string* group = v.asString();
    if (group)
      morpherGroup_ = *group;
    else
      morpherGroup_.reset();
  } else if (const std::optional<std::size_t> m = MemberOf(name)) {
    const std::string* channel = v.asString();
    // A value that is not text clears the binding. The dirty flag makes the next tracked frame
    // look the channel up again.
    bindings_[*m] = channel ? *channel : std::string();
    boundDirty_ = true;
  } else {
    return false;
  }
  return true;
}

// A null node is ignored and the current one stays; SetBound, by contrast, can clear it.
void FaceExpressionBehavior::SetMorpherNode(tamrixcore::NodePtr node) {
  if (node) OnMorpherNodeChanged(std::move(node));
}

void FaceExpressionBehavior::SetMorpherGroup(std::string group) {
  if (!morpherGroup_) {
    morpherGroup_ = std::move(group);
    return;
  }
  OnMorpherGroupChanged(std::move(group));
}

// Leaves MorpherComp null when there is no node or the node has been released, and the other
// methods test for that.
void FaceExpressionBehavior::TakeMorpher() {
  MorpherComp = morpherNode_ && !morpherNode_->isReleased()
                    ? morpherNode_->GetComponentAs<tamrixcore::MorpherComponent>(tamrixcore::CT_MORPH)
                    : nullptr;
}

// The steps depend on each other: the component must be fetched before its first group is read,
// the group must be known before channels are collected, and matching reads the collected table.
// Without a component the table ends up empty and every binding "None".
void FaceExpressionBehavior::OnMorpherNodeChanged(tamrixcore::NodePtr node) {
  morpherNode_ = std::move(node);
  TakeMorpher();
  // The old group name belonged to the previous morpher, so it is dropped even if the new node has
  // none to offer.
  morpherGroup_.reset();
  if (MorpherComp)
    if (std::optional<std::string> first = MorpherComp->GetGroupName(0)) morpherGroup_ = std::move(*first);
  CollectMorpherInfo();
  MatchBsNames();
}

void FaceExpressionBehavior::OnMorpherGroupChanged(std::string group) {
  morpherGroup_ = std::move(group);
  CollectMorpherInfo();
  MatchBsNames();
}

// Rebuilds the channel table for the current group. bound_ holds positions in infos_, so clearing
// the table makes them stale, and boundDirty_ has to be set even on the early return.
void FaceExpressionBehavior::CollectMorpherInfo() {
  infos_.clear();
  // Set even when no morpher or group is found: it says that collection has run, not that there
  // are channels.
  tableExists_ = true;
  boundDirty_ = true;
  if (!MorpherComp || !morpherGroup_) return;
  MorpherGroupIndex = MorpherComp->GetGroupIndexByName(*morpherGroup_);
  for (std::int64_t c = 0, n = MorpherComp->GetNumberOfChannel(MorpherGroupIndex); c < n; ++c) {
    const std::optional<std::string> name = MorpherComp->GetChannelName(MorpherGroupIndex, c);
    if (!name) continue;
    auto same =
        std::find_if(infos_.begin(), infos_.end(), [&](const MorpherInfo& i) { return i.name == *name; });
    if (same != infos_.end())
      same->index = c;
    else
      infos_.push_back({*name, c, 0.0});
  }
}

// Each channel is bound to at most one name, and each name keeps the first channel that claims it.
// With channels "jawOpen" then "jawOpenMouthClose", the first takes the name jawOpen; the second
// also contains "jawopen", but that name is taken, so the search goes on to jawOpenMouthClose.
// Bindings chosen by hand are overwritten.
void FaceExpressionBehavior::MatchBsNames() {
  bindings_.fill(kNone);
  boundDirty_ = true;
  std::array<std::string, kExpressionCount> lower;
  for (std::size_t m = 0; m < kExpressionCount; ++m) lower[m] = Lower(kExpressionNames[m]);
  for (const MorpherInfo& info : infos_) {
    const std::string channel = Lower(info.name);
    for (std::size_t m = 0; m < kExpressionCount; ++m) {
      if (bindings_[m] != kNone || channel.find(lower[m]) == std::string::npos) continue;
      bindings_[m] = info.name;
      break;
    }
  }
}

std::pair<std::vector<std::string>, std::vector<std::string>> FaceExpressionBehavior::GetMorpherBsNames()
    const {
  std::pair<std::vector<std::string>, std::vector<std::string>> out;
  for (const MorpherInfo& info : infos_) {
    out.first.push_back(info.name);
    out.second.push_back(Lower(info.name));
  }
  return out;
}

std::pair<std::vector<std::string>, std::vector<std::string>> FaceExpressionBehavior::GetTrackingBsNames() {
  std::pair<std::vector<std::string>, std::vector<std::string>> out;
  for (std::string_view name : kExpressionNames) {
    out.first.emplace_back(name);
    out.second.push_back(Lower(name));
  }
  return out;
}

// An unnamed group is listed as an empty text, so that positions in the list stay equal to group
// indices.
std::vector<std::string> FaceExpressionBehavior::GetMorphGroup() const {
  std::vector<std::string> out;
  if (!MorpherComp) return out;
  for (std::int64_t g = 0, n = MorpherComp->GetNumberOfGroup(); g < n; ++g)
    out.push_back(MorpherComp->GetGroupName(g).value_or(std::string()));
  return out;
}

// The pointer is borrowed from Tracking and is valid only while that reference is held.
const TrackingComponent* FaceExpressionBehavior::LiveTracker() const {
  return Tracking && !Tracking->isReleased() ? Tracking.get() : nullptr;
}

// Reads the tracker afresh, without the freezer and without asking whether a face is tracked, and
// includes tracker names that have no member here.
FaceExpressionBehavior::Weights FaceExpressionBehavior::GetTrackedBsWeight() const {
  Weights out;
  const TrackingComponent* tracker = LiveTracker();
  if (!tracker) return out;
  for (std::int64_t i = 0, n = tracker->GetBlendshapeNumber(); i < n; ++i) {
    const std::optional<std::string_view> name = tracker->GetBlendshapeName(i);
    if (!name) continue;
    out.emplace_back(std::string(*name),
                     tracker->GetBlendshapeWeight(i).value_or(0.0f) * ExpressionFactor(*name));
  }
  return out;
}

// Changes the list in place and returns the same list. Funnel 0.5 with pucker 0.3 leaves 0.5 and
// turns the pucker into 0.06. The comparison is strict, so on a tie the name earlier in
// kConflictGroup stays whole: 0.4 and 0.4 give funnel 0.4 and pucker 0.08. A group member that
// appears alone with a weight above -1 is its own strongest and is not changed.
FaceExpressionBehavior::Weights& FaceExpressionBehavior::ProcessConflicts(Weights& weights) {
  double largest = -1.0;
  std::size_t strongest = weights.size();
  for (std::string_view member : kConflictGroup)
    for (std::size_t k = 0; k < weights.size(); ++k)
      if (weights[k].first == member && weights[k].second > largest) {
        largest = weights[k].second;
        strongest = k;
      }
  for (std::string_view member : kConflictGroup)
    for (std::size_t k = 0; k < weights.size(); ++k)
      if (weights[k].first == member && k != strongest) weights[k].second *= kConflictFactor;
  return weights;
}

// With no node stored, the host node is adopted and bound by name. With one stored, the channels
// are collected but MatchBsNames is not called, because it would replace the stored bindings. A
// tracker already set is kept; otherwise the host's is used.
void FaceExpressionBehavior::_OnAwake() {
  auto host = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!morpherNode_) {
    if (host) OnMorpherNodeChanged(host);
  } else {
    TakeMorpher();
    if (!morpherGroup_ && MorpherComp) morpherGroup_ = MorpherComp->GetGroupName(0);
    CollectMorpherInfo();
  }
  if (!Tracking && host) Tracking = host->GetComponentAs<TrackingComponent>(face::tolmi::CT_TRACK);
}

// Turns each binding's channel name into a position in infos_; a name found in no entry, as "None"
// normally is, stays unbound. The scan compares strings for every name and channel, so it runs
// only when boundDirty_ is set.
void FaceExpressionBehavior::ResolveBindings() {
  for (std::size_t m = 0; m < kExpressionCount; ++m) {
    bound_[m].reset();
    for (std::size_t e = 0; e < infos_.size(); ++e)
      if (infos_[e].name == bindings_[m]) bound_[m] = e;
  }
  boundDirty_ = false;
  // The write list is built from bound_, so it has to follow.
  writesDirty_ = true;
}

void FaceExpressionBehavior::ResolveTracker(const TrackingComponent& tracker) {
  const auto n = static_cast<std::size_t>(tracker.GetBlendshapeNumber());
  // The cache is keyed by the tracker's address and its number of blendshapes; while both are the
  // same, the names are not read again.
  if (resolvedTracker_ == &tracker && trackerMembers_.size() == n) return;
  resolvedTracker_ = &tracker;
  trackerMembers_.assign(n, std::nullopt);
  trackerFactors_.assign(n, 0.75);
  // frame_ gets the same length as trackerMembers_, which lets the tracker indices kept in writes_
  // index it directly.
  frame_.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (const std::optional<std::string_view> name =
            tracker.GetBlendshapeName(static_cast<std::int64_t>(i))) {
      trackerMembers_[i] = MemberOf(*name);
      trackerFactors_[i] = ExpressionFactor(*name);
    }
  }
  writesDirty_ = true;
}

// Joins the two lookups, tracker index to member and member to table entry, into one list, so it
// must run after ResolveTracker and ResolveBindings. writes_, writeChannels_ and writeValues_ stay
// parallel: position k means the same write in all three.
void FaceExpressionBehavior::ResolveWrites() {
  writes_.clear();
  writeChannels_.clear();
  for (std::size_t i = 0; i < trackerMembers_.size(); ++i) {
    const std::optional<std::size_t> member = trackerMembers_[i];
    // Skips shapes whose name is not a member and members that drive no channel.
    if (!member || !bound_[*member]) continue;
    writes_.push_back({i, *bound_[*member]});
    writeChannels_.push_back(infos_[*bound_[*member]].index);
  }
  writeValues_.assign(writes_.size(), 0.0);
  writesDirty_ = false;
}

void FaceExpressionBehavior::_OnUpdate(double timespan) {
  const TrackingComponent* tracker = LiveTracker();
  // Returns before the freezer and the morpher are touched, so neither advances while no face is
  // tracked or before the channels have been collected.
  if (!tracker || !tableExists_ || !tracker->IsTracked()) return;
  ResolveTracker(*tracker);
  if (boundDirty_) ResolveBindings();
  // Tested last because both resolving steps above can set this flag.
  if (writesDirty_) ResolveWrites();
  const std::span<const float> weights = tracker->GetBlendshapeWeights();
  // The span's length need not match the count the buffers were sized with, so the shorter one
  // bounds the loop.
  const std::size_t n = std::min(weights.size(), frame_.size());
  for (std::size_t i = 0; i < n; ++i) frame_[i] = weights[i] * trackerFactors_[i];
  // Runs on the whole scaled frame before anything is copied out, so the recorded weights and the
  // written percents both carry the freezer's result.
  freezer_.Process(frame_);
  // Bound names in tracker order: a channel two names are bound to takes the later one.
  for (std::size_t k = 0; k < writes_.size(); ++k)
    infos_[writes_[k].info].weight = writeValues_[k] = frame_[writes_[k].tracker];
  // The group's channels in one write.
  if (!core::Flags().editor && MorpherComp && !writes_.empty())
    MorpherComp->SetChannelsPercentsBy(MorpherGroupIndex, writeChannels_,
                                       [this](std::size_t k) { return writeValues_[k]; });
  // Runs in the editor too, where the channel write above is skipped.
  if (MorpherComp) MorpherComp->Update(timespan);
  freezer_.Update();
}

}  // namespace glimmora::behaviors::facemesh
