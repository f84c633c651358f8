#pragma once
// MixNodeBehavior: the behaviour on each item node of the mix-effect layer. It keeps the item node,
// the objects its bundle made (children before parents), the item's frame range (both ends included,
// [0, 0] until set) and its output cameras: the cameras that had no render target of their own when
// the item was first given one. The layer advances it in video time: the step is the difference of
// two presentation times in milliseconds, times 0.001.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "value/table.h"

namespace glimmora::scenefx {

// The behaviour file item nodes name the behaviour by.
inline constexpr const char* kMixNodeBehaviorPath = "scrs:behavior/mix_node_behavior";

// Updates the node and, depth first, its children with the step; a subtree whose node is not active
// together with its ancestors is skipped whole.
void UpdateNodeTree(const tamrixcore::NodePtr& node, double step);
// The camera components among the objects (native nodes or wrappers), in list order.
std::vector<tamrixcore::CameraPtr> CamerasOf(const value::TablePtr& objects);

// The output-camera choice shared by the item behaviours of the video-editing page.
class OutputCameras {
 public:
  // On the first call the cameras without a target of their own become the output cameras; every
  // call attaches the target to the output cameras only.
  void Configure(const value::TablePtr& objects, const tamrixcore::RenderTargetPtr& target);
  const std::vector<tamrixcore::CameraPtr>& cameras() const { return cameras_; }

 private:
  bool chosen_ = false;
  std::vector<tamrixcore::CameraPtr> cameras_;
};

class MixNodeBehavior : public core::OrvelBehavior {
 public:
  // Registered as "MixNodeBehavior" (base OrvelBehavior).
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  void initBehaviorData(const tamrixcore::NodePtr& node, const value::TablePtr& baseobject);
  void ConfigRenderTarget(const tamrixcore::RenderTargetPtr& target);
  void SetFrameRange(std::int64_t startFrameIndex, std::int64_t stopFrameIndex);
  bool checkActiveStatus(std::int64_t frameIndex) const;
  // Advances the item's node tree when the range holds the frame. With `ptsIsStep` (a host that
  // passes the frame time in seconds) pts is the step itself and the last pts stays.
  void updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep = false);

  const tamrixcore::NodePtr& node() const { return node_; }
  const value::TablePtr& baseobject() const { return baseobject_; }
  const std::vector<tamrixcore::CameraPtr>& maincam() const { return maincam_.cameras(); }
  std::int64_t startFrameIndex() const { return startFrameIndex_; }
  std::int64_t stopFrameIndex() const { return stopFrameIndex_; }
  double lastpts() const { return lastpts_; }

 private:
  tamrixcore::NodePtr node_;
  value::TablePtr baseobject_ = value::Table::Make();
  OutputCameras maincam_;
  std::int64_t startFrameIndex_ = 0;
  std::int64_t stopFrameIndex_ = 0;
  double lastpts_ = 0.0;
};

// Describes the script class of MixNodeBehavior in the runtime's class table (when its library installs).
void DescribeMixNodeBehaviorClass(value::ClassTable& classes);

// Makes "scrs:behavior/mix_node_behavior" yield the class.
void RegisterMixNodeBehaviorFile(value::ClassTable& classes);

}  // namespace glimmora::scenefx
