#pragma once
// Bulletnode: one soft body of an avatar (loose hair, a skirt), made from a baked soft-body file over
// a proxy mesh of an item. The proxy is hidden and becomes a soft body in the default scene's physics
// world; every frame (update) its simulated vertices are written back into the proxy's vertex stream
// and inverse skinning moves the joints bound to them, so that the meshes skinned to those joints
// follow the simulation.
//
// Baked file (one JSON object):
//   param      {mass, and optionally Magin, kDF, KCH, Piterations, Stiffness, Clusters, Debug,
//               PoseMatch, VolumeMatch}: applied in that order (Setbulletparam);
//   inverse    {znormal: [[x, y, z]] per vertex, adjinfo: [vertex] per vertex, bind: {joint id text:
//               vertex}}: the joints that follow vertices (InitBoneAndVertexBind);
//   anchor     {joint name: {vertex text: strength}}: vertices held by a kinematic box on the joint;
//   collision  {group, mask}: the soft body's collision filter. A file without it (as the bind
//               baker writes them) keeps the engine's default group and mask, said at information
//               level.
//
// The object is a native object, so that the assembly's events carry it (OnCreatePhysicsFinished);
// scripts call its `update` and `GetSoftBody` (DescribeBulletnode installs them).
#include <memory>
#include <string>
#include <vector>

#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/soft_body.h"
#include "core/core_fwd.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/physic_system.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "value/class_table_fwd.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class Bulletnode : public value::NativeObject, public SoftBody {
 public:
  // The baked file is read through `json`; the physics system is the one of the proxy's scene (the
  // default scene's).
  explicit Bulletnode(core::OrvelJson& json) : json_(json) {}

  // Steps 1 to 8: the baked file, the hidden proxy, the soft body and its mesh shape, the parameters,
  // the inverse skinning, one settling step without gravity, the bind, gravity (0, -10, 0), the
  // anchors. False, logged, and nothing built when the file cannot be read, the mesh node has no
  // streams or lies in no scene, or `param` has no usable mass.
  bool Initialize(const std::string& path, const MeshNodePtr& meshNode,
                  const std::shared_ptr<SkeletonNode>& skeletonNode);
  void Setbulletparam(const value::TablePtr& param);
  // Hands the inverse-skinning component the stream's positions and normals with `znormal` and
  // `adjinfo`, then binds each (joint id, vertex) of `bind`; an id the skeleton does not hold logs
  // "ERROR,DIDN'T FIND JOINT " + the id text and is skipped. Nothing without `inverse`.
  void InitBoneAndVertexBind(const tamrixcore::VertexStreamPtr& stream, const value::TablePtr& inverse);
  // Per joint name: a kinematic box (half extent 0.5, collision off, motion cleared) on the joint's
  // node, and one anchor per (vertex text, strength). A joint the skeleton lacks skips its group.
  void Setanchor(const value::TablePtr& anchor);
  // The simulated vertices into the proxy's stream, then inverse skinning on it.
  void update() override;
  const std::shared_ptr<tamrixcore::SoftBodyComponent>& GetSoftBody() const { return softbody_; }

  // What it holds.
  const std::vector<std::shared_ptr<tamrixcore::RigidBodyComponent>>& AnchorBodies() const {
    return rigidbodies_;
  }
  const std::vector<tamrixcore::NodePtr>& AnchorJoints() const { return joints_; }
  const tamrixcore::VertexStreamPtr& VertexStream() const { return vertexStream_; }
  const tamrixcore::NodePtr& NativeNode() const { return nativeNode_; }
  const std::shared_ptr<tamrixcore::ShapeColliderComponent>& MeshShape() const { return shape_; }
  const std::shared_ptr<tamrixcore::InverseSkinComponent>& InverseSkin() const { return invskin_; }
  const std::shared_ptr<SkeletonNode>& Skeleton() const { return skeleton_; }

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }

 private:
  core::OrvelJson& json_;
  std::unique_ptr<tamrixcore::IPhysicSystem> physics_;
  std::vector<std::shared_ptr<tamrixcore::RigidBodyComponent>> rigidbodies_;
  std::vector<tamrixcore::NodePtr> joints_;
  tamrixcore::VertexStreamPtr vertexStream_;
  tamrixcore::NodePtr nativeNode_;
  std::shared_ptr<tamrixcore::SoftBodyComponent> softbody_;
  std::shared_ptr<tamrixcore::ShapeColliderComponent> shape_;
  std::shared_ptr<tamrixcore::InverseSkinComponent> invskin_;
  std::shared_ptr<SkeletonNode> skeleton_;
};

// The soft body's script operations, `update` and `GetSoftBody`, in the runtime's class table.
void DescribeBulletnode(value::ClassTable& classes);

}  // namespace glimmora::avatar::halvine3d
