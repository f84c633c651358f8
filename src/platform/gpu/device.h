#pragma once
// The GPU device: one abstract interface over textures, render targets, materials, meshes and
// draws. GlesDevice draws with OpenGL ES 3.0 (headless, or on the host's current context).
// Every failure is logged and answered with a null handle or false, never a crash.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/device_services.h"
#include "platform/gpu/device_stats.h"
#include "platform/gpu/draw_call.h"
#include "platform/gpu/handles.h"
#include "platform/gpu/image.h"
#include "platform/gpu/mesh_data.h"
#include "platform/gpu/mesh_outline.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu/render_target_types.h"
#include "platform/gpu/texture_types.h"
#include "platform/gpu/uniform_value.h"
#include "platform/material_text/render_state.h"

namespace glimmora::gpu {

class IDevice {
 public:
  virtual ~IDevice() = default;

  // True when the device draws with OpenGL (host texture and frame-buffer ids mean something).
  virtual bool IsUsingOpenGL() const = 0;
  // The OpenGL id of a texture (what a host samples it by in the shared context); 0 when unknown or
  // when the device does not draw with OpenGL.
  virtual uint32_t GetGlTextureId(TextureHandle texture) const {
    (void)texture;
    return 0;
  }

  // Paths of materials, shader includes and texture files pass through the resolver.
  virtual void SetPathResolver(PathResolver resolver) = 0;
  // The runtime services the device logs to and reads files through from now on (device_services.h);
  // unbound (the default), it takes the current runtime's at each call.
  virtual void BindServices(const DeviceServices& services) { (void)services; }

  // --- Textures ---
  virtual TextureHandle CreateTextureFromFile(std::string_view path, const TextureFileOptions& options) = 0;
  virtual TextureHandle CreateTextureFromBuffer(const TextureBuffer& buffer, const Sampling& sampling) = 0;
  // A cube texture (sampled by a samplerCube), mipmapped when the minifying filter needs it; none,
  // logged, when a face is missing, not square or not the size and format of the others.
  virtual TextureHandle CreateCubeTexture(const CubeFaces& faces, const Sampling& sampling) {
    (void)faces;
    (void)sampling;
    return {};
  }
  // Replaces mip level `level` (1 and above) of a cube texture with six faces of that level's size
  // (the base size halved per level, at least 1) and the cube's format: a sky whose levels come from
  // files of their own. False, logged, for another texture or faces that do not fit.
  virtual bool SetCubeLevel(TextureHandle cube, int level, const CubeFaces& faces) {
    (void)cube;
    (void)level;
    (void)faces;
    return false;
  }
  // A texture made by the host, used by its id: sampled, never owned nor deleted.
  virtual TextureHandle WrapHostTexture(uint32_t gl_id, int width, int height) = 0;
  // New pixels; a new size or format reallocates the storage.
  virtual bool ChangeTextureBuffer(TextureHandle texture, const TextureBuffer& buffer) = 0;
  virtual bool SetSampling(TextureHandle texture, const Sampling& sampling) = 0;
  virtual std::optional<Sampling> GetSampling(TextureHandle texture) const = 0;
  virtual TextureSize GetSize(TextureHandle texture) const = 0;  // {0, 0} when unknown
  virtual int64_t GetFileSize(TextureHandle texture) const = 0;  // -1 when not from a file
  // The file's bytes when the texture was made with keep_source and the file loaded; else nothing.
  virtual std::optional<std::vector<uint8_t>> GetSourceBytes(TextureHandle texture) const = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;

  // --- Render targets ---
  virtual RenderTargetHandle CreateRenderTarget(const RenderTargetDesc& desc) = 0;
  // The host's frame buffer, used by its id (0 is the default frame buffer); never deleted.
  virtual RenderTargetHandle WrapHostFramebuffer(uint32_t gl_framebuffer, int width, int height) = 0;
  virtual TextureHandle GetAttachment(RenderTargetHandle target, Attachment attachment) = 0;
  virtual TextureSize GetTargetSize(RenderTargetHandle target) const = 0;
  // The colour format a target holds (after any fallback of the device); Auto when unknown.
  virtual PixelFormat GetTargetFormat(RenderTargetHandle target) const {
    (void)target;
    return PixelFormat::RGBA8;
  }
  virtual bool ResizeRenderTarget(RenderTargetHandle target, int width, int height) = 0;
  virtual void SetResizeWithView(RenderTargetHandle target, bool follow) = 0;
  // The view size; targets that follow the view take their fraction of it.
  virtual void SetViewSize(int width, int height) = 0;
  virtual TextureSize GetViewSize() const = 0;
  // Where draws without a target go: headless, a target of the device's own at the view size;
  // embedded, the frame buffer that was bound when the device was made. A host may give another.
  virtual RenderTargetHandle GetOutputTarget() = 0;
  virtual void SetOutputTarget(RenderTargetHandle target) = 0;
  virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;

  // --- Materials ---
  // Parses, assembles and links (programs are compiled once per source and cached). A material
  // that fails answers a null handle; the fault is logged with the material's path.
  virtual MaterialHandle CreateMaterialFromFile(std::string_view path) = 0;
  virtual MaterialHandle CreateMaterialFromText(std::string_view text, std::string_view name) = 0;
  virtual bool SetParameter(MaterialHandle material, std::string_view name, const UniformValue& value) = 0;
  virtual std::optional<UniformValue> GetParameter(MaterialHandle material, std::string_view name) const = 0;
  virtual bool HasUniform(MaterialHandle material, std::string_view name) const = 0;
  // Why the value cannot be set on the material's uniform of that name (a value of another kind than
  // the uniform, a vector array of another element type or longer than the uniform's array), or
  // empty when it can, as for a name the shader does not declare and an unknown material. SetParameter
  // refuses a misfit with this as its logged error.
  virtual std::string ParameterMisfit(MaterialHandle material, std::string_view name,
                                      const UniformValue& value) const = 0;
  virtual std::optional<material_text::RenderState> GetRenderState(MaterialHandle material) const = 0;
  virtual bool SetRenderState(MaterialHandle material, const material_text::RenderState& state) = 0;
  virtual ProgramHandle GetProgram(MaterialHandle material) const = 0;
  virtual void DestroyMaterial(MaterialHandle material) = 0;

  // --- Meshes ---
  virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
  virtual bool UpdateMesh(MeshHandle mesh, const MeshData& data) = 0;
  virtual void DestroyMesh(MeshHandle mesh) = 0;

  // --- Drawing ---
  virtual bool Clear(RenderTargetHandle target, uint32_t flags, const maths::vector4& color = {0, 0, 0, 0},
                     float depth = 1.0f, int stencil = 0) = 0;
  // The same within a rectangle of the target (width 0: the whole target), as a camera that draws
  // into a part of its target clears only that part.
  virtual bool ClearViewport(RenderTargetHandle target, const Viewport& viewport, uint32_t flags,
                             const maths::vector4& color = {0, 0, 0, 0}, float depth = 1.0f,
                             int stencil = 0) = 0;
  virtual bool Draw(const DrawCall& call) = 0;
  virtual bool DrawFullScreen(const FullScreenPass& pass) = 0;
  // Waits until every draw has finished (timing).
  virtual void Finish() = 0;

  // --- Read-back ---
  // RGBA8, rows top-down, of a colour attachment (0 or 1).
  virtual std::optional<Image> ReadPixels(RenderTargetHandle target,
                                          Attachment attachment = Attachment::Color0) = 0;
  // The same into a buffer the caller keeps from frame to frame: `into` takes the target's size
  // (its pixels are reallocated only when the size changes) and is written once, without clearing.
  // False, logged, where ReadPixels answers nothing (`into` is left as it was when the target cannot
  // be read).
  virtual bool ReadPixelsInto(RenderTargetHandle target, Image& into,
                              Attachment attachment = Attachment::Color0) = 0;

  // --- What the frame plans its passes with (a device that cannot tell answers nothing, and the
  // frame then draws every pass as it is handed) ---
  // Counters of what the device drew since it was made.
  virtual DeviceStats GetStats() const { return {}; }
  // A frame starts: its first clear or draw starts a pass, whatever target it goes to.
  virtual void StartFrame() {}
  virtual TargetFacts DescribeTarget(RenderTargetHandle /*target*/) const { return {}; }
  // The pixels a texture samples: textures of targets that share storage answer the same number;
  // 0 when unknown.
  virtual uint64_t StorageOf(TextureHandle /*texture*/) const { return 0; }
  // The textures a material holds among its own values.
  virtual std::vector<TextureHandle> MaterialTextures(MaterialHandle /*material*/) const { return {}; }
  // A texture sampled as another one is, upside down when `turned` (through the samplers' switch,
  // sampler_orientation.h); owned by nobody, destroyed like a texture (the texture itself stays).
  // With a sampling of its own, the view samples the texture so (wraps and filters), whatever the
  // texture's own.
  virtual TextureHandle CreateTextureView(TextureHandle /*texture*/, bool /*turned*/,
                                          std::optional<Sampling> /*sampling*/ = std::nullopt) {
    return {};
  }
  // A target whose colour attachment 0 is the texture, to be sampled where a target is expected;
  // nothing draws into it. Destroying it destroys the view it holds, not the texture behind.
  virtual RenderTargetHandle CreateTargetView(TextureHandle /*texture*/) { return {}; }
  // Whether every sampler of the material's shaders that may be handed a picture (it holds nothing, or
  // a target's attachment) can be sampled turned.
  virtual bool SamplesTurned(MaterialHandle /*material*/) const { return false; }
  // Whether the material draws its TEXTURE_DIFFUSE over its geometry as it is: no blending, every
  // channel written, no depth or stencil test.
  virtual bool CopiesDiffuse(MaterialHandle /*material*/) const { return false; }
  // How a mesh (none: the built-in quad) drawn whole (or in a range that covers it) with this matrix
  // maps its texture over a whole target.
  virtual std::optional<PictureMapping> MappingOf(MeshHandle /*mesh*/, const maths::Matrix44& /*mvp*/,
                                                  std::optional<DrawRange> /*range*/) const {
    return std::nullopt;
  }
  // Whether a draw of the mesh (none: the built-in quad) with the material and this matrix writes
  // every pixel of a whole target, whatever the target held: the mesh covers the view, and the
  // material places its vertices as given, draws without blending, depth or stencil test, writes
  // every channel and discards no fragment. What such a draw covers need not be cleared or drawn.
  virtual bool Overwrites(MaterialHandle /*material*/, MeshHandle /*mesh*/, const maths::Matrix44& /*mvp*/,
                          std::optional<DrawRange> /*range*/) const {
    return false;
  }
};

}  // namespace glimmora::gpu
