/*
 * Implements a GPU device on OpenGL ES 3 whose textures, render targets, programs and meshes are
 * records in one shared State, reached from outside by numbered handles. Creation makes or checks
 * a context, then detects its features, which later narrow the formats and wraps a caller asks
 * for. Pixel data passes CheckBuffer before Upload sends it to GL. A render target's attachments
 * are texture records that own nothing: BindStorage fills in their GL ids from a TargetStorage,
 * which several targets may share. A new view size runs through SetViewSize and ResizeRenderTarget
 * back to BindStorage. The methods call GL directly, so the device's context has to be current on
 * the calling thread.
 */
#include "platform/gpu/gles_device.h"

#include <EGL/egl.h>
#include <GLES3/gl32.h>

#include <cmath>
#include <cstring>

#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/gpu/egl_context.h"
#include "platform/gpu/gles_device_state.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {
namespace {

using corelib::ILogSystem;

// The three values glTexImage2D needs for one pixel format: how GL stores it, which channels the
// client data has, and how each channel or packed pixel is encoded.
struct GlFormat {
  GLenum internal = 0;
  GLenum format = 0;
  GLenum type = 0;
};

// The three values of a row belong together: ES 3 accepts only certain combinations of internal
// format, format and type, so changing one alone can make the upload fail with a GL error.
GlFormat FormatOf(PixelFormat format) {
  switch (format) {
    case PixelFormat::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case PixelFormat::RGB8:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    // Auto stands for RGBA8 here too, matching the substitution CheckBuffer, Upload and
    // RenderableFormat make for themselves.
    case PixelFormat::Auto:
    case PixelFormat::RGBA8:
      return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case PixelFormat::RGBA16F:
      return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case PixelFormat::Depth24Stencil8:
      return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case PixelFormat::RG11B10F:
      // All three channels are packed into one 32-bit word, so a pixel is a single unsigned int
      // although the format names three channels.
      return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case PixelFormat::RGBA32F:
      return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

constexpr int kMaxTextureSize = 16384;

// Both bounds are inclusive at the top: 16384x1 passes, 16385x1 and 0x5 do not. The limit is a
// fixed one; the context's own is what MaxTextureSide asks GL for.
bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxTextureSize && height <= kMaxTextureSize;
}

}  // namespace

// Returns an empty string when the buffer can be uploaded, otherwise the reason as the end of a
// sentence that the caller starts and logs. Upload hands GL a bare pointer with no length, so this
// size check is what keeps GL from reading past the end of the pixels.
std::string CheckBuffer(const TextureBuffer& buffer) {
  if (!ValidSize(buffer.width, buffer.height))
    return "size " + std::to_string(buffer.width) + "x" + std::to_string(buffer.height) + " is out of range";
  const PixelFormat format = buffer.format == PixelFormat::Auto ? PixelFormat::RGBA8 : buffer.format;
  // Zero bytes per pixel marks a format with no client-side layout, and it would also make the
  // expected size below 0, so that an empty buffer matched.
  if (BytesPerPixel(format) == 0) return "the pixel format cannot be uploaded";
  // Widening the first factor keeps the product out of int: 16384x16384 at 8 bytes a pixel is
  // 2^31, one more than a 32-bit int holds. A 3x2 RGBA8 buffer at 4 bytes a pixel has to hold
  // exactly 24 bytes, with no padding between rows.
  const size_t expected = static_cast<size_t>(buffer.width) * buffer.height * BytesPerPixel(format);
  if (buffer.Bytes().size() != expected)
    return "it holds " + std::to_string(buffer.Bytes().size()) + " bytes where " + std::to_string(expected) +
           " are needed";
  return "";
}

namespace {

// Uploads rows top-down: texel row 0 is the image's top row (texture v 0 at the top).
void Upload(TextureRecord& record, const TextureBuffer& buffer, bool reallocate) {
  // The record must store the resolved format, because ChangeTextureBuffer compares against it to
  // decide whether the storage can be kept.
  const PixelFormat format = buffer.format == PixelFormat::Auto ? PixelFormat::RGBA8 : buffer.format;
  const GlFormat gl = FormatOf(format);
  glBindTexture(GL_TEXTURE_2D, record.id);
  // Rows are tightly packed. With GL's default alignment of 4, a 3 pixel wide RGB8 row of 9 bytes
  // would be read as 12, which skews the image and overruns the buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Zero means that a row is as long as the width. Unpack state belongs to the context, so in an
  // embedded device the host may have left another value.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Allocating anew is needed for a first upload or a changed size or format. Otherwise the pixels
  // are replaced in place, which is valid only while both still match what GL holds.
  if (reallocate) {
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internal), buffer.width, buffer.height, 0, gl.format,
                 gl.type, buffer.Bytes().data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, buffer.width, buffer.height, gl.format, gl.type,
                    buffer.Bytes().data());
  }
  record.width = buffer.width;
  record.height = buffer.height;
  record.format = format;
  ++record.revision;  // a bottom-up copy made before is out of date
  // The upload wrote level 0 alone, so the smaller levels have to be rebuilt from it each time.
  // With a mipmap filter and no complete chain, GL treats the texture as incomplete and samples
  // black. The caller therefore sets mipmaps and sampling on the record before calling Upload.
  if (record.mipmaps || UsesMipmaps(record.sampling.min_filter)) glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Tells whether a path starts with a prefix such as "ress:". The colon must sit at index 2 or
// later, so "C:/a.png" has none, and it must come before the first slash, so "dir/a:b" has none.
// With no slash at all, find gives npos, which is greater than any colon position, so "ress:a.png"
// counts.
bool HasPrefix(std::string_view path) {
  const size_t colon = path.find(':');
  return colon != std::string_view::npos && colon >= 2 && path.find('/') > colon;
}

// What the current context offers: its version and extensions.
ContextFeatures DetectFeatures() {
  ContextFeatures features;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Version 3.1 gives false; 3.2 and 4.0 give true.
  const bool es32 = major > 3 || (major == 3 && minor >= 2);
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (!name) continue;
    const std::string_view extension(name);
    // This extension makes the 32-bit, 16-bit and packed 11/11/10 float formats renderable, so it
    // switches on both flags; the next one covers half floats only.
    if (extension == "GL_EXT_color_buffer_float") features.float_targets = features.half_float_targets = true;
    if (extension == "GL_EXT_color_buffer_half_float") features.half_float_targets = true;
    if (extension == "GL_EXT_texture_border_clamp" || extension == "GL_OES_texture_border_clamp")
      features.border_clamp = true;
  }
  // Border clamp is part of core ES 3.2, so such a context need not list an extension for it.
  if (es32) features.border_clamp = true;
  // GL keeps error flags until they are read. Draining them here keeps errors raised before or
  // during the queries from being blamed on a later call.
  while (glGetError() != GL_NO_ERROR) {
  }
  return features;
}

// The names serve in the warnings and also as the keys that make RenderableFormat warn once per
// format, so each format that can fall back needs a name of its own.
std::string_view GlFormatName(PixelFormat format) {
  switch (format) {
    case PixelFormat::RG11B10F:
      return "R11F_G11F_B10F";
    case PixelFormat::RGBA32F:
      return "RGBA32F";
    case PixelFormat::RGBA16F:
      return "RGBA16F";
    default:
      return "RGBA8";
  }
}

}  // namespace

// A feature counts only when the context has it and the caller allows it, so RestrictFeatures can
// take features away but cannot add one that was not detected.
ContextFeatures GlesDevice::State::InUse() const {
  return {detected.float_targets && allowed.float_targets,
          detected.half_float_targets && allowed.half_float_targets,
          detected.border_clamp && allowed.border_clamp};
}

// Steps down until the format can be rendered to: RGBA32F or RG11B10F goes to RGBA16F without
// float targets, and that goes to RGBA8 without half-float targets. The order of the two checks
// matters, since the second has to see the result of the first. With neither feature, RGBA32F ends
// as RGBA8 and logs two warnings.
PixelFormat GlesDevice::State::RenderableFormat(PixelFormat asked) {
  const ContextFeatures features = InUse();
  PixelFormat format = asked == PixelFormat::Auto ? PixelFormat::RGBA8 : asked;
  auto fall = [&](PixelFormat to) {
    // The insert succeeds only the first time a name is seen, which limits the log to one warning
    // per format until RestrictFeatures clears the set. The name must be read before format is
    // overwritten below.
    if (reported_fallbacks.insert(std::string(GlFormatName(format))).second)
      Log().Warning("render target: " + std::string(GlFormatName(format)) +
                    " colour is not renderable on this context; " + std::string(GlFormatName(to)) +
                    " instead");
    format = to;
  };
  if ((format == PixelFormat::RG11B10F || format == PixelFormat::RGBA32F) && !features.float_targets)
    fall(PixelFormat::RGBA16F);
  if (format == PixelFormat::RGBA16F && !features.half_float_targets) fall(PixelFormat::RGBA8);
  return format;
}

// Returns what GL can be given, while the texture records go on holding what was asked;
// GetSampling therefore still reports ClampToBorder where the edge is used.
Sampling GlesDevice::State::Usable(const Sampling& sampling) {
  if (InUse().border_clamp ||
      (sampling.wrap_s != Wrap::ClampToBorder && sampling.wrap_t != Wrap::ClampToBorder))
    return sampling;
  // Shares the set with the format names; "border" is none of them, so the two kinds of warning do
  // not silence each other.
  if (reported_fallbacks.insert("border").second)
    Log().Warning(
        "texture sampling: this context has no border clamp; TW_CLAMP_TO_BORDER clamps to the edge");
  Sampling usable = sampling;
  if (usable.wrap_s == Wrap::ClampToBorder) usable.wrap_s = Wrap::ClampToEdge;
  if (usable.wrap_t == Wrap::ClampToBorder) usable.wrap_t = Wrap::ClampToEdge;
  return usable;
}

GLenum GlWrap(Wrap wrap) {
  switch (wrap) {
    case Wrap::ClampToEdge:
      return GL_CLAMP_TO_EDGE;
    case Wrap::Repeat:
      return GL_REPEAT;
    case Wrap::MirroredRepeat:
      return GL_MIRRORED_REPEAT;
    case Wrap::ClampToBorder:
      return GL_CLAMP_TO_BORDER;  // the border colour stays GL's (0, 0, 0, 0)
  }
  return GL_CLAMP_TO_EDGE;
}

GLenum GlFilter(Filter filter) {
  switch (filter) {
    case Filter::Nearest:
      return GL_NEAREST;
    case Filter::Linear:
      return GL_LINEAR;
    case Filter::NearestMipmapNearest:
      return GL_NEAREST_MIPMAP_NEAREST;
    case Filter::LinearMipmapNearest:
      return GL_LINEAR_MIPMAP_NEAREST;
    case Filter::NearestMipmapLinear:
      return GL_NEAREST_MIPMAP_LINEAR;
    case Filter::LinearMipmapLinear:
      return GL_LINEAR_MIPMAP_LINEAR;
  }
  return GL_LINEAR;
}

// Sets the parameters on the texture object itself and leaves the target unbound on the active
// unit. A caller that still needs the texture bound has to bind it again. Border clamp is passed
// straight through, so sampling that may use it goes through State::Usable first.
void ApplySampling(GLuint texture, const Sampling& sampling, GLenum target) {
  glBindTexture(target, texture);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(GlWrap(sampling.wrap_s)));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(GlWrap(sampling.wrap_t)));
  // A cube has a third axis but Sampling holds only two wraps, so R follows T.
  if (target == GL_TEXTURE_CUBE_MAP)
    glTexParameteri(target, GL_TEXTURE_WRAP_R, static_cast<GLint>(GlWrap(sampling.wrap_t)));
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GlFilter(sampling.min_filter)));
  // Magnification knows no mipmaps: a mipmap filter there means its base filter.
  const bool linear_mag = sampling.mag_filter == Filter::Linear ||
                          sampling.mag_filter == Filter::LinearMipmapNearest ||
                          sampling.mag_filter == Filter::LinearMipmapLinear;
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear_mag ? GL_LINEAR : GL_NEAREST);
  glBindTexture(target, 0);
}

namespace {

// The counterpart of ApplySampling for a sampler object. Its parameters are set by name, so no
// texture binding changes, and while it is bound to a unit GL uses them in place of the texture's
// own. That lets one GL texture be sampled in several ways.
void ApplySamplerObject(GLuint sampler, const Sampling& sampling) {
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(GlWrap(sampling.wrap_s)));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(GlWrap(sampling.wrap_t)));
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GlFilter(sampling.min_filter)));
  const bool linear_mag = sampling.mag_filter == Filter::Linear ||
                          sampling.mag_filter == Filter::LinearMipmapNearest ||
                          sampling.mag_filter == Filter::LinearMipmapLinear;
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear_mag ? GL_LINEAR : GL_NEAREST);
}

// Drops the record and the sampler object it owns, but not the GL texture: that is the caller's to
// delete, or belongs to a TargetStorage, a view's source or the host. An id with no record, such
// as an empty attachment slot, is ignored.
void ForgetTexture(GlesDevice::State& state, uint32_t id) {
  auto it = state.textures.find(id);
  if (it == state.textures.end()) return;
  if (it->second.sampler) glDeleteSamplers(1, &it->second.sampler);
  state.textures.erase(it);
}

}  // namespace

// Runs when the last target using the storage lets go of it, and needs the context current at that
// moment. It also cleans up after a failed AllocateStorage, which is why each id is tested before
// it is deleted.
TargetStorage::~TargetStorage() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  for (GLuint& id : color)
    if (id) glDeleteTextures(1, &id);
  if (depth_stencil) glDeleteTextures(1, &depth_stencil);
}

// Builds the frame buffer and its textures from storage.key, which the caller fills in first. On
// failure it returns false with the reason in error and leaves the objects already made in the
// storage, whose destructor frees them. Either way frame buffer 0 is bound afterwards, not the one
// bound before the call.
bool AllocateStorage(TargetStorage& storage, const Sampling& sampling, std::string& error) {
  const TargetStorageKey& key = storage.key;
  glGenFramebuffers(1, &storage.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, storage.framebuffer);
  const GlFormat color = FormatOf(key.format);
  // Render targets sample their colour without mipmaps.
  Sampling color_sampling = sampling;
  // Only level 0 is allocated below, so a mipmap filter would leave the texture incomplete and it
  // would sample as black.
  if (UsesMipmaps(color_sampling.min_filter)) color_sampling.min_filter = Filter::Linear;
  // GL wants slot i to be either attachment i or none. One colour gives {attachment 0, none}; no
  // colours gives two nones, which makes a depth-only target write no colour.
  GLenum buffers[2] = {GL_NONE, GL_NONE};
  for (int i = 0; i < key.colors; ++i) {
    glGenTextures(1, &storage.color[i]);
    glBindTexture(GL_TEXTURE_2D, storage.color[i]);
    // The null pointer reserves the memory without filling it, so the contents are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(color.internal), key.width, key.height, 0, color.format,
                 color.type, nullptr);
    // This unbinds the texture, which does no harm here: the attach call below takes the texture
    // by name.
    ApplySampling(storage.color[i], color_sampling);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D,
                           storage.color[i], 0);
    buffers[i] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
  }
  glDrawBuffers(2, buffers);
  if (key.depth_stencil) {
    const GlFormat depth = FormatOf(PixelFormat::Depth24Stencil8);
    glGenTextures(1, &storage.depth_stencil);
    glBindTexture(GL_TEXTURE_2D, storage.depth_stencil);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(depth.internal), key.width, key.height, 0, depth.format,
                 depth.type, nullptr);
    // ES 3 does not filter depth textures linearly unless a compare mode is set; with any other
    // filter than nearest, the texture would be incomplete when sampled.
    ApplySampling(storage.depth_stencil,
                  Sampling{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, storage.depth_stencil,
                           0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // The check applies to the bound frame buffer, so it has to come before the unbinding on the
  // next line.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", status);
    error = std::string("the frame buffer is incomplete (status ") + code + ")";
    return false;
  }
  return true;
}

// --- Creation ---

GlesDevice::GlesDevice(std::unique_ptr<EglContext> context)
    : context_(std::move(context)), state_(std::make_unique<State>()) {
  state_->embedded = !context_;
  state_->resolver = DefaultPathResolver();
  state_->detected = DetectFeatures();
  state_->quad = CreateMesh(QuadMesh(false));
  state_->flipped_quad = CreateMesh(QuadMesh(true));
  // What a bound texture that holds nothing samples: one transparent black texel.
  const uint8_t clear[4] = {0, 0, 0, 0};
  glGenTextures(1, &state_->transparent);
  glBindTexture(GL_TEXTURE_2D, state_->transparent);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
  glBindTexture(GL_TEXTURE_2D, 0);
  ApplySampling(state_->transparent,
                Sampling{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
}

ContextFeatures GlesDevice::Features() const {
  return state_->InUse();
}

// Affects choices made from now on. Targets that already exist keep the format they were given,
// even when they are resized later.
void GlesDevice::RestrictFeatures(const ContextFeatures& allowed) {
  state_->allowed = allowed;
  state_->reported_fallbacks.clear();  // a new setting: each fallback is said again, once
}

std::unique_ptr<GlesDevice> GlesDevice::CreateHeadless() {
  auto context = EglContext::CreateHeadless();
  if (!context) {
    corelib::LogError("GPU device: no headless OpenGL ES context could be made");
    return nullptr;
  }
  return std::unique_ptr<GlesDevice>(new GlesDevice(std::move(context)));
}

// Adopts the context the host has current and takes its bound frame buffer, at the size of its
// viewport, as the output. The device does not own that context, so the host has to keep it alive
// and current whenever the device is used or destroyed.
std::unique_ptr<GlesDevice> GlesDevice::CreateEmbedded() {
  if (!EglContext::HasCurrentContext()) {
    corelib::LogError("GPU device: embedding needs a current OpenGL ES context on this thread");
    return nullptr;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // ES contexts report a string such as "OpenGL ES 3.2 ...", while desktop GL starts with a bare
  // number, so this turns away both desktop contexts and ES 2.
  if (!version || !std::strstr(version, "OpenGL ES 3")) {
    corelib::LogError(std::string("GPU device: the current context is not OpenGL ES 3 (") +
                      (version ? version : "no version") + ")");
    return nullptr;
  }
  // The host's bindings are read before the device is built, because its constructor issues GL
  // calls of its own.
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::unique_ptr<GlesDevice> device(new GlesDevice(nullptr));
  // A viewport is x, y, width, height, so indexes 2 and 3 are the size. If it is empty,
  // WrapHostFramebuffer refuses it and the output stays unset, in which case GetOutputTarget makes
  // a target on first use.
  device->state_->view_width = viewport[2];
  device->state_->view_height = viewport[3];
  device->state_->output =
      device->WrapHostFramebuffer(static_cast<uint32_t>(framebuffer), viewport[2], viewport[3]);
  return device;
}

GlesDevice::~GlesDevice() {
  // GL deletes act on whichever context is current, so the device's own is selected first. An
  // embedded device has none and relies on the host's.
  if (context_) context_->MakeCurrent();
  for (auto& [id, texture] : state_->textures) {
    // Host textures and views are not owned and must survive here. Attachments are not owned
    // either: their GL textures go with the TargetStorage when the state is reset.
    if (texture.owned && texture.id) glDeleteTextures(1, &texture.id);
    DropUprightCopy(texture);
  }
  DropUprightPass(*state_);
  if (state_->transparent) glDeleteTextures(1, &state_->transparent);
  for (auto& [id, program] : state_->programs) {
    glDeleteProgram(program.gl.id);
    for (const auto& [samplers, turned] : program.turned)
      if (turned) glDeleteProgram(turned->id);
  }
  for (auto& [id, mesh] : state_->meshes) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(7, mesh.buffers);
  }
  state_.reset();  // frees the target storages while the context is current
}

int GlesDevice::MaxTextureSide() const {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

bool GlesDevice::IsEmbedded() const {
  return state_->embedded;
}
// An embedded device cannot switch contexts; it only reports whether the host has one current.
bool GlesDevice::MakeCurrent() {
  return context_ ? context_->MakeCurrent() : EglContext::HasCurrentContext();
}
size_t GlesDevice::CachedProgramCount() const {
  return state_->programs.size();
}
// An empty resolver brings back the default, so the stored one can be called without a check.
void GlesDevice::SetPathResolver(PathResolver resolver) {
  state_->resolver = resolver ? std::move(resolver) : DefaultPathResolver();
}

void GlesDevice::BindServices(const DeviceServices& services) {
  state_->services = services;
}

// --- Textures ---

TextureHandle GlesDevice::CreateTextureFromFile(std::string_view path, const TextureFileOptions& options) {
  const DeviceServices services = state_->Services();
  auto& log = *services.log;
  const std::string file = state_->resolver(path);
  if (file.empty()) {
    log.Error("texture " + std::string(path) + ": the path cannot be resolved");
    return {};
  }
  // Read through the file service, so a file of a package is opened inside its package folder.
  std::string error;
  auto bytes = services.files->ReadPackageFileBytes(file, "texture", kMaxReadBytes, error);
  if (!bytes) {
    log.Error("texture " + std::string(path) + " cannot be read: " + error);
    return {};
  }
  // Four channels are asked for whatever the file holds, which matches the RGBA8 buffer built from
  // the pixels below.
  auto image = DecodeImage(*bytes, 4, path, services.limits->Bounds());
  if (!image) return {};
  TextureBuffer buffer{image->width, image->height, PixelFormat::RGBA8, std::move(image->pixels)};
  if (std::string fault = CheckBuffer(buffer); !fault.empty()) {
    log.Error("texture " + std::string(path) + ": " + fault);
    return {};
  }
  TextureRecord record;
  glGenTextures(1, &record.id);
  record.sampling = options.sampling;
  record.mipmaps = options.mipmaps;
  // The size has to be taken before the bytes may be moved into the record below.
  record.file_size = static_cast<int64_t>(bytes->size());
  ApplySampling(record.id, state_->Usable(record.sampling));
  Upload(record, buffer, true);
  if (options.keep_source) record.source = std::move(*bytes);
  TextureHandle handle{state_->Next()};
  state_->textures.emplace(handle.id, std::move(record));
  return handle;
}

TextureHandle GlesDevice::CreateTextureFromBuffer(const TextureBuffer& buffer, const Sampling& sampling) {
  if (std::string fault = CheckBuffer(buffer); !fault.empty()) {
    state_->Log().Error("texture buffer: " + fault);
    return {};
  }
  TextureRecord record;
  glGenTextures(1, &record.id);
  record.sampling = sampling;
  ApplySampling(record.id, state_->Usable(sampling));
  Upload(record, buffer, true);
  TextureHandle handle{state_->Next()};
  state_->textures.emplace(handle.id, std::move(record));
  return handle;
}

// Registers a texture the host made. It is marked as not owned, so neither DestroyTexture nor the
// destructor deletes it, and ChangeTextureBuffer refuses it. The size is the caller's word and is
// not compared with GL. glIsTexture is false for a name that was generated but never bound, so
// such a name is refused.
TextureHandle GlesDevice::WrapHostTexture(uint32_t gl_id, int width, int height) {
  if (gl_id == 0 || !glIsTexture(gl_id)) {
    state_->Log().Error("host texture " + std::to_string(gl_id) + " is not a texture of the current context");
    return {};
  }
  TextureRecord record;
  record.id = gl_id;
  record.owned = false;
  record.width = width;
  record.height = height;
  TextureHandle handle{state_->Next()};
  state_->textures.emplace(handle.id, std::move(record));
  return handle;
}

bool GlesDevice::ChangeTextureBuffer(TextureHandle texture, const TextureBuffer& buffer) {
  auto& log = state_->Log();
  TextureRecord* record = state_->Texture(texture);
  if (!record) {
    log.Error("ChangeTextureBuffer: unknown texture");
    return false;
  }
  if (!record->owned || record->attachment_of) {
    log.Error("ChangeTextureBuffer: the texture belongs to the host or a render target");
    return false;
  }
  if (record->cube) {
    log.Error("ChangeTextureBuffer: a cube texture takes its six faces at once");
    return false;
  }
  if (std::string fault = CheckBuffer(buffer); !fault.empty()) {
    log.Error("ChangeTextureBuffer: " + fault);
    return false;
  }
  const PixelFormat format = buffer.format == PixelFormat::Auto ? PixelFormat::RGBA8 : buffer.format;
  // When size and format both match, the existing storage is overwritten; any difference makes
  // Upload allocate it anew. The GL id stays the same in both cases, so handles and views of the
  // texture remain usable.
  const bool same =
      record->width == buffer.width && record->height == buffer.height && record->format == format;
  Upload(*record, buffer, !same);
  return true;
}

bool GlesDevice::SetSampling(TextureHandle texture, const Sampling& sampling) {
  TextureRecord* record = state_->Texture(texture);
  if (!record) {
    state_->Log().Error("SetSampling: unknown texture");
    return false;
  }
  record->sampling = sampling;
  // Only the view's sampler changes; the texture it shares with its source keeps its own
  // parameters.
  if (record->sampler) {  // a view's own sampling
    ApplySamplerObject(record->sampler, state_->Usable(sampling));
    return true;
  }
  const GLenum target = record->cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  ApplySampling(record->id, state_->Usable(sampling), target);
  // The texture may have been uploaded under a filter that needed no mipmaps, so the chain is
  // built now. Attachments are left out, because they have level 0 alone.
  if (UsesMipmaps(sampling.min_filter) && !record->attachment_of) {
    glBindTexture(target, record->id);
    glGenerateMipmap(target);
    glBindTexture(target, 0);
  }
  return true;
}

std::optional<Sampling> GlesDevice::GetSampling(TextureHandle texture) const {
  const TextureRecord* record = state_->Texture(texture);
  if (!record) return std::nullopt;
  return record->sampling;
}

TextureSize GlesDevice::GetSize(TextureHandle texture) const {
  const TextureRecord* record = state_->Texture(texture);
  return record ? TextureSize{record->width, record->height} : TextureSize{};
}

int64_t GlesDevice::GetFileSize(TextureHandle texture) const {
  const TextureRecord* record = state_->Texture(texture);
  return record ? record->file_size : -1;
}

// Gives a copy of the encoded file, not the decoded pixels. It is empty for an unknown handle and
// for a texture loaded without keep_source.
std::optional<std::vector<uint8_t>> GlesDevice::GetSourceBytes(TextureHandle texture) const {
  const TextureRecord* record = state_->Texture(texture);
  if (!record) return std::nullopt;
  return record->source;
}

void GlesDevice::DestroyTexture(TextureHandle texture) {
  auto it = state_->textures.find(texture.id);
  if (it == state_->textures.end()) return;
  // The GL texture belongs to a storage that other targets may share, so deleting it here would
  // break them as well.
  if (it->second.attachment_of) {
    state_->Log().Warning("DestroyTexture: a render target's attachment goes with its target");
    return;
  }
  if (it->second.owned) glDeleteTextures(1, &it->second.id);
  DropUprightCopy(it->second);
  ForgetTexture(*state_, texture.id);
}

uint32_t GlesDevice::GetGlTextureId(TextureHandle texture) const {
  const TextureRecord* record = state_->Texture(texture);
  return record ? record->id : 0;
}

// --- Render targets ---

namespace {

// Gives the target storage of its current size, shared with the other lettered targets of the
// same key, and points its attachment textures at it.
bool BindStorage(GlesDevice::State& state, RenderTargetRecord& target) {
  TargetStorageKey key{target.desc.swap_tag,          target.width,  target.height,
                       target.desc.color_attachments, target.format, target.desc.depth_stencil};
  std::shared_ptr<TargetStorage> storage;
  // The table holds weak references, so it does not keep a storage alive by itself. An entry whose
  // targets are gone gives null from lock, and a new storage then replaces it. Unique targets
  // neither look here nor register themselves.
  if (key.tag != SwapTag::Unique) {
    auto it = state.shared_storage.find(key);
    if (it != state.shared_storage.end()) storage = it->second.lock();
  }
  if (!storage) {
    storage = std::make_shared<TargetStorage>();
    storage->key = key;
    std::string error;
    if (!AllocateStorage(*storage, state.Usable(target.desc.sampling), error)) {
      state.Log().Error("render target " + std::to_string(key.width) + "x" + std::to_string(key.height) +
                        ": " + error);
      return false;
    }
    if (key.tag != SwapTag::Unique) state.shared_storage[key] = storage;
  }
  target.storage = std::move(storage);
  for (int i = 0; i < 3; ++i) {
    TextureRecord* texture = state.Texture(target.attachments[i]);
    if (!texture) continue;
    // Slots 0 and 1 are the colours and slot 2 is depth-stencil; slots the target does not have
    // were skipped above.
    texture->id = i < 2 ? target.storage->color[i] : target.storage->depth_stencil;
    texture->width = target.width;
    texture->height = target.height;
  }
  return true;
}

}  // namespace

RenderTargetHandle GlesDevice::CreateRenderTarget(const RenderTargetDesc& desc) {
  auto& log = state_->Log();
  if (!ValidSize(desc.width, desc.height)) {
    log.Error("render target: size " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
              " is out of range");
    return {};
  }
  if (desc.color_attachments < 0 || desc.color_attachments > 2) {
    log.Error("render target: " + std::to_string(desc.color_attachments) +
              " colour attachments (0 to 2 are possible)");
    return {};
  }
  const PixelFormat asked = desc.color_format == PixelFormat::Auto ? PixelFormat::RGBA8 : desc.color_format;
  if (asked != PixelFormat::RGBA8 && asked != PixelFormat::RGBA16F && asked != PixelFormat::RG11B10F &&
      asked != PixelFormat::RGBA32F) {
    log.Error("render target: colour attachments are RGBA8, RGBA16F, R11F_G11F_B10F or RGBA32F");
    return {};
  }
  // The format is settled once and kept in the record. BindStorage reads it from there rather than
  // from desc, so a resize allocates the same one.
  const PixelFormat format = state_->RenderableFormat(asked);
  // The number is taken before the target is stored, because each attachment record below has to
  // name its target.
  RenderTargetHandle handle{state_->Next()};
  RenderTargetRecord record;
  record.desc = desc;
  record.format = format;
  record.width = desc.width;
  record.height = desc.height;
  record.follows_view = desc.resize_with_view;
  // Sets the share of the view the target takes when the view changes. A given fraction wins;
  // otherwise it comes from the present sizes, so 640 wide in a 1280 wide view is 0.5. The target
  // itself still starts at the size in desc.
  if (desc.view_fraction) {
    record.scale_x = desc.view_fraction->x;
    record.scale_y = desc.view_fraction->y;
  } else if (state_->view_width > 0 && state_->view_height > 0) {
    record.scale_x = static_cast<float>(desc.width) / static_cast<float>(state_->view_width);
    record.scale_y = static_cast<float>(desc.height) / static_cast<float>(state_->view_height);
  } else {
    // No view size is known yet, so the fraction is worked out at the first SetViewSize.
    record.scale_pending = true;
  }
  for (int i = 0; i < 3; ++i) {
    const bool present = i < 2 ? i < desc.color_attachments : desc.depth_stencil;
    if (!present) continue;
    TextureRecord texture;
    texture.owned = false;
    texture.attachment_of = handle;
    texture.format = i < 2 ? format : PixelFormat::Depth24Stencil8;
    texture.sampling = desc.sampling;
    TextureHandle texture_handle{state_->Next()};
    state_->textures.emplace(texture_handle.id, texture);
    record.attachments[i] = texture_handle;
  }
  if (!BindStorage(*state_, record)) {
    // The attachment records were added before the storage existed, so they have to be taken out
    // again. Empty handles match no record and erase nothing.
    for (TextureHandle texture : record.attachments) state_->textures.erase(texture.id);
    return {};
  }
  state_->targets.emplace(handle.id, std::move(record));
  return handle;
}

// Registers a frame buffer the host made. The record has no storage, and that is how the other
// methods recognise a target whose memory the device does not manage. Id 0, the default frame
// buffer, is accepted without asking, since glIsFramebuffer is false for it.
RenderTargetHandle GlesDevice::WrapHostFramebuffer(uint32_t gl_framebuffer, int width, int height) {
  if (!ValidSize(width, height)) {
    state_->Log().Error("host frame buffer: size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is out of range");
    return {};
  }
  if (gl_framebuffer != 0 && !glIsFramebuffer(gl_framebuffer)) {
    state_->Log().Error("host frame buffer " + std::to_string(gl_framebuffer) +
                        " is not a frame buffer of the current context");
    return {};
  }
  RenderTargetRecord record;
  record.width = width;
  record.height = height;
  record.host_framebuffer = gl_framebuffer;
  record.follows_view = false;
  RenderTargetHandle handle{state_->Next()};
  state_->targets.emplace(handle.id, std::move(record));
  return handle;
}

// Attachment values index the slots directly, so their order must match: first colour, second
// colour, depth-stencil. A part the target lacks gives an empty handle.
TextureHandle GlesDevice::GetAttachment(RenderTargetHandle target, Attachment attachment) {
  const RenderTargetRecord* record = state_->Target(target);
  if (!record) return {};
  return record->attachments[static_cast<int>(attachment)];
}

// An empty handle means the current output. Unknown targets and target views come back with known
// unset.
TargetFacts GlesDevice::DescribeTarget(RenderTargetHandle target) const {
  if (!target) target = state_->output;
  const RenderTargetRecord* record = state_->Target(target);
  TargetFacts facts;
  if (!record || record->view) return facts;
  facts.known = true;
  facts.width = record->width;
  facts.height = record->height;
  if (!record->storage) {
    facts.host = true;
    // Bit 32 keeps host ids apart from the device's own: host frame buffer 3 becomes 0x100000003,
    // while a storage with frame buffer 3 stays 3. It also makes host frame buffer 0 a non-zero
    // value.
    facts.storage = (uint64_t{1} << 32) | record->host_framebuffer;
    return facts;
  }
  const TargetStorageKey& key = record->storage->key;
  facts.transient = key.tag != SwapTag::Unique;
  facts.storage = record->storage->framebuffer;
  facts.colors = key.colors;
  facts.format = key.format;
  facts.depth_stencil = key.depth_stencil;
  for (size_t i = 0; i < 3; ++i)
    if (const TextureRecord* texture = state_->Texture(record->attachments[i]))
      facts.attachments[i] = texture->id;
  return facts;
}

TextureHandle GlesDevice::CreateTextureView(TextureHandle texture, bool turned,
                                            std::optional<Sampling> sampling) {
  const TextureRecord* source = state_->Texture(texture);
  if (!source || source->id == 0) {
    state_->Log().Error("CreateTextureView: unknown texture");
    return {};
  }
  // The view starts as a copy and then gives up whatever the source must keep to itself. Not being
  // owned, it can be destroyed without deleting the GL texture, and with attachment_of cleared,
  // DestroyTexture accepts it even when the source is an attachment.
  TextureRecord view = *source;
  view.owned = false;
  view.attachment_of = {};
  view.source.reset();
  view.view = true;
  view.upright = 0;  // the source's bottom-up copy stays the source's
  view.upright_width = view.upright_height = 0;
  // Turning is relative to the source, so turning a view that is already turned gives an upright
  // one again.
  view.turned = turned != source->turned;
  // Cleared because two records holding the same sampler would both delete it. If the source has
  // one and no sampling was passed in, a new sampler with the same settings is made below.
  view.sampler = 0;
  if (!sampling && source->sampler) sampling = source->sampling;
  if (sampling) {
    glGenSamplers(1, &view.sampler);
    ApplySamplerObject(view.sampler, *sampling);
    view.sampling = *sampling;
  }
  TextureHandle handle{state_->Next()};
  state_->textures.emplace(handle.id, std::move(view));
  return handle;
}

// The target has no storage of its own, only a view of the texture in its first slot.
// DestroyRenderTarget forgets that view and leaves the texture itself alone.
RenderTargetHandle GlesDevice::CreateTargetView(TextureHandle texture) {
  const TextureRecord* colour = state_->Texture(texture);
  if (!colour) {
    state_->Log().Error("CreateTargetView: unknown texture");
    return {};
  }
  RenderTargetRecord record;
  record.width = colour->width;
  record.height = colour->height;
  record.view = true;
  record.attachments[0] = CreateTextureView(texture, false);
  RenderTargetHandle handle{state_->Next()};
  state_->targets.emplace(handle.id, std::move(record));
  return handle;
}

// The GL texture id serves as the identity, so a texture and its views give the same value, as do
// attachments of targets that share a storage.
uint64_t GlesDevice::StorageOf(TextureHandle texture) const {
  const TextureRecord* record = state_->Texture(texture);
  return record ? record->id : 0;
}

PixelFormat GlesDevice::GetTargetFormat(RenderTargetHandle target) const {
  const RenderTargetRecord* record = state_->Target(target);
  return record ? record->format : PixelFormat::Auto;
}

TextureSize GlesDevice::GetTargetSize(RenderTargetHandle target) const {
  const RenderTargetRecord* record = state_->Target(target);
  return record ? TextureSize{record->width, record->height} : TextureSize{};
}

uint32_t GlesDevice::GetGlFramebufferId(RenderTargetHandle target) const {
  const RenderTargetRecord* record = state_->Target(target);
  if (!record) return 0;
  return record->storage ? record->storage->framebuffer : record->host_framebuffer;
}

bool GlesDevice::ResizeRenderTarget(RenderTargetHandle target, int width, int height) {
  RenderTargetRecord* record = state_->Target(target);
  if (!record) {
    state_->Log().Error("ResizeRenderTarget: unknown target");
    return false;
  }
  if (!ValidSize(width, height)) {
    state_->Log().Error("ResizeRenderTarget: size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is out of range");
    return false;
  }
  if (record->width == width && record->height == height) return true;
  if (!record->storage) {  // a host frame buffer: the host sized it, the device only learns the size
    record->width = width;
    record->height = height;
    return true;
  }
  const int old_width = record->width, old_height = record->height;
  // This reference keeps the old storage alive until the resize has succeeded or been undone.
  // After a success it is freed on return, unless another target still uses it.
  auto old_storage = record->storage;
  record->width = width;
  record->height = height;
  if (!BindStorage(*state_, *record)) {
    record->width = old_width;
    record->height = old_height;
    record->storage = old_storage;
    BindStorage(*state_, *record);
    return false;
  }
  return true;
}

void GlesDevice::SetResizeWithView(RenderTargetHandle target, bool follow) {
  RenderTargetRecord* record = state_->Target(target);
  if (!record || !record->storage) return;
  record->follows_view = follow;
  // A target given its fraction keeps it; any other takes the fraction it stands at now.
  if (follow && !record->desc.view_fraction && state_->view_width > 0 && state_->view_height > 0) {
    record->scale_pending = false;
    record->scale_x = static_cast<float>(record->width) / static_cast<float>(state_->view_width);
    record->scale_y = static_cast<float>(record->height) / static_cast<float>(state_->view_height);
  }
}

void GlesDevice::SetViewSize(int width, int height) {
  if (!ValidSize(width, height)) {
    state_->Log().Error("SetViewSize: size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is out of range");
    return;
  }
  // Without a change of size, no target is touched.
  if (state_->view_width == width && state_->view_height == height) return;
  state_->view_width = width;
  state_->view_height = height;
  // Resizing while looping over the targets works because ResizeRenderTarget changes records in
  // place and adds or removes none in this map.
  for (auto& [id, record] : state_->targets) {
    if (!record.follows_view) continue;
    // This is the first view size such a target sees, so it defines the fraction and the target
    // keeps its size. A 256 wide target in a 1024 wide view gets 0.25 and becomes 512 wide once
    // the view is 2048.
    if (record.scale_pending) {
      record.scale_pending = false;
      record.scale_x = static_cast<float>(record.width) / static_cast<float>(width);
      record.scale_y = static_cast<float>(record.height) / static_cast<float>(height);
      continue;
    }
    // Rounded to the nearest pixel, with at least 1, since a narrow view can round a small
    // fraction down to 0, which ResizeRenderTarget refuses: 0.01 of 40 is 0.4, which becomes 0 and
    // then 1.
    const int w = std::max(1, static_cast<int>(std::lround(record.scale_x * static_cast<float>(width))));
    const int h = std::max(1, static_cast<int>(std::lround(record.scale_y * static_cast<float>(height))));
    ResizeRenderTarget(RenderTargetHandle{id}, w, h);
  }
  if (state_->embedded) {
    // The host's frame buffer does not follow the view in the loop above, so its recorded size is
    // updated here. No GL call is needed, since the host sizes the real one.
    if (RenderTargetRecord* output = state_->Target(state_->output); output && !output->storage) {
      output->width = width;
      output->height = height;
    }
  }
}

TextureSize GlesDevice::GetViewSize() const {
  return {state_->view_width, state_->view_height};
}

// Makes the output on first use, and again after it was destroyed or set to an empty handle. Until
// a view size is known it is a 1x1 placeholder.
RenderTargetHandle GlesDevice::GetOutputTarget() {
  if (!state_->Target(state_->output)) {
    RenderTargetDesc desc;
    desc.width = state_->view_width > 0 ? state_->view_width : 1;
    desc.height = state_->view_height > 0 ? state_->view_height : 1;
    desc.depth_stencil = true;
    state_->output = CreateRenderTarget(desc);
    if (RenderTargetRecord* output = state_->Target(state_->output)) {
      // Left pending, a 1x1 placeholder would take 1/width as its fraction at the first
      // SetViewSize and stay one pixel wide.
      output->scale_pending = false;  // the output is the whole view, whenever the view is known
      output->scale_x = output->scale_y = 1.0f;
    }
  }
  return state_->output;
}

void GlesDevice::SetOutputTarget(RenderTargetHandle target) {
  if (target && !state_->Target(target)) {
    state_->Log().Error("SetOutputTarget: unknown target");
    return;
  }
  state_->output = target;
}

// Other targets may share the storage, so only this target's hold on it is dropped; the GL objects
// go with the last holder.
void GlesDevice::DestroyRenderTarget(RenderTargetHandle target) {
  auto it = state_->targets.find(target.id);
  if (it == state_->targets.end()) return;
  for (TextureHandle texture : it->second.attachments) ForgetTexture(*state_, texture.id);
  state_->targets.erase(it);
  // Clearing the output makes GetOutputTarget create a new one instead of returning a dead handle.
  if (state_->output == target) state_->output = {};
  // This has to follow the erase above, because the storage's last reference may have been the one
  // in that record.
  std::erase_if(state_->shared_storage, [](const auto& entry) { return entry.second.expired(); });
}

// Resolves a path relative to the file that names it: prefixed and absolute paths as they are,
// others inside the naming file's folder.
std::string ResolveBeside(const PathResolver& resolver, std::string_view path, std::string_view naming_file) {
  // A prefixed or absolute path already names its place, so the naming file has no say in it.
  if (HasPrefix(path) || path.starts_with('/')) return resolver(path);
  // The naming file's folder: up to its last "/", or its prefix alone ("ress:" for a file at the
  // top of its folder, "ress:green.material").
  size_t end = naming_file.rfind('/');
  if (end == std::string_view::npos && HasPrefix(naming_file)) end = naming_file.find(':');
  // The naming file has neither folder nor prefix, so there is nothing to put in front.
  if (end == std::string_view::npos) return resolver(path);
  std::string_view relative = path;
  while (relative.starts_with("./")) relative.remove_prefix(2);
  // The substring keeps the slash or colon at its end: "ress:mats/a.material" with "./b.png" gives
  // "ress:mats/b.png", and "ress:green.material" gives "ress:b.png". A leading "../" is not folded
  // here but handed to the resolver as it is.
  return resolver(std::string(naming_file.substr(0, end + 1)) + std::string(relative));
}

}  // namespace glimmora::gpu
