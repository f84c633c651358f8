// Fragment parts of the split-screen package: UNIFORM_SPILT (1, 2 or 3) panes side by side, each
// showing the strip of the scene one pane wide about UNIFORM_CENTER (texture coordinates): pane i of
// n shows, at texture coordinate u, the scene at CENTER.x + u - (i + 1/2) / n. With more than one
// pane the right pane is desaturated to UNIFORM_SATURATION (mixed with its luma, Rec. 601 weights)
// and dimmed to UNIFORM_LUMINANCE.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 UNIFORM_CENTER;
uniform float UNIFORM_SPILT;
uniform float UNIFORM_SATURATION;
uniform float UNIFORM_LUMINANCE;

void HalfColor() {
  vec2 uv = VARYING_TEXCOORD0;
  float n = clamp(floor(UNIFORM_SPILT + 0.5), 1.0, 3.0);
  float pane = min(floor(uv.x * n), n - 1.0);
  vec2 at = vec2(UNIFORM_CENTER.x + uv.x - (pane + 0.5) / n, uv.y);
  vec4 colour = texture(TEXTURE_DIFFUSE, at);
  if (n > 1.5 && pane > n - 1.5) {
    float luma = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    colour.rgb = mix(vec3(luma), colour.rgb, UNIFORM_SATURATION) * UNIFORM_LUMINANCE;
  }
  FRAGMENT_COLOR = colour;
}
