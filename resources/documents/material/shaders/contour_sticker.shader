// The contour behaviour's parts: the band of a contour laid over the picture (Line), and sprites
// turned along the contour (Texture). Both blend their colour with the camera picture under the
// fragment (TEXTURE_COLOR) by BLEND_MODE: 1 normal, 2 add, 3 lighten, 4 multiply, 5 overlay, 6 screen,
// 7 linear light, 8 pin light; BlendOpacity scales how much of it covers the picture.
#VERTEX
uniform vec2 CENTER;
uniform vec2 GRAD;
uniform vec2 BGSIZE;
uniform vec2 TEXTURESIZE;
uniform vec2 IMAGE_INFO;
uniform vec2 INFRAME;

// A sprite corner: the quad's corner scaled to TEXTURESIZE pixels, its y axis turned onto GRAD (the
// contour's direction, in picture pixels with y down), placed at CENTER of a picture of BGSIZE. The
// texture coordinate picks the sheet cell INFRAME (column, row) of cells IMAGE_INFO wide and high;
// VARYING_COLOR0.xy is the corner's place on the picture (v down).
void ContourSprite() {
  vec2 g = length(GRAD) > 1e-6 ? normalize(GRAD) : vec2(0.0, 1.0);
  vec2 local = vec2(ATTRIBUTE_POSITION.x, -ATTRIBUTE_POSITION.y) * 0.5 * TEXTURESIZE;
  vec2 p = CENTER + local.x * vec2(g.y, -g.x) + local.y * g;
  vec2 size = max(BGSIZE, vec2(1.0));
  gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0);
  VARYING_TEXCOORD0 = (ATTRIBUTE_TEXCOORD0 + INFRAME) * IMAGE_INFO;
  VARYING_COLOR0 = vec4(p / size, 0.0, 1.0);
}

// The contour quad: clip-space corners, v down the picture.
void ContourQuad() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(ATTRIBUTE_TEXCOORD0, 0.0, 1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_MASK;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_COLOR;
uniform float BLEND_MODE;
uniform float BlendOpacity;
uniform float LightRange;
uniform float LineContrast;
uniform float GlowContrast;
uniform float GlowIntense;
uniform vec4 BlendColor;
uniform vec4 LightColor;
uniform float MATERIAL_MODE;

vec3 ContourBlend(vec3 base, vec3 s) {
  int mode = int(BLEND_MODE + 0.5);
  if (mode == 2) return base + s;
  if (mode == 3) return max(base, s);
  if (mode == 4) return base * s;
  if (mode == 5) return mix(2.0 * base * s, 1.0 - 2.0 * (1.0 - base) * (1.0 - s), step(0.5, base));
  if (mode == 6) return 1.0 - (1.0 - base) * (1.0 - s);
  if (mode == 7) return base + 2.0 * s - 1.0;
  if (mode == 8) return mix(min(base, 2.0 * s), max(base, 2.0 * s - 1.0), step(0.5, s));
  return s;
}

// The band of TEXTURE_MASK (its red channel): the line where it passes the middle, as sharp as
// LineContrast asks (1 soft, 0.1 hard), in the contour texture's colour (MATERIAL_MODE 1) or
// BlendColor (2); around it a glow of LightColor, GlowIntense / 100 strong, rising over GlowContrast.
void ContourLine() {
  vec2 uv = VARYING_TEXCOORD0;
  float band = texture(TEXTURE_MASK, uv).r;
  float width = 0.5 * clamp(LineContrast, 0.05, 1.0);
  float line = smoothstep(0.5 - width, 0.5 + width, band) * clamp(BlendOpacity, 0.0, 1.0);
  float glow = clamp(GlowIntense / 100.0, 0.0, 1.0) * smoothstep(0.0, max(GlowContrast, 0.01), band) * (1.0 - line);
  vec3 tint = MATERIAL_MODE > 1.5 ? BlendColor.rgb : texture(TEXTURE_DIFFUSE, uv).rgb;
  vec3 base = texture(TEXTURE_COLOR, VARYING_COLOR0.xy).rgb;
  vec3 lineColour = clamp(ContourBlend(base, tint), 0.0, 1.0);
  float a = clamp(line + glow, 0.0, 1.0);
  vec3 colour = (lineColour * line + LightColor.rgb * glow) / max(a, 1e-4);
  FRAGMENT_COLOR = vec4(clamp(colour, 0.0, 1.0), a);
}

// A sprite: its texture (the sheet cell) blended with the picture, laid over it by the texture's
// alpha and BlendOpacity.
void ContourSpriteColour() {
  vec4 s = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 base = texture(TEXTURE_COLOR, VARYING_COLOR0.xy).rgb;
  FRAGMENT_COLOR = vec4(clamp(ContourBlend(base, s.rgb), 0.0, 1.0), s.a * clamp(BlendOpacity, 0.0, 1.0));
}
