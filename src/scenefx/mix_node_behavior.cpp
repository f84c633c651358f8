/*
 * Advances one item of the mix-effect layer while the video is inside its frame range, and routes
 * the item's cameras to the layer's render target. initBehaviorData must come first, as
 * ConfigRenderTarget picks cameras from the objects it stores and updateFrameInfo walks the node
 * it stores. UpdateNodeTree, CamerasOf and OutputCameras keep no link to the behaviour, so other
 * item behaviours can use them.
 */
#include "scenefx/mix_node_behavior.h"

#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "engine/nodes/node_lifecycle.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/class_table.h"

namespace glimmora::scenefx {

void UpdateNodeTree(const tamrixcore::NodePtr& node, double step) {
  if (IsGone(node) || !node->isActiveHierarchy()) return;
  engine::Update(node, step);
  // Taken after the node's own update, so children it has just added are included. The local list
  // also keeps each child alive and the loop valid if an update changes the tree.
  const std::vector<tamrixcore::NodePtr> children = node->GetChildrens();
  for (const tamrixcore::NodePtr& child : children) UpdateNodeTree(child, step);
}

std::vector<tamrixcore::CameraPtr> CamerasOf(const value::TablePtr& objects) {
  std::vector<tamrixcore::CameraPtr> cameras;
  if (!objects) return cameras;
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i));
    if (IsGone(node)) continue;
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA))
      cameras.push_back(camera);
  }
  return cameras;
}

void OutputCameras::Configure(const value::TablePtr& objects, const tamrixcore::RenderTargetPtr& target) {
  // The choice is made once because attaching a target below makes an output camera look like one
  // with its own target; a second test would drop it. The first call settles the choice even if
  // the list is empty.
  if (!chosen_) {
    chosen_ = true;
    for (const tamrixcore::CameraPtr& camera : CamerasOf(objects))
      if (!camera->GetAttachedRenderTarget()) cameras_.push_back(camera);
  }
  // Cameras may be released between calls, yet they stay in the list and are skipped here.
  for (const tamrixcore::CameraPtr& camera : cameras_)
    if (!camera->isReleased()) camera->AttachRenderTarget(target);
}

namespace {

value::ClassPtr MakeClass(value::ClassTable& classes) {
  return core::DefineBehavior<MixNodeBehavior>(classes, "MixNodeBehavior");
}

}  // namespace

void DescribeMixNodeBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<MixNodeBehavior>(&MakeClass);
}

const value::ClassPtr& MixNodeBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<MixNodeBehavior>();
}

void RegisterMixNodeBehaviorFile(value::ClassTable& classes) {
  // The description comes first because Class looks the script class up in this table.
  DescribeMixNodeBehaviorClass(classes);
  core::RegisterBehaviorClassFile<MixNodeBehavior>(kMixNodeBehaviorPath, classes);
}

void MixNodeBehavior::initBehaviorData(const tamrixcore::NodePtr& node, const value::TablePtr& baseobject) {
  node_ = node;
  // A null list becomes an empty table, so baseobject_ is not null after this call.
  baseobject_ = baseobject ? baseobject : value::Table::Make();
}

void MixNodeBehavior::ConfigRenderTarget(const tamrixcore::RenderTargetPtr& target) {
  core::LOG("MixNodeBehavior:ConfigRenderTarget");
  maincam_.Configure(baseobject_, target);
}

void MixNodeBehavior::SetFrameRange(std::int64_t startFrameIndex, std::int64_t stopFrameIndex) {
  core::LOG("SetFrameRange " + std::to_string(startFrameIndex) + ", " + std::to_string(stopFrameIndex));
  startFrameIndex_ = startFrameIndex;
  stopFrameIndex_ = stopFrameIndex;
}

bool MixNodeBehavior::checkActiveStatus(std::int64_t frameIndex) const {
  // With a range of 10 to 20, frames 10 and 20 are active and 21 is not. A start above the stop
  // makes no frame active.
  return startFrameIndex_ <= frameIndex && frameIndex <= stopFrameIndex_;
}

void MixNodeBehavior::updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep) {
  // Leaves before lastpts_ moves, so the next active frame's step spans the gap: last pts 1000,
  // next 3000, step 2.0.
  if (!checkActiveStatus(frameIndex)) return;
  double step = pts;
  if (!ptsIsStep) {
    // Milliseconds to seconds: from lastpts_ 40 to pts 80 the step is 0.04.
    step = (pts - lastpts_) * 0.001;
    lastpts_ = pts;
  }
  UpdateNodeTree(node_, step);
}

}  // namespace glimmora::scenefx
