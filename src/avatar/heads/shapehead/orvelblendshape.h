#pragma once
// orvelblendshape: the shape-model head, a 3D head whose face the shape model deforms (one head per
// object). Initialize builds it from a meshes JSON (docs/formats.md, "The shape-model head's meshes"):
// the face, one hidden, unattached mesh per expression target that only gives the shape model its
// vertices, then the left eye, the right eye, the lower teeth, the tongue and the rigid parts, each
// attached under the face. The head only builds; a caller drives it through its fields:
//
//   shapehead::orvelblendshape head(runtime);
//   head.Initialize("docs:girlHead/blendshapemeshes.json");
//   head.bs->ReceiveWeights(head.weights);        // weights by index, as bsmodel numbers the models
//   head.FlushBlendShape();                       // the blended face into the face mesh
//   head.Model(head.bsmodel.at("left_eye"))->SetLocalRotation(q);
//
// Indices run from 1 as `model` numbers them: targets 1..N, left eye N+1, right eye N+2, lower teeth
// N+3, tongue N+4, rigid parts from N+5 on; `bsmodel` names them (a later name takes an earlier one
// over). Every mesh draws with the face's material and a dynamic vertex buffer and keeps its source.
// A second Initialize replaces the head (the earlier nodes are destroyed).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/shapemodel/bs.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::heads::shapehead {

class orvelblendshape {
 public:
  explicit orvelblendshape(runtime::Runtime& runtime) : runtime_(runtime) {}
  ~orvelblendshape();
  orvelblendshape(const orvelblendshape&) = delete;
  orvelblendshape& operator=(const orvelblendshape&) = delete;

  std::shared_ptr<render::MeshNode> model_face;
  std::unique_ptr<shapemodel::BS> bs;
  std::vector<std::shared_ptr<render::MeshNode>> model;  // model[i - 1] holds index i
  std::map<std::string, int, std::less<>> bsmodel;
  double lowerteeth_trans_left = 0, lowerteeth_trans_right = 0, lowerteeth_trans_forward = 0,
         lowerteeth_rot = 0;
  double tongue_trans_left = 0, tongue_trans_right = 0, tongue_trans_forward = 0, tongue_rot = 0;
  maths::vector3 trans_lowteeth{0.0f}, trans_tongue{0.0f};
  std::vector<double> weights;  // weights[i - 1] for index i: what the shape model was last handed

  // Builds the head from the meshes JSON at `path` (any path the file service resolves). False, logged
  // with the path, and no head left, for a missing or unreadable document, a section or key it lacks
  // (`stationary` may be absent or empty) or a face mesh that does not load. A target or part whose
  // mesh does not load keeps its index (an empty node; a target without vertices blends nothing).
  bool Initialize(const std::string& path);
  bool HasHead() const { return model_face != nullptr; }

  // The node at an index of `model` (from 1), or null.
  render::MeshNode* Model(int index) const;
  // The node a name of `bsmodel` gives, or null.
  render::MeshNode* Named(std::string_view name) const;
  // The shape model's blended face written into the face mesh's positions; false without a head.
  bool FlushBlendShape();

 private:
  void Drop();

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::avatar::heads::shapehead
