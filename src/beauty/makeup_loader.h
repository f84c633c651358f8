#pragma once
// glimmora_makeup: the makeup loader, makeup by type on up to three faces. The host loads makeup
// types (1 to 7) one by one, each from a makeup config (an effect package's JSON: face overlays in
// `faceMorph.makeups`, version "3.0" `transitions` that trigger them), and fades each type with its
// own strength. The loader keeps three head targets of its own on the "MakeUp" layer's camera
// (headIndex 4 to 6, groupID 3 to 5), one makeup transition machine per head target, and a face
// identity of its own so that each face keeps its head target from frame to frame.
//
// Lifecycle: uninitialised until the first load; the first load builds the head targets, the
// machines and the strengths (0.8 for every type); releasing the last loaded type makes it
// uninitialised again, and the next load builds everything anew (the head targets it abandons are
// released with their nodes). The stand-by face is built once and kept.
//
// Loads: a type already loaded is released first; the config is rewritten in place (segmentation bit
// of its trigger codes, "MAKEUP_" blend tags, the blush suffix of type 2); head targets 1 to
// maxHeadCount parse it in order until one fails; the machines take its transitions; contour (type 4)
// and blush (type 2) overlays are moved in render order; the "MakeUp" layer's sub-layers are
// committed. The type is listed whatever the answer.
//
// Frames: the faces' poses place the head targets; person 1's hand gestures are appended to the
// action lists of persons 2 to showcount (the frame's own lists); a person who shows a wanted action
// without a face still gets a head target, fed the stand-by face far away; without a face, or while
// the expression avatar holds a 3D avatar, everything ends the frame hidden.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "beauty/makeup_identity.h"
#include "beauty/transition_makeup.h"
#include "detection/records/face_info.h"
#include "detection_sources/base_video_detect.h"
#include "feature/feature_module.h"
#include "feature/operations.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/headtarget/headtarget.h"
#include "value/table.h"

namespace glimmora::beauty {

class glimmora_makeup : public feature::FeatureModule, public feature::MakeupOperations {
 public:
  static constexpr std::size_t kHeadCount = kMakeupSlotCount;
  static constexpr std::int64_t kFirstType = 1, kLastType = 7;
  static constexpr std::int64_t kBlush = 2, kLipstick = 3, kContour = 4;
  static constexpr double kInitialStrength = 0.8, kReleasedStrength = 1.0;
  // The most parts (faceMorph's makeups) one makeup config holds (docs/formats.md).
  static constexpr std::size_t kMostParts = 256;

  explicit glimmora_makeup(runtime::Runtime& runtime);
  ~glimmora_makeup() override;

  // True when every head target that parsed the config succeeded. A type outside 1 to 7 or a missing
  // config loads nothing (logged) and answers false.
  bool LoadMakeup(std::int64_t makeuptype, const std::string& path, const value::TablePtr& config,
                  const std::shared_ptr<render::CameraNode>& camera);
  // The loaded types after the removal; nothing while uninitialised.
  std::optional<std::vector<std::int64_t>> ReleaseMakeup(std::int64_t makeuptype);
  // Kept for the type (loaded or not) and passed to its overlays; ignored while uninitialised.
  void SetMakeupStrength(double strength, std::int64_t makeuptype);
  void Update(double timespan) override;
  // To the head-pose module and the detector registry, while initialised.
  void OnResizeView(float width, float height);
  const std::shared_ptr<detection::faceinfo>& GetNilFaceInfo();

  // The camera entry's operations (types as the host gives them).
  bool LoadMakeup(const value::Value& makeupType, const std::string& path, const value::Value& document,
                  const std::shared_ptr<render::CameraNode>& camera) override;
  std::optional<std::vector<value::Value>> ReleaseMakeup(const value::Value& makeupType) override;
  void SetMakeupStrength(double strength, const value::Value& makeupType) override;
  std::vector<std::int64_t> LoadedMakeupTypes() const override { return makeupList; }

  sticker::headtarget& HeadTarget(std::size_t i) { return *makeupheadtargets.at(i - 1); }  // 1..3
  transitionMakeup& Transition(std::size_t i) { return *makeuptransitionlist.at(i - 1); }
  double StrengthOf(std::int64_t makeuptype) const;

  bool isInitialize = false;
  std::vector<std::int64_t> makeupList;
  std::map<std::int64_t, double> makeupStrength;
  std::shared_ptr<render::CameraNode> maincamera;
  std::array<std::unique_ptr<sticker::headtarget>, kHeadCount> makeupheadtargets;
  std::array<std::unique_ptr<transitionMakeup>, kHeadCount> makeuptransitionlist;
  std::int64_t maxHeadCount = static_cast<std::int64_t>(kHeadCount);
  MakeupSlots headtargetInfo;
  std::vector<std::optional<std::size_t>> idxlut;
  std::set<std::int64_t> activeactions;
  std::shared_ptr<detection::faceinfo> nilface;

 private:
  struct Frame;
  void Initialize(const std::shared_ptr<render::CameraNode>& camera);
  void ReleaseHeads();
  void _ProcesssActions(const value::TablePtr& config);
  void SwitchPortraitSegmentationOn();
  bool UsesAllPoints(std::int64_t makeuptype) const;
  bool ParseHeads(const value::TablePtr& config, sticker::ParseParameters& parameters,
                  std::int64_t makeuptype);
  void RaiseRenderOrder(std::int64_t makeuptype, double by);
  void ShowHeads(std::size_t showcount);
  void HideAll();
  void UpdateWithoutPoses(double timespan, std::size_t showcount,
                          const detection_sources::PersonActions& actions);
  void UpdateWithPoses(double timespan, const Frame& frame);
  std::size_t ActivePersons(const detection_sources::PersonActions& actions) const;

  runtime::Runtime& runtime_;
  // Non-owning: what the runtime's LoadedMakeup sees of this loader while it lives.
  std::shared_ptr<const feature::MakeupOperations> shown_;
};

// A makeup type as the host gives it: a whole number from 1 to 7; absent (logged) otherwise.
std::optional<std::int64_t> MakeupTypeOf(const value::Value& makeupType);

}  // namespace glimmora::beauty
