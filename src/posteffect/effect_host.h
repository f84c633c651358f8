#pragma once
// What a library effect creates its resources through and writes its materials with: the GPU
// post-effect host of its entity (materials, quads, drawables, targets, all owned by the entity), the
// engine's material system (uniform slots by name) and the engine's resources (values and textures
// of the engine as uniforms). It stays valid for the life of the entity, so an effect may keep it and
// create more later.
#include <optional>
#include <string>
#include <string_view>

#include "platform/gpu/image.h"
#include "platform/gpu/post_effect_host.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::posteffect {

// How an effect's image is loaded: static, automatic pixel format, synchronously (ready when the
// load returns), with these wraps and filters; the file's pixels kept with the texture on request.
struct TextureLoad {
  tamrixcore::TextureWrap wrapS = tamrixcore::TW_CLAMP_TO_EDGE;
  tamrixcore::TextureWrap wrapT = tamrixcore::TW_CLAMP_TO_EDGE;
  tamrixcore::TextureFilter minFilter = tamrixcore::TF_NEAREST;
  tamrixcore::TextureFilter magFilter = tamrixcore::TF_NEAREST;
  bool keepSource = false;

  static TextureLoad Nearest() { return {}; }
  static TextureLoad Linear() {
    return {tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR,
            tamrixcore::TF_LINEAR, false};
  }
};

// A CPU copy of a target's pixels that an effect reads back every frame (ReadTexture): the last
// pixels read, as a stream a detector takes.
class TextureStream {
 public:
  TextureStream() : stream_(std::make_shared<tamrixcore::PixelStream>()) {}
  tamrixcore::PixelStreamPtr Stream() const { return stream_; }
  // Read-backs so far.
  int Reads() const { return reads_; }

 private:
  friend class EffectHost;
  std::shared_ptr<tamrixcore::PixelStream> stream_;
  gpu::Image buffer_;
  int reads_ = 0;
};

class EffectHost {
 public:
  EffectHost(gpu::PostEffectHost& gpu, tamrixcore::PostEffectEntity& entity,
             gpu_engine::EngineResources& resources, tamrixcore::IMaterialSystem& materials);

  // The uniform slot of a name: the same slot for every effect that asks for the name.
  int NewParameterSlot(tamrixcore::ParameterSlotKind kind, std::string_view name);
  const std::string& SlotName(int slot) const { return materials_.GetSlotName(slot); }

  gpu::MaterialHandle CreateMaterial(std::string_view path) { return gpu_.CreateMaterial(path); }
  // No argument: the full-screen quad; a mesh: that mesh; a material path: a drawable of its own
  // material (the push form).
  gpu::RenderObject CreateRenderObject() { return gpu_.CreateRenderObject(); }
  gpu::RenderObject CreateRenderObject(const gpu::MeshData& mesh) { return gpu_.CreateRenderObject(mesh); }
  gpu::RenderObject CreateRenderObject(std::string_view materialPath) {
    return gpu_.CreateRenderObject(materialPath);
  }
  // A mesh of a vertex stream (RenderObjectMeshMetadata over a ReferenceVertexMetadata): the
  // stream's vertices in its render mode; a dynamic one takes new vertices with ChangeVertices, as
  // many as the new stream holds, whatever the first reserved. Failed (logged) for no stream.
  gpu::RenderObject CreateRenderObject(const tamrixcore::RenderObjectMeshMetadata& mesh);
  bool ChangeVertices(const gpu::RenderObject& object, const tamrixcore::VertexStream& vertices,
                      tamrixcore::RenderMode mode = tamrixcore::RM_TRIANGLES);
  // Reads the colour attachment of a target into the stream (rows top first, RGBA8), reusing its
  // memory from frame to frame; false, logged, when the target cannot be read.
  bool ReadTexture(gpu::RenderTargetHandle target, TextureStream& into);
  // A target of `size` pixels (a fraction of the view size keeps that fraction when the view is
  // resized, unless pinned with SetResizeviewFlag(false)); lettered tags may share storage with
  // other effects' targets of the same letter, ST_SWAP_UNIQUE keeps its content.
  gpu::RenderTargetHandle CreateRenderTarget(tamrixcore::SwapTag tag, maths::vector2 size,
                                             const gpu::TargetAttachments& attachments = {});
  // The described forms: the colour attachment's description decides the target's size, pixel
  // format, wraps and filters, and its swap tag (a target tagged otherwise than its attachment gets
  // the attachment's rule); a scale is the fraction of the view the target keeps on a resize.
  // Sizes round to the nearest pixel, never below 1 x 1.
  gpu::RenderTargetHandle CreateRenderTarget(tamrixcore::SwapTag tag,
                                             const tamrixcore::TextureRenderMetadata& colour);
  gpu::RenderTargetHandle CreateRenderTarget(tamrixcore::SwapTag tag,
                                             const tamrixcore::TextureRenderMetadata& colour,
                                             maths::vector2 scale);
  // A RenderTargetMetadata (RT_RENDER_TARGET_2D, tag, viewport, size[, scale]) gives the size and
  // the scale; the colour attachment's description its tag, format, wraps and filters.
  gpu::RenderTargetHandle CreateRenderTarget(const tamrixcore::RenderTargetMetadata& target,
                                             const tamrixcore::TextureRenderMetadata& colour);
  gpu::RenderTargetHandle CreateRenderTarget(const tamrixcore::RenderTargetMetadata& target,
                                             const tamrixcore::TextureBufferMetadata& colour);
  void SetResizeviewFlag(gpu::RenderTargetHandle target, bool follow) {
    gpu_.SetResizeviewFlag(target, follow);
  }
  // Destroys a target made through this host (a stale handle afterwards).
  void DiscardRenderTarget(gpu::RenderTargetHandle target) { gpu_.DiscardRenderTarget(target); }
  gpu::TextureHandle GetAttachment(gpu::RenderTargetHandle target, tamrixcore::TargetAttachment attachment);

  // Publishes a field of the effect (it shows in the entity's Parameters while it holds a value).
  void RegisterScriptParameter(std::string_view name, const value::Value& hint = {});

  // Loads an image into a new texture entity; null, logged, when the image cannot be loaded.
  tamrixcore::TexturePtr LoadTexture(std::string_view path, const TextureLoad& load = TextureLoad::Nearest());
  // A texture of `size` made from its size alone (transparent black), ready when this returns; null,
  // logged, when it cannot be made.
  tamrixcore::TexturePtr CreateEmptyTexture(maths::vector2 size);

  // Writes a uniform of a material, copied: by slot or by name; an engine value (a number, a vector,
  // a colour, a matrix, a texture or render target of the engine) or a GPU texture. False, logged, for
  // a value that is no uniform.
  bool SetParameter(gpu::MaterialHandle material, int slot, const value::Value& value);
  bool SetParameter(gpu::MaterialHandle material, std::string_view name, const value::Value& value);
  bool SetParameter(gpu::MaterialHandle material, int slot, const gpu::UniformValue& value);

  // The device's texture of a texture entity (its upload made now when it has none yet); none when
  // nothing is shown.
  gpu::TextureHandle DeviceTexture(const tamrixcore::TextureEntity& texture) {
    return resources_.Texture(texture);
  }

  tamrixcore::PostEffectEntity& Entity() { return entity_; }
  gpu::PostEffectHost& Gpu() { return gpu_; }
  gpu::IDevice& Device() { return gpu_.Device(); }

 private:
  gpu::PostEffectHost& gpu_;
  tamrixcore::PostEffectEntity& entity_;
  gpu_engine::EngineResources& resources_;
  tamrixcore::IMaterialSystem& materials_;
};

}  // namespace glimmora::posteffect
