#pragma once
// MeshNodeToon: a mesh node whose material is a file or a material text, the text written by its
// toon builder. The material goes to the render itself (textures pushed before creation are not
// applied), there is no outline pass, the node keeps the name "RenderNode", and a skeleton with its
// animation sits in one skeleton component: the mesh node's animation component is never made, so
// the inherited animation operations answer stopped and do nothing.
//
// Calling order: construct, SetSequence and keep-source, SetMaterialSrcType, SetToonShader,
// CreateResource, then SetBindBox and attaching it to its parent.
#include <memory>
#include <string>

#include "avatar/toon/toondefined.h"
#include "avatar/toon/toonshader.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::toon {

class MeshNodeToon : public render::MeshNode {
 public:
  // The runtime gives the toon types and the material system the builders register with.
  explicit MeshNodeToon(runtime::Runtime& runtime) : runtime_(&runtime) {}

  int matSrcType = toondefined::matsrcType::File;
  std::shared_ptr<toonshader> toon;

  void SetMaterialSrcType(int kind) { matSrcType = kind; }
  // A new builder filled from the toon type (loaded on first use and shared); a name that is no toon
  // type raises a value::Error naming it.
  void SetToonShader(const std::string& toonname);
  // The material (File: the file `materialpath`; String: the builder's text, or `materialpath` as
  // the text without a builder), the mesh file with the memory use, then the render's resources;
  // with an animation, the skeleton component playing it, made only while all went well, and the
  // frame count. The builder's values are set after a successful creation. True when all was made.
  bool CreateResource(const std::string& meshpath, const std::string& materialpath,
                      const std::string& skeletonPath = {}, const std::string& animationpath = {},
                      double frameCount = 0, int aniType = 0,
                      tamrixcore::MemoryUsage mu = tamrixcore::MU_STATIC);

 private:
  runtime::Runtime* runtime_;
};

}  // namespace glimmora::avatar::toon
