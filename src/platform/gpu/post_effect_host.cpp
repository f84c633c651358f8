#include "platform/gpu/post_effect_host.h"

#include <algorithm>
#include <cmath>

#include "platform/corelib/log.h"

namespace glimmora::gpu {

PostEffectHost::PostEffectHost(IDevice& device) : device_(device), resolver_(DefaultPathResolver()) {}

PostEffectHost::~PostEffectHost() {
  for (const auto& [path, material] : materials_) device_.DestroyMaterial(material);
  for (MeshHandle mesh : meshes_) device_.DestroyMesh(mesh);
  for (RenderTargetHandle target : targets_) device_.DestroyRenderTarget(target);
}

MaterialHandle PostEffectHost::CreateMaterial(std::string_view path) {
  MaterialHandle material = device_.CreateMaterialFromFile(path);
  if (!material) return {};
  asked_.emplace_back(std::string(path), material);
  std::string resolved = resolver_ ? resolver_(path) : std::string(path);
  materials_.emplace_back(resolved.empty() ? std::string(path) : std::move(resolved), material);
  return material;
}

RenderObject PostEffectHost::CreateRenderObject() {
  return RenderObject{};
}

RenderObject PostEffectHost::CreateRenderObject(const MeshData& mesh) {
  MeshHandle handle = device_.CreateMesh(mesh);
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
  RenderTargetDesc desc;
  desc.color_attachments = std::clamp(attachments.colors, 1, 2);
  desc.depth_stencil = attachments.depthStencil;
  desc.width = static_cast<int>(std::lround(size.x));
  desc.height = static_cast<int>(std::lround(size.y));
  desc.swap_tag = tag;
  desc.resize_with_view = true;
  RenderTargetHandle target = device_.CreateRenderTarget(desc);
  if (target) targets_.push_back(target);
  return target;
}

void PostEffectHost::SetResizeviewFlag(RenderTargetHandle target, bool follow) {
  device_.SetResizeWithView(target, follow);
}

void PostEffectHost::DiscardRenderTarget(RenderTargetHandle target) {
  auto found = std::find(targets_.begin(), targets_.end(), target);
  if (found == targets_.end()) return;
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
  std::string resolved = resolver_ ? resolver_(path) : std::string(path);
  for (const auto& [stored, material] : materials_)
    if (stored == path || (!resolved.empty() && stored == resolved)) return material;
  return {};
}

}  // namespace glimmora::gpu
