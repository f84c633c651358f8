#pragma once
// SkinedRenderNode: the parent node of one avatar item. It records the mesh nodes attached to it in
// attachment order (sub-node n, from 1, is the n-th attached), attaches each under its own node,
// and shows, hides and updates them together. A native object, so that the assembly's events carry
// it in their payloads.
#include <cstdint>
#include <memory>
#include <vector>

#include "avatar/halvine3d/model/mesh_node.h"
#include "render/nodes/trans_node.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class SkinedRenderNode : public render::TransNode, public value::NativeObject {
 public:
  SkinedRenderNode() = default;

  std::vector<MeshNodePtr> subnodes;

  void AttachNode(const MeshNodePtr& node);
  // The n-th attached node (from 1); null beyond the list.
  MeshNodePtr GetSubNode(std::int64_t n) const;
  void SetShow(bool show);
  void Update(const value::Value& def);

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

using SkinedRenderNodePtr = std::shared_ptr<SkinedRenderNode>;

}  // namespace glimmora::avatar::halvine3d
