// Fragment parts of fast approximate anti-aliasing (docs/formats.md, "Anti-aliasing").
//   Fxaa: the standard edge search over the four diagonal neighbours, one texel PIXEL_OFFSETS,
//   with FXAA_REDUCE_MIN, FXAA_REDUCE_MUL and FXAA_SPAN_MAX.
//   FxaaConsole: the console variant: four half-texel corner taps, skipped where the local contrast
//   is below max(FXAA_ABSOLUTE_LUMA_THRESHOLD, the brightest corner times
//   FXAA_RELATIVE_LUMA_THRESHOLD), then two and four taps along the edge, FXAA_SHARPNESS stretching
//   the outer pair.
//   FxaaQuality: the quality variant: the same contrast test on the four direct neighbours, the edge
//   direction from the 3 x 3 neighbourhood, a search along the edge for its two ends (up to 12 steps)
//   and a shift across it by how near the pixel lies to the nearer end, at least the sub-pixel shift.
// The console and quality parts take their texel size from TEXTURE_DIFFUSE itself. Luma is
// 0.299 r + 0.587 g + 0.114 b.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 PIXEL_OFFSETS;
uniform float FXAA_REDUCE_MIN;
uniform float FXAA_REDUCE_MUL;
uniform float FXAA_SPAN_MAX;
uniform float FXAA_RELATIVE_LUMA_THRESHOLD;
uniform float FXAA_ABSOLUTE_LUMA_THRESHOLD;
uniform float FXAA_SHARPNESS;

float FxaaLuma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

vec4 FxaaTap(vec2 uv) {
  return texture(TEXTURE_DIFFUSE, uv);
}

void Fxaa() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 px = PIXEL_OFFSETS;
  vec4 centre = FxaaTap(uv);
  float nw = FxaaLuma(FxaaTap(uv + vec2(-1.0, -1.0) * px).rgb);
  float ne = FxaaLuma(FxaaTap(uv + vec2(1.0, -1.0) * px).rgb);
  float sw = FxaaLuma(FxaaTap(uv + vec2(-1.0, 1.0) * px).rgb);
  float se = FxaaLuma(FxaaTap(uv + vec2(1.0, 1.0) * px).rgb);
  float m = FxaaLuma(centre.rgb);
  float lumaMin = min(m, min(min(nw, ne), min(sw, se)));
  float lumaMax = max(m, max(max(nw, ne), max(sw, se)));
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * (0.25 * FXAA_REDUCE_MUL), FXAA_REDUCE_MIN);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-FXAA_SPAN_MAX), vec2(FXAA_SPAN_MAX)) * px;
  vec3 a = 0.5 * (FxaaTap(uv + dir * (1.0 / 3.0 - 0.5)).rgb + FxaaTap(uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (FxaaTap(uv - dir * 0.5).rgb + FxaaTap(uv + dir * 0.5).rgb);
  float lumaB = FxaaLuma(b);
  FRAGMENT_COLOR = vec4((lumaB < lumaMin || lumaB > lumaMax) ? a : b, centre.a);
}

void FxaaConsole() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 texel = 1.0 / vec2(textureSize(TEXTURE_DIFFUSE, 0));
  vec4 centre = FxaaTap(uv);
  float m = FxaaLuma(centre.rgb);
  float nw = FxaaLuma(FxaaTap(uv + vec2(-0.5, -0.5) * texel).rgb);
  float sw = FxaaLuma(FxaaTap(uv + vec2(-0.5, 0.5) * texel).rgb);
  float ne = FxaaLuma(FxaaTap(uv + vec2(0.5, -0.5) * texel).rgb) + 1.0 / 384.0;
  float se = FxaaLuma(FxaaTap(uv + vec2(0.5, 0.5) * texel).rgb);
  float lumaMax = max(max(nw, sw), max(ne, se));
  float lumaMin = min(min(nw, sw), min(ne, se));
  float threshold = max(FXAA_ABSOLUTE_LUMA_THRESHOLD, lumaMax * FXAA_RELATIVE_LUMA_THRESHOLD);
  if (max(lumaMax, m) - min(lumaMin, m) < threshold) {
    FRAGMENT_COLOR = centre;
    return;
  }
  float swMinusNe = sw - ne, seMinusNw = se - nw;
  vec2 dir = vec2(swMinusNe + seMinusNw, swMinusNe - seMinusNw);
  if (dot(dir, dir) < 1e-12) {
    FRAGMENT_COLOR = centre;
    return;
  }
  vec2 dir1 = normalize(dir);
  vec3 n1 = FxaaTap(uv - dir1 * 0.5 * texel).rgb;
  vec3 p1 = FxaaTap(uv + dir1 * 0.5 * texel).rgb;
  float dirAbsMin = min(abs(dir1.x), abs(dir1.y)) * max(FXAA_SHARPNESS, 1e-3);
  vec2 dir2 = clamp(dir1 / max(dirAbsMin, 1e-4), vec2(-2.0), vec2(2.0));
  vec3 n2 = FxaaTap(uv - dir2 * 2.0 * texel).rgb;
  vec3 p2 = FxaaTap(uv + dir2 * 2.0 * texel).rgb;
  vec3 a = n1 + p1;
  vec3 b = (n2 + p2) * 0.25 + a * 0.25;
  float lumaB = FxaaLuma(b);
  FRAGMENT_COLOR = vec4((lumaB < lumaMin || lumaB > lumaMax) ? a * 0.5 : b, centre.a);
}

float FxaaLumaAt(vec2 uv) {
  return FxaaLuma(FxaaTap(uv).rgb);
}

void FxaaQuality() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 texel = 1.0 / vec2(textureSize(TEXTURE_DIFFUSE, 0));
  vec4 centre = FxaaTap(uv);
  float m = FxaaLuma(centre.rgb);
  float n = FxaaLumaAt(uv + vec2(0.0, -texel.y));
  float s = FxaaLumaAt(uv + vec2(0.0, texel.y));
  float e = FxaaLumaAt(uv + vec2(texel.x, 0.0));
  float w = FxaaLumaAt(uv + vec2(-texel.x, 0.0));
  float lumaMax = max(max(max(n, s), max(e, w)), m);
  float lumaMin = min(min(min(n, s), min(e, w)), m);
  float range = lumaMax - lumaMin;
  if (range < max(FXAA_ABSOLUTE_LUMA_THRESHOLD, lumaMax * FXAA_RELATIVE_LUMA_THRESHOLD)) {
    FRAGMENT_COLOR = centre;
    return;
  }
  float nw = FxaaLumaAt(uv + vec2(-texel.x, -texel.y));
  float ne = FxaaLumaAt(uv + vec2(texel.x, -texel.y));
  float sw = FxaaLumaAt(uv + vec2(-texel.x, texel.y));
  float se = FxaaLumaAt(uv + vec2(texel.x, texel.y));
  float edgeHorizontal = abs(n + s - 2.0 * m) * 2.0 + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
  float edgeVertical = abs(e + w - 2.0 * m) * 2.0 + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
  bool horizontal = edgeHorizontal >= edgeVertical;
  // Across the edge: towards the neighbour with the larger step.
  float luma1 = horizontal ? n : w, luma2 = horizontal ? s : e;
  float gradient1 = luma1 - m, gradient2 = luma2 - m;
  bool towards1 = abs(gradient1) >= abs(gradient2);
  float gradientScaled = 0.25 * max(abs(gradient1), abs(gradient2));
  float across = horizontal ? texel.y : texel.x;
  if (towards1) across = -across;
  float lumaLocal = towards1 ? 0.5 * (luma1 + m) : 0.5 * (luma2 + m);
  vec2 edge = uv;
  if (horizontal)
    edge.y += across * 0.5;
  else
    edge.x += across * 0.5;
  vec2 step = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
  const float kSteps[12] = float[12](1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0);
  vec2 posN = edge - step, posP = edge + step;
  float endN = FxaaLumaAt(posN) - lumaLocal, endP = FxaaLumaAt(posP) - lumaLocal;
  bool doneN = abs(endN) >= gradientScaled, doneP = abs(endP) >= gradientScaled;
  for (int i = 1; i < 12 && !(doneN && doneP); ++i) {
    if (!doneN) {
      posN -= step * kSteps[i];
      endN = FxaaLumaAt(posN) - lumaLocal;
      doneN = abs(endN) >= gradientScaled;
    }
    if (!doneP) {
      posP += step * kSteps[i];
      endP = FxaaLumaAt(posP) - lumaLocal;
      doneP = abs(endP) >= gradientScaled;
    }
  }
  float distanceN = horizontal ? uv.x - posN.x : uv.y - posN.y;
  float distanceP = horizontal ? posP.x - uv.x : posP.y - uv.y;
  bool nearerN = distanceN < distanceP;
  float nearest = min(distanceN, distanceP);
  float span = distanceN + distanceP;
  bool mBelow = m - lumaLocal < 0.0;
  bool goodSpan = ((nearerN ? endN : endP) < 0.0) != mBelow;
  float edgeOffset = goodSpan ? 0.5 - nearest / span : 0.0;
  // Sub-pixel aliasing: how far the pixel stands out from its neighbourhood.
  float average = (2.0 * (n + s + e + w) + nw + ne + sw + se) / 12.0;
  float subpixel = clamp(abs(average - m) / range, 0.0, 1.0);
  subpixel = (-2.0 * subpixel + 3.0) * subpixel * subpixel;
  float offset = max(edgeOffset, subpixel * subpixel * 0.75);
  vec2 shifted = uv;
  if (horizontal)
    shifted.y += offset * across;
  else
    shifted.x += offset * across;
  FRAGMENT_COLOR = vec4(FxaaTap(shifted).rgb, centre.a);
}
