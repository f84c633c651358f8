#pragma once
// glimmora: the sticker system's entry, one per runtime (runtime::Current().Get<glimmora>()). The
// camera entry calls Initialize at start-up, OnResizeView when the view changes, LoadConfig when a
// package is loaded, Update once per frame while one is loaded, and ReleaseResource when it is
// unloaded; the mini-game host also uses the trigger collection, the split, the action count, the
// stand-by face and stripextension, and reads `maincamera` and `immortal`.
//
// It owns three head targets (head target i has headIndex i and groupID i - 1), the shared
// container and three transition machines for its whole life; a package's elements live from
// LoadConfig to ReleaseResource.
//
// Loading (LoadConfig): read config.json; a `scene` package answers true and touches nothing; collect
// the detection codes the config needs and request them, split the shared parts off, then let the
// containers parse in the order deformation file (head targets 1..maxHeadCount), shared container,
// head targets 1..maxHeadCount; each parse runs only while every earlier one succeeded, and the
// answer is the AND of them. Transitions are parsed and the Sticker layer committed in any case, and
// the entry counts as loaded: the caller runs no frame update for a package whose load failed.
//
// Frames: packages with a numeric version (Update1) hand the faces to the head targets in detection
// order and fix-update them; version "3.0" packages (Update3) share person 1's hand gestures with the
// others, keep each person on its head target by face identity and run each head's transitions
// after its head target. The shared container always follows person 1.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "detection/records/face_info.h"
#include "detection_sources/base_video_detect.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/entry/face_identity.h"
#include "sticker/headtarget/headtarget.h"
#include "sticker/headtarget/immortal.h"
#include "sticker/transition/transition_machines.h"
#include "value/table.h"

namespace glimmora::sticker {

class glimmora {
 public:
  static constexpr std::size_t kHeadCount = TransitionMachines::kCount;

  explicit glimmora(runtime::Runtime& runtime) : runtime_(runtime) {}

  void Initialize(std::shared_ptr<render::CameraNode> camera);
  void OnResizeView(float w, float h);
  // The config.json of a package (a prefixed or an operating-system path).
  bool LoadConfig(const std::string& path);
  // The frame time in seconds; the caller has reset the head-pose module for this frame.
  void Update(double timespan, const std::shared_ptr<render::CameraNode>& camera);
  void Update1(double timespan, const std::shared_ptr<render::CameraNode>& camera);
  void Update3(double timespan, const std::shared_ptr<render::CameraNode>& camera);
  void ReleaseResource();

  // The stand-by face: the face template far outside the screen, built once.
  const std::shared_ptr<detection::faceinfo>& GetNilFaceInfo();
  // Collects the detection codes the config needs, requests them and switches portrait
  // segmentation; strips the segmentation bit from every triggerType of the config.
  void _ProcesssActions(const value::TablePtr& rootconfig);
  // Moves the parts and sounds that belong to no face into a shared config.
  std::pair<value::TablePtr, value::TablePtr> _SplitConfig(const value::TablePtr& rootconfig);
  // Persons whose action list holds an action the package requested (lists up to the first missing).
  std::int64_t _ActiveActionCount(const detection_sources::PersonActions& actions) const;

  bool Initialized() const { return immortal != nullptr; }
  headtarget& HeadTarget(std::size_t i) { return *headtargets.at(i - 1); }  // 1..3
  transition& Transition(std::size_t i) { return transitionlist->at(i - 1); }

  std::shared_ptr<render::CameraNode> maincamera;
  std::unique_ptr<sticker::immortal> immortal;
  std::array<std::unique_ptr<headtarget>, kHeadCount> headtargets;
  std::unique_ptr<TransitionMachines> transitionlist;
  std::int64_t maxHeadCount = 3;
  FaceSlots headtargetInfo;
  std::vector<std::optional<int>> idxlut;
  std::set<std::int64_t> activeactions;
  std::optional<double> version;
  bool loaded = false;

 private:
  struct Frame;
  Frame TakeFrame();
  void SetPortraitSegmentation(bool on);
  void RequestCodes(const std::vector<std::int64_t>& codes);
  bool ParseChain(const value::TablePtr& root, const value::TablePtr& shared, ParseParameters& parameters,
                  const std::string& name);
  bool ParseDeformationFile(const value::TablePtr& root, ParseParameters& parameters);
  void ReadMetascene(const value::TablePtr& root, ParseParameters& parameters, const std::string& name);
  void ShareGestures(detection_sources::PersonActions& actions, std::size_t showcount) const;
  void UpdateHeadsWithoutFace(double timespan, std::size_t count,
                              const detection_sources::PersonActions& actions);
  void UpdateImmortal(double timespan, const HeadState& state);

  runtime::Runtime& runtime_;
  std::shared_ptr<detection::faceinfo> nilface;
};

}  // namespace glimmora::sticker
