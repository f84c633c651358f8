#pragma once
// What a host application holds in its own GL context, made the way a host makes it: a texture of
// a picture and a frame buffer of one colour texture. The device under test only borrows them.
#include <GLES3/gl3.h>

#include "platform/gpu/image.h"

namespace glimmora::testing {

// An RGBA8 texture of the picture, sampled with `filter` both ways; unbound again afterwards.
GLuint HostTexture(const gpu::Image& picture, GLint filter = GL_NEAREST);

struct HostFrameBuffer {
  GLuint color = 0;
  GLuint framebuffer = 0;
};

// A frame buffer of an RGBA8 colour texture of that size, left bound with the viewport over it.
HostFrameBuffer BindHostFrameBuffer(int width, int height);
void DeleteHostFrameBuffer(const HostFrameBuffer& buffer);

}  // namespace glimmora::testing
