// The mouth crop: a fan whose positions are screen points as they stand (x and y from -1 to 1, y up)
// and whose coordinate attribute (ATTRIBUTE_TEXCOORD1.x: 1 on the outline, 0 at the centre) runs
// across it. Inside the outline the picture entering the layer (TEXTURE_DIFFUSE) is sampled at
// centre + (p - centre) / scale, UNIFORM_CROPCENTER and UNIFORM_CROPSCALE in screen units, so the
// mouth appears magnified about its centre. Across the edge, from the unextended outline (the
// coordinate UNIFORM_EDGEJUDGE) out to the fan's rim (1), the crop fades out by the quadratic Bezier
// ramp of UNIFORM_EDGEALPHA (middle, start, end): t = (1 - c) / (1 - edge) clamped to [0, 1],
// alpha = (1 - t)^2 start + 2 t (1 - t) middle + t^2 end; inside the edge t is 1.
#VERTEX
out vec2 VARYING_SCREEN;
out float VARYING_EDGE;

void CropPosition() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_SCREEN = ATTRIBUTE_POSITION.xy;
  VARYING_EDGE = ATTRIBUTE_TEXCOORD1.x;
}

#FRAGMENT
in vec2 VARYING_SCREEN;
in float VARYING_EDGE;
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 UNIFORM_CROPCENTER;
uniform vec2 UNIFORM_CROPSCALE;
uniform float UNIFORM_EDGEJUDGE;
uniform vec3 UNIFORM_EDGEALPHA;

void SampleMouthCrop() {
  vec2 scale = max(UNIFORM_CROPSCALE, vec2(1.0));
  vec2 source = UNIFORM_CROPCENTER + (VARYING_SCREEN - UNIFORM_CROPCENTER) / scale;
  vec4 picture = texture(TEXTURE_DIFFUSE, source * 0.5 + 0.5);
  float t = clamp((1.0 - VARYING_EDGE) / max(1.0 - UNIFORM_EDGEJUDGE, 1e-6), 0.0, 1.0);
  float u = 1.0 - t;
  float alpha = u * u * UNIFORM_EDGEALPHA.y + 2.0 * t * u * UNIFORM_EDGEALPHA.x + t * t * UNIFORM_EDGEALPHA.z;
  FRAGMENT_COLOR = vec4(picture.rgb, picture.a * alpha);
}
