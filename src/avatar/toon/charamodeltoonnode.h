#pragma once
// charaModelToonNode: a model node that shows a character from a version-2 model folder with toon
// shading. Each mesh of the folder that the mesh-to-type table names (by its `name`, compared as
// written) becomes a MeshNodeToon of that toon type; the folder's skeleton with its animation becomes
// the model's skeleton node, whose animation plays from the load on and which UpdateAnimation
// advances. The meshes are not skinned: they do not
// follow the skeleton, and the model's other animation operations do nothing. Other versions load
// through the base model node's loaders, with the folder's own materials.
//
// Folder keys read by the toon loader: `version`, `skeleton` {`name`, `animation` {`name`,
// `hasscale`, `framecount`}}, `meshes` [{`name`, `boundingbox` {`min`, `max`}}]; nothing else.
#include <optional>
#include <string>

#include "avatar/toon/toondefined.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/model/model_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::toon {

class charaModelToonNode : public render::ModelNode {
 public:
  // The runtime the toon meshes take their types and material slots from.
  explicit charaModelToonNode(runtime::Runtime& runtime) : runtime_(&runtime) {}

  std::optional<toondefined::MatUse> matuse;  // none: the default table

  // The table for the loads that follow; it replaces the default whole. None restores the default.
  void SetMatUse(std::optional<toondefined::MatUse> table = std::nullopt) { matuse = std::move(table); }
  // The base model node's dispatch over the folder's version; no skeleton retargeting.
  bool CreateResource(const std::string& rootpath,
                      const std::optional<std::string>& defmaterial = std::nullopt,
                      tamrixcore::MemoryUsage memoryuseage = tamrixcore::MU_STATIC);
  // The toon loader: false without a readable config.json of version 2 (nothing made), else whether
  // every mesh it made loaded. A mesh whose resources fail makes the later meshes without resources.
  // A table value that is no toon type raises a value::Error naming it; the nodes made before stay.
  bool CreateResource2(const std::string& rootpath, const std::optional<std::string>& defmaterial,
                       tamrixcore::MemoryUsage memoryuseage,
                       const std::optional<std::string>& retarget_rootpath) override;
  // A texture from an image file: static, automatic format, no mipmaps, clamped to the border,
  // linear filters; null when it cannot be made.
  static tamrixcore::TexturePtr CreateTex(const std::string& path);

 private:
  void MakeSkeleton(const value::Table& config, const std::string& rootpath);

  runtime::Runtime* runtime_;
};

}  // namespace glimmora::avatar::toon
