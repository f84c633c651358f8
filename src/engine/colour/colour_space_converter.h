#pragma once
// ColourSpaceConverter: a full-screen pass that converts an image between the sRGB and the linear
// colour space. A camera of its own ("sRGB Transfer Camera") draws a quad ("sRGB Transfer render"),
// textured with the source image, through a conversion material into an off-screen target; the
// target's colour texture is the converted image, sampled by callers after the camera has drawn.
// Camera and quad draw at sequence -10050, the camera with sequence culling, and meet on the layer
// the caller names. A converter owns at most one pass.
//
//   Initialize_sRGB_Transfer(scene, isSRGB2Linear, viewSize, layerMask)
//                          builds the pass in the scene, or without one in the "defaultScene" scene
//                          (created, and then owned, when there is none). A complete pass is kept as
//                          it is, whatever the arguments; one whose nodes were released elsewhere is
//                          built anew. true chooses "sRGB2Linear", anything else "lineartogamma".
//   Activate / Deactivate  switch both nodes of the pass on or off (nothing without a pass)
//   SetCamTexEntity(tex)   the source image: TEXTURE_DIFFUSE of the quad's render
//   Delete_sRGB_Transfer   removes the pass and, once, the "defaultScene" scene it created
#include <optional>

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::engine {

inline constexpr int kSRGBTransferSequence = -10050;
inline constexpr const char* kSRGBTransferCameraName = "sRGB Transfer Camera";
inline constexpr const char* kSRGBTransferQuadName = "sRGB Transfer render";
inline constexpr const char* kSRGB2LinearMaterial = "comm:documents/material/sRGB2Linear.material";
using tamrixcore::kLinearToGammaMaterial;
inline constexpr const char* kConverterSceneType = "defaultScene";

struct SRGBTransferPass {
  NodePtr cameraNode;
  tamrixcore::RenderTargetPtr renderTarget;
  tamrixcore::TexturePtr texture;  // the converted image
  NodePtr quadNode;
};

class SceneManagerExtension;

class ColourSpaceConverter {
 public:
  // The converter finds and makes its "defaultScene" scene through the scene manager it is given.
  explicit ColourSpaceConverter(SceneManagerExtension& scenes) : scenes_(scenes) {}

  void Initialize_sRGB_Transfer(const ScenePtr& scene, const value::Value& isSRGB2Linear,
                                maths::vector2 viewSize, tamrixcore::LayerMask layerMask);
  void Activate() { SetPassActive(true); }
  void Deactivate() { SetPassActive(false); }
  void SetCamTexEntity(const tamrixcore::TexturePtr& texture);
  void Delete_sRGB_Transfer();

  const std::optional<SRGBTransferPass>& sRGB_Transfer() const { return pass_; }
  const ScenePtr& Scene() const { return scene_; }
  const ScenePtr& DefaultScene() const { return defaultScene_; }
  bool IsCreated() const { return isCreated_; }

 private:
  bool HasCompletePass() const;
  bool TakeScene(const ScenePtr& scene);
  NodePtr MakeCamera(maths::vector2 viewSize, tamrixcore::RenderTargetPtr& target);
  NodePtr MakeQuad(bool toLinear);
  void SetPassActive(bool active);

  SceneManagerExtension& scenes_;
  std::optional<SRGBTransferPass> pass_;
  ScenePtr scene_;
  ScenePtr defaultScene_;
  bool isCreated_ = false;
};

}  // namespace glimmora::engine
