#pragma once
// NewFaceLift: the five-coefficient face-lift driver `newfacelift` (eye, face, chin, nose, mouth).
//
// Every detection update it reshapes up to three faces. Face slot i has a camera of its own drawing
// into a full-size target at sequence S - 10 - i (S: the "FaceLift" layer camera's): a back quad
// copies the slot's input whole, and over it the face quad, a grid over the face's padded window,
// draws the input warped by the face lenses, the eye lenses and the nose and mouth modules. The
// faces are chained: the last face reads the layer's input, each earlier one the target of the one
// after it, and the overlay quad lays the target of face 1 over the layer. On the processor side
// the same warp moves the face's landmarks, which are written back into the face record and sent to
// the host once per face, so that every later reader sees the reshaped face.
//
// Order within one camera: the materials secure it, not the creation order. The blit of the back
// quads draws in the OPAQUE queue, the face quads' material in TRANSPARENT, the overlay in OVERLAY
// (over the layer camera's copy of its input).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "beauty/face_lift_driver.h"
#include "detection/detection_fwd.h"
#include "facelift/face_chain.h"
#include "facelift/newfacelift_levels.h"
#include "facelift/shader_params.h"
#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::facelift {

inline constexpr std::string_view kNewFaceLiftMaterial = "docs:material/biggereyesnew.material";
inline constexpr std::string_view kNewFaceLiftOverlayMaterial =
    "docs:material/imageblit_queue_overlay.material";

class NewFaceLift final : public beauty::FaceLiftDriver, public FaceChain {
 public:
  // Takes the render queue, the detection input, the parameter loader, the engine and the shared
  // nose and mouth modules of the runtime.
  // Its nodes go with the engine when the runtime ends; Release destroys them earlier.
  explicit NewFaceLift(runtime::Runtime& runtime);

  beauty::FaceLiftKind Kind() const override { return beauty::FaceLiftKind::NewFaceLift; }
  void Initialize(std::shared_ptr<render::CameraNode> camera) override;
  value::FunctionPtr NewframeCallback() override;
  value::FunctionPtr GetNewframeCallback() const override { return newframecallback_; }
  void Release() override;
  void Enable() override { isShow = true; }
  void Disable() override { isShow = false; }
  void OnResizeView(float w, float h) override;
  // Eye, face, chin, nose, mouth: levels left out keep their coefficients.
  void setWarpLevel(const std::vector<double>& coefficients) override;
  void setEyeParam(double coefeye) override { levels_.setEyeParam(coefeye); }
  void setFaceParam(double coefface) override { levels_.setFaceParam(coefface); }
  void setChinParam(double coefchin) override { levels_.setChinParam(coefchin); }
  void setNoseParam(double coefnose) { levels_.setNoseParam(coefnose); }
  void setMouthParam(double coefmouth) { levels_.setMouthParam(coefmouth); }
  void setWarpLevelforType(std::int64_t typeId, double coef, std::int64_t version) override;

  // The per-frame step the callback runs.
  void Update();

  // What the driver holds, for its callers and tests.
  static constexpr int maxFaceNum = 3;
  bool isShow = false;
  float aspect_ratio = 1.0f;
  float rate = 1.0f;
  const NewFaceLiftCoefficients& Coefficients() const { return levels_.Coefficients(); }
  bool Initialized() const { return !facenode.empty(); }
  const value::Value& nose_mouth_config() const { return config_; }

 private:
  // The slots the driver fills on its face quads.
  struct Slots {
    int leftEye = 0, rightEye = 0, radius = 0, ratioAspect = 0, facePoints = 0, faceCoef = 0, chinCoef = 0,
        facePara = 0, scaleRatio = 0, zoomScale = 0, diffuse = 0;
  };
  void RegisterSlots();
  void SetUpQuadValues(render::QuadNode& quad);
  // One face of the frame: the quad's values, the modules' slots, the landmark warp, write-back, send.
  void DrawFace(std::size_t slot, detection::faceinfo& face);

  runtime::Runtime& runtime_;
  render::RenderQueue& queue_;
  NoseShin& nose_;
  MouthScale& mouth_;
  NewFaceLiftLevels levels_;
  Slots slots_;
  value::Value config_;
  std::optional<ShaderParams> shaderParams_;
  value::FunctionPtr newframecallback_;
  std::shared_ptr<render::CameraNode> layerCamera_;
  LayerView view_;
};

}  // namespace glimmora::facelift
