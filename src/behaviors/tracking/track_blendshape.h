#pragma once
// TrackBlendshape: drives the morph channels of an avatar's meshes from the user's expression. It
// keeps one table of expression weights by name, filled each frame from one source:
//   - receiving: the weights another avatar put on the message hub (vtuber_msg_hub, ReceivingId), as
//     they come (no correction, fading or sending);
//   - the platform's own face tracking while the host bridge's GetARKitFlag says so (never in the
//     editor): its 52 weights in the order of arkitBlendshapeName;
//   - otherwise the face tracker (TrackingComponent, fed by TrackingBehavior): each weight corrected
//     by the correction file (bs_correction.h), made symmetric and correlated, then faded per face
//     region by the tracker's confidences (defined.h): one eye unreliable copies the other side, both
//     eyes (or the mouth) unreliable fade the region's names to 0 over 0.5 s.
// The table then goes to every morph channel below the host node whose lower-case name holds a
// weight's name (the longest such name wins), and, when sending, to the hub (SendingId).
//
// Registered as "TrackBlendshape" (base OrvelBehavior) behind the behaviour file
// "scrs:behavior/tracking_behavior/track_blendshape_behavior". Stored members in order: Tracking
// (TrackingComponent), BsCorrectConfig (a "json" file path; writing it reloads the correction),
// Sending, Receiving. Fields: EnableUpdate (the update runs only while it is exactly true), isSleep
// (without a face both blinks close).
//
// Decided here: the "correlate" entries apply in the file's order; a region key missing from the
// tracker's confidences counts as not low. The first instance with a tracker to see the platform's
// tracking switched on deactivates the tracker's node, once for the whole runtime.
//
// In the editor the morphers are walked afresh every frame and every channel write goes through the
// editor's undoable command (morphcomponent_setchannelpercents_command); on devices the walk happens
// once at Awake and each morpher is matched once (again next frame while it matches nothing).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "behaviors/bound_fields.h"
#include "behaviors/tracking/bs_correction.h"
#include "behaviors/tracking/value_transit.h"
#include "behaviors/tracking/weight_table.h"
#include "core/behavior/described_behavior.h"
#include "platform/face/tolmi/blendshape_names.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/morpher_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::tracking {

inline constexpr const char* kTrackBlendshapePath =
    "scrs:behavior/tracking_behavior/track_blendshape_behavior";

// The platform's 52 expression names, in the order in which the host bridge passes its weights: the
// face library's names without its own last one.
inline constexpr std::size_t kArkitBlendshapeCount = face::tolmi::kPlatformBlendshapeCount;
extern const std::span<const std::string_view, kArkitBlendshapeCount> arkitBlendshapeName;

class TrackBlendshape : public BoundBehavior<TrackBlendshape> {
 public:
  explicit TrackBlendshape(runtime::Runtime& runtime);  // the runtime its class is described in

  // One match of a morpher: the weight's slot in the table, the group and the channel (from 0).
  struct Match {
    std::size_t slot;
    std::int64_t group, channel;
  };
  struct Morpher {
    std::shared_ptr<tamrixcore::MorpherComponent> component;
    std::vector<Match> matches;
    // The device writes of the matches, group by group: (first match, count) per group, and the
    // matches' channels and weight slots side by side.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    std::vector<std::int64_t> channels;
    std::vector<std::size_t> slots;
  };

  std::shared_ptr<face::tolmi::TrackingComponent> Tracking;
  bool Sending = false, Receiving = false;
  value::Value EnableUpdate = value::Bool(true);
  bool isSleep = false;

  const std::string& GetBsCorrectConfig() const { return bsCorrectConfig_; }
  // Stores the path and loads the correction from it.
  void SetBsCorrectConfig(std::string path);
  // Nothing for an empty path; a file that reads as an object replaces the correction, anything else
  // keeps the one loaded before.
  void LoadBsCorrectConfig();

  // The weight table itself.
  const WeightTable& GetBlendShapeWeights() const { return weights_; }
  WeightTable& GetBlendShapeWeights() { return weights_; }
  const std::vector<Morpher>& Morphers() const { return morphers_; }
  const BsCorrection& Correction() const { return correction_; }

  // The steps of an update, by name.
  void UpdateBsWeight(double delta);
  void UpdateReceivedBsWeight();
  void refreshWeightFromARKit();
  void UpdateDefaultBsWeight();
  void UpdateTrackedBsWeight();
  double CorrectBsWeight(std::string_view name, double weight, double average) const;
  void ProcessSymmetry();
  void ProcessCorrelation();
  static double MakeValid(double weight) { return tracking::MakeValid(weight); }
  void UpdateWeightByConfidence(double delta, bool tracked);
  // Whether a region key's confidence is low (a key the confidences lack is not).
  static bool IsLowConfidence(const face::tolmi::ConfidenceMap& confidences, std::string_view key);
  static bool AllLowConfidence(const face::tolmi::ConfidenceMap& confidences,
                               std::span<const std::string_view> keys);
  void UpdateWeightByCopy(const face::tolmi::ConfidenceMap& confidences, std::size_t region);
  void SendBsWeight();
  void GetSubMorpherComponents();
  void FindMatchedTrackBs(Morpher& morpher) const;
  // The table's name a channel name holds (compared in lower case), the longest one; nothing without.
  std::optional<std::size_t> FindMatchedTrackBsName(std::string_view channelName) const;
  // Editor: one channel write through the editor's undoable command.
  void UpdateChannelPercent(const std::string& contentPath, std::int64_t group, std::int64_t channel,
                            double value);

  static std::span<const BoundField<TrackBlendshape>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnUpdate(double delta) override;

 private:
  // A region resolved to the table's slots.
  struct Region {
    std::vector<std::size_t> transitSlots;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> copies;  // per one_low_copy key: (to, from)
    std::optional<BasicValueTransit<std::size_t>> transit;
    BasicValueTransit<std::size_t>::Values start;  // the frame's input, kept for its storage
  };

  std::shared_ptr<face::tolmi::TrackingComponent> LiveTracker() const;
  // The tracker's names as slots and their ranges, resolved again when the tracker changes.
  void ResolveTracker(const face::tolmi::TrackingComponent& tracker);
  void ResolveRanges();
  bool PlatformFlag() const;
  void WriteChannels();
  double WeightOr0(std::size_t slot) const { return weights_.Has(slot) ? weights_.Get(slot) : 0.0; }

  runtime::Runtime& runtime_;  // the one it was made in: its bridge, message hub and editor commands
  bool editor_ = false;        // the editor mode, read once per update
  std::string bsCorrectConfig_;
  value::Value config_;  // the correction file's object as read
  BsCorrection correction_;
  WeightTable weights_;
  std::vector<Region> regions_;
  std::vector<Morpher> morphers_;
  std::vector<std::size_t> arkitSlots_, hubSlots_;
  std::size_t blinkL_ = 0, blinkR_ = 0;
  const face::tolmi::TrackingComponent* resolvedTracker_ = nullptr;
  std::vector<std::size_t> trackerSlots_;
  std::vector<const BsRange*> trackerRanges_;
};

// Describes the script class of TrackBlendshape in the runtime's class table (when its library installs).
void DescribeTrackBlendshapeClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tracking
