#pragma once
// LensMaskTarget: where a lens scene's eye-opening mask is drawn outside the editor. Per scene, a
// camera of that scene (sequence -800, ahead of the makeup camera) draws only the mask resource type
// into a target of the output size; the target's colour is published under kLensMaskTextureName, so a lens
// material reads the mask through a stored texture of that name (ReferenceName) in TEXTURE_MASK.
// The mask's render is moved onto the mask resource type, which no other camera draws (a camera draws
// the renders of its own resource type alone), whatever layer its node is on.
//
// The scene's lens masks share one target; it lives while a mask holds it, and its camera node is
// then deleted from the scene (unless the scene went first).
#include <memory>
#include <string_view>

#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

inline constexpr std::string_view kLensMaskTextureName = "COSMETIC_LENSES_MASK";
inline constexpr int kLensMaskSequence = -800;
// The resource type of the mask camera and the mask's render: no other camera draws that render.
inline constexpr int kLensMaskResourceType = 58;

class LensMaskTarget {
 public:
  // The scene's target, made (and published) at the first call; null, logged, when it cannot be made.
  static std::shared_ptr<LensMaskTarget> Of(runtime::Runtime& runtime, const tamrixcore::ScenePtr& scene);
  ~LensMaskTarget();
  LensMaskTarget(const LensMaskTarget&) = delete;
  LensMaskTarget& operator=(const LensMaskTarget&) = delete;

  // Puts the mask node's render on the mask resource type (drawn by this target's camera alone).
  void Take(tamrixcore::Node& maskNode) const;
  const tamrixcore::RenderTargetPtr& Target() const { return target_; }

 private:
  LensMaskTarget() = default;
  bool Make(runtime::Runtime& runtime, const tamrixcore::ScenePtr& scene);

  std::weak_ptr<tamrixcore::Scene> scene_;
  tamrixcore::NodePtr camera_;
  tamrixcore::RenderTargetPtr target_;
};

}  // namespace glimmora::beauty
