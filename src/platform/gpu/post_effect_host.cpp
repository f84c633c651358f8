/*
 * Creates materials, meshes, targets and views on the device and records each successful handle,
 * so that the destructor can release them. The discard methods look a handle up in those records
 * first, which keeps them from destroying what the host did not make. Materials are recorded
 * twice, under the resolved path for lookup and under the path as given for listing. The resolver
 * serves only those lookup keys here; the device receives the path unresolved.
 */
#include "platform/gpu/post_effect_host.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/corelib/log.h"

namespace glimmora::gpu {

namespace {

// One spelling of a resolved path: "root//documents/x" (from "comm:/documents/x") and
// "root/documents/x" name the same file.
std::string Normal(std::string path) {
  // An empty answer means the resolver refused the path, and callers test for it, so it is kept
  // empty.
  if (path.empty()) return path;
  return std::filesystem::path(std::move(path)).lexically_normal().string();
}

}  // namespace

PostEffectHost::PostEffectHost(IDevice& device) : device_(device), resolver_(DefaultPathResolver()) {}

PostEffectHost::~PostEffectHost() {
  // The handles in asked_ are the same ones, so only this list is walked; destroying from both
  // would release each material twice.
  for (const auto& [path, material] : materials_) device_.DestroyMaterial(material);
  for (MeshHandle mesh : meshes_) device_.DestroyMesh(mesh);
  for (RenderTargetHandle target : targets_) device_.DestroyRenderTarget(target);
  for (TextureHandle view : views_) device_.DestroyTexture(view);
}

TextureHandle PostEffectHost::CreateTextureView(TextureHandle texture, const Sampling& sampling) {
  const TextureHandle view = device_.CreateTextureView(texture, false, sampling);
  if (view) views_.push_back(view);
  return view;
}

void PostEffectHost::DiscardTextureView(TextureHandle view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  device_.DestroyTexture(view);
  views_.erase(it);
}

MaterialHandle PostEffectHost::CreateMaterial(std::string_view path) {
  MaterialHandle material = device_.CreateMaterialFromFile(path);
  if (!material) return {};
  asked_.emplace_back(std::string(path), material);
  // The key is fixed with the resolver in force now. After SetPathResolver, GetMaterial resolves
  // with the new one and may miss materials made earlier, so the resolver belongs before the first
  // creation.
  std::string resolved = Normal(resolver_ ? resolver_(path) : std::string(path));
  // When the resolver gives nothing, the path as given becomes the key, so the material can still
  // be found by it.
  materials_.emplace_back(resolved.empty() ? std::string(path) : std::move(resolved), material);
  return material;
}

RenderObject PostEffectHost::CreateRenderObject() {
  return RenderObject{};
}

RenderObject PostEffectHost::CreateRenderObject(const MeshData& mesh) {
  MeshHandle handle = device_.CreateMesh(mesh);
  // The flip must be false here: with its default of true, the object would test as valid and draw
  // the full-screen quad.
  if (!handle) return RenderObject{{}, {}, false};
  meshes_.push_back(handle);
  return RenderObject{handle, {}, false};
}

RenderObject PostEffectHost::CreateRenderObject(std::string_view material_path) {
  MaterialHandle material = CreateMaterial(material_path);
  if (!material) return RenderObject{{}, {}, false};
  return RenderObject{{}, material, true};
}

RenderTargetHandle PostEffectHost::CreateRenderTarget(SwapTag tag, maths::vector2 size,
                                                      const TargetAttachments& attachments) {
  HostTargetDesc desc;
  desc.tag = tag;
  desc.size = size;
  desc.attachments = attachments;
  return CreateRenderTarget(desc);
}

namespace {

// A fractional size in pixels: the nearest whole number, never below 1 (a 1/64 of a small view).
int Pixels(float size) {
  // For example 2.5 gives 3 and 0.3 rounds to 0, then is raised to 1. The finite test comes first
  // because lround has no defined result for NaN or infinity, which give 1 here.
  return std::isfinite(size) ? std::max(1, static_cast<int>(std::lround(size))) : 1;
}

}  // namespace

RenderTargetHandle PostEffectHost::CreateRenderTarget(const HostTargetDesc& host_desc) {
  RenderTargetDesc desc;
  // A count of 0 becomes 1 and 3 becomes 2, so a host-made target has at least one colour
  // attachment.
  desc.color_attachments = std::clamp(host_desc.attachments.colors, 1, 2);
  desc.depth_stencil = host_desc.attachments.depthStencil;
  desc.width = Pixels(host_desc.size.x);
  desc.height = Pixels(host_desc.size.y);
  desc.swap_tag = host_desc.tag;
  desc.color_format = host_desc.format;
  desc.sampling = host_desc.sampling;
  desc.view_fraction = host_desc.scale;
  desc.resize_with_view = true;
  RenderTargetHandle target = device_.CreateRenderTarget(desc);
  if (target) targets_.push_back(target);
  return target;
}

TextureHandle PostEffectHost::GetAttachment(RenderTargetHandle target, Attachment attachment) {
  // The test of lentScene_ keeps an empty target handle from matching when nothing is lent. Only
  // Color1 is replaced; other attachments come from the device.
  if (attachment == Attachment::Color1 && lentScene_ && target == lentScene_) return lentColour1_;
  return device_.GetAttachment(target, attachment);
}

void PostEffectHost::SetResizeviewFlag(RenderTargetHandle target, bool follow) {
  device_.SetResizeWithView(target, follow);
}

void PostEffectHost::DiscardRenderTarget(RenderTargetHandle target) {
  auto found = std::find(targets_.begin(), targets_.end(), target);
  if (found == targets_.end()) return;
  // Forgetting the handle here keeps the destructor from destroying the target a second time.
  targets_.erase(found);
  device_.DestroyRenderTarget(target);
}

void PostEffectHost::RegisterScriptParameter(std::string_view name) {
  if (std::find(parameters_.begin(), parameters_.end(), name) == parameters_.end())
    parameters_.emplace_back(name);
}

std::vector<MaterialHandle> PostEffectHost::GetMaterials() const {
  std::vector<MaterialHandle> out;
  for (const auto& [path, material] : materials_) out.push_back(material);
  return out;
}

MaterialHandle PostEffectHost::GetMaterial(std::string_view path) const {
  const std::string resolved = Normal(resolver_ ? resolver_(path) : std::string(path));
  // Either spelling matches: a material stored as root/a is found by root/a itself or by a
  // prefixed path that resolves to it. Where two share a key, the earlier one is returned.
  for (const auto& [stored, material] : materials_)
    if (stored == path || (!resolved.empty() && stored == resolved)) return material;
  return {};
}

}  // namespace glimmora::gpu
