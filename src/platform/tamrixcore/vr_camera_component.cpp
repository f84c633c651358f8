/*
 * Supplies the type record that creates a VRCameraComponent on a host node; the record is built on
 * the first call of Type() and reused by later ones.
 */
#include "platform/tamrixcore/vr_camera_component.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& VRCameraComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType(
      "VRCameraComponent", &CameraComponent::Type(),
      [](const value::NativePtr& host, bool deactive) -> value::NativePtr {
        auto node = std::dynamic_pointer_cast<Node>(host);
        if (!node || node->isReleased()) {
          corelib::LogError("a component needs a node as its host");
          return nullptr;
        }
        ComponentPtr camera = node->CreateComponentOf(CT_CAMERA, [](const std::shared_ptr<Node>& self) {
          return std::make_shared<VRCameraComponent>(self);
        });
        // A null camera is passed on as it is; the deactive flag is applied after creation, not
        // inside the factory.
        if (camera && deactive) camera->SetActive(false);
        return camera;
      });
  return *record;
}

}  // namespace glimmora::tamrixcore
