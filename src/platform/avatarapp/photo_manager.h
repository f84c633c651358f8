#pragma once
// VtuberPhotoManager ("scrs:behavior/vtuber_behavior/vtuberPhotoMgr_behavior"): the avatar scene's
// photo manager (stand-in), what the avatar entry's photos reach.
//   TakePhoto(config, w, h)  draws the scene's main camera once, at once, into a w x h target of its
//                            own: a camera on a child of the main camera's node with the main camera's
//                            projection, clearing and layers, drawn alone (every other camera of the
//                            runtime held back for that draw); true. False, logged, without a main
//                            camera or for a size that is not a whole number from 1 to 4096;
//   GetTextureStream()       that target read back (RGBA8, rows top first) as a TextureStream; false
//                            before a photo.
#include <cstdint>
#include <memory>

#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatarapp {

inline constexpr const char* kPhotoManagerPath = "scrs:behavior/vtuber_behavior/vtuberPhotoMgr_behavior";

class VtuberPhotoManager : public core::NativeStartBehavior {
 public:
  static constexpr std::int64_t kLargestSide = 4096;

  void SetRuntime(runtime::Runtime& runtime) { runtime_ = &runtime; }
  bool TakePhoto(const value::Value& config, const value::Value& width, const value::Value& height);
  value::Value GetTextureStream() const;

  const tamrixcore::RenderTargetPtr& photoTarget() const { return target_; }
  value::Value lastConfig;

 protected:
  void _OnDestroy() override;

 private:
  tamrixcore::CameraPtr MakePhotoCamera(const tamrixcore::CameraComponent& main);

  runtime::Runtime* runtime_ = nullptr;
  tamrixcore::NodePtr photoNode_;
  tamrixcore::RenderTargetPtr target_;
};

}  // namespace glimmora::avatarapp
