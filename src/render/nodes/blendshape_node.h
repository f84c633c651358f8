#pragma once
// BlendshapeNode: a MeshNode deformed by blend-shape targets, one mesh file a target, one weight a
// target; the mesh is created first (CreateResource), then the targets (AttachBlendshape).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/mesh_deformation.h"
#include "render/nodes/mesh_node.h"

namespace glimmora::render {

class BlendshapeNode : public MeshNode {
 public:
  std::shared_ptr<tamrixcore::BlendShapeComponent> blendshape;
  // Target name -> position (from 1) in the order given; a name given twice keeps its later position.
  std::map<std::string, int> nameMap;

  // The files dir + name + ".mesh" (dir joined as it is, so it ends with a separator), in order;
  // the component's success.
  bool AttachBlendshape(const std::string& dir, const std::vector<std::string>& names);
  // One weight a target, the first for target 1; applied at once.
  void UpdateBlendshape(const std::vector<double>& weights);
  const std::map<std::string, int>& GetNameIndexMap() const { return nameMap; }
};

}  // namespace glimmora::render
