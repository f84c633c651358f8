// The photo-to-video template's base slices: over the whole quad, one cell of the template video's grid.
// Positions arrive in clip space (the built-in quad over [-1, 1] x [-1, 1]); the quad's texture
// coordinate (u, v) runs from (0, 0) at the view's top left to (1, 1) at its bottom right.
//
//   TEXTURE_SPLIT_INFO  (rows, columns) of the grid
//   TEXTURE_LOCATION    (row, column) of the cell, both from 0 at the top-left cell
//   TEXTURE_SIZE        the video texture's size in pixels
//
// BaseVideoFragment: the video at ((column + u) / columns, (row + v) / rows), kept half a texel inside
// the cell so that linear filtering takes nothing of its neighbours; alpha 1 (the video is opaque).
#VERTEX
void BaseVideoVertex() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 TEXTURE_LOCATION;
uniform vec2 TEXTURE_SPLIT_INFO;
uniform vec2 TEXTURE_SIZE;

void BaseVideoFragment() {
  vec2 grid = max(vec2(TEXTURE_SPLIT_INFO.y, TEXTURE_SPLIT_INFO.x), vec2(1.0));
  vec2 cell = vec2(TEXTURE_LOCATION.y, TEXTURE_LOCATION.x);
  vec2 lowest = cell / grid, highest = (cell + 1.0) / grid;
  vec2 half_texel = 0.5 / max(TEXTURE_SIZE, vec2(1.0));
  vec2 uv = clamp((cell + VARYING_TEXCOORD0) / grid, lowest + half_texel, highest - half_texel);
  FRAGMENT_COLOR = vec4(texture(TEXTURE_DIFFUSE, uv).rgb, 1.0);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
