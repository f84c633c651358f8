#pragma once
// The face-warp managers, one per head target and deformation configuration: `deformation` for
// every version but "3.0", `deformation3` for "3.0". A manager makes one warp per entry of the
// `deformations` list (`transfer` true: a patch move, false: a radial warp, anything else: none),
// numbers the warps it made 1 to n in list order (`addIndex`), files each in the render queue's
// pending sub-layer objects and gives it its render order. Reading never fails: an entry that makes
// no warp is logged and takes no number. `deformation3` wraps each warp in an EffectAgent under the
// entry's `name`, so that transitions reach the first warp of a name, and passes the head target's
// calls to the agents; version-1 warps have no names.
#include <memory>
#include <string>
#include <vector>

#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/deformation/warp_elements.h"
#include "sticker/headtarget/sticker_element.h"

namespace glimmora::sticker {

class deformation : public StickerElement {
 public:
  // The manager and its warps work with the runtime given.
  deformation(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera)
      : runtime_(runtime), maincamera_(std::move(maincamera)) {}

  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void SetRootNode(render::VirtualNode& node) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  void ReleaseResource() override;

  // The warps in list order, as nodes.
  const std::vector<std::shared_ptr<WarpNode>>& warps() const { return nodes_; }

 protected:
  // Makes the warp of an entry and appends it; false when the entry makes none.
  virtual bool AddWarp(const value::Value& entry, bool patch);
  // Appends a warp made: its node and what the manager passes the head target's calls to.
  void Append(std::shared_ptr<WarpNode> node, std::shared_ptr<WarpElement> element);
  const std::shared_ptr<render::CameraNode>& maincamera() const { return maincamera_; }
  runtime::Runtime& runtime() const { return runtime_; }

 private:
  void Number();

  runtime::Runtime& runtime_;
  std::shared_ptr<render::CameraNode> maincamera_;
  std::vector<std::shared_ptr<WarpNode>> nodes_;
  std::vector<std::shared_ptr<WarpElement>> elements_;
};

class deformation3 : public deformation {
 public:
  using deformation::deformation;

  EffectAgent* getAsset(std::string_view name) override;
  void ReleaseResource() override;

 protected:
  bool AddWarp(const value::Value& entry, bool patch) override;

 private:
  std::vector<EffectAgentPtr> agents_;
  std::vector<std::string> names_;
};

}  // namespace glimmora::sticker
