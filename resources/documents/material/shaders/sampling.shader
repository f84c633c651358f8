// Fragment parts: sample the diffuse texture.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void SampleDiffuse() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}

void ModulateVertexColor() {
  FRAGMENT_COLOR *= VARYING_COLOR0;
}
