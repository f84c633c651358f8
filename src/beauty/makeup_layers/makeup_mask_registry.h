#pragma once
// The shared mask objects of the makeup layers, kept on the scene manager: per scene one left-iris
// mask node, one right-iris mask node and one mask camera, each under its holder (makeup_refobj) in
// makeupMaskIrisLArrays, makeupMaskIrisRArrays or makeupMaskCamArrays. The scene key is the scene's
// static id, 0 for every scene in the editor build. The default scene's holders (every scene's in the
// editor build) are also published as makeup_mark_irisL, makeup_mark_irisR and makeup_maskcam, so the
// frame step updates the two eye-mask nodes.
//
// Kinds are the class constants of makeup_base: NODE_RIGHT_IRIS 1, NODE_LEFT_IRIS 2, NODE_CAMERA 3;
// any other kind does nothing and answers nothing.
#include <cstdint>

#include "beauty/makeup_layers/makeup_refobj.h"
#include "engine/scene/scene_manager_extension.h"
#include "value/class_table_fwd.h"

namespace glimmora::beauty {

inline constexpr std::int64_t NODE_RIGHT_IRIS = 1;
inline constexpr std::int64_t NODE_LEFT_IRIS = 2;
inline constexpr std::int64_t NODE_CAMERA = 3;

class MakeupMaskRegistry {
 public:
  MakeupMaskRegistry(engine::SceneManagerExtension& manager, const value::ClassTable& classes)
      : manager_(manager), classes_(classes) {}

  bool CheckMakeupMask(const tamrixcore::ScenePtr& scene, std::int64_t kind) const;
  // A new holder of (scene, node) under the scene key (replacing any); null for another kind.
  MakeupRefObjPtr CreateMakeupMask(const tamrixcore::ScenePtr& scene, const tamrixcore::NodePtr& node,
                                   std::int64_t kind);
  MakeupRefObjPtr GetMakeupMask(const tamrixcore::ScenePtr& scene, std::int64_t kind) const;
  void DestroyMakeupMask(const tamrixcore::ScenePtr& scene, std::int64_t kind);

  // The scene's key in the tables.
  value::Value SceneKey(const tamrixcore::ScenePtr& scene) const;

 private:
  value::TablePtr* Table(std::int64_t kind) const;
  value::Value* Published(std::int64_t kind) const;
  bool Publishes(const tamrixcore::ScenePtr& scene) const;

  engine::SceneManagerExtension& manager_;
  const value::ClassTable& classes_;
};

}  // namespace glimmora::beauty
