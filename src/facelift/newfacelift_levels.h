#pragma once
// NewFaceLiftLevels: the host's five levels of the five-coefficient face lift (eye, face, chin, nose,
// mouth) turned into its coefficients, with the nose and mouth coefficients passed on to the shared
// nose and mouth modules' strengths.
#include <span>

#include "facelift/mouth_scale.h"
#include "facelift/newfacelift_warp.h"
#include "facelift/nose_shin.h"

namespace glimmora::facelift {

class NewFaceLiftLevels {
 public:
  NewFaceLiftLevels(NoseShin& nose, MouthScale& mouth) : nose_(nose), mouth_(mouth) {}

  // The levels in order; levels left out (the three-level entries pass eye, face and chin) keep
  // their coefficients and leave the modules' strengths as they are.
  void setWarpLevel(std::span<const double> levels);
  void setEyeParam(double coefeye);
  void setFaceParam(double coefface);
  void setChinParam(double coefchin);
  void setNoseParam(double coefnose);
  void setMouthParam(double coefmouth);
  // Back to the neutral coefficients (the modules keep their strengths).
  void Reset() { coefficients_ = {}; }

  const NewFaceLiftCoefficients& Coefficients() const { return coefficients_; }
  // Every coefficient neutral: the frame does nothing.
  bool _AllModuleOff() const { return coefficients_.AllOff(); }

 private:
  NoseShin& nose_;
  MouthScale& mouth_;
  NewFaceLiftCoefficients coefficients_;
};

}  // namespace glimmora::facelift
