#pragma once
// The OpenGL ES 3.0 device. Headless, it owns an EGL surfaceless context; embedded, it draws on
// the host's current context, where host texture ids and the host's frame buffer are used as they
// are. The device sets every piece of GL state it relies on before each use, so a host's state
// never leaks into its draws (the host must restore its own state after the device drew).
#include <memory>

#include "platform/gpu/device.h"

namespace glimmora::gpu {

class EglContext;

// What the context offers beyond OpenGL ES 3.0 that targets and sampling use.
struct ContextFeatures {
  bool float_targets = false;       // R11F_G11F_B10F and RGBA32F colour targets
  bool half_float_targets = false;  // RGBA16F colour targets
  bool border_clamp = false;        // GL_CLAMP_TO_BORDER (OpenGL ES 3.2, or its extension)
  friend bool operator==(const ContextFeatures&, const ContextFeatures&) = default;
};

class GlesDevice : public IDevice {
 public:
  static std::unique_ptr<GlesDevice> CreateHeadless();
  // Needs a current OpenGL ES 3 context on the calling thread; logs and answers nothing otherwise.
  static std::unique_ptr<GlesDevice> CreateEmbedded();
  ~GlesDevice() override;

  bool IsEmbedded() const;
  // The largest texture side the context takes (GL_MAX_TEXTURE_SIZE); the context must be current.
  int MaxTextureSide() const;
  // Makes the device's own context current again (headless); embedded, the host's must be.
  bool MakeCurrent();
  size_t CachedProgramCount() const;  // programs compiled so far (each source once)
  uint32_t GetGlFramebufferId(RenderTargetHandle target) const;  // 0 also for the default frame buffer
  // The features in use: what the context offers, less what RestrictFeatures forced off.
  ContextFeatures Features() const;
  // A device setting: a feature set false here is treated as absent, so its fallback is taken from
  // then on (targets made and samplings applied afterwards); all true: none forced. Each fallback is
  // logged once per setting.
  void RestrictFeatures(const ContextFeatures& allowed);

  bool IsUsingOpenGL() const override { return true; }
  void SetPathResolver(PathResolver resolver) override;
  void BindServices(const DeviceServices& services) override;

  TextureHandle CreateTextureFromFile(std::string_view path, const TextureFileOptions& options) override;
  TextureHandle CreateTextureFromBuffer(const TextureBuffer& buffer, const Sampling& sampling) override;
  TextureHandle CreateCubeTexture(const CubeFaces& faces, const Sampling& sampling) override;
  bool SetCubeLevel(TextureHandle cube, int level, const CubeFaces& faces) override;
  TextureHandle WrapHostTexture(uint32_t gl_id, int width, int height) override;
  bool ChangeTextureBuffer(TextureHandle texture, const TextureBuffer& buffer) override;
  bool SetSampling(TextureHandle texture, const Sampling& sampling) override;
  std::optional<Sampling> GetSampling(TextureHandle texture) const override;
  TextureSize GetSize(TextureHandle texture) const override;
  int64_t GetFileSize(TextureHandle texture) const override;
  std::optional<std::vector<uint8_t>> GetSourceBytes(TextureHandle texture) const override;
  void DestroyTexture(TextureHandle texture) override;
  uint32_t GetGlTextureId(TextureHandle texture) const override;  // 0 when unknown

  RenderTargetHandle CreateRenderTarget(const RenderTargetDesc& desc) override;
  RenderTargetHandle WrapHostFramebuffer(uint32_t gl_framebuffer, int width, int height) override;
  TextureHandle GetAttachment(RenderTargetHandle target, Attachment attachment) override;
  TextureSize GetTargetSize(RenderTargetHandle target) const override;
  PixelFormat GetTargetFormat(RenderTargetHandle target) const override;
  bool ResizeRenderTarget(RenderTargetHandle target, int width, int height) override;
  void SetResizeWithView(RenderTargetHandle target, bool follow) override;
  void SetViewSize(int width, int height) override;
  TextureSize GetViewSize() const override;
  RenderTargetHandle GetOutputTarget() override;
  void SetOutputTarget(RenderTargetHandle target) override;
  void DestroyRenderTarget(RenderTargetHandle target) override;

  MaterialHandle CreateMaterialFromFile(std::string_view path) override;
  MaterialHandle CreateMaterialFromText(std::string_view text, std::string_view name) override;
  bool SetParameter(MaterialHandle material, std::string_view name, const UniformValue& value) override;
  std::optional<UniformValue> GetParameter(MaterialHandle material, std::string_view name) const override;
  bool HasUniform(MaterialHandle material, std::string_view name) const override;
  std::string ParameterMisfit(MaterialHandle material, std::string_view name,
                              const UniformValue& value) const override;
  // The uniform vectors the material's program takes (kGuaranteedUniformVectors of gles_program.h is
  // what every device offers); 0 for an unknown material.
  int UniformVectors(MaterialHandle material) const;
  std::optional<material_text::RenderState> GetRenderState(MaterialHandle material) const override;
  bool SetRenderState(MaterialHandle material, const material_text::RenderState& state) override;
  ProgramHandle GetProgram(MaterialHandle material) const override;
  void DestroyMaterial(MaterialHandle material) override;

  MeshHandle CreateMesh(const MeshData& mesh) override;
  bool UpdateMesh(MeshHandle mesh, const MeshData& data) override;
  void DestroyMesh(MeshHandle mesh) override;

  // Defaults as in IDevice.
  bool Clear(RenderTargetHandle target, uint32_t flags, const maths::vector4& color = {0, 0, 0, 0},
             float depth = 1.0f, int stencil = 0) override;
  bool ClearViewport(RenderTargetHandle target, const Viewport& viewport, uint32_t flags,
                     const maths::vector4& color = {0, 0, 0, 0}, float depth = 1.0f,
                     int stencil = 0) override;
  bool Draw(const DrawCall& call) override;
  bool DrawFullScreen(const FullScreenPass& pass) override;
  void Finish() override;

  std::optional<Image> ReadPixels(RenderTargetHandle target,
                                  Attachment attachment = Attachment::Color0) override;
  bool ReadPixelsInto(RenderTargetHandle target, Image& into,
                      Attachment attachment = Attachment::Color0) override;

  DeviceStats GetStats() const override;
  void StartFrame() override;
  TargetFacts DescribeTarget(RenderTargetHandle target) const override;
  uint64_t StorageOf(TextureHandle texture) const override;
  std::vector<TextureHandle> MaterialTextures(MaterialHandle material) const override;
  bool CopiesDiffuse(MaterialHandle material) const override;
  TextureHandle CreateTextureView(TextureHandle texture, bool turned,
                                  std::optional<Sampling> sampling = std::nullopt) override;
  RenderTargetHandle CreateTargetView(TextureHandle texture) override;
  bool SamplesTurned(MaterialHandle material) const override;
  std::optional<PictureMapping> MappingOf(MeshHandle mesh, const maths::Matrix44& mvp,
                                          std::optional<DrawRange> range) const override;
  bool Overwrites(MaterialHandle material, MeshHandle mesh, const maths::Matrix44& mvp,
                  std::optional<DrawRange> range) const override;

  struct State;

 private:
  explicit GlesDevice(std::unique_ptr<EglContext> context);
  std::unique_ptr<EglContext> context_;
  std::unique_ptr<State> state_;
};

}  // namespace glimmora::gpu
