// The fifteen-type face lift's grid (facelift_kolv.material). Each vertex of the half-unit grid
// stands at UNIFORM_ZOOMSCALE x (x, y, 1), which covers the face's window, and samples the input there
// plus the summed displacement of the lens sections, the same warps the landmark side applies to the
// landmarks; each fragment adds the triangle warps (eye angle and distance, lips) at its own point.
// The face direction is taken from the eye centres of the round-eye slots (landmarks 74 and 77), as
// on the landmark side. UNIFORM_TOPROWFIRST 1 reads a picture that holds its top row first (the
// editor's test image and camera picture) the right way up.
#VERTEX
uniform mat3 UNIFORM_ZOOMSCALE;
uniform float UNIFORM_RATIOASPECT;
out vec2 VARYING_KOLV_POINT;

void FaceliftKolvVertex() {
  vec2 p = (UNIFORM_ZOOMSCALE * vec3(ATTRIBUTE_POSITION.xy, 1.0)).xy;
  gl_Position = vec4(p, 0.0, 1.0);
  float aspect = UNIFORM_RATIOASPECT;
  vec2 facedir = FaceDirection(UNIFORM_LEFT_EYE, UNIFORM_RIGHT_EYE, aspect);
  vec2 d = FaceShinDisplacement(p, facedir, aspect) + NoseShinDisplacement(p, facedir, aspect) +
           MouthScaleDisplacement(p, facedir, aspect) + RoundEyeDisplacement(p, aspect) +
           ChinScaleDisplacement(p, facedir, aspect) + HairLineDisplacement(p, facedir, aspect) +
           EyeScaleDisplacement(p, facedir, aspect) + EyeBrowDisplacement(p, facedir, aspect) +
           InnerCanthusDisplacement(p, facedir, aspect) + NoseLengthDisplacement(p, facedir, aspect) +
           PhiltrumScaleDisplacement(p, facedir, aspect) + OuterCanthusDisplacement(p, facedir, aspect);
  VARYING_KOLV_POINT = p;
  VARYING_TEXCOORD0 = (p + d + 1.0) * 0.5;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

#FRAGMENT
in vec2 VARYING_KOLV_POINT;
uniform float UNIFORM_TOPROWFIRST;

void FaceliftKolvSample() {
  vec2 p = VARYING_KOLV_POINT;
  vec2 d = EyeAngDisDisplacement(p) + LipScaleDisplacement(p);
  vec2 uv = VARYING_TEXCOORD0 + d * 0.5;
  if (UNIFORM_TOPROWFIRST > 0.5) uv.y = 1.0 - uv.y;
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, uv);
}
