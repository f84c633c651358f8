#pragma once
// The GPU copies of the engine's resources: textures, render targets, materials and meshes, made
// on first use and kept while their engine object lives. Each frame asks for what it draws; a copy
// is brought up to date when its object changed (revision, size, pixels); Sweep gives back the
// copies of objects that are gone. Host textures are wrapped, never owned.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/gpu/device.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/value.h"

namespace glimmora::gpu_engine {

// The device's form of a vertex stream: positions (x, y, z), ATTRIBUTE_COORDNATE0..2 as the three
// coordinate pairs, colours and normals where the stream declares them, drawn in `mode`.
gpu::MeshData MeshDataOf(const tamrixcore::VertexStream& vertices, tamrixcore::RenderMode mode);

class EngineResources {
 public:
  // The slots of the materials drawn are named by the engine's material system.
  EngineResources(gpu::IDevice& device, tamrixcore::IMaterialSystem& materials)
      : device_(device), slots_(materials) {}
  ~EngineResources();
  EngineResources(const EngineResources&) = delete;
  EngineResources& operator=(const EngineResources&) = delete;

  // The texture shown by the entity (names and redirections followed); none when nothing is shown.
  gpu::TextureHandle Texture(const tamrixcore::TextureEntity& texture);
  // The target of the entity, at the entity's current size; none when it cannot be made.
  gpu::RenderTargetHandle Target(const tamrixcore::RenderTargetEntity& target);
  // The material of the entity; none (logged once) when it does not build.
  gpu::MaterialHandle Material(const tamrixcore::MaterialEntity& material);
  // The same for an entity being made (not ready yet): its build compiles it, its draws reuse it.
  gpu::MaterialHandle Build(const tamrixcore::MaterialEntity& material);
  // A material made elsewhere (a post effect's host) that the entity stands for: used, not owned.
  void Adopt(const tamrixcore::MaterialEntity& material, gpu::MaterialHandle handle);
  // The mesh of the render's streams; none for a render without streams.
  gpu::MeshHandle Mesh(const tamrixcore::RenderComponent& render);

  // Whether the value may go into the slot of a material made here: the device's answer for a
  // uniform its shader declares (a refusal is logged, once for each fault), true for anything else.
  bool AcceptsParameter(const tamrixcore::MaterialEntity& material, int slot, const value::Value& value);
  // A value of the dynamic layer as a uniform: numbers, vectors, colours, matrices, vector arrays,
  // textures.
  std::optional<gpu::UniformValue> Uniform(const value::Value& value);
  // The material's values and textures by slot name, then the render's over them.
  gpu::ParameterList Parameters(const tamrixcore::MaterialEntity& material,
                                const tamrixcore::RenderComponent* render);

  // Gives back the copies of objects that are released or gone.
  void Sweep();

  gpu::IDevice& Device() { return device_; }

 private:
  struct TextureCopy {
    std::weak_ptr<const value::NativeObject> owner;
    gpu::TextureHandle handle;
    std::uint64_t revision = 0;
  };
  struct TargetCopy {
    std::weak_ptr<const value::NativeObject> owner;
    gpu::RenderTargetHandle handle;
  };
  struct MaterialCopy {
    std::weak_ptr<const value::NativeObject> owner;
    gpu::MaterialHandle handle;
    std::string source;  // the path or text it was made from
    bool owned = true;
  };
  struct MeshCopy {
    std::weak_ptr<const value::NativeObject> owner;
    gpu::MeshHandle handle;
    std::uint64_t vertexRevision = 0, indexRevision = 0;
    const void* indices = nullptr;
  };

  gpu::TextureHandle OwnTexture(const tamrixcore::TextureEntity& texture);
  // A texture made from cube faces, as the device's cube texture.
  gpu::TextureHandle CubeTexture(const tamrixcore::TextureEntity& texture);

  // The material system's name of the slot.
  const std::string& SlotName(int slot) const;

  gpu::IDevice& device_;
  tamrixcore::IMaterialSystem& slots_;  // names the slots of the materials drawn
  std::map<const void*, TextureCopy> textures_;
  std::map<const void*, TargetCopy> targets_;
  std::map<const void*, MaterialCopy> materials_;
  std::map<const void*, MeshCopy> meshes_;
  std::set<std::string> reported_;  // faults logged once, not every frame
};

// The engine's enumerations in the device's terms.
gpu::Sampling SamplingOf(const tamrixcore::TextureEntity& texture);
gpu::SwapTag SwapTagOf(tamrixcore::SwapTag tag);
// The engine's pixel formats, wraps and filters as the device takes them (PF_AUTO and the byte
// formats: RGBA8; TW_CLAMP_TO_BORDER: a transparent black border; a mipmap filter: its base filter).
gpu::PixelFormat PixelFormatOf(tamrixcore::PixelFormat format);
gpu::Wrap WrapOf(tamrixcore::TextureWrap wrap);
gpu::Filter FilterOf(tamrixcore::TextureFilter filter);
uint32_t ClearFlagsOf(int flags);
// Gives the device the framework's resolution as its view size (targets that follow the view and
// the headless output take it).
void FollowFrameworkResolution(gpu::IDevice& device, const tamrixcore::Framework& framework);

}  // namespace glimmora::gpu_engine
