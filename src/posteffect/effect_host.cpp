/*
 * Translates what effects ask for in engine terms (swap tags, metadata, vertex streams, values)
 * into calls on the GPU post-effect host and its device. Target creation gathers everything into
 * one HostTargetDesc, and uniform writes resolve a slot to its name and an engine value to a GPU
 * value before they reach the device. Failures found here are mostly logged with the entity's name
 * and answered with false, null or an empty object, so callers have to check the result.
 */
#include "posteffect/effect_host.h"

#include "platform/corelib/log.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::posteffect {
namespace {

// Any value without a case of its own falls through to Color0, the same as TA_COLOR_0.
gpu::Attachment AttachmentOf(tamrixcore::TargetAttachment attachment) {
  switch (attachment) {
    case tamrixcore::TA_COLOR_1:
      return gpu::Attachment::Color1;
    case tamrixcore::TA_DEPTH_STENCIL:
      return gpu::Attachment::DepthStencil;
    case tamrixcore::TA_COLOR_0:
      break;
  }
  return gpu::Attachment::Color0;
}

}  // namespace

// Keeps four references and owns none of the objects, so all of them have to outlive this host.
EffectHost::EffectHost(gpu::PostEffectHost& gpu, tamrixcore::PostEffectEntity& entity,
                       gpu_engine::EngineResources& resources, tamrixcore::IMaterialSystem& materials)
    : gpu_(gpu), entity_(entity), resources_(resources), materials_(materials) {}

int EffectHost::NewParameterSlot(tamrixcore::ParameterSlotKind kind, std::string_view name) {
  return materials_.NewParameterSlot(kind, name);
}

gpu::RenderTargetHandle EffectHost::CreateRenderTarget(tamrixcore::SwapTag tag, maths::vector2 size,
                                                       const gpu::TargetAttachments& attachments) {
  return gpu_.CreateRenderTarget(gpu_engine::SwapTagOf(tag), size, attachments);
}

namespace {

// The pixel format and sampling of a texture's description (rendered or buffered).
template <class Texture>
void Describe(gpu::HostTargetDesc& desc, const Texture& colour) {
  // Sets only the format and sampling, the part both kinds of texture description share under the
  // same member names. Tag, size and scale are left to the caller.
  desc.format = gpu_engine::PixelFormatOf(colour.Format);
  desc.sampling =
      gpu::Sampling{gpu_engine::WrapOf(colour.WrapS), gpu_engine::WrapOf(colour.WrapT),
                    gpu_engine::FilterOf(colour.MinFilter), gpu_engine::FilterOf(colour.MagFilter)};
}

// The starting point of the forms that take a rendered texture: tag and size come from the texture
// too, and scale stays unset until a caller fills it in.
gpu::HostTargetDesc Described(const tamrixcore::TextureRenderMetadata& colour) {
  gpu::HostTargetDesc desc;
  desc.tag = gpu_engine::SwapTagOf(colour.Swap);
  desc.size = colour.Size;
  Describe(desc, colour);
  return desc;
}

// No scale stays no scale, which differs from a fraction of 1 x 1: the target then has no stated
// share of the view.
std::optional<gpu::ViewFraction> FractionOf(const std::optional<maths::vector2>& scale) {
  if (!scale) return std::nullopt;
  return gpu::ViewFraction{scale->x, scale->y};
}

}  // namespace

// The tag argument is ignored; the one in the colour description decides.
gpu::RenderTargetHandle EffectHost::CreateRenderTarget(tamrixcore::SwapTag,
                                                       const tamrixcore::TextureRenderMetadata& colour) {
  return gpu_.CreateRenderTarget(Described(colour));
}

gpu::RenderTargetHandle EffectHost::CreateRenderTarget(tamrixcore::SwapTag,
                                                       const tamrixcore::TextureRenderMetadata& colour,
                                                       maths::vector2 scale) {
  gpu::HostTargetDesc desc = Described(colour);
  // The size still comes from the colour description; the scale only adds the fraction of the
  // view.
  desc.scale = FractionOf(scale);
  return gpu_.CreateRenderTarget(desc);
}

gpu::RenderTargetHandle EffectHost::CreateRenderTarget(const tamrixcore::RenderTargetMetadata& target,
                                                       const tamrixcore::TextureRenderMetadata& colour) {
  gpu::HostTargetDesc desc = Described(colour);
  // Replaces the size Described took from the colour texture. The tag is not replaced, so
  // target.Swap has no effect in this form.
  desc.size = target.Size;
  desc.scale = FractionOf(target.Scale);
  return gpu_.CreateRenderTarget(desc);
}

gpu::RenderTargetHandle EffectHost::CreateRenderTarget(const tamrixcore::RenderTargetMetadata& target,
                                                       const tamrixcore::TextureBufferMetadata& colour) {
  gpu::HostTargetDesc desc;
  // Here the tag and the size both come from the target, unlike the rendered form above; the
  // buffer texture supplies only format, wraps and filters.
  desc.tag = gpu_engine::SwapTagOf(target.Swap);
  desc.size = target.Size;
  Describe(desc, colour);
  desc.scale = FractionOf(target.Scale);
  return gpu_.CreateRenderTarget(desc);
}

gpu::RenderObject EffectHost::CreateRenderObject(const tamrixcore::RenderObjectMeshMetadata& mesh) {
  if (!mesh.Vertices) {
    corelib::LogError("post effect " + entity_.GetName() + ": a mesh without a vertex stream");
    // An object with empty handles, not an exception: ChangeVertices refuses it through its mesh
    // check.
    return gpu::RenderObject{{}, {}, false};
  }
  return gpu_.CreateRenderObject(gpu_engine::MeshDataOf(*mesh.Vertices, mesh.Mode));
}

bool EffectHost::ChangeVertices(const gpu::RenderObject& object, const tamrixcore::VertexStream& vertices,
                                tamrixcore::RenderMode mode) {
  if (!object.mesh) return false;
  return Device().UpdateMesh(object.mesh, gpu_engine::MeshDataOf(vertices, mode));
}

// Reads into the private buffer first, so a failed read leaves the stream's last pixels and the
// count as they were. The PixelStream object stays the same across reads: whoever holds the
// pointer from Stream() sees its contents replaced by the next successful one.
bool EffectHost::ReadTexture(gpu::RenderTargetHandle target, TextureStream& into) {
  if (!Device().ReadPixelsInto(target, into.buffer_)) return false;
  // The stream takes the pixels; the buffer takes the stream's last ones, of the same size from the
  // second frame on, so no frame allocates.
  tamrixcore::PixelStream& stream = *into.stream_;
  // Only the pixel arrays are swapped below, so the size has to be copied across separately.
  stream.size = {static_cast<float>(into.buffer_.width), static_cast<float>(into.buffer_.height)};
  stream.format = tamrixcore::PF_R8G8B8A8;
  std::swap(stream.pixels, into.buffer_.pixels);
  ++into.reads_;
  return true;
}

gpu::TextureHandle EffectHost::GetAttachment(gpu::RenderTargetHandle target,
                                             tamrixcore::TargetAttachment attachment) {
  return gpu_.GetAttachment(target, AttachmentOf(attachment));
}

// Registers the name on both sides, the GPU host and the entity; the hint goes to the entity
// alone.
void EffectHost::RegisterScriptParameter(std::string_view name, const value::Value& hint) {
  gpu_.RegisterScriptParameter(name);
  entity_.RegisterScriptParameter(name, hint);
}

tamrixcore::TexturePtr EffectHost::LoadTexture(std::string_view path, const TextureLoad& load) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The description, job type and keep-source flag are all set before CreateResource, which works
  // from them.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, load.wrapS, load.wrapT, load.minFilter,
      load.magFilter, std::string(path)));
  // Synchronous, so the result of CreateResource below already tells whether the image loaded, and
  // a caller can bind the texture at once.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->SetKeepSource(load.keepSource);
  if (!texture->CreateResource()) {
    corelib::LogError("post effect " + entity_.GetName() + ": the image " + std::string(path) +
                      " cannot be loaded");
    return nullptr;
  }
  return texture;
}

tamrixcore::TexturePtr EffectHost::CreateEmptyTexture(maths::vector2 size) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // Four zero bytes a pixel: 64 x 64 takes 16384. Each side is converted to a whole number before
  // multiplying, because a float product would lose exactness for large images.
  const size_t bytes = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, size, std::vector<std::uint8_t>(bytes, 0)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!texture->CreateResource()) {
    corelib::LogError("post effect " + entity_.GetName() + ": an empty texture cannot be made");
    return nullptr;
  }
  return texture;
}

// An empty name is how the material system's answer shows an unknown slot. Otherwise the slot is
// only a route to the name, and the overload by name does the conversion and the write.
bool EffectHost::SetParameter(gpu::MaterialHandle material, int slot, const value::Value& value) {
  const std::string& name = materials_.GetSlotName(slot);
  if (name.empty()) {
    corelib::LogError("post effect " + entity_.GetName() + ": no uniform slot " + std::to_string(slot));
    return false;
  }
  return SetParameter(material, std::string_view(name), value);
}

bool EffectHost::SetParameter(gpu::MaterialHandle material, std::string_view name,
                              const value::Value& value) {
  // Engine values, textures included, become GPU uniforms here. A kind that cannot be converted
  // returns before the device is called, so the material keeps its earlier value.
  std::optional<gpu::UniformValue> uniform = resources_.Uniform(value);
  if (!uniform) {
    corelib::LogError("post effect " + entity_.GetName() + ": " + std::string(name) +
                      " takes no value of this kind");
    return false;
  }
  return gpu_.Device().SetParameter(material, name, *uniform);
}

// The value is already in GPU form, such as a target's attachment, so it skips the resource
// conversion and only the slot needs resolving.
bool EffectHost::SetParameter(gpu::MaterialHandle material, int slot, const gpu::UniformValue& value) {
  const std::string& name = materials_.GetSlotName(slot);
  if (name.empty()) {
    corelib::LogError("post effect " + entity_.GetName() + ": no uniform slot " + std::to_string(slot));
    return false;
  }
  return gpu_.Device().SetParameter(material, name, value);
}

}  // namespace glimmora::posteffect
