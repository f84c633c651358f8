#pragma once
// android_ios_video_cutter (module "assets/script/videocutter/android_ios_video_cutter"): the video
// source of the phones, over the texture the host decodes each frame into.
//
//   Initialize(camera)   a placeholder, so that items loaded before the first frame find a texture
//                        under the capture name: a 16 x 16 PF_R8G8B8 pixel stream made a writable
//                        texture (clamped to its edges, linear filters, its source kept), published as
//                        "DEVICE_CAPTURE"; and the quad of the blit material, unflipped, at the
//                        camera's sequence, one unit in front of the camera and scaled to fill its view,
//                        which shows no video until the first frame. The folder, pattern and point file
//                        are not used.
//   Update(dt)           true; the host's texture changes content by itself.
//   GetVideoTexture()    the current texture: the placeholder until the first good SetTexture.
//   SetTexture(size, id) logs "video size w: " + width + " h: " + height and keeps the size; with a
//                        size of two positive numbers and a host texture id (a whole number from 1 to
//                        2^32 - 1) a new texture over the id by reference, described PF_YUV420P, becomes
//                        the current texture (its source stream beside it) and the quad's
//                        TEXTURE_DIFFUSE, also for the id of the last call; without them the error
//                        "empty size or texid" keeps the current texture. Either way the current
//                        texture is published as "LAST_QUEUE_TEXTURE", then as "DEVICE_CAPTURE".
#include <memory>
#include <utility>

#include "pages/cutter/video_source.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "render/nodes/quad_node.h"

namespace glimmora::pages::cutter {

inline constexpr const char* kAndroidIosVideoCutterModule =
    "assets/script/videocutter/android_ios_video_cutter";
inline constexpr int kPlaceholderSide = 16;
// How far in front of the camera the video quad stands.
inline constexpr float kVideoQuadDepth = 1.0f;

class AndroidIosVideoCutter final : public VideoSource {
 public:
  explicit AndroidIosVideoCutter(TexturePublisher publish = DevicePublisher())
      : VideoSource(std::move(publish)) {}

  void Initialize(const tamrixcore::CameraPtr& camera, const std::string& folder, const std::string& pattern,
                  const std::string& pointfile) override;
  bool Update(double dt) override;
  VideoTextures GetVideoTexture() const override { return {mCamTexEntity, nullptr}; }
  void SetTexture(const value::Value& size, const value::Value& texid) override;

  tamrixcore::TexturePtr mCamTexEntity;
  tamrixcore::PixelStreamPtr mCamTexStream;
  std::shared_ptr<render::QuadNode> node;
  value::Value size;

 private:
  void Publish() const;
};

}  // namespace glimmora::pages::cutter
