/*
 * Wraps an empty function for profiling once, at construction, and calls that wrapper as the link
 * step, so linking changes nothing in the scene.
 */
#include "scenefx/vr_scene.h"

#include "core/profiling/profile_scope.h"

namespace glimmora::scenefx {

VRScene::VRScene(runtime::Runtime& runtime, int sceneSequence, std::string insertLayer)
    : BaseScene(runtime, sceneSequence, std::move(insertLayer)),
      link_(core::ProfileScope(
          value::MakeFunction("_LinkToRenderQueue", [](const value::Values&) { return value::Values{}; }),
          "VRScene:_LinkToRenderQueue")) {}

void VRScene::_LinkToRenderQueue() {
  link_->body({});
}

void VRScene::ReleaseResource() {
  BaseScene::ReleaseResource();
  // The eye lists are private to this class, so the base release cannot empty them.
  leftEyeOutputCamera_.clear();
  rightEyeOutputCamera_.clear();
}

}  // namespace glimmora::scenefx
