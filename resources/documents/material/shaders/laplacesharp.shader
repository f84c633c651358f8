// Fragment parts: sharpening by the 4-neighbour Laplacian of TEXTURE_DIFFUSE. SHARP_STEP is one
// texel in texture coordinates; SHARP_STRENGTH scales what the Laplacian adds (0 leaves the picture).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 SHARP_STEP;
uniform float SHARP_STRENGTH;

void LaplaceSharpen() {
  vec4 centre = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 around = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(SHARP_STEP.x, 0.0)) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - vec2(SHARP_STEP.x, 0.0)) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(0.0, SHARP_STEP.y)) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - vec2(0.0, SHARP_STEP.y));
  vec4 sharpened = centre + (4.0 * centre - around) * SHARP_STRENGTH;
  FRAGMENT_COLOR = vec4(clamp(sharpened.rgb, 0.0, 1.0), centre.a);
}
