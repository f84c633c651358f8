#pragma once
// VRScene: the package scene of the VR player, loaded alone and outside the render queue: its cameras
// keep their targets, no image of the queue is drawn into it and nothing is linked. Its link step
// runs in a profiler scope. The eye-camera lists start empty and are emptied at release; nothing
// fills them yet.
#include <vector>

#include "scenefx/base_scene.h"
#include "value/function.h"

namespace glimmora::scenefx {

class VRScene : public BaseScene {
 public:
  VRScene(runtime::Runtime& runtime, int sceneSequence, std::string insertLayer);

  void ReleaseResource() override;

  const std::vector<tamrixcore::CameraPtr>& leftEyeOutputCamera() const { return leftEyeOutputCamera_; }
  const std::vector<tamrixcore::CameraPtr>& rightEyeOutputCamera() const { return rightEyeOutputCamera_; }

 protected:
  void _SetupNode(const tamrixcore::NodePtr&) override {}
  void _CreateInternalNode(const tamrixcore::ScenePtr&) override {}
  void _LinkToRenderQueue() override;

 private:
  value::FunctionPtr link_;
  std::vector<tamrixcore::CameraPtr> leftEyeOutputCamera_, rightEyeOutputCamera_;
};

}  // namespace glimmora::scenefx
