#pragma once
// Typed handles of the GPU device. A handle is a small number issued by one device; 0 is "none".
// Each resource kind has its own type, so a texture can never be passed where a mesh is meant.
#include <cstdint>
#include <functional>

namespace glimmora::gpu {

template <typename Tag>
struct Handle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Handle, Handle) = default;
};

using TextureHandle = Handle<struct TextureTag>;
using RenderTargetHandle = Handle<struct RenderTargetTag>;
using ProgramHandle = Handle<struct ProgramTag>;
using MaterialHandle = Handle<struct MaterialTag>;
using MeshHandle = Handle<struct MeshTag>;

}  // namespace glimmora::gpu

template <typename Tag>
struct std::hash<glimmora::gpu::Handle<Tag>> {
  size_t operator()(glimmora::gpu::Handle<Tag> h) const noexcept { return std::hash<uint32_t>()(h.id); }
};
