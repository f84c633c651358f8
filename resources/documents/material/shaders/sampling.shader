// Fragment parts: sample the diffuse texture.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void SampleDiffuse() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}

void ModulateVertexColor() {
  FRAGMENT_COLOR *= VARYING_COLOR0;
}

// The pupil stickers' sampling: the diffuse frame; where the sequence has opacity frames
// (OPACITY_FRAMES 1) its alpha is the opacity frame's red.
uniform sampler2D TEXTURE_OPACITY;
uniform float OPACITY_FRAMES;

void Texture2DSampling() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  if (OPACITY_FRAMES > 0.5) FRAGMENT_COLOR.a *= texture(TEXTURE_OPACITY, VARYING_TEXCOORD0).r;
}
