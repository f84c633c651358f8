#pragma once
// HeadTrackComponent of the head-pose module: moves its node with the tracked head as seen by a
// camera. Older scene bundles stored that camera as a reference; the reader turns it into the
// scene's main camera instead (the member then holds the operation that does so until it runs).
#include <memory>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

inline constexpr ComponentType CT_HEAD_TRACK = static_cast<ComponentType>(160);

class HeadTrackComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit HeadTrackComponent(const std::shared_ptr<Node>& host) : IComponent(CT_HEAD_TRACK, host) {}
  // The tracked head, counted from 0 (also read as HeadID).
  int FaceIndex = 0;
  int HeadID() const { return FaceIndex; }
  void SetHeadID(int head) { FaceIndex = head; }
  // Camera: a camera component, an operation (a reader's hook) or absent.
  value::Value Camera() const;
  bool SetCamera(const value::Value& value);

 private:
  std::weak_ptr<CameraComponent> camera_;
  value::Value hook_;
};

// Registers the component types of the head-pose and morpher modules (once), their members in
// `classes`.
void InstallModuleComponents(value::ClassTable& classes);

}  // namespace glimmora::tamrixcore
