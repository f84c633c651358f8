/*
 * Makes plain GL textures and frame buffers with direct calls, for which a GL context must be
 * current. The caller owns the returned names; DeleteHostFrameBuffer releases a frame buffer
 * together with its colour texture.
 */
#include "testing/host_gl.h"

namespace glimmora::testing {

GLuint HostTexture(const gpu::Image& picture, GLint filter) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels.data());
  // GL's default minifying filter reads mipmaps, and there is just level 0 here, so without this
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

HostFrameBuffer BindHostFrameBuffer(int width, int height) {
  HostFrameBuffer buffer;
  glGenTextures(1, &buffer.color);
  glBindTexture(GL_TEXTURE_2D, buffer.color);
  // A null pointer reserves storage with undefined contents, so clear or draw before reading.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &buffer.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, buffer.color, 0);
  glViewport(0, 0, width, height);
  return buffer;
}

void DeleteHostFrameBuffer(const HostFrameBuffer& buffer) {
  glDeleteTextures(1, &buffer.color);
  glDeleteFramebuffers(1, &buffer.framebuffer);
}

}  // namespace glimmora::testing
