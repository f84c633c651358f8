/*
 * Turns the five coefficients and one face's landmarks into two results: the values for the warp
 * material and the landmarks moved to match the reshaped face. FaceQuadValuesOf only reads the
 * landmarks while _getWarpedKeyPoints overwrites them, so the quad's values must be taken first.
 * The landmark warp runs in steps that each read what the earlier ones left, which makes their
 * order part of the result. Both sides draw on the same contour and nose wing tables but apply
 * their own gains.
 */
#include "facelift/newfacelift_warp.h"

#include <algorithm>
#include <cmath>

#include "facelift/displacement_list.h"
#include "facelift/single_pass_lift.h"
#include "facelift/utils.h"

namespace glimmora::facelift {
namespace {

struct LensParam {
  float radius, strength;
};

// Entry j serves landmarks j and 32 - j, so both sides of the face take the same lens; entry 0 is
// for 0 and 32.
constexpr LensParam kContour[9] = {{0.3744f, 0.018f},  {0.3744f, 0.0216f}, {0.3744f, 0.0252f},
                                   {0.3744f, 0.0216f}, {0.3744f, 0.0216f}, {0.3744f, 0.0216f},
                                   {0.3744f, 0.0216f}, {0.3744f, 0.0216f}, {0.3744f, 0.0216f}};
constexpr LensParam kLowerFace[7] = {{0.3708f, 0.01854f}, {0.36f, 0.018f},     {0.342f, 0.0171f},
                                     {0.36f, 0.0171f},    {0.3708f, 0.01836f}, {0.432f, 0.022248f},
                                     {0.432f, 0.022248f}};
// Relative to the distance between landmarks 82 and 83, so these lenses grow with the face; the
// contour and chin values are used without such scaling.
constexpr LensParam kNoseWing = {0.72f, 0.054f};
constexpr LensParam kChin = {0.5925f, 0.02376f};
// Applied only to what the material receives: 0.018 goes out as 0.0198. The landmark warp
// multiplies the table by a factor of its own.
constexpr float kLowerFaceMaterialGain = 1.1f;
constexpr float kEyeRadiusFactor = 0.72f;
constexpr float kWindowPadding = 0.2f;

// 74 and 77 are absent because they are the lens centres.
constexpr int kEyeLensPoints[] = {52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 72, 73, 75, 76};

float AspectDistance(const Point& a, const Point& b, float aspect_ratio) {
  const Point d = a - b;
  return std::sqrt(d.x * d.x + d.y * aspect_ratio * d.y * aspect_ratio);
}

}  // namespace

bool NewFaceLiftCoefficients::AllOff() const {
  // The comparison is exact, so a coefficient of 0.000001 already counts as on. Eye is neutral at
  // 1 because it multiplies the lens radius.
  return eyecoef == 1.0 && facecoef == 0.0 && chincoef == 0.0 && nosecoef == 0.0 && mouthcoef == 0.0;
}

void NewFaceLiftCoefficients::SetLevels(std::optional<double> eye, std::optional<double> face,
                                        std::optional<double> chin, std::optional<double> nose,
                                        std::optional<double> mouth) {
  // Presence is tested, not value: a level of 0 is still converted and stored.
  if (eye) eyecoef = EyeCoefficient(*eye);
  if (face) facecoef = FaceCoefficient(*face);
  if (chin) chincoef = ChinCoefficient(*chin);
  if (nose) nosecoef = NoseCoefficient(*nose);
  if (mouth) mouthcoef = MouthCoefficient(*mouth);
}

maths::Matrix33 FaceWindow::ZoomScale() const {
  maths::Matrix33 m(0.0f);
  m[0][0] = zoom.x;
  m[1][1] = zoom.y;
  // The first index is the column, so the centre fills the third column; m[2][2] stays 0.
  m[2][0] = centre.x;
  m[2][1] = centre.y;
  return m;
}

FaceWindow FaceWindowOf(const LandmarkList& keypoints) {
  const maths::vector4 box = single_pass::GetBoundingBox(keypoints, kWindowPadding);
  // The box is ordered low x, high x, low y, high y. A padded box from 0.2 to 0.6 gives centre 0.4
  // and zoom 0.8, so grid coordinate 0.25 lands on the edge at 0.6.
  const Point low(box.x, box.z), high(box.y, box.w);
  return FaceWindow{(low + high) * 0.5f, (high - low) * 2.0f};
}

maths::vector2 EyeLenses::Radius(double eyecoef) const {
  const auto scale = static_cast<float>(eyecoef) * kEyeRadiusFactor;
  return {r1 * scale, r2 * scale};
}

EyeLenses EyeLensesOf(const LandmarkList& keypoints) {
  // A short list gives zero radii, which _UpdateEyesKeypoints takes as no lens.
  if (keypoints.size() < kLandmarkCount) return {};
  EyeLenses eyes;
  eyes.c1 = keypoints[74];
  eyes.c2 = keypoints[77];
  eyes.r1 = utils::GetDistance(keypoints[54], keypoints[74]);
  eyes.r2 = utils::GetDistance(keypoints[59], keypoints[77]);
  return eyes;
}

maths::vector4array FacePoints(const LandmarkList& keypoints) {
  maths::vector4array points;
  if (keypoints.size() < kLandmarkCount) return points;
  const auto P = [&keypoints](int id) { return keypoints[static_cast<std::size_t>(id)]; };
  const auto add = [&](int lensPoint, int target) {
    points.PushBack(utils::_ArrayToVec4(P(lensPoint), P(target)));
  };
  // The order of the entries is fixed by FaceParameters: contour entries 2j and 2j + 1 share
  // parameter j, the four wing entries share 16 and 17, and the chin takes 18.
  for (int j = 0; j <= 8; ++j) {
    add(j, 43);
    add(32 - j, 43);
  }
  // For j = 9 the lens at 9 aims at 31 and the one at 23 aims at 1, each on the opposite contour.
  for (int j = 9; j <= 15; ++j) {
    add(j, 40 - j);
    add(32 - j, j - 8);
  }
  add(80, 81);
  add(81, 80);
  add(82, 83);
  add(83, 82);
  add(16, 43);
  return points;
}

maths::vector2array FaceParameters() {
  maths::vector2array params;
  for (const LensParam& p : kContour) params.PushBack({p.radius, p.strength});
  for (const LensParam& p : kLowerFace) params.PushBack({p.radius, p.strength * kLowerFaceMaterialGain});
  params.PushBack({kNoseWing.radius, kNoseWing.strength});
  params.PushBack({kNoseWing.radius, kNoseWing.strength});
  params.PushBack({kChin.radius, kChin.strength});
  return params;
}

maths::vector2array FaceParameters(const LandmarkList& keypoints) {
  maths::vector2array params = FaceParameters();
  if (keypoints.size() < kLandmarkCount) return params;
  // Entries 16 and 17 follow the 9 upper and 7 lower contour entries. A distance of 0.1 gives
  // scale 0.3, so the radius becomes 0.216 and the strength 0.0162.
  const float scale = 3.0f * utils::GetDistance(keypoints[82], keypoints[83]);
  params[16] *= scale;
  params[17] *= scale;
  return params;
}

FaceQuadValues FaceQuadValuesOf(const LandmarkList& keypoints, const NewFaceLiftCoefficients& coefficients,
                                float rate) {
  FaceQuadValues values;
  const EyeLenses eyes = EyeLensesOf(keypoints);
  values.leftEye = eyes.c1;
  values.rightEye = eyes.c2;
  // The rate is not applied to the eyes; it fades only the face and chin strengths below.
  values.radius = eyes.Radius(coefficients.eyecoef);
  values.faceStrength = static_cast<float>(coefficients.facecoef) * rate;
  values.chinStrength = static_cast<float>(coefficients.chincoef) * rate;
  values.facePoints = FacePoints(keypoints);
  values.faceParameters = FaceParameters(keypoints);
  values.zoomScale = FaceWindowOf(keypoints).ZoomScale();
  return values;
}

Point _UpdateFaceKeypoints(const Point& p, const Point& source, const Point& target, float R, float delta,
                           float aspect_ratio) {
  const float d = AspectDistance(p, source, aspect_ratio);
  if (d > R) return p;
  const Point towards = source - target;
  const float length = glm::length(towards);
  if (length < utils::eps) return p;
  const Point u = towards / length;
  // With R = 1, delta = 0.1 and p on the source, dist is 1 and the denominator 1.01, so p moves
  // about 0.098 towards the target. At d = R dist is 0 and the move vanishes, which keeps the lens
  // edge smooth. A negative delta pushes away from the target.
  const float dist = R * R - d * d;
  const float denominator = dist + (d - delta) * (d - delta);
  // Reached when radius, distance and delta are all 0, as for the nose wings when 82 and 83
  // coincide; dividing would give NaN.
  if (denominator <= 0.0f) return p;
  const float ratio = dist / denominator;
  return p - (ratio * ratio) * delta * u;
}

Point _UpdateFaceKeypoints2(const Point& p, const Point& source, const Point& target, float R, float delta,
                            float aspect_ratio) {
  const float r2 = utils::GetDistance(source, target);
  return _UpdateFaceKeypoints(p, source, target, r2 * R, delta * r2, aspect_ratio);
}

Point _UpdateEyesKeypoints(const Point& p, const Point& centre, float R, float scaleRatio,
                           float aspect_ratio) {
  if (R <= 0.0f) return p;
  const float d = AspectDistance(p, centre, aspect_ratio);
  if (d > R) return p;
  // t runs from -1 at the centre to 0 at the edge, so alpha reaches 1 there and no jump appears.
  // With scaleRatio 0.2, a point halfway out is scaled by 1.05.
  const float t = d / R - 1.0f;
  const float alpha = 1.0f + scaleRatio * t * t;
  return centre + alpha * (p - centre);
}

void _getWarpedKeyPoints(LandmarkList& keypoints, const NewFaceLiftFace& face,
                         std::span<WarpModule* const> modules) {
  if (keypoints.size() < kLandmarkCount) return;
  const NewFaceLiftCoefficients& k = face.coefficients;
  const float a = face.aspect_ratio;
  const auto P = [&keypoints](int id) -> Point& { return keypoints[static_cast<std::size_t>(id)]; };
  // The landmark is its own lens source, so d is 0 and it is never outside the radius. The target
  // is read at the call, including any move already made to it.
  const auto lens = [&](int id, int target, float radius, float delta) {
    P(id) = _UpdateFaceKeypoints(P(id), P(id), P(target), radius, delta, a);
  };

  // 1. Eyes.
  const EyeLenses eyes = EyeLensesOf(keypoints);
  // The centres and radii are copies made before the loop, which moves 54 and 59, the landmarks
  // the radii are measured to.
  const maths::vector2 radius = eyes.Radius(k.eyecoef);
  const float s = ScaleRatio(k.eyecoef);
  for (int id : kEyeLensPoints) {
    P(id) = _UpdateEyesKeypoints(P(id), eyes.c1, radius.x, s, a);
    P(id) = _UpdateEyesKeypoints(P(id), eyes.c2, radius.y, s, a);
  }
  const auto faceStrength = static_cast<float>(k.facecoef);
  const auto chinStrength = static_cast<float>(k.chincoef);
  // 2. Upper contour, towards the nose bridge.
  for (int j = 0; j <= 8; ++j) lens(j, 43, kContour[j].radius, kContour[j].strength * faceStrength * 1.2f);
  // Landmark 43 is moved by none of the steps before the modules, so both sides aim at the same
  // fixed point.
  for (int j = 32; j >= 24; --j)
    lens(j, 43, kContour[32 - j].radius, kContour[32 - j].strength * faceStrength * 1.2f);
  // 3. and 4. Lower contour, across the face and upward.
  for (int j = 9; j <= 15; ++j)
    lens(j, 38 - j, kLowerFace[j - 9].radius, kLowerFace[j - 9].strength * chinStrength * 2.3f);
  // These targets, 3 to 9, have already been moved by the loops above, so running this side first
  // would change the result.
  for (int j = 23; j >= 17; --j)
    lens(j, 26 - j, kLowerFace[23 - j].radius, kLowerFace[23 - j].strength * chinStrength * 2.3f);
  // 5. Chin tip.
  lens(16, 43, 0.396f, 0.0198f * chinStrength * 1.2f);
  // 6. Nose wings, each towards its partner as already moved.
  const float d3 = utils::GetDistance(P(82), P(83));
  const float wingRadius = kNoseWing.radius * d3, wingDelta = kNoseWing.strength * d3 * faceStrength * 1.1f;
  lens(80, 81, wingRadius, wingDelta);
  lens(81, 80, wingRadius, wingDelta);
  lens(82, 83, wingRadius, wingDelta);
  lens(83, 82, wingRadius, wingDelta);
  // 7. The modules, from the landmarks as the steps above left them.
  DisplacementList displacements(keypoints.size());
  const FaceArgs args{keypoints, a, face.config, Rates{face.rate, {face.rate, face.rate}}};
  // Null entries are skipped. The landmarks are not written until all modules have run, so the
  // modules' moves add up instead of one building on another.
  for (WarpModule* module : modules)
    if (module) module->_getWarpedKeyPointsDisplacement(args, displacements);
  keypoints = WarpedLandmarks(keypoints, displacements);
}

}  // namespace glimmora::facelift
