// Flat sticker quads: the picture (_MainTex) on the quad (x and y from -1 to 1), widened by its
// proportion _TexAspect (width / height), turned and scaled by the node's world matrix M, and moved
// by twice the node's position t = M's translation: gl_Position.xy = (M (x _TexAspect, y, 0, 1)).xy + t.xy,
// so that a node moved by half a screen difference (in view units) moves the sticker by the whole.
#VERTEX
uniform float _TexAspect;

void StickerQuadPosition() {
  vec4 placed = MATRIX_WORLD * vec4(ATTRIBUTE_POSITION.x * _TexAspect, ATTRIBUTE_POSITION.y, 0.0, 1.0);
  gl_Position = vec4(placed.xy + MATRIX_WORLD[3].xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D _MainTex;

void StickerQuadSample() {
  FRAGMENT_COLOR = texture(_MainTex, VARYING_TEXCOORD0);
}
