#pragma once
// The single-pass face lift `facelift`: the three-coefficient driver (eye, face, chin) the face-lift
// entries open when the host asks for the face lift without the five-coefficient flag. It puts the
// post effect `pfacelifting` on the "FaceLift" layer's camera and, from the detection input's
// new-frame callback, writes the warp material's uniforms for up to three faces and moves the faces'
// landmarks (and, while makeup is loaded, the lower extra points) the way the picture moves, writing
// them back into the face records and to the host after each face.
//
// Every uniform goes through the parameters the driver registers on the post effect with the warp
// material's path, the later write winning over what the effect itself set.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beauty/face_lift_driver.h"
#include "detection/records/face_info.h"
#include "facelift/effect_parameters.h"
#include "facelift/single_pass_lift.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::facelift {

// What the driver reads and writes besides its camera.
struct SinglePassServices {
  // The framework resolution, read at Initialize.
  std::function<maths::vector2()> resolution;
  // The frame's faces, and the landmark message to the host (every face of the frame).
  std::function<const detection::FaceList&()> faces;
  std::function<void()> pushLandmarks;
  // The makeup types loaded (the makeup loader's `makeupList`; empty while none is).
  std::function<std::vector<std::int64_t>()> makeupList;

  // The runtime's own: its framework, detection input and makeup loader.
  static SinglePassServices Of(runtime::Runtime& runtime);
};

// Our slot beside the material's: (face factor x rate, chin factor x rate) of every face.
inline constexpr const char* kFaceStrengthsSlot = "UNIFORM_FACES_COEF";
// And the reach of every face's lenses (single_pass::FrameLists::reach).
inline constexpr const char* kLiftReachSlot = "UNIFORM_LIFT_REACH";

class SinglePassFaceLift final : public beauty::FaceLiftDriver {
 public:
  explicit SinglePassFaceLift(SinglePassServices services);

  beauty::FaceLiftKind Kind() const override { return beauty::FaceLiftKind::FaceLift; }
  void Initialize(std::shared_ptr<render::CameraNode> camera) override;
  value::FunctionPtr NewframeCallback() override;
  value::FunctionPtr GetNewframeCallback() const override { return newframecallback_; }
  void Release() override;
  void Enable() override;
  void Disable() override;
  void OnResizeView(float, float) override {}
  void setWarpLevel(const std::vector<double>& coefficients) override;
  void setEyeParam(double eye) override { factors_.eyecoef = single_pass::EyeFactor(eye); }
  void setFaceParam(double face) override { factors_.facecoef = single_pass::FaceFactor(face); }
  void setChinParam(double chin) override { factors_.chincoef = single_pass::ChinFactor(chin); }
  void setWarpLevelforType(std::int64_t typeId, double coef, std::int64_t version) override;

  // One frame: the uniforms and the landmark moves of the faces the services give.
  void OnNewFrame();

  // What the driver holds.
  const single_pass::Factors& Factors() const { return factors_; }
  float rate() const { return rate_; }
  float aspect_ratio() const { return aspect_ratio_; }
  const std::shared_ptr<render::CameraNode>& camera() const { return camera_; }
  const std::shared_ptr<render::PostEffect>& post() const { return parameters_.post(); }

 private:
  void RegisterParameters();
  // The lists' entries of one face, its landmarks moved and written back, the host told.
  void LiftFace(detection::faceinfo& face, bool makeup, single_pass::FrameLists& lists);
  void SendLists(const single_pass::FrameLists& lists) const;
  void Send(const char* slot, const value::Value& value) const;
  bool MakeupLoaded() const;

  SinglePassServices services_;
  std::shared_ptr<render::CameraNode> camera_;
  EffectParameters parameters_;  // on the effect's warp material
  value::FunctionPtr newframecallback_;
  maths::vector2 resolution_{0.0f};
  float aspect_ratio_ = 1.0f;
  single_pass::Factors factors_;
  float rate_ = 1.0f;
};

}  // namespace glimmora::facelift
