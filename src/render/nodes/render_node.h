#pragma once
// RenderNode: a TransNode with a render component (the transform is made first). The wrapper keeps
// the show and shadow-caster states it last set (`isshow`, `iscaster`) and reaches the engine only
// when they change; a property changed directly on `render` is not seen by them.
//
// Textures from files (PushTextureMetadata) go to the render's first material at once when it has
// one; before that they wait in `ToCreateTexCache`, which CreateResource pushes, in order, to every
// material the render has by then. The list is never emptied, so each CreateResource pushes it again.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "render/nodes/trans_node.h"
#include "value/value.h"

namespace glimmora::render {

class RenderNode : public TransNode {
 public:
  // TransNode's constructor, then names the node "RenderNode" and makes its render.
  RenderNode();
  // The same under the parent node (VirtualNode's form under a parent).
  explicit RenderNode(const tamrixcore::NodePtr& parent);

  // A pending texture: the material slot and the texture-file description.
  struct TextureEntry {
    int slot;
    std::shared_ptr<const tamrixcore::TextureFileMetadata> description;
  };

  bool isshow = true;
  bool iscaster = true;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::vector<TextureEntry> ToCreateTexCache;

  // The description: TU_STATIC, PF_AUTO, 1, false, wrap S and T (TW_REPEAT unless given),
  // TF_LINEAR both ways, the path.
  void PushTextureMetadata(int slot, const std::string& imagePath,
                           std::optional<tamrixcore::TextureWrap> wrapMode = std::nullopt);
  // The material file, the mesh (vertices referenced with MU_DYNAMIC, indices with MU_STATIC), the
  // pending textures to every material, then the render's resource.
  void CreateResource(const std::string& materialPath, tamrixcore::RenderMode renderMode,
                      const tamrixcore::VertexStreamPtr& vertexStream,
                      const tamrixcore::IndicesStreamPtr& indexStream = nullptr);

  // Resource settings of the render's materials (those it has now and those CreateResource makes).
  void SetJobType(tamrixcore::JobType type);
  void SetKeepSource(bool keep);
  // Sets the shader parameter; an absent value does nothing.
  void SetParameter(int slot, const value::Value& value);
  void SetShow(bool show);
  void SetShadowCaster(bool caster);
  // Sets or erases RP_CULL on every call.
  void SetCull(bool cull);
  bool IsRenderProperty(int property) const;
  void SetBindBox(const tamrixcore::BoundingBox& box);
  tamrixcore::BoundingBox GetBindBox() const;
  void SetSequence(int sequence);
  int GetSequence() const;
  tamrixcore::VertexStreamPtr GetVertexStream() const;
  tamrixcore::IndicesStreamPtr GetIndexStream() const;
  void SetResourceType(int type);
  int GetResourceType() const;

  // The rigid body with a collision shape built from the render's untransformed bounding box and
  // streams: CST_BOX its half extent, CST_SPHERE the largest half extent as radius, CST_MESH the
  // streams; any other shape gives no collision shape. Only the first call does anything.
  using TransNode::RigidBodyComponent;
  void RigidBodyComponent(tamrixcore::CollisionShapeType shape, double mass);

 protected:
  // Makes no node and no render: the derived wrapper fills `node`, `trans`, `render` and the boxes.
  explicit RenderNode(BuildsOwnNodeTag tag) : TransNode(tag) {}

 private:
  void MakeRender();
};

// The material file and the mesh over the streams (vertices referenced with MU_DYNAMIC, indices with
// MU_STATIC), pushed to a render as its descriptions; the render's resource is not made.
void PushMaterialAndMesh(tamrixcore::RenderComponent& render, const std::string& materialPath,
                         tamrixcore::RenderMode mode, const tamrixcore::VertexStreamPtr& vertices,
                         const tamrixcore::IndicesStreamPtr& indices);

}  // namespace glimmora::render
