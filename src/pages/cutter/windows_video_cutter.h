#pragma once
// windows_video_cutter (module "assets/script/videocutter/windows_video_cutter"): the video source of
// the Windows test build, over a numbered image sequence on disk.
//
//   Initialize(camera, folder, pattern)  a SequenceAnimation of the defaults' blit material
//                                        (defiend.blit_material_path) at the camera's sequence, one
//                                        unit in front of it and scaled to fill its view, playing
//                                        folder + pattern (no alpha images) at 30 frames a second,
//                                        looping, from image 1, the loaded images' pixels kept. The
//                                        page passes "test:palm/" and "output%04d.jpg". The point
//                                        file is not used.
//   Update(dt)                           advances the animation; its current colour texture (the
//                                        shared empty image while no frame is ready) is published as
//                                        "DEVICE_CAPTURE", then as "LAST_QUEUE_TEXTURE"; true.
//   GetVideoTexture()                    the animation's current colour and alpha textures (none
//                                        before the first Update, nor before Initialize).
//   SetTexture(size, id)                 the error "windows platform: " + width + " h: " + height;
//                                        the source takes no host texture.
#include <memory>
#include <utility>

#include "pages/cutter/video_source.h"
#include "render/textures/sequence_animation.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::cutter {

inline constexpr const char* kWindowsVideoCutterModule = "assets/script/videocutter/windows_video_cutter";
inline constexpr double kWindowsVideoFps = 30.0;
inline constexpr float kWindowsVideoQuadDepth = 1.0f;

class WindowsVideoCutter final : public VideoSource {
 public:
  // Plays with the runtime's defaults and services.
  explicit WindowsVideoCutter(runtime::Runtime& runtime, TexturePublisher publish = DevicePublisher())
      : VideoSource(std::move(publish)), runtime_(runtime) {}

  void Initialize(const tamrixcore::CameraPtr& camera, const std::string& folder, const std::string& pattern,
                  const std::string& pointfile) override;
  bool Update(double dt) override;
  VideoTextures GetVideoTexture() const override;
  void SetTexture(const value::Value& size, const value::Value& texid) override;

  std::shared_ptr<render::SequenceAnimation> animation;

 private:
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::pages::cutter
