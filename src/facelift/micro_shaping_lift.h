#pragma once
// The micro-shaping face lift `faceliftMicroShaping`: fourteen adjustment types, each with its own
// strength, reshape up to three faces in one full-screen pass. It puts the post effect
// `pfaceliftingMicroShaping` on the camera it is given and, from its new-frame callback, writes the
// warp material's landmark groups and coefficients, moves each face's 106 landmarks by its eleven
// rules (micro_shaping_rules.h) the way the picture moves, writes them back into the face records
// and shows the moved landmarks of the last face as green points in the Output layer.
//
// Nothing is sent to the host. Every uniform goes through the parameters registered on the post
// effect with the warp material's path.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "facelift/effect_parameters.h"
#include "facelift/lift_services.h"
#include "facelift/micro_shaping_rules.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::facelift {

inline constexpr std::string_view kPointRenderMaterial = "comm:documents/material/pointrender.material";
// Our slots beside the material's (micro_shaping::FrameGroups).
inline constexpr const char* kFacesRateSlot = "UNIFORM_FACES_RATE";
inline constexpr const char* kMicroKeysSlot = "UNIFORM_MICRO_KEYS";

class faceliftMicroShaping {
 public:
  explicit faceliftMicroShaping(LiftServices services);
  ~faceliftMicroShaping();

  void Initialize(std::shared_ptr<render::CameraNode> camera);
  void Release();
  value::FunctionPtr NewframeCallback();
  value::FunctionPtr GetNewframeCallback() const { return newframecallback_; }
  void setWarpLevel(std::int64_t thinType, double coef);
  // The eye coefficient becomes c / 300 (0 stays off), on setWarpLevel's scale; the face and chin
  // setters keep sqrt(c x 0.05 x 0.2) x 0.48 in fields nothing reads.
  void setEyeParam(double coefeye);
  void setFaceParam(double coefface);
  void setChinParam(double coefchin);
  void Enable();
  void Disable();
  // Forwarded resizes: the effect follows them itself and the aspect ratio stays as read.
  void OnResizeView(float, float) {}

  // One frame: the faces' groups, landmark moves and the parameters.
  void OnNewFrame();

  // What the driver holds.
  double coefficient(std::int64_t thinType) const;
  micro_shaping::Coefficients Coefficients() const;
  const value::TablePtr& tableTF() const { return tableTF_; }
  const value::TablePtr& coefTable() const { return coefTable_; }
  double facecoef() const { return facecoef_; }
  double chincoef() const { return chincoef_; }
  float rate() const { return rate_; }
  float nosehumpRate() const { return nosehumpRate_; }
  float aspect_ratio() const { return aspect_ratio_; }
  const std::shared_ptr<render::CameraNode>& camera() const { return camera_; }
  const std::shared_ptr<render::PostEffect>& post() const { return parameters_.post(); }
  const std::shared_ptr<render::PointNode>& pointrender() const { return pointrender_; }

 private:
  void RegisterParameters();
  void ShapeFace(detection::faceinfo& face, micro_shaping::FrameGroups& groups);
  void SendParameters(const micro_shaping::FrameGroups& groups) const;
  void Send(const char* slot, const value::Value& value) const { parameters_.Send(slot, value); }

  LiftServices services_;
  std::shared_ptr<render::CameraNode> camera_;
  EffectParameters parameters_;
  value::FunctionPtr newframecallback_;
  value::TablePtr tableTF_, coefTable_;
  std::shared_ptr<render::PointNode> pointrender_;
  maths::vector2 resolution_{0.0f};
  float aspect_ratio_ = 1.0f;
  float rate_ = 1.0f, nosehumpRate_ = 0.0f;
  double facecoef_ = 0.0, chincoef_ = 0.0;
};

}  // namespace glimmora::facelift
