/*
 * Wraps a gpu::IDevice so that a test can hand it to code that draws and afterwards look at what
 * was asked for. A test names the uniforms it cares about with Watch, calls Start, runs the code,
 * and reads Events, Draws or Writes; Stop ends the recording and keeps the results. Most overrides
 * merely forward, while clears, draws, attachment requests, ReadPixelsInto and parameter writes
 * also leave a trace. Parameter writes go into a list of their own, so their order relative to the
 * events is not known.
 */
#pragma once
// A device that draws through another and records what it is asked to clear, draw and hand out as
// attachments and reads back, so tests can check the passes an effect makes: which targets, which materials,
// and the uniforms (by the names the test watches) in force at each draw.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/device.h"

namespace glimmora::testing {

// One entry of the record, shared by all kinds. Fields that do not belong to the entry's kind keep
// their defaults, so check kind before reading them.
struct RecordedEvent {
  enum Kind { kClear, kDraw, kAttachment, kRead };
  // The clear functions rely on this default and do not set the kind themselves.
  Kind kind = kClear;
  // Filled for every kind of event.
  gpu::RenderTargetHandle target;
  gpu::MaterialHandle material;                       // draws
  // Also set for kRead events, where it names the attachment that was read.
  gpu::Attachment attachment{};                       // attachments handed out
  gpu::TextureHandle texture;                         // attachments handed out
  // Holds the draw call's own parameters as well, which replace a watched value of the same name.
  std::map<std::string, gpu::UniformValue> uniforms;  // draws: the watched uniforms the material held
  gpu::MeshHandle mesh;                               // mesh draws: the mesh, its range and blend
  // Empty when the draw call gave no range, and for full-screen draws.
  std::optional<gpu::DrawRange> range;
  std::optional<material_text::BlendState> blend;
};

// Stands in for the inner device wherever an IDevice is expected. Handles come from the inner
// device unchanged, so they can be used with either one. Calls made directly on the inner device
// bypass the record.
class RecordingDevice final : public gpu::IDevice {
 public:
  // Keeps a reference and takes no ownership, so the inner device must outlive this one. Recording
  // is off until Start is called.
  explicit RecordingDevice(gpu::IDevice& inner) : inner_(inner) {}

  // Uniform names read from the material at every draw.
  void Watch(std::vector<std::string> names) { watched_ = std::move(names); }
  // Begins a new record and drops the previous events and writes. The watched names stay, so Watch
  // may be called before or after Start, as long as it comes before the draws concerned.
  void Start() {
    events_.clear();
    writes_.clear();
    recording_ = true;
  }
  // Leaves the record in place for reading; calls go on reaching the inner device.
  void Stop() { recording_ = false; }
  // A reference to the live list: later recorded calls add to it and may move its elements, and
  // Start empties it. Copy what must last.
  const std::vector<RecordedEvent>& Events() const { return events_; }
  // The uniforms written while recording: the material and the name, in order.
  const std::vector<std::pair<gpu::MaterialHandle, std::string>>& Writes() const { return writes_; }
  // Copies the draw events in call order, so the result stays valid after another Start.
  std::vector<RecordedEvent> Draws() const;
  // The target whose colour attachment 0 is the texture (null when none was handed out as such).
  gpu::RenderTargetHandle TargetOfColour(gpu::TextureHandle texture) const;

  bool IsUsingOpenGL() const override { return inner_.IsUsingOpenGL(); }
  // The resolver is moved along, as it was received by value and is not needed here.
  void SetPathResolver(gpu::PathResolver resolver) override { inner_.SetPathResolver(std::move(resolver)); }
  gpu::TextureHandle CreateTextureFromFile(std::string_view path,
                                           const gpu::TextureFileOptions& options) override {
    return inner_.CreateTextureFromFile(path, options);
  }
  gpu::TextureHandle CreateTextureFromBuffer(const gpu::TextureBuffer& buffer,
                                             const gpu::Sampling& sampling) override {
    return inner_.CreateTextureFromBuffer(buffer, sampling);
  }
  gpu::TextureHandle WrapHostTexture(uint32_t id, int width, int height) override {
    return inner_.WrapHostTexture(id, width, height);
  }
  bool ChangeTextureBuffer(gpu::TextureHandle texture, const gpu::TextureBuffer& buffer) override {
    return inner_.ChangeTextureBuffer(texture, buffer);
  }
  bool SetSampling(gpu::TextureHandle texture, const gpu::Sampling& sampling) override {
    return inner_.SetSampling(texture, sampling);
  }
  std::optional<gpu::Sampling> GetSampling(gpu::TextureHandle texture) const override {
    return inner_.GetSampling(texture);
  }
  gpu::TextureSize GetSize(gpu::TextureHandle texture) const override { return inner_.GetSize(texture); }
  int64_t GetFileSize(gpu::TextureHandle texture) const override { return inner_.GetFileSize(texture); }
  std::optional<std::vector<uint8_t>> GetSourceBytes(gpu::TextureHandle texture) const override {
    return inner_.GetSourceBytes(texture);
  }
  // Leaves no event. Handles already in the record stay there after the texture is gone, so they
  // can still be compared but no longer stand for a live texture.
  void DestroyTexture(gpu::TextureHandle texture) override { inner_.DestroyTexture(texture); }

  gpu::RenderTargetHandle CreateRenderTarget(const gpu::RenderTargetDesc& desc) override {
    return inner_.CreateRenderTarget(desc);
  }
  gpu::RenderTargetHandle WrapHostFramebuffer(uint32_t id, int width, int height) override {
    return inner_.WrapHostFramebuffer(id, width, height);
  }
  // Recorded on every request, so asking twice for the same attachment gives two events.
  gpu::TextureHandle GetAttachment(gpu::RenderTargetHandle target, gpu::Attachment attachment) override;
  gpu::TextureSize GetTargetSize(gpu::RenderTargetHandle target) const override {
    return inner_.GetTargetSize(target);
  }
  gpu::PixelFormat GetTargetFormat(gpu::RenderTargetHandle target) const override {
    return inner_.GetTargetFormat(target);
  }
  bool ResizeRenderTarget(gpu::RenderTargetHandle target, int width, int height) override {
    return inner_.ResizeRenderTarget(target, width, height);
  }
  void SetResizeWithView(gpu::RenderTargetHandle target, bool follow) override {
    inner_.SetResizeWithView(target, follow);
  }
  void SetViewSize(int width, int height) override { inner_.SetViewSize(width, height); }
  gpu::TextureSize GetViewSize() const override { return inner_.GetViewSize(); }
  gpu::RenderTargetHandle GetOutputTarget() override { return inner_.GetOutputTarget(); }
  void SetOutputTarget(gpu::RenderTargetHandle target) override { inner_.SetOutputTarget(target); }
  // The record does not change here either: events that name this target keep its handle.
  void DestroyRenderTarget(gpu::RenderTargetHandle target) override { inner_.DestroyRenderTarget(target); }

  gpu::MaterialHandle CreateMaterialFromFile(std::string_view path) override {
    return inner_.CreateMaterialFromFile(path);
  }
  gpu::MaterialHandle CreateMaterialFromText(std::string_view text, std::string_view name) override {
    return inner_.CreateMaterialFromText(text, name);
  }
  bool SetParameter(gpu::MaterialHandle material, std::string_view name,
                    const gpu::UniformValue& value) override {
    // Noted before the inner device answers, so a write it refuses is listed too. The name is
    // copied into a string because the view may not outlive the call. The value is not kept; watch
    // the name to see it at a draw.
    if (recording_) writes_.emplace_back(material, std::string(name));
    return inner_.SetParameter(material, name, value);
  }
  std::optional<gpu::UniformValue> GetParameter(gpu::MaterialHandle material,
                                                std::string_view name) const override {
    // Reading a parameter leaves no trace. RecordDraw asks the inner device directly for the
    // watched values.
    return inner_.GetParameter(material, name);
  }
  bool HasUniform(gpu::MaterialHandle material, std::string_view name) const override {
    return inner_.HasUniform(material, name);
  }
  std::string ParameterMisfit(gpu::MaterialHandle material, std::string_view name,
                              const gpu::UniformValue& value) const override {
    return inner_.ParameterMisfit(material, name, value);
  }
  std::optional<material_text::RenderState> GetRenderState(gpu::MaterialHandle material) const override {
    return inner_.GetRenderState(material);
  }
  bool SetRenderState(gpu::MaterialHandle material, const material_text::RenderState& state) override {
    return inner_.SetRenderState(material, state);
  }
  gpu::ProgramHandle GetProgram(gpu::MaterialHandle material) const override {
    return inner_.GetProgram(material);
  }
  void DestroyMaterial(gpu::MaterialHandle material) override { inner_.DestroyMaterial(material); }

  gpu::MeshHandle CreateMesh(const gpu::MeshData& mesh) override { return inner_.CreateMesh(mesh); }
  bool UpdateMesh(gpu::MeshHandle mesh, const gpu::MeshData& data) override {
    return inner_.UpdateMesh(mesh, data);
  }
  void DestroyMesh(gpu::MeshHandle mesh) override { inner_.DestroyMesh(mesh); }

  // Default arguments follow the static type of the object: these apply to calls through
  // RecordingDevice, while a call through gpu::IDevice uses the ones declared there. Keep the two
  // in step.
  bool Clear(gpu::RenderTargetHandle target, uint32_t flags, const maths::vector4& color = {0, 0, 0, 0},
             float depth = 1.0f, int stencil = 0) override;
  bool ClearViewport(gpu::RenderTargetHandle target, const gpu::Viewport& viewport, uint32_t flags,
                     const maths::vector4& color = {0, 0, 0, 0}, float depth = 1.0f,
                     int stencil = 0) override;
  // The event is stored before the inner device draws, so a draw that returns false is still in
  // the record.
  bool Draw(const gpu::DrawCall& call) override;
  bool DrawFullScreen(const gpu::FullScreenPass& pass) override;
  void Finish() override { inner_.Finish(); }

  std::optional<gpu::Image> ReadPixels(gpu::RenderTargetHandle target,
                                       gpu::Attachment attachment = gpu::Attachment::Color0) override {
    // Forwarded without an event, unlike ReadPixelsInto; a test that counts kRead events does not
    // see these reads.
    return inner_.ReadPixels(target, attachment);
  }
  // Recorded as kRead events.
  bool ReadPixelsInto(gpu::RenderTargetHandle target, gpu::Image& into,
                      gpu::Attachment attachment = gpu::Attachment::Color0) override;

 private:
  // Adds one kDraw event, or nothing when recording is off. Callers that fill in more fields
  // afterwards must check recording_ themselves.
  void RecordDraw(gpu::RenderTargetHandle target, gpu::MaterialHandle material,
                  const gpu::ParameterList& extra);

  gpu::IDevice& inner_;
  // Replaced as a whole by each Watch call, not added to.
  std::vector<std::string> watched_;
  // In call order, which lets tests check the sequence of passes.
  std::vector<RecordedEvent> events_;
  // A name appears once for each write, so repeated writes of one parameter show up as repeated
  // entries.
  std::vector<std::pair<gpu::MaterialHandle, std::string>> writes_;
  bool recording_ = false;
};

}  // namespace glimmora::testing
