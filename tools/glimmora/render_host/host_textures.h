#pragma once
// The GL textures the render host makes in its own context, as a phone host makes the pictures and
// mask frames it hands the runtime by texture id: RGBA8, linear, clamped. They live as long as the
// object, which is dropped while the context is still current.
#include <GLES3/gl3.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/image.h"

namespace glimmora::host {

class HostTextures {
 public:
  HostTextures() = default;
  ~HostTextures();
  HostTextures(const HostTextures&) = delete;
  HostTextures& operator=(const HostTextures&) = delete;

  // A new texture of the image.
  GLuint Make(const gpu::Image& image);
  // The image uploaded into a texture made here before (its size may change).
  void Upload(GLuint texture, const gpu::Image& image);

 private:
  std::vector<GLuint> textures_;
};

// The image of a file, or nothing (its reason in `error`, naming the file).
std::optional<gpu::Image> ReadHostImage(const std::string& file, std::string& error);

}  // namespace glimmora::host
