#pragma once
// What a post effect creates its resources through. Everything made here belongs to the effect's
// entity and is destroyed with it. Host-made targets follow the view size, keeping their fraction
// of it, unless pinned (SetResizeviewFlag(false)).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gpu/device.h"
#include "platform/gpu/render_object.h"

namespace glimmora::gpu {

// The attachments of a host-made target: one or two colour attachments, and a depth-stencil buffer.
struct TargetAttachments {
  int colors = 1;
  bool depthStencil = false;
};

// A host-made target: its tag, its size in pixels (rounded to the nearest pixel, never below 1 x 1),
// its attachments, the colour format and sampling of its colour, and the fraction of the view it
// keeps when the view changes size (none: its size over the view size when it is made).
struct HostTargetDesc {
  SwapTag tag = SwapTag::Unique;
  maths::vector2 size{1.0f, 1.0f};
  TargetAttachments attachments;
  PixelFormat format = PixelFormat::RGBA8;
  Sampling sampling;
  std::optional<ViewFraction> scale;
};

class PostEffectHost {
 public:
  explicit PostEffectHost(IDevice& device);
  ~PostEffectHost();
  PostEffectHost(const PostEffectHost&) = delete;
  PostEffectHost& operator=(const PostEffectHost&) = delete;

  // A material from a path (resolved by the device's resolver); none, and logged, on failure.
  MaterialHandle CreateMaterial(std::string_view path);
  // No argument: the full-screen quad. A mesh: that mesh. A material path: a drawable of its own
  // material on the full-screen quad (the push form).
  RenderObject CreateRenderObject();
  RenderObject CreateRenderObject(const MeshData& mesh);
  RenderObject CreateRenderObject(std::string_view material_path);
  // A target of `size` pixels with a swap tag: colour attachment 0 unless told otherwise. It follows
  // the view size, keeping its fraction of it, until pinned with SetResizeviewFlag(false).
  RenderTargetHandle CreateRenderTarget(SwapTag tag, maths::vector2 size,
                                        const TargetAttachments& attachments = {});
  RenderTargetHandle CreateRenderTarget(const HostTargetDesc& desc);
  void SetResizeviewFlag(RenderTargetHandle target, bool follow);
  // Destroys a target this host made; the handle is stale afterwards. Any other handle is ignored.
  void DiscardRenderTarget(RenderTargetHandle target);
  // A view of a texture sampled its own way (TextureHandle views of the device), kept until
  // discarded or until the host goes; none, logged by the device, for an unknown texture.
  TextureHandle CreateTextureView(TextureHandle texture, const Sampling& sampling);
  // Destroys a view this host made; any other handle is ignored.
  void DiscardTextureView(TextureHandle view);
  // Publishes a field of the effect by name (listed once, in order of registration).
  void RegisterScriptParameter(std::string_view name);

  const std::vector<std::string>& RegisteredParameters() const { return parameters_; }
  std::vector<MaterialHandle> GetMaterials() const;
  // The material made from `path`; a path given with its prefix and the same path resolved name
  // the same material.
  MaterialHandle GetMaterial(std::string_view path) const;
  // The materials made, each with the path as the effect gave it, in order of creation.
  const std::vector<std::pair<std::string, MaterialHandle>>& MaterialsAsAsked() const { return asked_; }
  IDevice& Device() { return device_; }

  void SetPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

  // An attachment of a target as the effect sees it: the frame lends the Scene of the chain the
  // camera's second colour attachment (the camera renders it; the chain's later targets carry it).
  TextureHandle GetAttachment(RenderTargetHandle target, Attachment attachment);
  void LendSceneColour1(RenderTargetHandle scene, TextureHandle colour1) {
    lentScene_ = scene;
    lentColour1_ = colour1;
  }

 private:
  IDevice& device_;
  PathResolver resolver_;
  std::vector<std::pair<std::string, MaterialHandle>> materials_;  // (resolved path, material)
  std::vector<std::pair<std::string, MaterialHandle>> asked_;      // (path as given, material)
  std::vector<MeshHandle> meshes_;
  std::vector<RenderTargetHandle> targets_;
  std::vector<TextureHandle> views_;
  std::vector<std::string> parameters_;
  RenderTargetHandle lentScene_;
  TextureHandle lentColour1_;
};

}  // namespace glimmora::gpu
