// Fragment parts of the dolly-zoom packages: the scene zoomed in about UNIFORM_CENTER (relative
// screen coordinates, y up) by 1 + UNIFORM_SCALE: texture coordinate uv shows the scene at
// c + (uv - c) / (1 + UNIFORM_SCALE), c = UNIFORM_CENTER / 2 + 1/2, so the centre stays in place.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 UNIFORM_CENTER;
uniform float UNIFORM_SCALE;
uniform float UNIFORM_AMP;

vec2 DollyCentre() {
  return UNIFORM_CENTER * 0.5 + 0.5;
}

vec2 DollyZoomed(vec2 uv, float zoom) {
  vec2 c = DollyCentre();
  return c + (uv - c) / max(zoom, 0.001);
}

void DollyZoom() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, DollyZoomed(VARYING_TEXCOORD0, 1.0 + UNIFORM_SCALE));
}

// The triggered zoom: UNIFORM_AMP (0 to 1) adds a burst, eight samples along the ray from the centre,
// sample i zoomed a further 4 % x UNIFORM_AMP x i, averaged. With UNIFORM_AMP 0 it is DollyZoom.
void DollyZoomBurst() {
  float zoom = 1.0 + UNIFORM_SCALE;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 8; ++i)
    sum += texture(TEXTURE_DIFFUSE, DollyZoomed(VARYING_TEXCOORD0, zoom * (1.0 + 0.04 * UNIFORM_AMP * float(i))));
  FRAGMENT_COLOR = sum / 8.0;
}
