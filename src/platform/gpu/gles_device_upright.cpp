// Pictures sampled upright by full-screen passes. A pass addresses its textures as render targets
// store them, bottom row first (GL draws a target bottom-up), so that the picture of `Scene` comes out
// upright. Pictures (decoded files, uploaded pixels, the host's textures) are stored top row first:
// the pass samples each through a copy of it stored bottom-up, so every picture lands upright
// whatever its source, and no shader turns one over itself.
#include <string>

#include "platform/corelib/log.h"
#include "platform/gpu/gles_device_state.h"

namespace glimmora::gpu {
namespace {

// The built-in quad's positions cover the view; each pixel of the copy takes the picture's texel of
// the mirrored row.
constexpr const char* kUprightVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 ATTRIBUTE_POSITION;\n"
    "void main() { gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0); }\n";
constexpr const char* kUprightFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform highp sampler2D PICTURE;\n"
    "layout(location = 0) out vec4 OUTPUT_COLOR0;\n"
    "void main() {\n"
    "  ivec2 size = textureSize(PICTURE, 0);\n"
    "  ivec2 at = ivec2(gl_FragCoord.xy);\n"
    "  OUTPUT_COLOR0 = texelFetch(PICTURE, ivec2(at.x, size.y - 1 - at.y), 0);\n"
    "}\n";

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  glDeleteShader(shader);
  return 0;
}

bool MakePass(GlesDevice::State& state) {
  if (state.upright_program) return true;
  GLuint vertex = Compile(GL_VERTEX_SHADER, kUprightVertex);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kUprightFragment);
  GLuint program = vertex && fragment ? glCreateProgram() : 0;
  if (program) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!program) {
    state.Log().Error("the device cannot build its upright copy of pictures; passes sample them as stored");
    return false;
  }
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "PICTURE"), 0);
  glUseProgram(0);
  glGenFramebuffers(1, &state.upright_framebuffer);
  state.upright_program = program;
  return true;
}

// Makes (or sizes) the copy's storage; false when the driver refuses it.
bool PrepareCopy(TextureRecord& texture) {
  const bool half = texture.format == PixelFormat::RGBA16F;
  if (texture.upright && texture.upright_width == texture.width && texture.upright_height == texture.height)
    return true;
  if (!texture.upright) glGenTextures(1, &texture.upright);
  glBindTexture(GL_TEXTURE_2D, texture.upright);
  glTexImage2D(GL_TEXTURE_2D, 0, half ? GL_RGBA16F : GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  texture.upright_width = texture.width;
  texture.upright_height = texture.height;
  return true;
}

}  // namespace

GLuint UprightTextureId(GlesDevice::State& state, TextureRecord& texture) {
  if (texture.attachment_of || texture.id == 0 || texture.width <= 0 || texture.height <= 0)
    return texture.id;
  const bool fresh = texture.upright && texture.owned && texture.upright_revision == texture.revision &&
                     texture.upright_width == texture.width && texture.upright_height == texture.height;
  if (fresh) {
    ApplySampling(texture.upright, state.Usable(texture.sampling));  // as the picture samples now
    return texture.upright;
  }
  if (!MakePass(state) || !PrepareCopy(texture)) return texture.id;
  glBindFramebuffer(GL_FRAMEBUFFER, state.upright_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.upright, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return texture.id;
  }
  glViewport(0, 0, texture.width, texture.height);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(state.upright_program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  if (MeshRecord* quad = state.Mesh(state.quad)) {
    glBindVertexArray(quad->vao);
    if (quad->indexed)
      glDrawElements(GL_TRIANGLES, quad->count, GL_UNSIGNED_INT, nullptr);
    else
      glDrawArrays(GL_TRIANGLES, 0, quad->count);
    glBindVertexArray(0);
  }
  ApplySampling(texture.upright, state.Usable(texture.sampling));
  if (texture.mipmaps || UsesMipmaps(texture.sampling.min_filter)) {
    glBindTexture(GL_TEXTURE_2D, texture.upright);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  texture.upright_revision = texture.revision;
  return texture.upright;
}

void DropUprightCopy(TextureRecord& texture) {
  if (texture.upright) glDeleteTextures(1, &texture.upright);
  texture.upright = 0;
  texture.upright_width = texture.upright_height = 0;
}

void DropUprightPass(GlesDevice::State& state) {
  if (state.upright_program) glDeleteProgram(state.upright_program);
  if (state.upright_framebuffer) glDeleteFramebuffers(1, &state.upright_framebuffer);
  state.upright_program = state.upright_framebuffer = 0;
}

}  // namespace glimmora::gpu
