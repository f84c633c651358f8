#pragma once
// The host's view in the host API tests: a frame buffer over one RGBA8 texture in the current context.
#include <GLES3/gl3.h>

namespace glimmora::testing {

struct HostView {
  HostView(int width, int height) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ~HostView() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
  HostView(const HostView&) = delete;
  HostView& operator=(const HostView&) = delete;
  GLuint texture = 0, framebuffer = 0;
};

}  // namespace glimmora::testing
