#pragma once
// What the render host holds in its own GL context, as a phone host holds its view: a frame buffer
// over one RGBA8 colour texture, which it attaches as the runtime's output and reads back each frame.
#include <GLES3/gl3.h>

namespace glimmora::host {

class HostFrameBuffer {
 public:
  HostFrameBuffer(int width, int height);
  ~HostFrameBuffer();
  HostFrameBuffer(const HostFrameBuffer&) = delete;
  HostFrameBuffer& operator=(const HostFrameBuffer&) = delete;

  GLuint Framebuffer() const { return framebuffer_; }
  GLuint Texture() const { return color_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Complete() const { return complete_; }

 private:
  int width_ = 0, height_ = 0;
  GLuint color_ = 0;
  GLuint framebuffer_ = 0;
  bool complete_ = false;
};

}  // namespace glimmora::host
