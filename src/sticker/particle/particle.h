#pragma once
// particle: the first-format particle sticker, one per entry of a package's `parts3d.particleList`.
// It shows the particle systems of the metascene object its entry names: one particlenode for each
// child of the object (the object itself when it has no children), queued in the render queue's
// "Output" layer and attached under the sticker's own hidden node, which hangs under the head target's
// head node (except for "HAND" placement, where the nodes follow the hand in screen space).
//
// ParseConfig (entry, parameters): without a parsed metascene, or one without `gameobject`, it logs
// "particle:ParseConfig" and answers false. The first object of the entry's `name` is used (none: no
// nodes, true). With `children` the sticker takes the object's translation, rotation and scale and
// builds a node per child index (0-based, in order); without, one node from the object itself and an
// identity transform. Each node's description is the first of the child's name in the metascene's
// `particlesystemarray`, written into the parameters as `particleparaconfig` (with
// `particlesystemarray`) before the node parses; a metascene without that list, or a child without an
// entry in it, leaves the node its object's embedded description. An object with no description at
// all builds no node (logged by the node).
//
// Per frame (Update): a "HAND" sticker with an action list moves its nodes to the centre of the first
// action of code `triggerType`, or hides them and restarts when there is none. Untriggered, it plays:
// every node shown (each show starts the emitter again) and advanced. Triggered, the shared trigger
// tree (cutebehavior) is ticked on it; the tree plays, hides and counts frames through the operations
// below. `displayFrames` 0 or absent is no limit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/behavior/trigger_element.h"
#include "sticker/headtarget/sticker_element.h"
#include "sticker/particle/particlenode.h"

namespace glimmora::sticker {

class particle : public TriggerElement, public StickerElement {
 public:
  // Makes the sticker's own node, hidden.
  particle(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void SetRootNode(render::VirtualNode& node) override;
  void Update(double timespan, const HeadState& head) override;
  void SetShow(bool isshow) override;
  void ReleaseResource() override;

  // The trigger tree's side.
  void Play() override;
  void SetVisible(bool vis) override;
  std::int64_t GetLoopCount() override { return curFrame; }
  void ResetLoopCount() override { curFrame = 0; }
  void AddEvent(int /*event*/) override {}
  void ReStart();

  bool IsNeedAttachHead() const { return !IsHand(); }
  // The first description of the name in the list; absent when there is none or no list.
  static value::Value GetParticleSysConfig(std::string_view name, const value::Value& sysarrayconfig);
  // The centre of the first action whose code is the sticker's trigger code.
  virtual std::optional<maths::vector2> GetActionCenter(const ActionList& actions) const;
  void SetRenderOrder(const value::Value& /*config*/) {}
  bool HasTrigger() const { return triggerType.value_or(0) != 0; }

  std::shared_ptr<render::CameraNode> maincamera;
  std::vector<std::shared_ptr<particlenode>> particles;
  std::string name;
  value::Value positionType;
  std::optional<double> triggerDisplayFrames;
  std::int64_t curFrame = 0, frames = 0;
  std::shared_ptr<detection::faceinfo> face;
  std::optional<maths::vector3> position;
  std::optional<maths::Quaternion> rotation;
  ActionList actionRecord;
  double initMark = 0, curLen = 0;
  bool needupd = false;
  std::shared_ptr<render::RenderNode> self;  // the sticker's own node: the parent of its nodes

 protected:
  bool IsHand() const;
  // Copies the entry's keys the class reads besides `name` and `positionType`.
  virtual void TakeEntry(const value::Value& config);
  // Every node updated with the last frame's time step and head.
  void UpdateNodes(double span);
  // Keeps the frame's time step, face, head pose and actions (`actionRecord` and the trigger side's
  // `action`), as each Update starts by doing.
  void KeepFrame(double span, const HeadState& head);
  // The centre of the first action of that code ((0, 0) for an action without one); nothing when no
  // action has it or there is no code.
  static std::optional<maths::vector2> CenterOfCode(const ActionList& actions,
                                                    std::optional<std::int64_t> code);
  // Every node moved to the centre.
  void MoveToHand(const maths::vector2& center);
  HeadState LastHead() const;

  runtime::Runtime& runtime_;

 private:
  std::shared_ptr<particlenode> BuildNode(const value::Value& object, const value::Value& systems,
                                          ParseParameters& para);
};

}  // namespace glimmora::sticker
