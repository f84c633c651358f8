// The face-slimming module's warp (FaceShin), for any face-lift material that carries its slots: 30
// push lenses, each from a key point towards a direction point (UNIFORM_PTS: key.xy, direction.xy),
// with its push pair (FACEPARA), its radius factor (FACEPARARADIUS.x) and one of the two strengths
// of UNIFORM_FACECOEF, the first for mask 0 and the second for mask 1 (UNIFORM_PTS_MASK.x). Each lens
// moves its own key point by exactly what the lens gives there, blended between key points as the
// lens library's key-point blending does, so that a contour landmark moves on the picture as on the
// landmark side. An edition whose key points include followers of the contour (landmarks that the
// landmark side moves by a share of a contour move) gives them those moves through FaceShinBlend.
// Needs lenses.shader before it.
#VERTEX
uniform vec2 UNIFORM_FACECOEF;
uniform vec4 UNIFORM_PTS[30];
uniform vec2 UNIFORM_PTS_MASK[30];
uniform vec2 FACEPARA[30];
uniform vec2 FACEPARARADIUS[30];

bool FaceShinOff() {
  return UNIFORM_FACECOEF.x == 0.0 && UNIFORM_FACECOEF.y == 0.0;
}

// The lens of entry k.
LenLens FaceShinLens(int k, vec2 facedir, float aspect) {
  vec4 pts = UNIFORM_PTS[k];
  float coef = UNIFORM_PTS_MASK[k].x > 0.5 ? UNIFORM_FACECOEF.y : UNIFORM_FACECOEF.x;
  return InitLen(pts.xy, pts.zw, FACEPARA[k], FACEPARARADIUS[k].x, facedir, coef, aspect);
}

// The move of entry k's key point by its own lens.
vec2 FaceShinKeyMove(int k, vec2 facedir, float aspect) {
  return LenDisplacement(FaceShinLens(k, facedir, aspect), UNIFORM_PTS[k].xy, aspect);
}

// The blend at p of the key points moving by `moves` (entry by entry), each within its lens's radius.
vec2 FaceShinBlend(vec2 p, vec2 moves[30], vec2 facedir, float aspect) {
  KeyBlend blend = NoKeys();
  for (int k = 0; k < 30; ++k)
    AddKeyMove(blend, FaceShinLens(k, facedir, aspect).radius, UNIFORM_PTS[k].xy, moves[k], p, aspect);
  return BlendedMove(blend);
}

// Every key point moving by its own lens.
vec2 FaceShinDisplacement(vec2 p, vec2 facedir, float aspect) {
  if (FaceShinOff()) return vec2(0.0);
  vec2 moves[30];
  for (int k = 0; k < 30; ++k) moves[k] = FaceShinKeyMove(k, facedir, aspect);
  return FaceShinBlend(p, moves, facedir, aspect);
}
