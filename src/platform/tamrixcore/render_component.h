#pragma once
// RenderComponent: what a node draws. Descriptions come first: each material description pushed
// makes a material entity at once (MaterialEntities, counted from 1), the mesh description gives the
// render mode and the streams (or the built-in quad, or a mesh file), textures pushed for a slot go to
// the materials; CreateResource then makes the materials and checks the mesh. A new render is shown
// (RP_SHOW) and culled against the camera's view (RP_CULL).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/meshfile/mesh_data.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_keys.h"
#include "platform/tamrixcore/sub_mesh.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class RenderComponent : public UnsteppedComponent, private VertexStreamWatcher {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit RenderComponent(const std::shared_ptr<Node>& host) : UnsteppedComponent(CT_RENDER, host) {}
  ~RenderComponent() override;

  // A material description (PathMetadata, StringBufferMetadata) appends a material entity; a mesh
  // description (RenderObjectMeshMetadata, MeshFileMetadata) replaces the mesh. False with a message
  // for anything else.
  bool PushMetadata(const MetadataPtr& metadata);
  // A texture for a slot: pushed to every material the render has now, and to the materials that
  // CreateResource makes from descriptions pushed later.
  bool PushMetadata(int slot, const MetadataPtr& textureDescription);
  // Makes the materials and checks the mesh: true when the render has a material and a mesh whose
  // indices lie inside its vertices, or a mesh file that reads (meshfile/mesh_file.h): its streams,
  // indices and render mode become the render's, its bind box the original bind box. A file that is
  // missing, foreign, damaged or too large is refused with a logged message.
  bool CreateResource();
  // CreateResource for a render that is still being assembled (a stored render read from a bundle):
  // one that has no material or no mesh yet answers false without a message and is created as soon
  // as it is given them, as after a failed CreateResource.
  bool CreateResourceWhenComplete();
  // The mesh file as read (the undeformed vertices that skins and blend shapes start from); null for
  // a render without a mesh file.
  std::shared_ptr<const meshfile::Mesh> GetMeshSource() const { return meshSource_; }
  bool HasMeshSource() const { return meshSource_ != nullptr; }
  bool isReady() const { return ready_ && !isReleased(); }
  // Passed on to the materials (and their textures) that CreateResource makes.
  void SetJobType(JobType type) { jobType_ = type; }
  JobType GetJobType() const { return jobType_; }
  void SetKeepSource(bool keep) { keepSource_ = keep; }
  bool GetKeepSource() const { return keepSource_; }

  // Materials, counted from 1.
  const std::vector<MaterialPtr>& MaterialEntities() const { return materials_; }
  MaterialPtr GetMaterial(std::int64_t index) const;
  // Puts a material at a position (from 1); a position one past the end appends.
  bool ChangeMaterial(const MaterialPtr& material, std::int64_t index);

  RenderMode GetRenderMode() const { return mode_; }
  void SetRenderMode(RenderMode mode) { mode_ = mode; }
  VertexStreamPtr GetVertexStream() const { return vertices_; }
  IndicesStreamPtr GetIndexStream() const { return indices_; }
  MemoryUsage GetVertexUsage() const { return vertexUsage_; }
  MemoryUsage GetIndexUsage() const { return indexUsage_; }
  const std::string& GetMeshPath() const { return meshPath_; }
  // Takes a changed or a new stream; a render bound to a shared vertex buffer uploads the stream's
  // values into that buffer instead, for every render bound to its name.
  bool ChangeVertexBuffer(const VertexStreamPtr& stream);
  // The shared vertex buffer name the render is bound to, or empty.
  const std::string& GetSharedVertexName() const { return sharedVertexName_; }
  bool ChangeIndexBuffer(const IndicesStreamPtr& stream);
  // Replaces the mesh at once with the described render object (its mode, streams and memory use),
  // as a mesh description pushed does; false (logged) without a vertex stream.
  bool ChangeRenderObjectEntity(const std::shared_ptr<const RenderObjectMeshMetadata>& mesh);
  // Sub-meshes, counted from 0: the render draws the range of the first one (sub_mesh.h).
  SubMeshPtr CreateSubMesh();
  SubMeshPtr GetSubMesh(std::int64_t index) const;
  std::size_t SubMeshCount() const { return subMeshes_.size(); }

  // Render properties: setting and erasing are idempotent.
  void SetRenderProperty(int property);
  void EraseRenderProperty(int property);
  // Sets the property when `on`, erases it otherwise.
  void SwitchRenderProperty(int property, bool on) {
    if (on)
      SetRenderProperty(property);
    else
      EraseRenderProperty(property);
  }
  bool IsRenderProperty(int property) const { return (properties_ & property) == property; }
  bool isRenderProperty(int property) const { return IsRenderProperty(property); }
  int RenderProperties() const { return properties_; }
  // What a camera asks of the render before its view test, as it stands now.
  RenderKeys DrawKeys() const;

  int GetSequence() const { return sequence_; }
  void SetSequence(int sequence);
  int GetRenderOrder() const { return renderOrder_; }
  void SetRenderOrder(int order);
  // A render laid on the screen: its positions are the view's own coordinates (x and y from -1 to 1)
  // whatever camera draws it, so it covers the same part of every view. Not stored.
  void SetScreenSpace(bool screen) { screenSpace_ = screen; }
  bool IsScreenSpace() const { return screenSpace_; }
  int GetResourceType() const { return resourceType_; }
  void SetResourceType(int type);

  // Parameters of the render itself: they override the materials' values of the same slot. A value
  // that the render device finds unfit for what one of the render's materials declares under the
  // slot (IRenderDevice::AcceptsParameter) is refused with a logged error; the slot keeps its value.
  void SetParameter(int slot, value::Value value);
  void SetParameter(std::string_view name, value::Value value);
  value::Value GetParameter(int slot) const;
  const std::map<int, value::Value>& Parameters() const { return parameters_; }
  // The uniform values of material `index` (from 1) as this render draws it: the names of the
  // parameters it declares, binds a texture to or is given (the material's or the render's), in slot
  // order, and name -> value (the render's own value first, then the material's texture, then the
  // material's value; absent for a declared parameter without either). Empty for a position the
  // render has no material at.
  struct UniformParameters {
    std::vector<std::string> names;
    std::map<std::string, value::Value> values;
  };
  UniformParameters GetUniformParameter(std::int64_t index) const;
  // One value of that list by name, as GetUniformParameter answers it (absent when it has none).
  value::Value GetUniformValue(std::int64_t index, std::string_view name) const;
  value::Value GetUniformValue(std::int64_t index, int slot) const;

  // The bounding box: set by the caller, otherwise that of the mesh positions.
  BoundingBox GetBindBox() const;
  void SetBindBox(const BoundingBox& box);
  BoundingBox GetOriginalBindBox() const;
  void SetOriginalBindBox(const BoundingBox& box);

  // Releases the materials the render made from its descriptions (not those given to it).
  void Release() override;

 private:
  // What the render writes into its slot of the scene's store (scene_store.h).
  void KeysChanged() const;
  void BoxChanged() const;
  void VertexStreamChanged() override { BoxChanged(); }
  bool MakeResource();
  // A render whose creation was asked for and failed is made as soon as it has a material and a mesh
  // (a blueprint fills them in after the bundle was read).
  void RetryResource();
  bool LoadMeshFile();
  void BindSharedBuffers(const RenderObjectMeshMetadata& mesh);
  void SetVertices(VertexStreamPtr stream);
  std::vector<MaterialPtr> materials_;
  std::vector<std::weak_ptr<MaterialEntity>> madeMaterials_;
  std::vector<std::pair<int, MetadataPtr>> textures_;
  std::vector<SubMeshPtr> subMeshes_;
  RenderMode mode_ = RM_TRIANGLES;
  VertexStreamPtr vertices_;
  IndicesStreamPtr indices_;
  MemoryUsage vertexUsage_ = MU_STATIC, indexUsage_ = MU_STATIC;
  std::string meshPath_;
  std::string sharedVertexName_;
  std::shared_ptr<const meshfile::Mesh> meshSource_;
  int properties_ = RP_SHOW | RP_CULL | RP_SHADOW_CASTER;
  JobType jobType_ = JT_SYNCHRONOUS;
  bool keepSource_ = false;
  int sequence_ = 0;
  int renderOrder_ = 0;
  int resourceType_ = 0;
  std::map<int, value::Value> parameters_;
  BoundingBox bindBox_, originalBindBox_;
  bool hasBindBox_ = false, hasOriginalBindBox_ = false;
  // The box of the mesh positions, kept until the stream changes (revision) or is replaced.
  mutable BoundingBox positionsBox_;
  mutable std::uint64_t positionsBoxRevision_ = 0;
  mutable bool hasPositionsBox_ = false;
  bool ready_ = false;
  bool screenSpace_ = false;
  bool creationFailed_ = false;  // CreateResource was asked for and failed; RetryResource tries again
};

using RenderPtr = std::shared_ptr<RenderComponent>;

}  // namespace glimmora::tamrixcore
