/*
 * Keeps a device copy of each engine mesh, material, texture and render target that is asked for,
 * in maps keyed by the engine object's address. Every copy also holds a weak reference to its
 * owner, which tells a live object from a new one at a reused address, and most hold a revision or
 * source that shows when the copy is stale. Parameters gathers a draw's values through Uniform,
 * which may call Texture and, for attachments, Target. Sweep frees the copies of objects that are
 * gone and the destructor frees the rest, so the device must outlive this object.
 */
#include "platform/gpu_engine/engine_resources.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"

namespace glimmora::gpu_engine {
namespace {

gpu::Wrap WrapFor(tamrixcore::TextureWrap wrap) {
  switch (wrap) {
    case tamrixcore::TW_CLAMP_TO_EDGE:
      return gpu::Wrap::ClampToEdge;
    case tamrixcore::TW_CLAMP_TO_BORDER:
      return gpu::Wrap::ClampToBorder;
    case tamrixcore::TW_MIRRORED_REPEAT:
      return gpu::Wrap::MirroredRepeat;
    // Modes without a case of their own tile instead of failing.
    default:
      return gpu::Wrap::Repeat;
  }
}

gpu::Filter FilterFor(tamrixcore::TextureFilter filter, bool minifying) {
  switch (filter) {
    case tamrixcore::TF_NEAREST:
      return gpu::Filter::Nearest;
    case tamrixcore::TF_LINEAR_MIPMAP_LINEAR:
      // Magnification has no mip levels to choose from, so the mipmap filter becomes plain Linear
      // there.
      return minifying ? gpu::Filter::LinearMipmapLinear : gpu::Filter::Linear;
    default:
      return gpu::Filter::Linear;
  }
}

gpu::PrimitiveMode ModeOf(tamrixcore::RenderMode mode) {
  switch (mode) {
    case tamrixcore::RM_TRIANGLE_STRIP:
      return gpu::PrimitiveMode::TriangleStrip;
    case tamrixcore::RM_LINES:
      return gpu::PrimitiveMode::Lines;
    case tamrixcore::RM_POINTS:
      return gpu::PrimitiveMode::Points;
    default:
      return gpu::PrimitiveMode::Triangles;
  }
}

// Rounds to the nearest pixel: 719.6 gives 720, where a cast alone would give 719. Sizes are
// created and compared through this same rounding, so a fractional size does not look like a
// resize on every call.
int Pixels(float size) {
  return static_cast<int>(std::lround(size));
}

// A released object counts as gone even while something still holds a reference to it, so its
// device copy need not wait for the last one.
bool Gone(const std::weak_ptr<const value::NativeObject>& owner) {
  auto object = owner.lock();
  return !object || object->isReleased();
}

// The same object still lives at the address (a new object may take the address of a dead one).
template <class Copy>
bool Same(const Copy& copy, const value::NativeObject& object) {
  auto held = copy.owner.lock();
  return held && held.get() == &object;
}

// The first two components of an attribute for each of `count` vertices (a missing second one is 0);
// empty when the stream lacks the attribute.
std::vector<maths::vector2> CoordinatePairs(const tamrixcore::VertexStream& vertices,
                                            tamrixcore::VertexAttribute attribute, std::size_t count) {
  std::vector<maths::vector2> pairs;
  const auto* a = vertices.Find(attribute);
  if (!a) return pairs;
  pairs.reserve(count);
  for (std::size_t v = 0; v < count; ++v) {
    // Vertices are packed with `components` floats each: with three components, vertex 2 starts at
    // float 6. The stream must hold at least `count` vertices.
    const float* c = &a->data[v * static_cast<std::size_t>(a->components)];
    pairs.emplace_back(c[0], a->components > 1 ? c[1] : 0.0f);
  }
  return pairs;
}

}  // namespace

gpu::Sampling SamplingOf(const tamrixcore::TextureEntity& texture) {
  gpu::Sampling sampling;
  auto [s, t] = texture.GetWrap();
  auto [min, mag] = texture.GetFilter();
  sampling.wrap_s = WrapFor(s);
  sampling.wrap_t = WrapFor(t);
  sampling.min_filter = FilterFor(min, true);
  sampling.mag_filter = FilterFor(mag, false);
  // Only a Linear minifying filter is raised to the mipmap one; a texture set to Nearest stays
  // Nearest even with mipmaps on.
  if (texture.GetMipmap() && sampling.min_filter == gpu::Filter::Linear)
    sampling.min_filter = gpu::Filter::LinearMipmapLinear;
  return sampling;
}

gpu::PixelFormat PixelFormatOf(tamrixcore::PixelFormat format) {
  switch (format) {
    case tamrixcore::PF_R16G16B16A16F:
      return gpu::PixelFormat::RGBA16F;
    case tamrixcore::PF_RG11B10FLOAT:
      return gpu::PixelFormat::RG11B10F;
    // Formats without a case are made as RGBA8.
    default:
      return gpu::PixelFormat::RGBA8;
  }
}

gpu::Wrap WrapOf(tamrixcore::TextureWrap wrap) {
  return WrapFor(wrap);
}

gpu::Filter FilterOf(tamrixcore::TextureFilter filter) {
  // Passing false treats the filter as a magnifying one, so the result never asks for mip levels.
  return FilterFor(filter, false);
}

gpu::SwapTag SwapTagOf(tamrixcore::SwapTag tag) {
  switch (tag) {
    case tamrixcore::ST_SWAP_A:
      return gpu::SwapTag::A;
    case tamrixcore::ST_SWAP_B:
      return gpu::SwapTag::B;
    case tamrixcore::ST_SWAP_C:
      return gpu::SwapTag::C;
    case tamrixcore::ST_SWAP_D:
      return gpu::SwapTag::D;
    case tamrixcore::ST_SWAP_E:
      return gpu::SwapTag::E;
    case tamrixcore::ST_SWAP_F:
      return gpu::SwapTag::F;
    case tamrixcore::ST_SWAP_UNIQUE:
      // Leaves the switch for the same return that a value outside the enum reaches.
      break;
  }
  return gpu::SwapTag::Unique;
}

// Translated bit by bit because the two flag sets are numbered independently; bits other than
// these three are dropped.
uint32_t ClearFlagsOf(int flags) {
  uint32_t out = 0;
  if (flags & tamrixcore::CF_COLOR) out |= gpu::clear::kColor;
  if (flags & tamrixcore::CF_DEPTH) out |= gpu::clear::kDepth;
  if (flags & tamrixcore::CF_STENCIL) out |= gpu::clear::kStencil;
  return out;
}

void FollowFrameworkResolution(gpu::IDevice& device, const tamrixcore::Framework& framework) {
  const maths::vector2 resolution = framework.GetResolution();
  const gpu::TextureSize size{Pixels(resolution.x), Pixels(resolution.y)};
  // Compared first so that the device is told only of real changes, as setting the view size may
  // make it resize what follows the view.
  if (device.GetViewSize() != size) device.SetViewSize(size.width, size.height);
}

const std::string& EngineResources::SlotName(int slot) const {
  return slots_.GetSlotName(slot);
}

EngineResources::~EngineResources() {
  for (auto& [key, copy] : meshes_) device_.DestroyMesh(copy.handle);
  for (auto& [key, copy] : materials_)
    if (copy.owned) device_.DestroyMaterial(copy.handle);
  // Wrapped host textures lose only their record: the device never deletes a host's texture.
  for (auto& [key, copy] : textures_) device_.DestroyTexture(copy.handle);
  for (auto& [key, copy] : targets_) device_.DestroyRenderTarget(copy.handle);
}

gpu::TextureHandle EngineResources::Texture(const tamrixcore::TextureEntity& texture) {
  auto shown = texture.Resolve();
  if (!shown || !shown->isReady()) return {};
  using Source = tamrixcore::TextureEntity::Source;
  switch (shown->GetSource()) {
    case Source::Attachment: {
      auto target = shown->GetRenderTarget();
      // A target that is not ready yields an empty handle, and nothing is stored, so a later call
      // tries again.
      if (!target || !target->isReady()) return {};
      // Going through Target first makes or resizes the target's copy, so the attachment fetched
      // next belongs to its current size. Attachments are not kept in textures_; they live and die
      // with their target.
      gpu::RenderTargetHandle handle = Target(*target);
      if (!handle) return {};
      switch (shown->GetAttachmentKind()) {
        case tamrixcore::TA_COLOR_1:
          return device_.GetAttachment(handle, gpu::Attachment::Color1);
        case tamrixcore::TA_DEPTH_STENCIL:
          return device_.GetAttachment(handle, gpu::Attachment::DepthStencil);
        // Every other attachment kind reads the first colour attachment.
        default:
          return device_.GetAttachment(handle, gpu::Attachment::Color0);
      }
    }
    case Source::Host: {
      auto it = textures_.find(shown.get());
      if (it != textures_.end() && Same(it->second, *shown) && it->second.revision == shown->Revision())
        return it->second.handle;
      // Reached when the address now belongs to another object or the revision has moved on;
      // either way the old record goes before the host's texture is wrapped again.
      if (it != textures_.end()) {
        device_.DestroyTexture(it->second.handle);
        textures_.erase(it);
      }
      const maths::vector2 size = shown->GetSize();
      gpu::TextureHandle handle = device_.WrapHostTexture(shown->GetHostID(), Pixels(size.x), Pixels(size.y));
      // A failed wrap is not recorded, so the next call tries again.
      if (handle) textures_[shown.get()] = TextureCopy{shown->weak_from_this(), handle, shown->Revision()};
      return handle;
    }
    case Source::File:
    case Source::Buffer:
      if (shown->GetTextureType() == tamrixcore::TT_TEXTURECUBE) return CubeTexture(*shown);
      return OwnTexture(*shown);
    default:
      return {};
  }
}

gpu::TextureHandle EngineResources::OwnTexture(const tamrixcore::TextureEntity& texture) {
  auto it = textures_.find(&texture);
  // Only the copy of a dead object is dropped here. A live texture with a new revision keeps its
  // copy and is updated in place below, so handles already given out for it stay in use.
  if (it != textures_.end() && !Same(it->second, texture)) {
    device_.DestroyTexture(it->second.handle);
    textures_.erase(it);
    it = textures_.end();
  }
  // The usual path: nothing changed since the last upload, so neither pixels nor sampling are
  // touched.
  if (it != textures_.end() && it->second.revision == texture.Revision()) return it->second.handle;
  const maths::vector2 size = texture.GetSize();
  // The texture's own pixels, borrowed for the upload: no copy of the picture is made on the way.
  gpu::TextureBuffer buffer{Pixels(size.x), Pixels(size.y), gpu::PixelFormat::RGBA8, {}, texture.Pixels()};
  const gpu::Sampling sampling = SamplingOf(texture);
  if (it != textures_.end()) {
    // A discarded texture keeps what the GPU took; new pixels replace it.
    if (!buffer.Bytes().empty()) device_.ChangeTextureBuffer(it->second.handle, buffer);
    // The revision also moves when only wrap or filter changed, so sampling is compared separately
    // from the pixels.
    if (device_.GetSampling(it->second.handle) != sampling) device_.SetSampling(it->second.handle, sampling);
    // Recorded even when there were no pixels to send; otherwise each later call would repeat this
    // work.
    it->second.revision = texture.Revision();
    return it->second.handle;
  }
  // No copy and no pixels: there is nothing to make yet, and a later call looks again.
  if (buffer.Bytes().empty()) return {};
  gpu::TextureHandle handle = device_.CreateTextureFromBuffer(buffer, sampling);
  if (handle) textures_[&texture] = TextureCopy{texture.weak_from_this(), handle, texture.Revision()};
  return handle;
}

// Unlike OwnTexture this never updates in place: a new revision destroys the cube and uploads all
// its faces again.
gpu::TextureHandle EngineResources::CubeTexture(const tamrixcore::TextureEntity& texture) {
  auto it = textures_.find(&texture);
  if (it != textures_.end() && Same(it->second, texture) && it->second.revision == texture.Revision())
    return it->second.handle;
  // Both a dead owner and a new revision of the same texture end up here.
  if (it != textures_.end()) {
    device_.DestroyTexture(it->second.handle);
    textures_.erase(it);
  }
  // The engine's faces in the device's order (+x, -x, +y, -y, +z, -z): the front looks down +z.
  constexpr std::array<tamrixcore::TextureType, 6> kOrder = {
      tamrixcore::TT_TEXTURECUBE_RIGHT,  tamrixcore::TT_TEXTURECUBE_LEFT,  tamrixcore::TT_TEXTURECUBE_TOP,
      tamrixcore::TT_TEXTURECUBE_BOTTOM, tamrixcore::TT_TEXTURECUBE_FRONT, tamrixcore::TT_TEXTURECUBE_BACK};
  // The faces only borrow the texture's pixels, so the texture must stay unchanged until the
  // upload calls return.
  gpu::CubeFaces faces;
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    const maths::vector2 size = texture.GetFaceSize(kOrder[i]);
    faces[i] = gpu::TextureBuffer{
        Pixels(size.x), Pixels(size.y), gpu::PixelFormat::RGBA8, {}, texture.GetFacePixels(kOrder[i])};
  }
  gpu::TextureHandle handle = device_.CreateCubeTexture(faces, SamplingOf(texture));
  // Levels read from files of their own replace those the device made, while all six faces have one.
  for (int level = 1; handle && texture.GetMipmap(); ++level) {
    gpu::CubeFaces levelFaces;
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
      const maths::vector2 size = texture.GetFaceSize(kOrder[i], level);
      levelFaces[i] = gpu::TextureBuffer{Pixels(size.x),
                                         Pixels(size.y),
                                         gpu::PixelFormat::RGBA8,
                                         {},
                                         texture.GetFacePixels(kOrder[i], level)};
    }
    // A level is used only when all six faces have pixels. With levels 1 and 2 complete and one
    // face of level 3 absent, 1 and 2 are replaced and the device's own levels remain from 3 on.
    const bool complete = std::all_of(levelFaces.begin(), levelFaces.end(),
                                      [](const gpu::TextureBuffer& face) { return !face.Bytes().empty(); });
    // This is what ends the loop, as no level count is known beforehand: it stops at the first
    // incomplete level or the first one the device refuses.
    if (!complete || !device_.SetCubeLevel(handle, level, levelFaces)) break;
  }
  if (handle) textures_[&texture] = TextureCopy{texture.weak_from_this(), handle, texture.Revision()};
  return handle;
}

// Only the size is followed after creation. The format, swap tag and attachments are read once,
// when the copy is made.
gpu::RenderTargetHandle EngineResources::Target(const tamrixcore::RenderTargetEntity& target) {
  if (!target.isReady()) return {};
  const maths::vector2 size = target.GetSize();
  auto it = targets_.find(&target);
  // A copy left by a dead target at this address may have another format or attachments, so it is
  // destroyed instead of resized.
  if (it != targets_.end() && !Same(it->second, target)) {
    device_.DestroyRenderTarget(it->second.handle);
    targets_.erase(it);
    it = targets_.end();
  }
  if (it != targets_.end()) {
    // The engine's target follows the view itself; its copy takes whatever size it has now.
    const gpu::TextureSize now = device_.GetTargetSize(it->second.handle);
    const bool resized = now.width != Pixels(size.x) || now.height != Pixels(size.y);
    // A host's frame buffer belongs to the host, so a difference in size never leads to a resize
    // of it.
    if (resized && target.GetHostFramebuffer() == 0)
      device_.ResizeRenderTarget(it->second.handle, Pixels(size.x), Pixels(size.y));
    return it->second.handle;
  }
  if (target.GetHostFramebuffer() != 0) {
    // The host's own frame buffer: drawn into as it stands, never made or resized here.
    gpu::RenderTargetHandle handle =
        device_.WrapHostFramebuffer(target.GetHostFramebuffer(), Pixels(size.x), Pixels(size.y));
    if (handle) targets_[&target] = TargetCopy{target.weak_from_this(), handle};
    return handle;
  }
  gpu::RenderTargetDesc desc;
  desc.width = Pixels(size.x);
  desc.height = Pixels(size.y);
  desc.swap_tag = SwapTagOf(target.GetSwapTag());
  // At least one colour attachment is asked for, even when the target reports none.
  desc.color_attachments = std::max(1, target.ColorAttachmentCount());
  desc.depth_stencil = target.HasDepthStencil();
  // Size changes come only from the comparison above. Were the device to resize the copy with the
  // view as well, a target of fixed size would lose it.
  desc.resize_with_view = false;
  // The last colour metadata entry decides the format; without one the description keeps its
  // default.
  for (const auto& m : target.Metadata())
    if (auto* colour = dynamic_cast<const tamrixcore::ColorRenderBufferMetadata*>(m.get()))
      desc.color_format = PixelFormatOf(colour->Format);
  gpu::RenderTargetHandle handle = device_.CreateRenderTarget(desc);
  if (handle) targets_[&target] = TargetCopy{target.weak_from_this(), handle};
  return handle;
}

// Turns away materials that are not ready before Build can record a failure for them, which would
// then be remembered.
gpu::MaterialHandle EngineResources::Material(const tamrixcore::MaterialEntity& material) {
  if (!material.isReady()) return {};
  return Build(material);
}

gpu::MaterialHandle EngineResources::Build(const tamrixcore::MaterialEntity& material) {
  // The path identifies the material when there is one, otherwise its whole text does. The same
  // string later shows whether the copy is stale.
  const std::string& source = material.GetPath().empty() ? material.GetText() : material.GetPath();
  auto it = materials_.find(&material);
  // An adopted copy is kept whatever the source says; one built here is kept only while its source
  // is unchanged. A remembered failure matches too and returns its empty handle.
  if (it != materials_.end() && Same(it->second, material) &&
      (!it->second.owned || it->second.source == source))
    return it->second.handle;
  if (it != materials_.end()) {
    // An owned copy is destroyed before its record goes, as the record holds the only handle kept
    // here.
    if (it->second.owned) device_.DestroyMaterial(it->second.handle);
    materials_.erase(it);
  }
  gpu::MaterialHandle handle = material.GetPath().empty()
                                   ? device_.CreateMaterialFromText(material.GetText(), "material text")
                                   : device_.CreateMaterialFromFile(material.GetPath());
  // A material that fails is remembered as failed, so that it is not compiled again every frame.
  materials_[&material] = MaterialCopy{material.weak_from_this(), handle, source, true};
  // insert().second is true only the first time, so several materials with the same failing source
  // log one line between them.
  if (!handle && reported_.insert("material:" + source).second)
    corelib::LogError("renders with the material " +
                      (material.GetPath().empty() ? std::string("text") : material.GetPath()) +
                      " are not drawn");
  return handle;
}

// Answers true whenever there is nothing to judge by, and false only when a built material has the
// uniform and the value does not fit it.
bool EngineResources::AcceptsParameter(const tamrixcore::MaterialEntity& material, int slot,
                                       const value::Value& value) {
  auto it = materials_.find(&material);
  // A material not built yet, one that failed and one whose owner is dead all accept any value.
  if (it == materials_.end() || !it->second.handle || it->second.owner.expired()) return true;
  const std::string& name = SlotName(slot);
  // A slot without a name, or a name the shader does not use, cannot conflict with anything.
  if (name.empty() || !device_.HasUniform(it->second.handle, name)) return true;
  // This is not a pure check: for a texture or render target value, Uniform goes through Texture
  // and may create or update the device copy.
  const auto uniform = Uniform(value);
  // An empty string means the value fits. A value with no uniform form gets its own message here,
  // as there is nothing to hand to ParameterMisfit.
  std::string misfit =
      uniform
          ? device_.ParameterMisfit(it->second.handle, name, *uniform)
          : "material " + (material.GetPath().empty() ? std::string("text") : material.GetPath()) + ": a " +
                std::string(value::KindName(value.kind())) + " is no value for the uniform " + name;
  if (misfit.empty()) return true;
  // Callers set their slots every frame: each fault is logged once.
  if (reported_.insert(misfit).second) corelib::LogError(misfit);
  return false;
}

// Makes the material use a handle made elsewhere. It is stored as not owned, so Build returns it
// as it is, and Sweep and the destructor drop only the record.
void EngineResources::Adopt(const tamrixcore::MaterialEntity& material, gpu::MaterialHandle handle) {
  // A copy built here earlier would be lost by the overwrite, so it is destroyed first, unless it
  // is the very handle being adopted. A handle adopted before is left to its owner.
  if (auto it = materials_.find(&material);
      it != materials_.end() && it->second.owned && it->second.handle != handle)
    device_.DestroyMaterial(it->second.handle);
  materials_[&material] = MaterialCopy{material.weak_from_this(), handle, material.GetPath(), false};
}

gpu::MeshData MeshDataOf(const tamrixcore::VertexStream& vertices, tamrixcore::RenderMode mode) {
  gpu::MeshData data;
  data.mode = ModeOf(mode);
  // Every attribute is read for this many vertices, so the arrays that are filled all have the
  // same length.
  const std::size_t count = vertices.GetVertexCount();
  if (const auto* p = vertices.Find(tamrixcore::ATTRIBUTE_POSITION)) {
    data.positions.reserve(count);
    for (std::size_t v = 0; v < count; ++v) {
      const float* c = &p->data[v * static_cast<std::size_t>(p->components)];
      // Missing components become 0: a two-component position (3, 4) turns into (3, 4, 0).
      data.positions.emplace_back(c[0], p->components > 1 ? c[1] : 0.0f, p->components > 2 ? c[2] : 0.0f);
    }
  }
  data.uvs = CoordinatePairs(vertices, tamrixcore::ATTRIBUTE_COORDNATE0, count);
  data.uvs1 = CoordinatePairs(vertices, tamrixcore::ATTRIBUTE_COORDNATE1, count);
  data.uvs2 = CoordinatePairs(vertices, tamrixcore::ATTRIBUTE_COORDNATE2, count);
  if (const auto* colour = vertices.Find(tamrixcore::ATTRIBUTE_COLOR0)) {
    for (std::size_t v = 0; v < count; ++v) {
      const float* c = &colour->data[v * static_cast<std::size_t>(colour->components)];
      const int n = colour->components;
      // A missing alpha becomes 1 where the other channels become 0, so a three-component colour
      // stays opaque.
      data.colors.emplace_back(c[0], n > 1 ? c[1] : 0.0f, n > 2 ? c[2] : 0.0f, n > 3 ? c[3] : 1.0f);
    }
  }
  // Normals are taken only with exactly three components; with any other count the array stays
  // empty, as if the stream had none.
  if (const auto* normal = vertices.Find(tamrixcore::ATTRIBUTE_NORMAL); normal && normal->components == 3) {
    for (std::size_t v = 0; v < count; ++v) {
      const float* c = &normal->data[v * 3];
      data.normals.emplace_back(c[0], c[1], c[2]);
    }
  }
  return data;
}

// The copy is keyed by the vertex stream, not the render component, so components sharing a stream
// share one mesh.
gpu::MeshHandle EngineResources::Mesh(const tamrixcore::RenderComponent& render) {
  tamrixcore::VertexStreamPtr vertices = render.GetVertexStream();
  if (!vertices) return {};  // not created (a mesh file is read by CreateResource)
  // Streams without a vertex (an emitter with no live particle) draw nothing and are no fault.
  if (vertices->GetVertexCount() == 0) return {};
  tamrixcore::IndicesStreamPtr indices = render.GetIndexStream();
  // Having no index stream counts as revision 0; the pointer compared below tells that apart from
  // a real stream at revision 0.
  const std::uint64_t indexRevision = indices ? indices->Revision() : 0;
  auto it = meshes_.find(vertices.get());
  if (it != meshes_.end() && !Same(it->second, *vertices)) {
    device_.DestroyMesh(it->second.handle);
    meshes_.erase(it);
    it = meshes_.end();
  }
  // Revisions alone are not enough: swapping in another index stream that happens to have the same
  // revision must refresh the mesh too, hence the pointer. It is only compared here, never
  // followed.
  if (it != meshes_.end() && it->second.vertexRevision == vertices->Revision() &&
      it->second.indexRevision == indexRevision && it->second.indices == indices.get())
    return it->second.handle;

  gpu::MeshData data = MeshDataOf(*vertices, render.GetRenderMode());
  // MeshDataOf sees only the vertices, so indices are added here; without them the mesh is drawn
  // from its vertices in order.
  if (indices) data.indices = indices->Indices();

  gpu::MeshHandle handle;
  // An update in place keeps the handle. When the device declines it, the old mesh is destroyed
  // and a new one made.
  if (it != meshes_.end() && device_.UpdateMesh(it->second.handle, data)) {
    handle = it->second.handle;
  } else {
    if (it != meshes_.end()) {
      device_.DestroyMesh(it->second.handle);
      meshes_.erase(it);
    }
    handle = device_.CreateMesh(data);
    // The old entry is already erased by now, so a failure leaves no record and the next call
    // tries again.
    if (!handle) return {};
  }
  meshes_[vertices.get()] =
      MeshCopy{vertices->weak_from_this(), handle, vertices->Revision(), indexRevision, indices.get()};
  // The whole stream was just sent, so the range of changed vertices is taken and its result
  // ignored.
  vertices->TakeDirtyRange();
  return handle;
}

// Tries each kind in turn and returns nothing for a value no shader uniform can take.
std::optional<gpu::UniformValue> EngineResources::Uniform(const value::Value& value) {
  if (value.isBoolean()) return gpu::UniformValue(*value.asBoolean() ? 1.0f : 0.0f);
  // Every number becomes a float, whole ones included, so this conversion never yields the int
  // alternative.
  if (value.isNumeric()) return gpu::UniformValue(static_cast<float>(*value.asNumber()));
  if (const auto* v = value.as<maths::vector1>()) return gpu::UniformValue(v->x);
  if (const auto* v = value.as<maths::vector2>()) return gpu::UniformValue(*v);
  if (const auto* v = value.as<maths::vector3>()) return gpu::UniformValue(*v);
  if (const auto* v = value.as<maths::vector4>()) return gpu::UniformValue(*v);
  if (const auto* c = value.as<maths::Color>())
    return gpu::UniformValue(maths::vector4(c->r, c->g, c->b, c->a));
  if (const auto* m = value.as<maths::Matrix33>()) return gpu::UniformValue(*m);
  if (const auto* m = value.as<maths::Matrix44>()) return gpu::UniformValue(*m);
  if (auto array = value.asVectorArray()) return gpu::UniformValue(std::move(array));
  // The handle may be empty when the texture is not ready; it still counts as a value, so the
  // sampler is set to no texture instead of being left out.
  if (auto texture = value.asHandleOf<tamrixcore::TextureEntity>())
    return gpu::UniformValue(Texture(*texture));
  // A render target stands for its first colour attachment; without one the value has no uniform
  // form.
  if (auto target = value.asHandleOf<tamrixcore::RenderTargetEntity>())
    if (auto colour = target->GetAttachment(tamrixcore::TA_COLOR_0))
      return gpu::UniformValue(Texture(*colour));
  return std::nullopt;
}

// The order matters because a later entry of the same name wins: textures come first, then the
// material's values, then the render's, which therefore override the material's.
gpu::ParameterList EngineResources::Parameters(const tamrixcore::MaterialEntity& material,
                                               const tamrixcore::RenderComponent* render) {
  gpu::ParameterList out;
  auto add = [&](int slot, const value::Value& value) {
    const std::string& name = SlotName(slot);
    if (name.empty()) return;
    // Values without a uniform form are passed over without a message; AcceptsParameter is where
    // they are reported.
    if (auto uniform = Uniform(value)) out.emplace_back(name, *uniform);
  };
  for (const auto& [slot, texture] : material.Textures())
    if (texture && !SlotName(slot).empty()) out.emplace_back(SlotName(slot), Texture(*texture));
  for (const auto& [slot, value] : material.Parameters()) add(slot, value);
  if (render)
    for (const auto& [slot, value] : render->Parameters()) add(slot, value);
  // The global parameters of the slots neither the material nor the render sets.
  const auto& globals = slots_.GlobalParameters();
  for (const auto& [slot, value] : globals) {
    // Globals are appended last and would win over everything, so slots already set must be left
    // out: with 0.2 on the material and 0.9 as the global, the draw gets 0.2. A slot counts as set
    // even if its texture is null or its value has no uniform form, and the global does not step
    // in then.
    const bool own = material.Textures().count(slot) || material.Parameters().count(slot) ||
                     (render && render->Parameters().count(slot));
    if (!own) add(slot, value);
  }
  return out;
}

// Frees device copies whose engine objects died or were released. Without it they would stay until
// their address was looked up again or this object was destroyed.
void EngineResources::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!Gone(it->second.owner)) {
      ++it;
      continue;
    }
    device_.DestroyMesh(it->second.handle);
    // erase returns the next entry, which is why only the branch that keeps an entry advances the
    // iterator.
    it = meshes_.erase(it);
  }
  for (auto it = materials_.begin(); it != materials_.end();) {
    if (!Gone(it->second.owner)) {
      ++it;
      continue;
    }
    // For an adopted material only the record goes; its handle is still its maker's to destroy.
    if (it->second.owned) device_.DestroyMaterial(it->second.handle);
    it = materials_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!Gone(it->second.owner)) {
      ++it;
      continue;
    }
    device_.DestroyTexture(it->second.handle);
    it = textures_.erase(it);
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!Gone(it->second.owner)) {
      ++it;
      continue;
    }
    // Attachment textures taken from this target go with it, as they have no entries of their own
    // in textures_.
    device_.DestroyRenderTarget(it->second.handle);
    it = targets_.erase(it);
  }
}

}  // namespace glimmora::gpu_engine
