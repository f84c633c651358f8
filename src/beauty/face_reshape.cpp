/*
 * Drives a shared reshape manager through a frame: Create gives it a sequence, PreUpdate tells
 * whether the frame can be drawn, and Update records the input and counts it.
 */
#include "beauty/face_reshape.h"

#include "core/logging.h"

namespace glimmora::beauty {

bool ReshapeManager::PrepareFrame() {
  // The optional is tested for presence, so a sequence of 0 counts as set.
  if (!sequence_ || !stretchLoaded_) return false;
  ++prepared_;
  return true;
}

void FaceReshape::Create(int sequence, tamrixcore::ScenePtr scene, std::shared_ptr<ReshapeManager> manager) {
  manager_ = std::move(manager);
  scene_ = std::move(scene);
  shown_ = true;
  if (!manager_) return;
  manager_->SetRenderNode(sequence);
  manager_->LoadStretchParameters();
}

void FaceReshape::Destroy() {
  // Strengths, the frame count and the shown flag outlast this, and the manager lives on while
  // another owner holds it.
  manager_.reset();
  scene_.reset();
  lastInput_.reset();
}

bool FaceReshape::PreUpdate(double timespan) {
  (void)timespan;
  if (!manager_) {
    core::ERROR("[FaceReshape] not set up");
    return false;
  }
  if (!shown_) return false;
  if (manager_->PrepareFrame()) return true;
  core::ERROR("[FaceReshape] the reshape manager did not prepare the frame");
  return false;
}

void FaceReshape::Update(const tamrixcore::TexturePtr& input, int sequence) {
  if (!manager_) return;
  manager_->SetRenderNode(sequence);
  lastInput_ = input;
  ++frames_;
}

bool FaceReshape::SetFaceReshapeStrengthWithType(std::int64_t type, double strength) {
  strengths_[type] = strength;
  return true;
}

}  // namespace glimmora::beauty
