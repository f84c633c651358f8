#pragma once
// InverseSkinComponent: skinning the other way round. Where skinning moves a mesh's vertices after
// its joints, this moves joints after the vertices of a mesh that something else deforms (a soft
// body written back into its vertex stream), so that the meshes skinned to those joints follow it.
//
// It is bound once: SetVertexData takes the mesh as it rests (positions and normals in the node's
// space, and per vertex its z normal, the unit cross product of the normal with the edge to its
// adjacent vertex, and that adjacent vertex), then AddIndexSkeletonPair binds joints to vertices,
// each joint's world rotation at that time being its bind rotation. A vertex's frame is its z normal
// and its normal made square to it (the third axis their cross product); bind frames are taken in
// the world as the node stood at SetVertexData.
//
// InverseSkin(stream) then puts every bound joint at its vertex's world position and turns it by the
// rotation that takes the vertex's bind frame to its frame now (the stream's normal, and the z normal
// made from it and the edge to the adjacent vertex): world rotation = that rotation · bind rotation.
// Joints are moved parents first. A vertex whose frame is degenerate now (an edge along its normal, a
// zero normal) moves its joint without turning it.
#include <cstddef>
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {

class InverseSkinComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit InverseSkinComponent(const std::shared_ptr<Node>& host) : IComponent(CT_WAHBASINVSKIN, host) {}

  // False, logged (the bind unchanged), for lists of different lengths or an adjacent vertex past
  // them. Pairs bound before are dropped.
  bool SetVertexData(const std::vector<maths::vector3>& positions, const std::vector<maths::vector3>& normals,
                     const std::vector<maths::vector3>& znormals, const std::vector<int>& adjacent);
  // False, logged, for a vertex (from 0) past the bind data or a joint without a transform.
  bool AddIndexSkeletonPair(int vertex, const std::shared_ptr<Node>& joint);
  // Moves the bound joints after the stream; answers how many moved (none, logged, for a stream with
  // fewer vertices than the bind).
  int InverseSkin(const VertexStream& stream);

  std::size_t VertexCount() const { return bind_.size(); }
  std::size_t PairCount() const { return pairs_.size(); }
  // The bound (vertex, joint) pairs, in binding order.
  std::vector<std::pair<int, std::shared_ptr<Node>>> GetPairs() const;

 private:
  struct BindVertex {
    maths::Matrix33 frame{1.0f};  // world frame at bind time (columns x, y = normal, z = z normal)
    int adjacent = 0;
  };
  struct Pair {
    int vertex = 0;
    std::weak_ptr<Node> joint;
    maths::Quaternion bindRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int depth = 0;
  };
  std::vector<BindVertex> bind_;
  std::vector<Pair> pairs_;
  std::vector<std::size_t> order_;  // pairs, parents first
};

}  // namespace glimmora::tamrixcore
