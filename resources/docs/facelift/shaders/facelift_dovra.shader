// The four-type face lift's grid (facelift_dovra.material). Each vertex of the half-unit grid stands
// at UNIFORM_ZOOMSCALE x (x, y, 1), which covers the face's padded window, and samples the input
// there plus the summed displacement of the face-slimming, nose, mouth and round-eye sections, the
// same warp the landmark side applies to the landmarks (the mouth following the contour as its
// landmarks do). The face direction is taken from the eye centres of the round-eye slots (landmarks
// 74 and 77), as on the landmark side.
#VERTEX
uniform mat3 UNIFORM_ZOOMSCALE;

// Face slimming with the edition's mouth key points following the contour as their landmarks do
// (the edition's face-slimming followers): the corners 84 and 90 (entries 19, 20) by 0.3 of the
// contour's move at 8 and at 24, filled between the contour key points 7 and 10 (entries 11, 13) and
// 22 and 25 (entries 14, 12) as the landmark side fills them; the lower lip's middle 93 (entry 22)
// by half the chin's move (16, entry 26); the upper lip's middle 87 (entry 21) not at all.
vec2 FaceShinDovraDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (FaceShinOff()) return vec2(0.0);
  vec2 moves[30];
  for (int k = 0; k < 30; ++k) moves[k] = FaceShinKeyMove(k, facedir, aspect);
  vec2 contour8 = moves[10] * (2.0 / 3.0) + moves[12] * (1.0 / 3.0);
  vec2 contour24 = moves[13] * (1.0 / 3.0) + moves[11] * (2.0 / 3.0);
  moves[18] = 0.3 * contour8;
  moves[19] = 0.3 * contour24;
  moves[20] = vec2(0.0);
  moves[21] = 0.5 * moves[25];
  return FaceShinBlend(p, moves, facedir, aspect);
}
uniform float UNIFORM_RATIOASPECT;

void FaceliftDovraVertex() {
  vec2 p = (UNIFORM_ZOOMSCALE * vec3(ATTRIBUTE_POSITION.xy, 1.0)).xy;
  gl_Position = vec4(p, 0.0, 1.0);
  float aspect = UNIFORM_RATIOASPECT;
  vec2 facedir = FaceDirection(UNIFORM_LEFT_EYE, UNIFORM_RIGHT_EYE, aspect);
  vec2 d = FaceShinDovraDisplacement(p, facedir, aspect) + NoseShinDisplacement(p, facedir, aspect) +
           MouthScaleDisplacement(p, facedir, aspect) + RoundEyeDisplacement(p, aspect);
  VARYING_TEXCOORD0 = (p + d + 1.0) * 0.5;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}
