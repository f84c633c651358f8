#pragma once
// The device source's camera frame: the texture effects sample and the pixel stream detectors read.
#include <cstdint>
#include <optional>

#include "detection/records/frame_size.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/host_camera_frames.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::detection_sources {

struct CameraCapture {
  tamrixcore::TexturePtr texture;
  tamrixcore::PixelStreamPtr stream;
};

inline constexpr int kPlaceholderCaptureSize = 16;

// The texture's source stream as a stream of the frame: its size and format, the pixels it keeps
// (none when it keeps no source).
tamrixcore::PixelStreamPtr TextureSourceStream(const tamrixcore::TextureEntity& texture,
                                               tamrixcore::PixelFormat format);

// What stands for the camera before its first frame: a 16 x 16 black RGB picture, its texture
// clamped at the edges and keeping its source.
CameraCapture MakePlaceholderCapture();

// The host's camera texture with its frame stream, bound through the engine's framework. With OpenGL
// the engine uses the host's texture
// id without owning it; otherwise it takes the framework's input texture and the id and size have no
// effect. The texture keeps no copy of the frame. The stream carries the pixels the host handed with
// the texture (`handed`, of the frame's size): the YUV planes when `fullStream` (a YUV420P frame on
// the host path), else the frame as RGBA. Without such pixels it is one pixel of the format. Nothing,
// logged, when there is no texture to take.
std::optional<CameraCapture> BindHostCamera(tamrixcore::Framework& framework, const FrameSize& size,
                                            std::uint32_t texid, tamrixcore::PixelFormat format,
                                            bool fullStream, const HandedCameraFrame* handed = nullptr);

}  // namespace glimmora::detection_sources
