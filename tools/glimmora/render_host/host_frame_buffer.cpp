/*
 * Builds a texture-backed frame buffer and deletes it again, so the GL context must be current at
 * both ends.
 */
#include "render_host/host_frame_buffer.h"

namespace glimmora::host {

HostFrameBuffer::HostFrameBuffer(int width, int height) : width_(width), height_(height) {
  GLint previous = 0;
  // The caller's frame buffer binding is saved here and put back at the end. The 2D texture
  // binding is not kept: it is left at 0.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  // Checked while the new frame buffer is still bound, since the status is that of the bound one.
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

HostFrameBuffer::~HostFrameBuffer() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
}

}  // namespace glimmora::host
