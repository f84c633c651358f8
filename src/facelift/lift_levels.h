#pragma once
// The host's levels of the eye, face and chin lifts (and the nose and mouth modules' levels) as the
// coefficients the landmark lifts warp with; both the five-coefficient and the single-pass lift read
// their levels so.
namespace glimmora::facelift {

// 1 + level x 0.011.
double EyeCoefficient(double level);
// 0.48 x sqrt(level x 0.01); a level below 0 counts as 0.
double FaceCoefficient(double level);
double ChinCoefficient(double level);
// level / 100 and level / 50: what goes to the nose and mouth modules' SetCoef.
double NoseCoefficient(double level);
double MouthCoefficient(double level);
// What the eye lens scales by: 0 while the eye coefficient is exactly 1, else 0.5.
float ScaleRatio(double eyecoef);

}  // namespace glimmora::facelift
