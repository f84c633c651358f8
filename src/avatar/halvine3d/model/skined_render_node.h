#pragma once
// SkinedRenderNode: the mesh nodes of one avatar item (a top, a skirt, the hair) under one transform
// node, so that the item is exchanged, shown, hidden and bound to the skeleton as a whole. It renders
// nothing itself.
//
// SetSkeleton binds every mesh to the skinning skeleton of the list the skeleton loader fires with
// "OnCreateSkeletonFinished": {scale flag, skinning skeleton, pose skeleton or nothing}. A mesh is
// skinned once: a second SetSkeleton replaces the skin components the first one made (a node holds
// one component per type, so the mesh's skin is rebound and `skinComponents` keeps one per mesh).
#include <memory>
#include <optional>
#include <vector>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "platform/tamrixcore/mesh_components.h"
#include "render/nodes/render_node.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

// What a mesh node of an item does when the item is updated; a mesh node without it is passed over.
class ItemMeshUpdate {
 public:
  virtual ~ItemMeshUpdate() = default;
  virtual void Update(const value::Value& def) = 0;
};

// The skeleton loader's list: entry 1 the scale flag, entry 2 the skinning skeleton, entry 3 the pose
// skeleton (never skinned to).
struct SkeletonNodeInfo {
  bool hasScale = false;
  std::shared_ptr<SkeletonNode> skinning;
  std::shared_ptr<SkeletonNode> pose;
};

class SkinedRenderNode : public render::TransNode {
 public:
  // Empty lists, then the base construction.
  SkinedRenderNode() = default;

  std::vector<std::shared_ptr<render::RenderNode>> subNodes;
  std::vector<std::shared_ptr<tamrixcore::SkinComponent>> skinComponents;

  // Appends the mesh node and attaches its native node below this one.
  void AttachNode(const std::shared_ptr<render::RenderNode>& mesh);
  // The mesh node at position idx, from 1; none outside 1 .. the number of meshes.
  std::shared_ptr<render::RenderNode> GetSubNode(int idx) const;
  // A skin component on every mesh, in order: scale flag from entry 1, bound to entry 2's skeleton
  // component. Without a skinning skeleton nothing is bound (logged).
  void SetSkeleton(const SkeletonNodeInfo& skeletonNodeInfo);
  void SetShow(bool isShow);
  // The item keeps the scale it has, whatever it is given.
  void SetLocalScale(float, float, float) override {}
  void SetLocalScale(const maths::vector3&) override {}
  // Update(def) of every mesh node, in order.
  void Update(const value::Value& def);
};

}  // namespace glimmora::avatar::halvine3d
