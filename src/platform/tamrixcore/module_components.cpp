#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/morpher_component.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& MorpherComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("MorpherComponent", &IComponent::Type(), ComponentFactory(CT_MORPHER));
  return record;
}

const core::NativeTypeRecord& HeadTrackComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("HeadTrackComponent", &IComponent::Type(), ComponentFactory(CT_HEAD_TRACK));
  return record;
}

core::Value HeadTrackComponent::Camera() const {
  if (auto camera = camera_.lock(); camera && !camera->isReleased()) return core::Value(camera);
  return hook_;
}

bool HeadTrackComponent::SetCamera(const core::Value& value) {
  if (value.isAbsent()) {
    camera_.reset();
    hook_ = {};
    return true;
  }
  if (value.isFunction()) {
    hook_ = value;
    return true;
  }
  auto camera = value.asHandleOf<CameraComponent>();
  if (!camera) return false;
  camera_ = camera;
  hook_ = {};
  return true;
}

void InstallModuleComponents() {
  static const bool installed = [] {
    RegisterComponentType(CT_MORPHER, MorpherComponent::Type(), [](const std::shared_ptr<Node>& host) {
      return std::make_shared<MorpherComponent>(host);
    });
    RegisterComponentType(CT_HEAD_TRACK, HeadTrackComponent::Type(), [](const std::shared_ptr<Node>& host) {
      return std::make_shared<HeadTrackComponent>(host);
    });
    return true;
  }();
  (void)installed;
}

}  // namespace glimmora::tamrixcore
