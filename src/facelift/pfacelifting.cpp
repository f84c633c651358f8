#include "facelift/pfacelifting.h"

#include "core/logging.h"
#include "platform/gpu/device.h"
#include "platform/maths/vector_arrays.h"
#include "platform/tamrixcore/material_entity.h"
#include "posteffect/passes.h"
#include "render/nodes/node_utility.h"

namespace glimmora::facelift {
namespace {

float AspectOf(maths::vector2 size) {
  return size.x > 0.0f ? size.y / size.x : 1.0f;
}

value::Value Scalar(float v) {
  return value::Value(maths::vector1{v});
}

// The start value of each slot, in the slots' order.
value::Value StartValue(std::string_view slot, float aspect) {
  if (slot == "UNIFORM_RATIOASPECT") return Scalar(aspect);
  if (slot == "UNIFORM_FACECOEF" || slot == "UNIFORM_CHINCOEF" || slot == "UNIFORM_FACESNUM")
    return Scalar(0.0f);
  if (slot == "UNIFORM_SCALERATIO") return Scalar(0.5f);
  if (slot == "UNIFORM_FACES_BOX") return value::Value(maths::vector4array{});
  return value::Value(maths::vector2array{});
}

std::size_t SlotIndex(std::string_view name) {
  for (std::size_t i = 0; i < kPfaceliftingSlots.size(); ++i)
    if (kPfaceliftingSlots[i] == name) return i;
  return kPfaceliftingSlots.size();
}

}  // namespace

gpu::MeshData PfaceliftingGrid() {
  const render::NodeUtility::Grid grid = render::NodeUtility::Tesslate(
      pfacelifting::kColumns, pfacelifting::kRows, /*flat=*/false, /*flip=*/true);
  gpu::MeshData mesh;
  if (!grid.vertices || !grid.indices) return mesh;
  const auto* positions = grid.vertices->Find(tamrixcore::ATTRIBUTE_POSITION);
  const auto* coords = grid.vertices->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  if (!positions || !coords) return mesh;
  const std::size_t vertices = positions->vertexCount();
  mesh.positions.reserve(vertices);
  mesh.uvs.reserve(vertices);
  for (std::size_t i = 0; i < vertices; ++i) {
    const float* p = &positions->data[i * static_cast<std::size_t>(positions->components)];
    const float* t = &coords->data[i * static_cast<std::size_t>(coords->components)];
    mesh.positions.emplace_back(p[0], p[1], 0.0f);
    mesh.uvs.emplace_back(t[0], t[1]);
  }
  mesh.indices = grid.indices->Indices();
  return mesh;
}

std::optional<int> pfacelifting::Initialize(posteffect::EffectHost& host, maths::vector2 size) {
  WrapS = WrapT = tamrixcore::TW_CLAMP_TO_EDGE;
  for (std::size_t i = 0; i < kPfaceliftingSlots.size(); ++i)
    slots_[i] = host.NewParameterSlot(tamrixcore::UNIFORM, kPfaceliftingSlots[i]);
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  const gpu::MeshData grid = PfaceliftingGrid();
  material_ = host.CreateMaterial(kBiggerEyesMaterial);
  if (!material_) {
    core::ERROR("pfacelifting: the warp material " + std::string(kBiggerEyesMaterial) + " does not load");
    return std::nullopt;
  }
  BigEye = host.CreateRenderObject(grid);
  aspect_ratio_ = AspectOf(size);
  for (std::size_t i = 0; i < kPfaceliftingSlots.size(); ++i)
    host.SetParameter(material_, slots_[i], StartValue(kPfaceliftingSlots[i], aspect_ratio_));
  return Queue;
}

void pfacelifting::Write(std::size_t slot, const value::Value& value) {
  if (tamrixcore::MaterialPtr engineSide = Host().Entity().GetMaterial(kBiggerEyesMaterial)) {
    engineSide->SetParameter(slots_[slot], value);
    return;
  }
  Host().SetParameter(material_, slots_[slot], value);
}

void pfacelifting::Resizeview(maths::vector2 size) {
  if (!material_) return;
  aspect_ratio_ = AspectOf(size);
  Write(SlotIndex("UNIFORM_RATIOASPECT"), Scalar(aspect_ratio_));
}

namespace {

gpu::Wrap GpuWrap(tamrixcore::TextureWrap wrap) {
  switch (wrap) {
    case tamrixcore::TW_REPEAT:
      return gpu::Wrap::Repeat;
    case tamrixcore::TW_MIRRORED_REPEAT:
      return gpu::Wrap::MirroredRepeat;
    default:
      return gpu::Wrap::ClampToEdge;
  }
}

}  // namespace

void pfacelifting::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                           gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!material_) return;
  posteffect::EffectHost& host = Host();
  const gpu::TextureHandle picture = host.GetAttachment(scene, tamrixcore::TA_COLOR_0);
  gpu::IDevice& device = host.Device();
  // The picture is sampled clamped while it is drawn, and gets its own wrap modes back afterwards.
  const std::optional<gpu::Sampling> before = device.GetSampling(picture);
  if (before) {
    gpu::Sampling during = *before;
    during.wrap_s = GpuWrap(WrapS);
    during.wrap_t = GpuWrap(WrapT);
    device.SetSampling(picture, during);
  }
  if (posteffect::BeginRenderPass(context, output, tamrixcore::CF_COLOR)) {
    host.SetParameter(material_, diffuseSlot_, gpu::UniformValue(picture));
    context.Draw(BigEye, material_);
    context.EndRenderPass();
  }
  if (before) device.SetSampling(picture, *before);
}

void RegisterPfacelifting(gpu_engine::PostEffectCatalogue& catalogue,
                          tamrixcore::IMaterialSystem& materials) {
  tamrixcore::IMaterialSystem* slots = &materials;
  catalogue.Register(std::string(kPfaceliftingScript), [slots](tamrixcore::PostEffectEntity& entity,
                                                               gpu_engine::EngineResources& resources) {
    return std::make_unique<pfacelifting>(posteffect::EffectServices{entity, resources, *slots});
  });
}

}  // namespace glimmora::facelift
