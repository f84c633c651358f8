#pragma once
// FaceExpressionBehavior: drives the channels of one group of a morpher component from the face
// tracker's expression weights. Each of 48 tracker names (kExpressionNames, in member order) is a
// stored member whose value names the channel it drives ("None": nothing); the bindings are made by
// name when the morpher node or group changes and can be changed one by one in the inspector.
//
// Registered as "FaceExpressionBehavior" (base OrvelBehavior) behind the behaviour file
// "scrs:behavior/facemesh_behavior/face_expression_behavior". Stored members in order: Tracking
// (TrackingComponent), MorpherNode (Node; SetMorpherNode rebinds), MorpherGroup (a choice of the
// morpher's group names; SetMorpherGroup rebinds once a group is set, and only stores before), then
// the 48 names, each a choice of "None" and the channel names.
//
// Binding (MatchBsNames): every name to "None", then each channel, in channel-index order, binds the
// first still-free tracker name (in member order) whose lower-case form occurs in its lower-case
// name. A later channel of one name replaces an earlier one in the channel table (its index wins; the
// table keeps the first one's place). Options list "None" and the table's names in that order.
//
// Each tracked frame: the tracker's weights times their factors (0.6 "mouthFunnel", "mouthPucker";
// 1.0 "mouthRollUpper", "mouthRollLower"; 0.75 the others), through the freezer's Process, recorded
// for the bound channels and, outside the editor, written with SetChannelPercents; then the morpher's
// Update and the freezer's Update. Untracked frames change nothing. ProcessConflicts (the group
// "mouthFunnel", "mouthPucker": the weaker ones times 0.2) is offered but not applied per frame.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "behaviors/tracking/freezable.h"
#include "behaviors/tracking/freezer.h"
#include "core/behavior/described_behavior.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::behaviors::facemesh {

inline constexpr const char* kFaceExpressionBehaviorPath =
    "scrs:behavior/facemesh_behavior/face_expression_behavior";
inline constexpr std::size_t kExpressionCount = 48;
extern const std::array<std::string_view, kExpressionCount> kExpressionNames;
inline constexpr const char* kNone = "None";

// The weight factor of a tracker name.
double ExpressionFactor(std::string_view name);

class FaceExpressionBehavior : public core::DescribedBehavior<FaceExpressionBehavior>,
                               public tracking::Freezable {
 public:
  struct MorpherInfo {
    std::string name;
    std::int64_t index = 0;
    double weight = 0.0;
  };
  using Weights = std::vector<std::pair<std::string, double>>;

  std::shared_ptr<face::tolmi::TrackingComponent> Tracking;
  std::shared_ptr<tamrixcore::MorpherComponent> MorpherComp;
  std::int64_t MorpherGroupIndex = 0;

  void Freeze(bool active) override { freezer_.Freeze(active); }
  const tracking::Freezer& GetFreezer() const { return freezer_; }

  tamrixcore::NodePtr GetMorpherNode() const { return morpherNode_; }
  void SetMorpherNode(tamrixcore::NodePtr node);
  const std::optional<std::string>& GetMorpherGroup() const { return morpherGroup_; }
  void SetMorpherGroup(std::string group);
  void OnMorpherNodeChanged(tamrixcore::NodePtr node);
  void OnMorpherGroupChanged(std::string group);
  void CollectMorpherInfo();
  void MatchBsNames();

  // The tracker name's binding (empty before the first binding).
  const std::string& Binding(std::size_t member) const { return bindings_[member]; }
  const std::vector<MorpherInfo>& MorpherInfos() const { return infos_; }
  // The channel table's names, and the same in lower case.
  std::pair<std::vector<std::string>, std::vector<std::string>> GetMorpherBsNames() const;
  static std::pair<std::vector<std::string>, std::vector<std::string>> GetTrackingBsNames();
  std::vector<std::string> GetMorphGroup() const;
  // Tracker name -> scaled weight of this frame's face.
  Weights GetTrackedBsWeight() const;
  static Weights& ProcessConflicts(Weights& weights);

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double timespan) override;

 private:
  const face::tolmi::TrackingComponent* LiveTracker() const;
  void TakeMorpher();
  void ResolveBindings();
  void ResolveTracker(const face::tolmi::TrackingComponent& tracker);
  void ResolveWrites();

  tamrixcore::NodePtr morpherNode_;
  std::optional<std::string> morpherGroup_;
  std::array<std::string, kExpressionCount> bindings_;
  std::vector<MorpherInfo> infos_;
  bool tableExists_ = false;
  // Per tracker name, the channel-table entry its binding names; resolved again when either changes.
  std::array<std::optional<std::size_t>, kExpressionCount> bound_{};
  bool boundDirty_ = true;
  // Per tracker index, its member position (or none); resolved once per tracker.
  std::vector<std::optional<std::size_t>> trackerMembers_;
  std::vector<double> trackerFactors_;
  const face::tolmi::TrackingComponent* resolvedTracker_ = nullptr;
  std::vector<double> frame_;  // this frame's weights, one a tracker index
  // The tracker indices whose name is bound, in tracker order, with their channel-table entries and
  // channels: resolved with the bindings and the tracker, so a frame only copies numbers.
  struct Write {
    std::size_t tracker;
    std::size_t info;
  };
  std::vector<Write> writes_;
  std::vector<std::int64_t> writeChannels_;
  std::vector<double> writeValues_;  // this frame's values of the writes
  bool writesDirty_ = true;
  tracking::Freezer freezer_;
};

// Describes the script class in the runtime's class table (when its library installs).
void DescribeFaceExpressionBehaviorClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::facemesh
