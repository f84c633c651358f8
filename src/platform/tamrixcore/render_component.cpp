/*
 * Gathers the materials, streams and parameters a node is drawn with, and settles whether they can
 * be drawn. Descriptions and given pieces land in the members; CreateResource then runs
 * MakeResource and keeps a failure in creationFailed_, so that a later call that brings a material
 * or a mesh can try again through RetryResource. The scene's store hears of changes by two ways:
 * KeysChanged for what DrawKeys answers, BoxChanged for the bounding box. The vertex stream is
 * replaced through SetVertices alone, which keeps the watching and the cached box in step with it.
 */
#include "platform/tamrixcore/render_component.h"

#include <set>

#include "platform/tamrixcore/mesh_resources.h"

#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/component_factory.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene_store.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {
void Error(const std::string& text) {
  corelib::LogError("RenderComponent: " + text);
}
}  // namespace

const value::NativeTypeRecord& RenderComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("RenderComponent", &IComponent::Type(), ComponentFactory(CT_RENDER));
  return *record;
}

bool RenderComponent::PushMetadata(const MetadataPtr& metadata) {
  const auto* type = metadata ? metadata->RTTI() : nullptr;
  // Null metadata and metadata without a type both end here, so the code below may dereference the
  // pointer.
  if (!type) {
    Error("PushMetadata without a description");
    return false;
  }
  if (type->isType(PathMetadata::Type()) || type->isType(StringBufferMetadata::Type())) {
    auto material = std::make_shared<MaterialEntity>();
    material->PushMetadata(metadata);
    // Textures pushed before this material existed are replayed into it, so textures and material
    // descriptions may come in either order.
    for (const auto& [slot, texture] : textures_) material->PushTextureMetadata(slot, texture);
    materials_.push_back(material);
    // Kept weakly, so this list does not hold a material alive after ChangeMaterial has replaced
    // it. Release walks this list rather than materials_.
    madeMaterials_.push_back(material);
    RetryResource();
    return true;
  }
  if (auto mesh = std::dynamic_pointer_cast<const RenderObjectMeshMetadata>(metadata)) {
    if (!mesh->Vertices) {
      Error("a mesh description without a vertex stream");
      return false;
    }
    mode_ = mesh->Mode;
    SetVertices(mesh->Vertices);
    vertexUsage_ = mesh->VertexUsage;
    indices_ = mesh->Indices;
    sharedVertexName_ = mesh->VertexName;
    // Runs after the description's own streams are set, because a shared buffer name puts the
    // shared stream in their place.
    BindSharedBuffers(*mesh);
    indexUsage_ = mesh->IndexUsage;
    // MakeResource prefers a path to streams, so a path left here would load the old file over the
    // mesh just given.
    meshPath_.clear();
    meshSource_ = nullptr;
    KeysChanged();
    RetryResource();
    return true;
  }
  if (auto file = std::dynamic_pointer_cast<const MeshFileMetadata>(metadata)) {
    meshPath_ = file->Path;
    meshSource_ = nullptr;
    vertexUsage_ = file->Usage;
    // The path alone is kept at this point: the streams, indices and render mode come from
    // LoadMeshFile when MakeResource runs.
    SetVertices(nullptr);
    sharedVertexName_.clear();
    indices_ = nullptr;
    KeysChanged();
    RetryResource();
    return true;
  }
  Error("PushMetadata: unsupported description " + metadata->GetTypeName());
  return false;
}

bool RenderComponent::PushMetadata(int slot, const MetadataPtr& textureDescription) {
  if (!textureDescription) return false;
  textures_.emplace_back(slot, textureDescription);
  for (const auto& material : materials_) material->PushTextureMetadata(slot, textureDescription);
  return true;
}

bool RenderComponent::CreateResource() {
  const bool made = MakeResource();
  creationFailed_ = !made;
  // Comes after MakeResource because DrawKeys reads ready_, which that call has just settled
  // either way.
  KeysChanged();
  return made;
}

bool RenderComponent::CreateResourceWhenComplete() {
  // A released render passes this test and gets its false from MakeResource. Marking the failure
  // here is what lets RetryResource act once the missing piece arrives.
  if (!isReleased() && (materials_.empty() || (!vertices_ && meshPath_.empty()))) {
    ready_ = false;
    creationFailed_ = true;
    KeysChanged();
    return false;
  }
  return CreateResource();
}

void RenderComponent::RetryResource() {
  // Without an earlier failed creation this does nothing, so pushing descriptions one by one does
  // not create anything before CreateResource is called.
  if (!creationFailed_ || ready_ || isReleased() || materials_.empty()) return;
  if (!vertices_ && meshPath_.empty()) return;
  CreateResource();
}

bool RenderComponent::MakeResource() {
  // Cleared first, so that each early return below leaves the render not ready.
  ready_ = false;
  if (isReleased()) return false;
  if (materials_.empty()) {
    Error("CreateResource without a material");
    return false;
  }
  for (const auto& material : materials_) {
    // A material that is already ready is left as it is; the job type and the keep-source flag
    // reach only those still to be made.
    if (material->isReady()) continue;
    material->SetJobType(jobType_);
    material->SetKeepSource(keepSource_);
    if (!material->CreateResource()) return false;
  }
  if (!meshPath_.empty()) {
    ready_ = LoadMeshFile();
    return ready_;
  }
  if (!vertices_) {
    Error("CreateResource without a mesh");
    return false;
  }
  if (indices_) {
    const std::size_t count = vertices_->GetVertexCount();
    for (std::uint32_t index : indices_->Indices()) {
      // With 4 vertices, indices 0 to 3 pass and 4 is refused. A mesh without an index stream has
      // nothing to check.
      if (index >= count) {
        Error("index " + std::to_string(index) + " lies outside the " + std::to_string(count) + " vertices");
        return false;
      }
    }
  }
  ready_ = true;
  return true;
}

namespace {
VertexStreamPtr StreamsOf(const meshfile::Mesh& mesh) {
  auto stream = std::make_shared<VertexStream>();
  for (const meshfile::Stream& s : mesh.streams) {
    // The file's attribute number is cast unchanged, so the numbering in mesh files and the
    // VertexAttribute values must stay the same.
    const auto attribute = static_cast<VertexAttribute>(s.attribute);
    stream->SetVertexType(attribute, DT_FLOAT, DT_FLOAT, s.components);
    stream->SetAttributeData(attribute, s.data);
  }
  return stream;
}

IndicesStreamPtr IndicesOf(const meshfile::Mesh& mesh) {
  if (mesh.indices.empty()) return nullptr;
  // Up to 65536 vertices the highest index is 65535, which still fits 16 bits; from 65537 vertices
  // on, 32 bits are needed.
  auto indices = std::make_shared<IndicesStream>(mesh.VertexCount() > 0x10000 ? IT_UINT32 : IT_UINT16);
  indices->SetIndices(mesh.indices);
  return indices;
}
}  // namespace

bool RenderComponent::LoadMeshFile() {
  std::string error;
  auto mesh = ReadMeshResource(meshPath_, error);
  if (!mesh) {
    Error("cannot load the mesh file " + meshPath_ + (error.empty() ? "" : ": " + error));
    return false;
  }
  mode_ = static_cast<RenderMode>(mesh->mode);
  SetVertices(StreamsOf(*mesh));
  indices_ = IndicesOf(*mesh);
  indexUsage_ = MU_STATIC;
  BoundingBox box;
  box.Add(mesh->bindBox.min);
  box.Add(mesh->bindBox.max);
  // From here on GetOriginalBindBox answers the file's box and does not scan the positions.
  SetOriginalBindBox(box);
  // The mesh is moved from last, since the mode, streams, indices and box above are all read from
  // it.
  meshSource_ = std::make_shared<const meshfile::Mesh>(std::move(*mesh));
  return true;
}

void RenderComponent::Release() {
  if (isReleased()) return;
  for (const auto& weak : madeMaterials_)
    if (auto material = weak.lock()) material->Release();
  madeMaterials_.clear();
  IComponent::Release();
  // Told after the base class has released, because isReady, and through it DrawKeys, depends on
  // isReleased.
  KeysChanged();
}

MaterialPtr RenderComponent::GetMaterial(std::int64_t index) const {
  if (index < 1 || index > static_cast<std::int64_t>(materials_.size())) return nullptr;
  return materials_[static_cast<std::size_t>(index - 1)];
}

value::Value RenderComponent::GetUniformValue(std::int64_t index, std::string_view name) const {
  // The slot is named by the material's own engine: without a material there is nothing to read.
  const MaterialPtr material = GetMaterial(index);
  if (!material) return {};
  return GetUniformValue(index, material->GetEngine().GetMaterialSystem().FindParameterSlot(name));
}

value::Value RenderComponent::GetUniformValue(std::int64_t index, int slot) const {
  const MaterialPtr material = GetMaterial(index);
  if (!material || slot == 0) return {};
  value::Value held = GetParameter(slot);
  if (held.isAbsent())
    if (TexturePtr texture = material->GetTexture(slot)) held = value::Value(texture);
  return held.isAbsent() ? material->GetParameter(slot) : held;
}

RenderComponent::UniformParameters RenderComponent::GetUniformParameter(std::int64_t index) const {
  UniformParameters out;
  const MaterialPtr material = GetMaterial(index);
  if (!material) return out;
  // The set merges four sources, so a slot that the material declares and the render overrides is
  // listed once, and slots come out in ascending order.
  std::set<int> slots;
  for (const auto& [slot, property] : material->DefProperties()) slots.insert(slot);
  for (const auto& [slot, texture] : material->Textures()) slots.insert(slot);
  for (const auto& [slot, v] : material->Parameters()) slots.insert(slot);
  for (const auto& [slot, v] : parameters_) slots.insert(slot);
  const IMaterialSystem& names = material->GetEngine().GetMaterialSystem();
  for (int slot : slots) {
    const std::string& name = names.GetSlotName(slot);
    if (name.empty()) continue;
    value::Value held = GetParameter(slot);
    if (held.isAbsent())
      if (TexturePtr texture = material->GetTexture(slot)) held = value::Value(texture);
    if (held.isAbsent()) held = material->GetParameter(slot);
    // The names are kept apart from the values because the map sorts by name and would lose the
    // slot order.
    out.names.push_back(name);
    out.values[name] = std::move(held);
  }
  return out;
}

bool RenderComponent::ChangeMaterial(const MaterialPtr& material, std::int64_t index) {
  // With two materials, positions 1 and 2 replace, 3 appends, and 0 or 4 is refused.
  if (!material || index < 1 || index > static_cast<std::int64_t>(materials_.size()) + 1) {
    Error("ChangeMaterial: no material position " + std::to_string(index));
    return false;
  }
  if (index == static_cast<std::int64_t>(materials_.size()) + 1)
    materials_.push_back(material);
  else
    materials_[static_cast<std::size_t>(index - 1)] = material;
  RetryResource();
  return true;
}

void RenderComponent::BindSharedBuffers(const RenderObjectMeshMetadata& mesh) {
  IResourceSystem& resources = runtime::Current().Get<Engine>().GetResourceSystem();
  if (!mesh.VertexName.empty()) SetVertices(resources.SharedVertexBuffer(mesh.VertexName, mesh.Vertices));
  if (!mesh.IndexName.empty() && mesh.Indices)
    indices_ = resources.SharedIndexBuffer(mesh.IndexName, mesh.Indices);
}

bool RenderComponent::ChangeRenderObjectEntity(const std::shared_ptr<const RenderObjectMeshMetadata>& mesh) {
  if (!mesh) {
    Error("ChangeRenderObjectEntity without a render object");
    return false;
  }
  return PushMetadata(MetadataPtr(mesh));
}

bool RenderComponent::ChangeVertexBuffer(const VertexStreamPtr& stream) {
  if (!stream) return false;
  if (!sharedVertexName_.empty() && vertices_) {
    vertices_->CopyFrom(*stream);  // an upload into the shared buffer: every render bound to it sees it
    RetryResource();
    return true;
  }
  // The render watches its own stream, so a change of it has been seen already.
  if (stream != vertices_) SetVertices(stream);
  RetryResource();
  return true;
}

bool RenderComponent::ChangeIndexBuffer(const IndicesStreamPtr& stream) {
  if (!stream) return false;
  indices_ = stream;
  return true;
}

SubMeshPtr RenderComponent::CreateSubMesh() {
  subMeshes_.push_back(std::make_shared<SubMesh>());
  return subMeshes_.back();
}

SubMeshPtr RenderComponent::GetSubMesh(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(subMeshes_.size())) return nullptr;
  return subMeshes_[static_cast<std::size_t>(index)];
}

void RenderComponent::SetParameter(int slot, value::Value value) {
  // An absent value removes the render's override, so GetUniformValue falls back to the material's
  // texture or value for that slot.
  if (value.isAbsent()) {
    parameters_.erase(slot);
    return;
  }
  for (const MaterialPtr& material : materials_)
    if (material &&
        !material->GetEngine().GetFramework().GetDevice().AcceptsParameter(*material, slot, value))
      return;
  parameters_[slot] = std::move(value);
}

void RenderComponent::SetParameter(std::string_view name, value::Value value) {
  SetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(UNIFORM, name),
               std::move(value));
}

value::Value RenderComponent::GetParameter(int slot) const {
  auto it = parameters_.find(slot);
  return it == parameters_.end() ? value::Value() : it->second;
}

RenderComponent::~RenderComponent() {
  // The stream is shared and may outlive the render; left registered, it would call a destroyed
  // watcher.
  if (vertices_) vertices_->Unwatch(this);
}

void RenderComponent::SetVertices(VertexStreamPtr stream) {
  if (vertices_) vertices_->Unwatch(this);
  vertices_ = std::move(stream);
  if (vertices_) vertices_->Watch(this);
  // The revision only tells changes within one stream. A new stream could carry the same number as
  // the old one, so the cached box is dropped outright.
  hasPositionsBox_ = false;
  BoxChanged();
}

void RenderComponent::KeysChanged() const {
  // Without versions or a store there is nobody to tell, and the change simply stays in the
  // members.
  if (const SceneVersions* versions = TreeVersions(); versions && versions->store)
    versions->store->RenderChanged(*this);
}

void RenderComponent::BoxChanged() const {
  if (const SceneVersions* versions = TreeVersions(); versions && versions->store)
    versions->store->BoxChanged(*this);
}

RenderKeys RenderComponent::DrawKeys() const {
  const Node* node = HostNode();
  // All three must hold for the render to be shown: resources made, RP_SHOW set and the hierarchy
  // active. Without a host node the layer mask is 0.
  return {isReady() && IsRenderProperty(RP_SHOW) && isActiveHierarchy(), IsRenderProperty(RP_CULL),
          node ? node->Layer() : LayerMask{0}, sequence_, resourceType_};
}

void RenderComponent::SetResourceType(int type) {
  resourceType_ = type;
  KeysChanged();
}

void RenderComponent::SetRenderProperty(int property) {
  properties_ |= property;
  KeysChanged();
}

void RenderComponent::EraseRenderProperty(int property) {
  properties_ &= ~property;
  KeysChanged();
}

void RenderComponent::SetSequence(int sequence) {
  sequence_ = sequence;
  KeysChanged();
}

void RenderComponent::SetRenderOrder(int order) {
  renderOrder_ = order;
  KeysChanged();
}

void RenderComponent::SetBindBox(const BoundingBox& box) {
  bindBox_ = box;
  hasBindBox_ = true;
  BoxChanged();
}

void RenderComponent::SetOriginalBindBox(const BoundingBox& box) {
  originalBindBox_ = box;
  hasOriginalBindBox_ = true;
  BoxChanged();
}

BoundingBox RenderComponent::GetOriginalBindBox() const {
  if (hasOriginalBindBox_) return originalBindBox_;
  if (!vertices_) return {};
  if (hasPositionsBox_ && positionsBoxRevision_ == vertices_->Revision()) return positionsBox_;
  BoundingBox box;
  if (const auto* position = vertices_->Find(ATTRIBUTE_POSITION)) {
    const int n = position->components;
    // Steps by whole positions and ignores an incomplete tail: 7 values of 3 components give two
    // positions, and the last value is skipped. Missing y or z counts as 0.
    for (std::size_t i = 0; i + n <= position->data.size(); i += n) {
      box.Add(
          {position->data[i], n > 1 ? position->data[i + 1] : 0.0f, n > 2 ? position->data[i + 2] : 0.0f});
    }
  }
  // Stored even when the stream has no positions, so the empty answer is also reused until the
  // revision moves on.
  positionsBox_ = box;
  positionsBoxRevision_ = vertices_->Revision();
  hasPositionsBox_ = true;
  return box;
}

BoundingBox RenderComponent::GetBindBox() const {
  // A box from SetBindBox wins over the original one, and the original one, when set, wins over
  // the box computed from the positions.
  return hasBindBox_ ? bindBox_ : GetOriginalBindBox();
}

}  // namespace glimmora::tamrixcore
