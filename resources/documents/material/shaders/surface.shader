// A surface drawn with data beside its colour (docs/formats.md, "Screen-space reflection"): colour 0
// is SURFACE_COLOR times the vertex colour; colour 1 the view-space normal SURFACE_NORMAL (x and y as
// n * 0.5 + 0.5), the depth SURFACE_DEPTH.x + SURFACE_DEPTH.y * (world y) and the reflection mask
// SURFACE_REFLECTIVE, for the screen-space reflection of a camera that renders two attachments.
#VERTEX
out float SURFACE_WORLD_Y;
void SurfacePosition() {
  SURFACE_WORLD_Y = (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).y;
}
#FRAGMENT
in float SURFACE_WORLD_Y;
uniform vec4 SURFACE_COLOR;
uniform vec3 SURFACE_NORMAL;
uniform vec2 SURFACE_DEPTH;
uniform float SURFACE_REFLECTIVE;
void SurfaceData() {
  FRAGMENT_COLOR = SURFACE_COLOR * VARYING_COLOR0;
  vec3 n = normalize(SURFACE_NORMAL);
  float depth = clamp(SURFACE_DEPTH.x + SURFACE_DEPTH.y * SURFACE_WORLD_Y, 1.0 / 255.0, 1.0);
  OUTPUT_COLOR1 = vec4(n.xy * 0.5 + 0.5, depth, SURFACE_REFLECTIVE);
}
