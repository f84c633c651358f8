#pragma once
// VideoSource: what the video-editing page takes the clip's current frame from. A source draws the
// frame full-screen under every item, at the sequence of the page's main camera, and publishes it
// under the device names "DEVICE_CAPTURE" and "LAST_QUEUE_TEXTURE", so that every texture of a mix
// effect, touch magic or subtitle that names the camera frame or the previous stage shows the video.
//
//   Initialize(camera, folder, pattern, pointfile)  the source's nodes, in the default scene;
//   Update(dt)                                        the frame step's share; true;
//   GetVideoTexture()                                 the current colour texture and, where the source
//                                                     has one, its alpha texture;
//   SetTexture(size, texid)                           a frame the host hands as a texture: its size
//                                                     (a list of width and height) and texture id.
//
// Where a source publishes, it goes through a TexturePublisher: the device-resource registry's
// PushDeviceResource unless the owner hands another (a test records the order of the names).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/value.h"

namespace glimmora::pages::cutter {

using TexturePublisher = std::function<void(std::string_view name, const tamrixcore::TexturePtr& texture)>;

// The registry's PushDeviceResource.
TexturePublisher DevicePublisher();

// The width (0) or the height (1) of a size given as a list {width, height} or as a 2-vector;
// absent otherwise.
value::Value SizeComponent(const value::Value& size, int index);

// The colour texture and the alpha texture of the current frame (either may be null).
using VideoTextures = std::pair<tamrixcore::TexturePtr, tamrixcore::TexturePtr>;

class VideoSource {
 public:
  virtual ~VideoSource() = default;

  virtual void Initialize(const tamrixcore::CameraPtr& camera, const std::string& folder,
                          const std::string& pattern, const std::string& pointfile) = 0;
  virtual bool Update(double dt) = 0;
  virtual VideoTextures GetVideoTexture() const = 0;
  virtual void SetTexture(const value::Value& size, const value::Value& texid) = 0;

 protected:
  explicit VideoSource(TexturePublisher publish) : publish_(std::move(publish)) {}

  TexturePublisher publish_;
};

}  // namespace glimmora::pages::cutter
