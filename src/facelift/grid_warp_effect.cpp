#include "facelift/grid_warp_effect.h"

#include <string>

#include "core/logging.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/material_entity.h"
#include "posteffect/passes.h"
#include "render/nodes/node_utility.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kAspectSlot = "UNIFORM_RATIOASPECT";

float AspectOf(maths::vector2 size) {
  return size.x > 0.0f ? size.y / size.x : 1.0f;
}

}  // namespace

gpu::MeshData WarpGrid(int columns, int rows) {
  const render::NodeUtility::Grid grid =
      render::NodeUtility::Tesslate(columns, rows, /*flat=*/false, /*flip=*/true);
  return MeshOf(grid.vertices, grid.indices);
}

gpu::MeshData MeshOf(const tamrixcore::VertexStreamPtr& vertices,
                     const tamrixcore::IndicesStreamPtr& indices) {
  gpu::MeshData mesh;
  if (!vertices || !indices) return mesh;
  const auto* positions = vertices->Find(tamrixcore::ATTRIBUTE_POSITION);
  const auto* coords = vertices->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  if (!positions || !coords) return mesh;
  const std::size_t count = positions->vertexCount();
  mesh.positions.reserve(count);
  mesh.uvs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float* p = &positions->data[i * static_cast<std::size_t>(positions->components)];
    const float* t = &coords->data[i * static_cast<std::size_t>(coords->components)];
    mesh.positions.emplace_back(p[0], p[1], 0.0f);
    mesh.uvs.emplace_back(t[0], t[1]);
  }
  mesh.indices = indices->Indices();
  return mesh;
}

std::optional<int> GridWarpEffect::Initialize(posteffect::EffectHost& host, maths::vector2 size) {
  WrapS = WrapT = tamrixcore::TW_CLAMP_TO_EDGE;
  slots_.clear();
  for (std::string_view slot : shape_.slots)
    slots_.push_back(host.NewParameterSlot(tamrixcore::UNIFORM, slot));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  const gpu::MeshData grid = WarpGrid(shape_.columns, shape_.rows);
  material_ = host.CreateMaterial(shape_.material);
  if (!material_) {
    core::ERROR("facelift: the warp material " + std::string(shape_.material) + " does not load");
    return std::nullopt;
  }
  drawable_ = host.CreateRenderObject(grid);
  aspect_ratio_ = AspectOf(size);
  for (std::size_t i = 0; i < shape_.slots.size(); ++i)
    if (const auto start = StartValue(shape_.slots[i], aspect_ratio_))
      host.SetParameter(material_, slots_[i], *start);
  return queue_;
}

void GridWarpEffect::SetGrid(int columns, int rows) {
  if (material_) drawable_ = Host().CreateRenderObject(WarpGrid(columns, rows));
}

void GridWarpEffect::Write(std::size_t slot, const value::Value& value) {
  if (tamrixcore::MaterialPtr engineSide = Host().Entity().GetMaterial(shape_.material)) {
    engineSide->SetParameter(slots_[slot], value);
    return;
  }
  Host().SetParameter(material_, slots_[slot], value);
}

void GridWarpEffect::Resizeview(maths::vector2 size) {
  if (!material_) return;
  aspect_ratio_ = AspectOf(size);
  for (std::size_t i = 0; i < shape_.slots.size(); ++i)
    if (shape_.slots[i] == kAspectSlot) Write(i, value::Value(maths::vector1{aspect_ratio_}));
}

void GridWarpEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                             gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!material_) return;
  posteffect::EffectHost& host = Host();
  const gpu::TextureHandle picture = host.GetAttachment(scene, tamrixcore::TA_COLOR_0);
  gpu::IDevice& device = host.Device();
  // The picture is sampled clamped while it is drawn, and gets its own wrap modes back afterwards.
  const std::optional<gpu::Sampling> before = device.GetSampling(picture);
  if (before) {
    gpu::Sampling during = *before;
    during.wrap_s = posteffect::GpuWrap(WrapS);
    during.wrap_t = posteffect::GpuWrap(WrapT);
    device.SetSampling(picture, during);
  }
  if (posteffect::BeginRenderPass(context, output, tamrixcore::CF_COLOR)) {
    host.SetParameter(material_, diffuseSlot_, gpu::UniformValue(picture));
    context.Draw(drawable_, material_);
    context.EndRenderPass();
  }
  if (before) device.SetSampling(picture, *before);
}

}  // namespace glimmora::facelift
