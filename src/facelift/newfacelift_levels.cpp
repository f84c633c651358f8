/*
 * Turns user levels into the stored coefficients that the driver reads, and passes the nose and
 * mouth ones on to their modules.
 */
#include "facelift/newfacelift_levels.h"

namespace glimmora::facelift {

// The position decides the meaning: {0.3, 0.5} sets eye and face and leaves the rest alone.
// Entries after the fifth are ignored.
void NewFaceLiftLevels::setWarpLevel(std::span<const double> levels) {
  if (levels.size() > 0) setEyeParam(levels[0]);
  if (levels.size() > 1) setFaceParam(levels[1]);
  if (levels.size() > 2) setChinParam(levels[2]);
  if (levels.size() > 3) setNoseParam(levels[3]);
  if (levels.size() > 4) setMouthParam(levels[4]);
}

void NewFaceLiftLevels::setEyeParam(double coefeye) {
  coefficients_.eyecoef = EyeCoefficient(coefeye);
}

void NewFaceLiftLevels::setFaceParam(double coefface) {
  coefficients_.facecoef = FaceCoefficient(coefface);
}

void NewFaceLiftLevels::setChinParam(double coefchin) {
  coefficients_.chincoef = ChinCoefficient(coefchin);
}

void NewFaceLiftLevels::setNoseParam(double coefnose) {
  coefficients_.nosecoef = NoseCoefficient(coefnose);
  nose_.SetCoef(coefficients_.nosecoef);
}

// The module applies its own gain to this coefficient, so its coef differs from mouthcoef unless
// both are 0.
void NewFaceLiftLevels::setMouthParam(double coefmouth) {
  coefficients_.mouthcoef = MouthCoefficient(coefmouth);
  mouth_.SetCoef(coefficients_.mouthcoef);
}

}  // namespace glimmora::facelift
