// Fragment parts of the clarity pass "clear" (docs/formats.md, "Clarity"). The blurs are five taps
// with the weights 1, 4, 6, 4, 1 (/ 16) one offset apart; the edge image holds the frame's detail
// against its blur as 0.5 + detail / 2.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE1;
uniform sampler2D TEXTURE_DIFFUSE2;
uniform sampler2D TEXTURE_DIFFUSE3;
uniform sampler2D srcImageTex1;
uniform sampler2D srcImageTex2;
uniform sampler2D blurImageTex2;
uniform float texBlurWidthOffset1;
uniform float texBlurHeightOffset1;
uniform float texBlurWidthOffset2;
uniform float texBlurHeightOffset2;
uniform float texBlurWidthOffset3;
uniform float texBlurHeightOffset3;
uniform float widthOffset;
uniform float heightOffset;
uniform float blurAlpha;
uniform float sharpen;
uniform float smoothScaleFactor;

vec4 FiveTaps(sampler2D image, vec2 uv, vec2 step) {
  return (texture(image, uv - 2.0 * step) + 4.0 * texture(image, uv - step) + 6.0 * texture(image, uv) +
          4.0 * texture(image, uv + step) + texture(image, uv + 2.0 * step)) / 16.0;
}

void ClarityBlur() {
  FRAGMENT_COLOR = FiveTaps(TEXTURE_DIFFUSE1, VARYING_TEXCOORD0, vec2(texBlurWidthOffset1, texBlurHeightOffset1));
}

// The frame's detail against its blur (blurred once more along the offset): 0.5 + (frame - blur) / 2.
void ClarityEdge() {
  vec2 uv = VARYING_TEXCOORD0;
  vec3 blurred = FiveTaps(TEXTURE_DIFFUSE2, uv, vec2(texBlurWidthOffset2, texBlurHeightOffset2)).rgb;
  vec3 frame = texture(srcImageTex1, uv).rgb;
  FRAGMENT_COLOR = vec4(0.5 + 0.5 * (frame - blurred), 1.0);
}

void ClarityBlurAlpha() {
  FRAGMENT_COLOR = FiveTaps(TEXTURE_DIFFUSE3, VARYING_TEXCOORD0, vec2(texBlurWidthOffset3, texBlurHeightOffset3));
}

// The frame plus its smoothed detail times blurAlpha x smoothScaleFactor, plus sharpen times its
// four-neighbour Laplacian (neighbours one pixel apart), clamped to 0..1; the frame's alpha.
void ClarityFuse() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 frame = texture(srcImageTex2, uv);
  vec3 detail = texture(blurImageTex2, uv).rgb * 2.0 - 1.0;
  vec3 around = texture(srcImageTex2, uv + vec2(widthOffset, 0.0)).rgb +
                texture(srcImageTex2, uv - vec2(widthOffset, 0.0)).rgb +
                texture(srcImageTex2, uv + vec2(0.0, heightOffset)).rgb +
                texture(srcImageTex2, uv - vec2(0.0, heightOffset)).rgb;
  vec3 laplacian = 4.0 * frame.rgb - around;
  vec3 fused = frame.rgb + detail * blurAlpha * smoothScaleFactor + laplacian * sharpen;
  FRAGMENT_COLOR = vec4(clamp(fused, 0.0, 1.0), frame.a);
}
