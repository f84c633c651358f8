#pragma once
// SkinedRenderNode: the mesh nodes of one avatar item (a top, a skirt, the hair) under one transform
// node, so that the item is exchanged, shown, hidden and updated as a whole. It renders nothing
// itself. Sub-node n (from 1) is the n-th mesh attached.
#include <memory>
#include <vector>

#include "render/nodes/render_node.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

// What a mesh node of an item does when the item is updated; a mesh node without it is passed over.
class ItemMeshUpdate {
 public:
  virtual ~ItemMeshUpdate() = default;
  virtual void Update(const value::Value& def) = 0;
};

class SkinedRenderNode : public render::TransNode {
 public:
  SkinedRenderNode() = default;

  std::vector<std::shared_ptr<render::RenderNode>> subNodes;

  // Appends the mesh node and attaches its native node below this one.
  void AttachNode(const std::shared_ptr<render::RenderNode>& mesh);
  // The mesh node at position idx, from 1; none outside 1 .. the number of meshes.
  std::shared_ptr<render::RenderNode> GetSubNode(int idx) const;
  void SetShow(bool isShow);
  // Update(def) of every mesh node, in order.
  void Update(const value::Value& def);
};

}  // namespace glimmora::avatar::halvine3d
