// Fragment parts: sharpening by the 4-neighbour Laplacian of TEXTURE_DIFFUSE. TARGETSIZE is the
// picture's size in pixels (one texel is 1 / TARGETSIZE); SHARPEN_STRENGTH scales what the
// Laplacian adds (0 leaves the picture as it is).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 TARGETSIZE;
uniform float SHARPEN_STRENGTH;

void LaplaceSharpen() {
  vec2 step = 1.0 / max(TARGETSIZE, vec2(1.0));
  vec4 centre = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec4 around = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(step.x, 0.0)) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - vec2(step.x, 0.0)) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 + vec2(0.0, step.y)) +
                texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0 - vec2(0.0, step.y));
  vec4 sharpened = centre + (4.0 * centre - around) * SHARPEN_STRENGTH;
  FRAGMENT_COLOR = vec4(clamp(sharpened.rgb, 0.0, 1.0), centre.a);
}

// The skin-brightening blend: the frame (TEXTURE_DIFFUSE) mixed towards its mapped image
// (TEXTURE_BRIGHTLUT) by UNIFORM_INTENSITY (0: the frame, 1: the mapped image).
#FRAGMENT
uniform sampler2D TEXTURE_BRIGHTLUT;
uniform float UNIFORM_INTENSITY;

void SkinBrightBlend() {
  vec4 frame = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  vec3 mapped = texture(TEXTURE_BRIGHTLUT, VARYING_TEXCOORD0).rgb;
  FRAGMENT_COLOR = vec4(mix(frame.rgb, mapped, clamp(UNIFORM_INTENSITY, 0.0, 1.0)), frame.a);
}
