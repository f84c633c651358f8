/*
 * Makes textures from images and keeps their names so the destructor can delete them together, and
 * reads image files into the form Make and Upload take.
 */
#include "render_host/host_textures.h"

#include "platform/corelib/log.h"

namespace glimmora::host {

HostTextures::~HostTextures() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

GLuint HostTextures::Make(const gpu::Image& image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  textures_.push_back(texture);
  Upload(texture, image);
  return texture;
}

void HostTextures::Upload(GLuint texture, const gpu::Image& image) {
  // The caller's 2D texture binding is restored at the end, so an upload in the middle of a frame
  // does not disturb it.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, texture);
  // RGBA8 rows are a multiple of 4 bytes (width 3 gives 12), so this alignment adds no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

std::optional<gpu::Image> ReadHostImage(const std::string& file, std::string& error) {
  // An empty answer means the check passed; otherwise it is the reason.
  if (const std::string why = gpu::CheckImageFile(file); !why.empty()) {
    error = file + ": " + why;
    return std::nullopt;
  }
  corelib::LogCapture quiet;  // the decoder's message: the failure line says it
  std::optional<gpu::Image> image = gpu::LoadImageFile(file);
  if (!image) error = file + ": not an image that can be read";
  return image;
}

}  // namespace glimmora::host
